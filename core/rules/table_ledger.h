// The money of one visit to a money table (practice, casino, junket, eights), without the engine.
// Every move of the table's money goes through these functions: the load of the stored wallet, each
// stake, the deal, a natural side bet closed as lost during the deal, the settlement of each spot,
// the credit of a settled hand, the refund of open stakes, the junket rate and the eights exchange.
// What a departure stores is read from the ledger alone (ledger_stored), never from what stands on
// the screen, so it is the same whichever way the table is left and whatever is frozen then.
#pragma once
#include <array>

#include "core/rules/settlement.h"

namespace core {

inline constexpr int kLedgerKinds = 4;  // the eights chip kinds
using chip_counts = std::array<double, kLedgerKinds>;

// Where the hand on the table stands. betting: stakes may be laid and taken back; dealt: the deal
// was pressed, stakes are open but stay on the table; settled: every spot has its return, not yet
// credited; credited: the returns are in the wallet (until the next hand starts).
enum class hand_state { betting, dealt, settled, credited };

struct table_ledger {
    bool loaded = false;  // the table's stored money was read this visit
    double wallet = 0;    // money in the wallet, open stakes not counted
    double fund = 0;      // junket fund, open junket stakes not counted
    chip_counts holdings{};  // eights chips held, staked chips not counted
    std::array<double, kSpotCount> stake{};    // open stake of each spot
    std::array<double, kSpotCount> j_stake{};  // junket stake of each spot (taken from the fund)
    std::array<chip_counts, kSpotCount> chips{};      // eights chips staked on each spot, by kind
    std::array<double, kSpotCount> ret{};             // settled return of each spot (stake included)
    std::array<double, kSpotCount> j_ret{};           // settled junket return of each spot
    std::array<chip_counts, kSpotCount> chips_ret{};  // eights chips coming back from each spot
    hand_state state = hand_state::betting;
    double rate = 0;  // junket rate of the junket stakes in force
};

// A new visit: nothing loaded, nothing staked.
void ledger_begin_visit(table_ledger& l);
// The stored money has been read (or the table's fresh money set up); stakes start empty.
void ledger_load(table_ledger& l, double wallet, double fund = 0, const chip_counts& holdings = {});
// A top-up, refresh or refill that sets the wallet outright.
void ledger_set_wallet(table_ledger& l, double wallet);

double ledger_open_total(const table_ledger& l);
double ledger_open_junket_total(const table_ledger& l);

// Lays `amount` on a spot, with `j_amount` of the fund as its junket stake. Refused (false, nothing
// changes) once the hand is settled, or when the wallet or the fund cannot cover it.
bool ledger_stake(table_ledger& l, bet_spot s, double amount, double j_amount = 0);
// Eights: moves `n` chips of a kind (value each) from the holding onto a spot, or back when n < 0.
bool ledger_stake_chips(table_ledger& l, bet_spot s, int kind, double value, int n);
// Junket rate: the junket stakes in force go back to the fund, then each stake takes `rate` times
// its table stake from it, as one step. Refused unless betting and the fund covers the new stakes.
bool ledger_rate(table_ledger& l, double rate);
// Every open stake back (CLEAR BETS, a new shoe); only while betting. The money refunded.
double ledger_refund(table_ledger& l);
// The deal press.
void ledger_deal(table_ledger& l);
// A natural side bet closed as lost while the hand is dealt: its stake is gone for good.
void ledger_lose(table_ledger& l, bet_spot s);
// A spot's settlement: its return, junket return and eights chips back per chip staked. The first
// call of a hand moves it to settled.
void ledger_settle(table_ledger& l, bet_spot s, double ret, double j_ret = 0, double chips_back = 0);
// Marks a hand settled even when no spot was staked.
void ledger_settled(table_ledger& l);
// Credits a settled hand once; the money credited (0 when there is nothing to credit).
double ledger_credit(table_ledger& l);
// The hand is over: a settled hand not yet credited is credited, and the next hand starts empty.
void ledger_end_hand(table_ledger& l);
// Eights exchange: the chips held become `holdings`, the wallet their value.
void ledger_exchange(table_ledger& l, const chip_counts& holdings, double value);

// What a departure stores now: nothing unless loaded; otherwise the wallet, fund and holdings with
// open stakes refunded and a settled hand's returns credited once.
struct ledger_store {
    bool write = false;
    double wallet = 0, fund = 0;
    chip_counts holdings{};
    double added = 0;  // money that the departure adds to the wallet (refund or credit)
};
ledger_store ledger_stored(const table_ledger& l);
// The screen with the table ends: what ledger_stored gives becomes the ledger's own money (open
// stakes refunded, a settled hand credited once) and the table is left with no hand, no stakes and
// no rate. Nothing changes unless loaded, and a second call changes nothing and stores the same. The
// money the departure added to the wallet.
double ledger_depart(table_ledger& l);

}  // namespace core

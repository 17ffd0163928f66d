// The money of one visit to a money table (practice, casino, junket, eights), without the engine.
// It is the only place where the table's money changes: the load of the stored wallet, each stake
// within the table limit, the deal, a natural side bet closed as lost during the deal, the
// settlement of each spot from its own stake and the hand's totals, the credit of a settled hand,
// the refund of open stakes, the junket rate, the eights exchange, the casino's net winnings and the
// eights commission tally. The table's globals are copies of it, made after each command. What a
// departure stores is read from the ledger alone (ledger_money_to_store), never from what stands on
// the screen, so it is the same whichever way the table is left and whatever is frozen then.
#pragma once
#include <array>

#include "core/rules/eights_rules.h"
#include "core/rules/settlement.h"

namespace core {

inline constexpr int kLedgerKinds = 4;  // the eights chip kinds
using chip_counts = std::array<double, kLedgerKinds>;

// Where the hand on the table stands. betting: stakes may be laid and taken back; dealt: the deal
// was pressed, stakes are open but stay on the table; settled: every spot has its return, not yet
// credited; credited: the returns are in the wallet (until the next hand starts).
enum class hand_state { betting, dealt, settled, credited };

struct table_ledger {
    bool loaded = false;      // the table's stored money was read this visit
    bool shown = false;       // money held only for the screen (ledger_show_*): copied, never stored
    bool counts_won = false;  // casino: the net winnings `won` follow every stake and return
    bool has_fund = false;    // junket: a fund beside the wallet
    bool has_chips = false;   // eights: the wallet is the value of chips held by count
    double wallet = 0;        // money in the wallet, open stakes not counted
    double fund = 0;          // junket fund, open junket stakes not counted
    chip_counts holdings{};   // eights chips held, staked chips not counted
    double won = 0;           // casino net winnings (never below 0)
    double comm = 0;          // eights commission tally
    std::array<double, kSpotCount> stake{};    // open stake of each spot
    std::array<double, kSpotCount> lost{};     // natural side bets closed as lost during the deal
    std::array<double, kSpotCount> j_stake{};  // junket stake of each spot (taken from the fund)
    std::array<double, kSpotCount> j_lost{};   // junket stakes of the side bets closed as lost
    std::array<chip_counts, kSpotCount> chips{};      // eights chips staked on each spot, by kind
    std::array<double, kSpotCount> ret{};             // settled return of each spot (stake included)
    std::array<double, kSpotCount> j_ret{};           // settled junket return of each spot
    std::array<chip_counts, kSpotCount> chips_ret{};  // eights chips coming back from each spot
    std::array<double, kSpotCount> comm_part{};       // what each spot of the hand added to `comm`
    hand_state state = hand_state::betting;
    double rate = 0;  // junket rate of the junket stakes in force
};

// A new visit: nothing loaded, nothing staked.
void ledger_begin_visit(table_ledger& l);
// The stored money has been read (or the table's fresh money set up); stakes start empty. The
// practice table has a wallet only; the casino also its net winnings, the junket table its fund,
// the eights table its chips (the wallet is their value) and its commission tally.
void ledger_load(table_ledger& l, double wallet);
void ledger_load_casino(table_ledger& l, double wallet, double won);
void ledger_load_junket(table_ledger& l, double wallet, double fund);
void ledger_load_eights(table_ledger& l, const chip_counts& holdings, double comm);
// Money held for the screen while no table's stored money is read, so that its copy is the only
// writer of the money globals there too; a departure stores none of it (nothing is loaded). The
// start-up's money: the eights chips held, their value as the wallet and the commission tally, with
// no fund, stakes or net winnings yet. The start menu's net winnings (never below 0), kept beside
// whatever the ledger holds. A table's money before its stored money is read: the casino's wallet
// while it loads, the junket explainer's first wallet and fund.
void ledger_show_rest(table_ledger& l, const chip_counts& holdings, double comm);
void ledger_show_won(table_ledger& l, double won);
void ledger_show_wallet(table_ledger& l, double wallet);
void ledger_show_junket(table_ledger& l, double wallet, double fund);
// A top-up, refresh or refill that sets the wallet outright; only while no stake is open.
bool ledger_set_wallet(table_ledger& l, double wallet);

// The stakes laid in this hand, lost side bets included (the table's "Total Bets"); the junket
// stakes laid on a spot in this hand, its junket stake lost with a closed side bet included.
double ledger_total_laid(const table_ledger& l);
double ledger_junket_laid(const table_ledger& l, bet_spot s);
double ledger_open_total(const table_ledger& l);
double ledger_open_junket_total(const table_ledger& l);

// Why a stake was refused, or that it was taken.
enum class stake_result { taken, closed, over_limit, over_wallet, over_fund };
// Lays `amount` on a spot, with `j_amount` of the fund as its junket stake, while the hand is open
// (betting, or dealt before its first card). Refused, nothing changing, once the hand is settled,
// when the hand's stakes would pass `limit`, or when the wallet or the fund cannot cover it.
stake_result ledger_stake(table_ledger& l, bet_spot s, double amount, double j_amount, double limit);
// Eights: moves `n` chips of a kind (value each) from the holding onto a spot, or back when n < 0.
bool ledger_stake_chips(table_ledger& l, bet_spot s, int kind, double value, int n);
// Junket rate: the junket stakes in force go back to the fund, then each stake takes `rate` times
// its table stake from it, as one step. Refused unless betting and the fund covers the new stakes.
bool ledger_rate(table_ledger& l, double rate);
// Every open stake back (CLEAR BETS, a new shoe); only while betting. The money refunded.
double ledger_refund(table_ledger& l);
// The deal press.
void ledger_deal(table_ledger& l);
// A natural side bet closed as lost while the hand is dealt (or settled, the spot without a return):
// its stake is gone for good, still counted in the hand's total.
void ledger_lose(table_ledger& l, bet_spot s);
// A spot of a dealt table settled on the hand's totals: its return from its own stake, and its
// junket stake's return at the same odds. The first call of a hand moves it to settled. The value
// of the spot (outcome, winnings, return) for the markers; empty once the hand was credited.
spot_value ledger_settle(table_ledger& l, bet_spot s, int p_total, int b_total);
// A spot of the eights table: the chips back per chip staked, the money return, and the 5% of a
// winning Banker stake added to the commission tally (once, however often the spot is settled; the
// tally is kept whole from the credit on).
eights::spot_settlement ledger_settle_eights(table_ledger& l, bet_spot s, int p_total, int b_total,
                                             bool natural_hand);
// Marks a hand settled when no spot was staked.
void ledger_mark_settled(table_ledger& l);
// Credits a settled hand once; the money credited (0 when there is nothing to credit).
double ledger_credit(table_ledger& l);
// The credited hand is over and the next one starts empty (nothing changes before the credit).
void ledger_end_hand(table_ledger& l);
// Eights exchange: the chips held become `holdings` and the wallet their value. Refused while any
// chip is staked or a hand is dealt.
bool ledger_exchange(table_ledger& l, const chip_counts& holdings);
// Eights new shoe: the commission tally starts again from 0.
void ledger_reset_comm(table_ledger& l);

// What a departure stores now: nothing unless loaded; otherwise the wallet, fund and holdings with
// open stakes refunded and a settled hand's returns credited once, and the tallies to match.
struct stored_money {
    bool write = false;
    double wallet = 0, fund = 0;
    chip_counts holdings{};
    double won = 0, comm = 0;
    double added = 0;  // money that the departure adds to the wallet (refund or credit)
};
stored_money ledger_money_to_store(const table_ledger& l);
// The screen with the table ends: what ledger_money_to_store gives becomes the ledger's own money
// and the table is left with no hand, no stakes and no rate. Nothing changes unless loaded, and a
// second call changes nothing and stores the same. The money the departure added to the wallet.
double ledger_depart(table_ledger& l);

}  // namespace core

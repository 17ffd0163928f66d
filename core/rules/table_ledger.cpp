/*
 * Carries the money of one table visit through each hand: betting, dealt, settled, credited, then
 * betting again. Stakes leave the wallet, fund or chip holdings when they are laid; settling only
 * records what each spot returns, and ledger_credit pays that out. ledger_end_hand then clears the
 * hand. ledger_money_to_store works out the balances as if the current hand were closed now, and
 * ledger_depart puts them into effect.
 */
#include "core/rules/table_ledger.h"

#include <algorithm>

namespace core {
namespace {

size_t at(bet_spot s) { return static_cast<size_t>(s); }
size_t at(int i) { return static_cast<size_t>(i); }

// While this holds, the stakes on the spots are undecided and still count in full as the player's
// money.
bool open(const table_ledger& l) { return l.state == hand_state::betting || l.state == hand_state::dealt; }

// Wallet, fund and holdings are not touched here, so callers must have paid back whatever the hand
// still owes before calling this.
void clear_hand(table_ledger& l) {
    l.stake.fill(0);
    l.lost.fill(0);
    l.j_stake.fill(0);
    l.j_lost.fill(0);
    l.ret.fill(0);
    l.j_ret.fill(0);
    for (chip_counts& c : l.chips) c.fill(0);
    for (chip_counts& c : l.chips_ret) c.fill(0);
    l.comm_part.fill(0);
    l.rate = 0;
    l.state = hand_state::betting;
}

double sum(const std::array<double, kSpotCount>& a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
}

void add_chips(chip_counts& to, const std::array<chip_counts, kSpotCount>& from) {
    for (const chip_counts& c : from)
        for (int k = 0; k < kLedgerKinds; ++k) to[at(k)] += c[at(k)];
}

// The casino's net winnings move with the money that leaves or comes back to the wallet, and never
// stand below 0.
void count_won(table_ledger& l, double money) {
    if (l.counts_won) l.won = std::max(0.0, l.won + money);
}

table_ledger loaded(double wallet) {
    table_ledger l;
    l.loaded = true;
    l.wallet = wallet;
    return l;
}

}  // namespace

void ledger_begin_visit(table_ledger& l) { l = table_ledger{}; }

void ledger_load(table_ledger& l, double wallet) { l = loaded(wallet); }

void ledger_load_casino(table_ledger& l, double wallet, double won) {
    l = loaded(wallet);
    l.counts_won = true;
    l.won = std::max(0.0, won);
}

void ledger_load_junket(table_ledger& l, double wallet, double fund) {
    l = loaded(wallet);
    l.has_fund = true;
    l.fund = fund;
}

// The wallet is derived from the chips, so the two agree from the start.
void ledger_load_eights(table_ledger& l, const chip_counts& holdings, double comm) {
    l = loaded(eights::value_of(holdings));
    l.has_chips = true;
    l.holdings = holdings;
    l.comm = comm;
}

void ledger_show_rest(table_ledger& l, const chip_counts& holdings, double comm) {
    l = table_ledger{};
    l.shown = l.counts_won = l.has_fund = l.has_chips = true;
    l.holdings = holdings;
    l.wallet = eights::value_of(holdings);
    l.comm = comm;
}

void ledger_show_won(table_ledger& l, double won) {
    l.shown = l.shown || !l.loaded;
    l.counts_won = true;
    l.won = std::max(0.0, won);
}

void ledger_show_wallet(table_ledger& l, double wallet) {
    l = table_ledger{};
    l.shown = true;
    l.wallet = wallet;
}

void ledger_show_junket(table_ledger& l, double wallet, double fund) {
    ledger_show_wallet(l, wallet);
    l.has_fund = true;
    l.fund = fund;
}

bool ledger_set_wallet(table_ledger& l, double wallet) {
    // Open stakes have already been taken from the wallet. Replacing it now would let a later
    // refund or return add them to a balance that never paid them.
    if (open(l) && sum(l.stake) > 0) return false;
    l.wallet = wallet;
    return true;
}

// ledger_lose moves a stake into lost, so adding both keeps the hand's total steady as side bets
// close, and the limit in ledger_stake still counts them.
double ledger_total_laid(const table_ledger& l) { return sum(l.stake) + sum(l.lost); }
double ledger_junket_laid(const table_ledger& l, bet_spot s) { return l.j_stake[at(s)] + l.j_lost[at(s)]; }
double ledger_open_total(const table_ledger& l) { return open(l) ? sum(l.stake) : 0; }
double ledger_open_junket_total(const table_ledger& l) { return open(l) ? sum(l.j_stake) : 0; }

stake_result ledger_stake(table_ledger& l, bet_spot s, double amount, double j_amount, double limit) {
    // All checks come before the first change, so a refused stake leaves the ledger as it was.
    // With 2,500,000 laid and a limit of 2,600,000, another 250,000 is over the limit even if the
    // wallet could pay it.
    if (!open(l) || amount < 0 || j_amount < 0) return stake_result::closed;
    if (ledger_total_laid(l) + amount > limit) return stake_result::over_limit;
    if (amount > l.wallet) return stake_result::over_wallet;
    if (j_amount > l.fund) return stake_result::over_fund;
    l.wallet -= amount;
    l.fund -= j_amount;
    l.stake[at(s)] += amount;
    l.j_stake[at(s)] += j_amount;
    count_won(l, -amount);
    return stake_result::taken;
}

// A positive n moves chips of one kind from the holdings to the spot, a negative n takes them
// back; neither side may go below zero. The wallet and the stake follow by n times value.
bool ledger_stake_chips(table_ledger& l, bet_spot s, int kind, double value, int n) {
    if (!open(l) || kind < 0 || kind >= kLedgerKinds || n == 0) return false;
    const size_t k = at(kind);
    if (n > 0 && l.holdings[k] < n) return false;
    if (n < 0 && l.chips[at(s)][k] < -n) return false;
    l.holdings[k] -= n;
    l.chips[at(s)][k] += n;
    l.stake[at(s)] += n * value;
    l.wallet -= n * value;
    return true;
}

bool ledger_rate(table_ledger& l, double rate) {
    if (l.state != hand_state::betting || rate < 0) return false;
    // The junket stakes already laid count as available, so a change of rate costs only the
    // difference. With 10,000 staked at rate 10 and 900,000 left in the fund, 1,000,000 is
    // available; rate 38 takes 380,000 and leaves 620,000.
    const double available = l.fund + sum(l.j_stake);
    const double wanted = sum(l.stake) * rate;
    if (wanted > available) return false;
    l.fund = available;
    for (int i = 0; i < kSpotCount; ++i) l.j_stake[at(i)] = l.stake[at(i)] * rate;
    l.fund -= sum(l.j_stake);
    l.rate = rate;
    return true;
}

double ledger_refund(table_ledger& l) {
    // Once the hand is dealt its stakes can no longer be taken back, and the call returns 0.
    if (l.state != hand_state::betting) return 0;
    const double money = sum(l.stake);
    l.wallet += money;
    l.fund += sum(l.j_stake);
    add_chips(l.holdings, l.chips);
    count_won(l, money);
    clear_hand(l);
    return money;
}

void ledger_deal(table_ledger& l) {
    if (l.state == hand_state::betting) l.state = hand_state::dealt;
}

void ledger_lose(table_ledger& l, bet_spot s) {
    // The dealing closes the side bets a few frames after the hand may already be settled; a spot
    // settled with a return is not lost.
    const bool lost_in_settlement = l.state == hand_state::settled && l.ret[at(s)] == 0;
    if (l.state != hand_state::dealt && !lost_in_settlement) return;
    l.lost[at(s)] += l.stake[at(s)];
    l.j_lost[at(s)] += l.j_stake[at(s)];
    l.stake[at(s)] = 0;
    l.j_stake[at(s)] = 0;
    l.chips[at(s)].fill(0);
}

void ledger_mark_settled(table_ledger& l) {
    // Only the first call of a hand gets past this, so settling spots one after another does not
    // wipe the returns already recorded.
    if (!open(l)) return;
    l.ret.fill(0);
    l.j_ret.fill(0);
    for (chip_counts& c : l.chips_ret) c.fill(0);
    l.state = hand_state::settled;
}

spot_value ledger_settle(table_ledger& l, bet_spot s, int p_total, int b_total) {
    ledger_mark_settled(l);
    if (l.state != hand_state::settled) return {};
    const spot_value v = settle_spot(s, l.stake[at(s)], p_total, b_total);
    const double j = l.j_stake[at(s)];
    l.ret[at(s)] = v.ret;
    // The junket stake is settled on the same totals as the table stake, but only its return is
    // kept.
    l.j_ret[at(s)] = j == 0 ? 0 : settle_spot(s, j, p_total, b_total).ret;
    return v;
}

eights::spot_settlement ledger_settle_eights(table_ledger& l, bet_spot s, int p_total, int b_total,
                                             bool natural_hand) {
    ledger_mark_settled(l);
    if (l.state != hand_state::settled) return {};
    const eights::spot_settlement r = eights::settle(s, l.stake[at(s)], p_total, b_total, natural_hand);
    l.ret[at(s)] = r.ret;
    for (int k = 0; k < kLedgerKinds; ++k) l.chips_ret[at(s)][at(k)] = l.chips[at(s)][at(k)] * r.chips_back;
    // Only the change since this spot was last settled is added, so settling it twice does not
    // charge twice: a commission of 50 adds 50 the first time and 0 the second.
    l.comm += r.commission - l.comm_part[at(s)];
    l.comm_part[at(s)] = r.commission;
    return r;
}

double ledger_credit(table_ledger& l) {
    if (l.state != hand_state::settled) return 0;
    const double money = sum(l.ret);
    l.wallet += money;
    l.fund += sum(l.j_ret);
    add_chips(l.holdings, l.chips_ret);
    count_won(l, money);
    l.comm = eights::round_tally(l.comm);
    // Leaving the settled state is what makes a second call pay nothing.
    l.state = hand_state::credited;
    return money;
}

void ledger_end_hand(table_ledger& l) {
    // Requiring the credited state keeps recorded returns from being cleared before they are paid.
    if (l.state == hand_state::credited) clear_hand(l);
}

bool ledger_exchange(table_ledger& l, const chip_counts& holdings) {
    // Laid chips are outside the holdings, so an exchange has to wait until no stake is out.
    if (l.state != hand_state::betting || sum(l.stake) != 0) return false;
    l.holdings = holdings;
    l.wallet = eights::value_of(holdings);
    return true;
}

void ledger_reset_comm(table_ledger& l) { l.comm = 0; }

stored_money ledger_money_to_store(const table_ledger& l) {
    stored_money r;
    // A ledger that only shows balances was never loaded, so write stays false and its figures are
    // not meant for storing.
    if (!l.loaded) return r;
    r.write = true;
    r.wallet = l.wallet;
    r.fund = l.fund;
    r.holdings = l.holdings;
    r.comm = eights::round_tally(l.comm);
    // Open stakes go back in full, and a settled hand adds its returns instead. A credited hand
    // adds nothing, as its money is already in the wallet. For example, a wallet of 9,000 with
    // 1,000 on an open spot is stored as 10,000.
    if (open(l)) {
        r.added = sum(l.stake);
        r.fund += sum(l.j_stake);
        add_chips(r.holdings, l.chips);
    } else if (l.state == hand_state::settled) {
        r.added = sum(l.ret);
        r.fund += sum(l.j_ret);
        add_chips(r.holdings, l.chips_ret);
    }
    r.wallet += r.added;
    r.won = l.counts_won ? std::max(0.0, l.won + r.added) : l.won;
    return r;
}

double ledger_depart(table_ledger& l) {
    const stored_money s = ledger_money_to_store(l);
    if (!s.write) return 0;
    l.wallet = s.wallet;
    l.fund = s.fund;
    l.holdings = s.holdings;
    l.won = s.won;
    l.comm = s.comm;
    // With the hand cleared, departing again finds no stakes or returns and adds 0.
    clear_hand(l);
    return s.added;
}

}  // namespace core

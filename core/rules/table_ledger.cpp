#include "core/rules/table_ledger.h"

namespace core {
namespace {

size_t at(bet_spot s) { return static_cast<size_t>(s); }

bool open(const table_ledger& l) { return l.state == hand_state::betting || l.state == hand_state::dealt; }

void clear_hand(table_ledger& l) {
    l.stake.fill(0);
    l.j_stake.fill(0);
    l.ret.fill(0);
    l.j_ret.fill(0);
    for (chip_counts& c : l.chips) c.fill(0);
    for (chip_counts& c : l.chips_ret) c.fill(0);
    l.rate = 0;
    l.state = hand_state::betting;
}

double sum(const std::array<double, kSpotCount>& a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
}

}  // namespace

void ledger_begin_visit(table_ledger& l) { l = table_ledger{}; }

void ledger_load(table_ledger& l, double wallet, double fund, const chip_counts& holdings) {
    l = table_ledger{};
    l.loaded = true;
    l.wallet = wallet;
    l.fund = fund;
    l.holdings = holdings;
}

void ledger_set_wallet(table_ledger& l, double wallet) { l.wallet = wallet; }

double ledger_open_total(const table_ledger& l) { return open(l) ? sum(l.stake) : 0; }
double ledger_open_junket_total(const table_ledger& l) { return open(l) ? sum(l.j_stake) : 0; }

bool ledger_stake(table_ledger& l, bet_spot s, double amount, double j_amount) {
    if (!open(l) || amount <= 0 || j_amount < 0 || amount > l.wallet || j_amount > l.fund) return false;
    l.wallet -= amount;
    l.fund -= j_amount;
    l.stake[at(s)] += amount;
    l.j_stake[at(s)] += j_amount;
    return true;
}

bool ledger_stake_chips(table_ledger& l, bet_spot s, int kind, double value, int n) {
    if (!open(l) || kind < 0 || kind >= kLedgerKinds || n == 0) return false;
    const auto k = static_cast<size_t>(kind);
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
    const double available = l.fund + sum(l.j_stake);
    const double wanted = sum(l.stake) * rate;
    if (wanted > available) return false;
    l.fund = available;
    for (int i = 0; i < kSpotCount; ++i) l.j_stake[static_cast<size_t>(i)] = l.stake[static_cast<size_t>(i)] * rate;
    l.fund -= sum(l.j_stake);
    l.rate = rate;
    return true;
}

double ledger_refund(table_ledger& l) {
    if (l.state != hand_state::betting) return 0;
    const double money = sum(l.stake);
    l.wallet += money;
    l.fund += sum(l.j_stake);
    for (int i = 0; i < kSpotCount; ++i)
        for (int k = 0; k < kLedgerKinds; ++k)
            l.holdings[static_cast<size_t>(k)] += l.chips[static_cast<size_t>(i)][static_cast<size_t>(k)];
    clear_hand(l);
    return money;
}

void ledger_deal(table_ledger& l) {
    if (l.state == hand_state::betting) l.state = hand_state::dealt;
}

void ledger_lose(table_ledger& l, bet_spot s) {
    if (l.state != hand_state::dealt) return;
    l.stake[at(s)] = 0;
    l.j_stake[at(s)] = 0;
    l.chips[at(s)].fill(0);
}

void ledger_settled(table_ledger& l) {
    if (open(l)) {
        l.ret.fill(0);
        l.j_ret.fill(0);
        for (chip_counts& c : l.chips_ret) c.fill(0);
        l.state = hand_state::settled;
    }
}

void ledger_settle(table_ledger& l, bet_spot s, double ret, double j_ret, double chips_back) {
    ledger_settled(l);
    if (l.state != hand_state::settled) return;
    l.ret[at(s)] = ret;
    l.j_ret[at(s)] = j_ret;
    for (int k = 0; k < kLedgerKinds; ++k)
        l.chips_ret[at(s)][static_cast<size_t>(k)] = l.chips[at(s)][static_cast<size_t>(k)] * chips_back;
}

double ledger_credit(table_ledger& l) {
    if (l.state != hand_state::settled) return 0;
    const double money = sum(l.ret);
    l.wallet += money;
    l.fund += sum(l.j_ret);
    for (const chip_counts& c : l.chips_ret)
        for (int k = 0; k < kLedgerKinds; ++k) l.holdings[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
    l.state = hand_state::credited;
    return money;
}

void ledger_end_hand(table_ledger& l) {
    ledger_credit(l);
    if (l.state == hand_state::credited) clear_hand(l);
}

void ledger_exchange(table_ledger& l, const chip_counts& holdings, double value) {
    l.holdings = holdings;
    l.wallet = value;
}

ledger_store ledger_stored(const table_ledger& l) {
    ledger_store r;
    if (!l.loaded) return r;
    r.write = true;
    r.wallet = l.wallet;
    r.fund = l.fund;
    r.holdings = l.holdings;
    if (open(l)) {
        r.added = sum(l.stake);
        r.fund += sum(l.j_stake);
        for (const chip_counts& c : l.chips)
            for (int k = 0; k < kLedgerKinds; ++k) r.holdings[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
    } else if (l.state == hand_state::settled) {
        r.added = sum(l.ret);
        r.fund += sum(l.j_ret);
        for (const chip_counts& c : l.chips_ret)
            for (int k = 0; k < kLedgerKinds; ++k) r.holdings[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
    }
    r.wallet += r.added;
    return r;
}

double ledger_depart(table_ledger& l) {
    const ledger_store s = ledger_stored(l);
    if (!s.write) return 0;
    l.wallet = s.wallet;
    l.fund = s.fund;
    l.holdings = s.holdings;
    clear_hand(l);
    return s.added;
}

}  // namespace core

// The ledger of a table visit: a table of move sequences, each move followed by what a departure
// at that point must store. The expected figures are worked out by hand from the pay tables (player
// 1 to 1, naturals 7 to 1, eights chips back per chip), not from the ledger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/table_ledger.h"

namespace {

using core::bet_spot;

enum class move { load, begin_visit, stake, chips, rate, deal, lose, settle, settle8, settled, credit, refund, end_hand, depart };

struct step {
    move m;
    bet_spot s = bet_spot::player;
    double a = 0, b = 0, c = 0;  // amount and junket amount; settle: the Player and Banker totals
                                 // (settle8: c is 1 on a natural hand); depart: the money it adds
    bool accepted = true;        // stake, chips and rate: taken or refused
    // What a departure right after this move stores.
    bool write = true;
    double wallet = 0, fund = 0;
    core::chip_counts holdings{};
};

struct ledger_case {
    const char* name;
    std::vector<step> steps;
};

step loaded(double wallet, double fund = 0, core::chip_counts h = {}) {
    return {move::load, bet_spot::player, wallet, fund, 0, true, true, wallet, fund, h};
}

void run(const ledger_case& c) {
    SCOPED_TRACE(c.name);
    core::table_ledger l;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const step& st = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        bool ok = true;
        switch (st.m) {
            case move::load:
                if (st.holdings != core::chip_counts{}) core::ledger_load_eights(l, st.holdings, 0);
                else if (st.b != 0) core::ledger_load_junket(l, st.a, st.b);
                else core::ledger_load(l, st.a);
                break;
            case move::begin_visit: core::ledger_begin_visit(l); break;
            case move::stake: ok = core::ledger_stake(l, st.s, st.a, st.b, 1e12) == core::stake_result::taken; break;
            case move::chips:
                ok = core::ledger_stake_chips(l, st.s, static_cast<int>(st.b), st.c, static_cast<int>(st.a));
                break;
            case move::rate: ok = core::ledger_rate(l, st.a); break;
            case move::deal: core::ledger_deal(l); break;
            case move::lose: core::ledger_lose(l, st.s); break;
            case move::settle: core::ledger_settle(l, st.s, static_cast<int>(st.a), static_cast<int>(st.b)); break;
            case move::settle8:
                core::ledger_settle_eights(l, st.s, static_cast<int>(st.a), static_cast<int>(st.b), st.c != 0);
                break;
            case move::settled: core::ledger_mark_settled(l); break;
            case move::credit: core::ledger_credit(l); break;
            case move::refund: core::ledger_refund(l); break;
            case move::end_hand: core::ledger_end_hand(l); break;
            case move::depart: {
                const core::table_ledger was = l;
                EXPECT_EQ(core::ledger_depart(l), st.a) << "the money the departure added";
                if (!st.write) {
                    EXPECT_EQ(l.wallet, was.wallet);
                    EXPECT_EQ(l.stake, was.stake);
                    break;
                }
                // The ledger now holds what it stores, with no hand, stake or rate left.
                EXPECT_EQ(l.wallet, st.wallet);
                EXPECT_EQ(l.fund, st.fund);
                EXPECT_EQ(l.holdings, st.holdings);
                EXPECT_EQ(core::ledger_open_total(l), 0);
                EXPECT_EQ(core::ledger_open_junket_total(l), 0);
                EXPECT_EQ(l.state, core::hand_state::betting);
                EXPECT_EQ(l.rate, 0);
                break;
            }
        }
        EXPECT_EQ(ok, st.accepted);
        const core::stored_money s = core::ledger_money_to_store(l);
        EXPECT_EQ(s.write, st.write);
        if (!st.write) continue;
        EXPECT_EQ(s.wallet, st.wallet);
        EXPECT_EQ(s.fund, st.fund);
        EXPECT_EQ(s.holdings, st.holdings);
    }
}

// Shorthands: a move and what is stored after it.
step at(move m, bet_spot s, double a, double b, double c, double wallet, double fund = 0) {
    return {m, s, a, b, c, true, true, wallet, fund, {}};
}
step refused(step s) {
    s.accepted = false;
    return s;
}

TEST(TableLedger, MoveSequencesAndWhatALeaveStoresAfterEachMove) {
    using enum move;
    const bet_spot P = bet_spot::player, B9 = bet_spot::b9, T = bet_spot::tie, Bk = bet_spot::banker;
    const std::vector<ledger_case> cases = {
        {"nothing loaded writes nothing, whatever is tried",
         {{stake, P, 1000, 0, 0, false, false}, {deal, P, 0, 0, 0, true, false}, {refund, P, 0, 0, 0, true, false}}},
        {"a casino hand: one spot won, one natural side bet closed lost during the deal",
         {loaded(100000),
          at(stake, P, 5000, 0, 0, 100000),
          at(stake, B9, 1000, 0, 0, 100000),
          at(deal, P, 0, 0, 0, 100000),
          at(lose, B9, 0, 0, 0, 99000),                // the side bet is gone, never refunded
          at(settle, P, 7, 3, 0, 104000),              // Player 7 over 3: 100,000 - 1,000 + 5,000 won
          at(settle, B9, 7, 3, 0, 104000),
          at(credit, P, 0, 0, 0, 104000),
          at(credit, P, 0, 0, 0, 104000),              // credited exactly once
          at(end_hand, P, 0, 0, 0, 104000),
          at(stake, Bk, 2000, 0, 0, 104000),
          at(refund, P, 0, 0, 0, 104000)}},
        {"a lost hand is never refunded; open stakes always are",
         {loaded(3000),
          at(stake, P, 1000, 0, 0, 3000),
          refused(at(stake, T, 5000, 0, 0, 3000)),     // more than the wallet holds
          at(deal, P, 0, 0, 0, 3000),
          at(refund, P, 0, 0, 0, 3000),                // no refund once dealt (stays open)
          at(settle, P, 3, 7, 0, 2000),                // Banker 7 over 3: the Player stake is lost
          at(refund, P, 0, 0, 0, 2000),
          refused(at(stake, T, 1000, 0, 0, 2000)),     // settled: nothing more is staked
          at(end_hand, P, 0, 0, 0, 2000),              // not credited yet: the hand stays
          refused(at(stake, T, 1000, 0, 0, 2000)),
          at(credit, P, 0, 0, 0, 2000),
          at(end_hand, P, 0, 0, 0, 2000),
          at(stake, T, 1000, 0, 0, 2000)}},
        {"a settled hand left before its payout is banked: a push returns the stake",
         {loaded(50000), at(stake, Bk, 10000, 0, 0, 50000), at(deal, P, 0, 0, 0, 50000),
          at(settle, Bk, 5, 5, 0, 50000), at(settled, P, 0, 0, 0, 50000), at(end_hand, P, 0, 0, 0, 50000)}},
        {"a hand with nothing staked settles and stores the wallet",
         {loaded(700), at(deal, P, 0, 0, 0, 700), at(settled, P, 0, 0, 0, 700), at(credit, P, 0, 0, 0, 700)}},
        {"junket: the fund only ever gets back what it gave",
         {loaded(2600000, 1000000000),
          at(stake, P, 1000000, 0, 0, 2600000, 1000000000),
          at(rate, P, 5, 0, 0, 2600000, 1000000000),
          at(stake, T, 1000, 5000, 0, 2600000, 1000000000),  // staked at the rate in force
          at(rate, P, 10, 0, 0, 2600000, 1000000000),        // re-rate: exactly 5,005,000 back
          refused(at(rate, P, 1000, 0, 0, 2600000, 1000000000)),  // 1,001,000,000 > the fund
          at(deal, P, 0, 0, 0, 2600000, 1000000000),
          refused(at(rate, P, 0, 0, 0, 2600000, 1000000000)),     // locked from the deal on
          // Player wins 1 to 1 (fund stake 10,000,000 returns 20,000,000); Tie loses.
          at(settle, P, 7, 3, 0, 3599000, 1009990000),
          at(settle, T, 7, 3, 0, 3599000, 1009990000),
          at(credit, P, 0, 0, 0, 3599000, 1009990000),
          at(end_hand, P, 0, 0, 0, 3599000, 1009990000)}},
        {"junket: open stakes and their junket stakes come back, a lost side bet does not",
         {loaded(2600000, 1000000),
          at(stake, P, 100000, 0, 0, 2600000, 1000000),
          at(stake, B9, 10000, 0, 0, 2600000, 1000000),
          at(rate, P, 8, 0, 0, 2600000, 1000000),
          at(deal, P, 0, 0, 0, 2600000, 1000000),
          at(lose, B9, 0, 0, 0, 2590000, 920000),
          at(refund, P, 0, 0, 0, 2590000, 920000)}},
        {"a new visit starts with no stakes and writes nothing until loaded",
         {loaded(9000), at(stake, P, 4000, 0, 0, 9000), {begin_visit, P, 0, 0, 0, true, false},
          refused({stake, P, 1000, 0, 0, true, false}), loaded(6000), at(refund, P, 0, 0, 0, 6000)}},
        {"a departure before the table's money was read changes nothing",
         {{depart, P, 0, 0, 0, true, false}, loaded(8000), {begin_visit, P, 0, 0, 0, true, false},
          {depart, P, 0, 0, 0, true, false}}},
        {"a departure mid-hand refunds the open stakes once, never a side bet already lost",
         {loaded(100000),
          at(stake, P, 5000, 0, 0, 100000),
          at(stake, B9, 1000, 0, 0, 100000),
          at(deal, P, 0, 0, 0, 100000),
          at(lose, B9, 0, 0, 0, 99000),
          at(depart, P, 5000, 0, 0, 99000),
          at(depart, P, 0, 0, 0, 99000),               // a second departure changes nothing
          at(refund, P, 0, 0, 0, 99000)}},
        {"a departure while betting gives the stakes back",
         {loaded(40000), at(stake, T, 3000, 0, 0, 40000), at(stake, Bk, 2000, 0, 0, 40000),
          at(depart, P, 5000, 0, 0, 40000), at(depart, P, 0, 0, 0, 40000)}},
        {"a settled hand is credited once by the departure, not again by its payout",
         {loaded(100000),
          at(stake, P, 5000, 0, 0, 100000),
          at(stake, Bk, 2000, 0, 0, 100000),
          at(deal, P, 0, 0, 0, 100000),
          at(settle, P, 7, 3, 0, 103000),              // 100,000 + 5,000 won - 2,000 lost
          at(settle, Bk, 7, 3, 0, 103000),
          at(depart, P, 10000, 0, 0, 103000),
          at(credit, P, 0, 0, 0, 103000),
          at(end_hand, P, 0, 0, 0, 103000),
          at(depart, P, 0, 0, 0, 103000)}},
        {"a credited hand adds nothing at the departure",
         {loaded(100000), at(stake, P, 5000, 0, 0, 100000), at(deal, P, 0, 0, 0, 100000),
          at(settle, P, 7, 3, 0, 105000), at(credit, P, 0, 0, 0, 105000), at(depart, P, 0, 0, 0, 105000)}},
        {"junket: a departure after a rate gives the fund back exactly its junket stakes",
         {loaded(2600000, 1000000000),
          at(stake, P, 1000, 0, 0, 2600000, 1000000000),
          at(rate, P, 7, 0, 0, 2600000, 1000000000),
          at(depart, P, 1000, 0, 0, 2600000, 1000000000),
          at(depart, P, 0, 0, 0, 2600000, 1000000000)}},
        {"junket: a departure from a settled hand credits wallet and fund once",
         {loaded(2600000, 1000000),
          at(stake, P, 100000, 0, 0, 2600000, 1000000),
          at(stake, T, 10000, 0, 0, 2600000, 1000000),
          at(rate, P, 8, 0, 0, 2600000, 1000000),
          at(deal, P, 0, 0, 0, 2600000, 1000000),
          // Player wins 1 to 1 (fund stake 800,000 returns 1,600,000); Tie loses (80,000 of the fund).
          at(settle, P, 7, 3, 0, 2690000, 1720000),
          at(settle, T, 7, 3, 0, 2690000, 1720000),
          at(depart, P, 200000, 0, 0, 2690000, 1720000),
          at(depart, P, 0, 0, 0, 2690000, 1720000)}},
    };
    for (const ledger_case& c : cases) run(c);
}

TEST(TableLedger, EightsChipsComeBackByCountWithTheirValue) {
    using enum move;
    const bet_spot P = bet_spot::player, P8 = bet_spot::p8;
    // 9 x 888, 9 x 8,888, 6 x 88,888, 2 x 888,888 = 7,992 + 79,992 + 533,328 + 1,777,776 = 2,399,088.
    const core::chip_counts held = {9, 9, 6, 2};
    auto after = [](double wallet, core::chip_counts h) {
        step s{move::deal};
        s.wallet = wallet;
        s.holdings = h;
        return s;
    };
    auto with = [](step s, move m, bet_spot sp, double a, double b, double c, bool ok = true) {
        s.m = m;
        s.s = sp;
        s.a = a;
        s.b = b;
        s.c = c;
        s.accepted = ok;
        return s;
    };
    const std::vector<ledger_case> cases = {
        {"eight 888 chips on Player win two for one; one 8,888 on Player 8 is closed lost",
         {loaded(2399088, 0, held),
          with(after(2399088, held), chips, P, 8, 0, 888),
          with(after(2399088, held), chips, P8, 1, 1, 8888),
          with(after(2399088, held), chips, P8, 9, 1, 8888, false),  // 8 of that kind left
          with(after(2399088, held), deal, P, 0, 0, 0),
          with(after(2390200, {9, 8, 6, 2}), lose, P8, 0, 0, 0),
          // Player wins: 16 x 888 back, 14,208 in money.
          with(after(2397304, {17, 8, 6, 2}), settle8, P, 7, 3, 0),
          with(after(2397304, {17, 8, 6, 2}), credit, P, 0, 0, 0),
          with(after(2397304, {17, 8, 6, 2}), credit, P, 0, 0, 0),
          with(after(2397304, {17, 8, 6, 2}), end_hand, P, 0, 0, 0)}},
        {"a departure gives open chips back to their holdings, or the settled chips once",
         {loaded(2399088, 0, held),
          with(after(2399088, held), chips, P, 8, 0, 888),
          with(after(2399088, held), depart, P, 7104, 0, 0),
          with(after(2399088, held), depart, P, 0, 0, 0),
          with(after(2399088, held), chips, P, 8, 0, 888),
          with(after(2399088, held), deal, P, 0, 0, 0),
          with(after(2406192, {17, 9, 6, 2}), settle8, P, 7, 3, 0),
          with(after(2406192, {17, 9, 6, 2}), depart, P, 14208, 0, 0),
          with(after(2406192, {17, 9, 6, 2}), depart, P, 0, 0, 0)}},
        {"open chips go back to their holdings",
         {loaded(2399088, 0, held), with(after(2399088, held), chips, P, 8, 0, 888),
          with(after(2399088, held), chips, P, -7, 0, 888),  // lowered from eight to one
          with(after(2399088, held), chips, P, -2, 0, 888, false),
          with(after(2399088, held), refund, P, 0, 0, 0)}},
    };
    for (const ledger_case& c : cases) run(c);
}

// What the table-specific parts of the ledger do, each figure worked out by hand: the casino's net
// winnings, the table limit and the reasons for a refusal, the eights commission tally.
TEST(TableLedger, NetWinningsLimitRefusalsAndTheEightsTally) {
    const bet_spot P = bet_spot::player, Bk = bet_spot::banker, T = bet_spot::tie;
    using core::stake_result;
    core::table_ledger l;
    // Casino: net winnings of 3,000; stakes of 5,000 and 1,000 take them down to 0, never below.
    core::ledger_load_casino(l, 100000, 3000);
    EXPECT_EQ(core::ledger_stake(l, P, 5000, 0, 6000), stake_result::taken);
    EXPECT_EQ(l.won, 0);
    EXPECT_EQ(core::ledger_stake(l, Bk, 1000, 0, 6000), stake_result::taken);  // exactly the limit
    EXPECT_EQ(core::ledger_stake(l, T, 1000, 0, 6000), stake_result::over_limit);
    EXPECT_EQ(l.wallet, 94000);
    core::ledger_deal(l);
    EXPECT_EQ(core::ledger_stake(l, T, 1000, 0, 7000), stake_result::taken);  // before the first card
    core::ledger_lose(l, T);  // closed while dealt: still counted in the hand's total, gone for good
    EXPECT_EQ(core::ledger_total_laid(l), 7000);
    EXPECT_EQ(core::ledger_stake(l, T, 1000, 0, 7000), stake_result::over_limit);
    // Player 7 over Banker 3: 10,000 back; the Banker stake is lost.
    EXPECT_EQ(core::ledger_settle(l, P, 7, 3).ret, 10000);
    EXPECT_EQ(core::ledger_settle(l, Bk, 7, 3).outcome, core::spot_outcome::lost);
    EXPECT_EQ(core::ledger_stake(l, T, 1000, 0, 1e9), stake_result::closed);
    const core::stored_money now = core::ledger_money_to_store(l);
    EXPECT_EQ(now.wallet, 103000);
    EXPECT_EQ(now.won, 10000);
    EXPECT_EQ(core::ledger_credit(l), 10000);
    EXPECT_EQ(l.won, 10000);
    EXPECT_EQ(core::ledger_credit(l), 0);  // once
    core::ledger_end_hand(l);
    EXPECT_EQ(core::ledger_total_laid(l), 0);
    EXPECT_EQ(core::ledger_stake(l, T, 1000, 0, 1e9), stake_result::taken);
    EXPECT_EQ(core::ledger_refund(l), 1000);
    EXPECT_EQ(l.won, 10000);

    // The wallet and the fund: a refusal changes nothing.
    core::ledger_load(l, 500);
    EXPECT_EQ(core::ledger_stake(l, P, 1000, 0, 1e9), stake_result::over_wallet);
    EXPECT_EQ(l.won, 0);  // only the casino counts winnings
    core::ledger_load_junket(l, 10000, 4999);
    EXPECT_EQ(core::ledger_stake(l, P, 1000, 5000, 1e9), stake_result::over_fund);
    EXPECT_EQ(l.wallet, 10000);
    EXPECT_EQ(l.fund, 4999);
    EXPECT_EQ(core::ledger_total_laid(l), 0);

    // Eights: eight 888 chips on a winning Banker come back 16; 5% of 7,104 (355.2) goes to the
    // tally, once however often the spot is settled, and whole (355) from the credit on.
    core::ledger_load_eights(l, {8, 0, 0, 0}, 1000);
    EXPECT_EQ(l.wallet, 7104);
    ASSERT_TRUE(core::ledger_stake_chips(l, Bk, 0, 888, 8));
    core::ledger_deal(l);
    EXPECT_EQ(core::ledger_settle_eights(l, Bk, 3, 7, false).ret, 14208);
    core::ledger_settle_eights(l, Bk, 3, 7, false);
    EXPECT_DOUBLE_EQ(l.comm, 1355.2);
    EXPECT_EQ(core::ledger_money_to_store(l).comm, 1355);
    EXPECT_EQ(core::ledger_money_to_store(l).holdings, (core::chip_counts{16, 0, 0, 0}));
    core::ledger_credit(l);
    EXPECT_EQ(l.comm, 1355);
    EXPECT_EQ(l.wallet, 14208);
    // The exchange only while nothing is staked; the wallet is the new chips' value.
    core::ledger_end_hand(l);
    ASSERT_TRUE(core::ledger_stake_chips(l, P, 0, 888, 1));
    EXPECT_FALSE(core::ledger_exchange(l, {5, 1, 0, 0}));
    core::ledger_refund(l);
    EXPECT_TRUE(core::ledger_exchange(l, {6, 1, 0, 0}));
    EXPECT_EQ(l.wallet, 6 * 888 + 8888);
    core::ledger_reset_comm(l);
    EXPECT_EQ(l.comm, 0);
}

}  // namespace

namespace {

// Money held only for the screen (start-up, the start menu, a casino wallet while it loads, the
// junket explainer): the copy's figures as worked out by hand, and a departure stores none of it.
TEST(TableLedger, ShownMoneyIsCopiedButNeverStored) {
    struct shown_case {
        const char* name;
        void (*show)(core::table_ledger&);
        double wallet, fund, won, comm;
        core::chip_counts holdings;
    };
    const shown_case cases[] = {
        // 3 x 888 + 2 x 8,888 + 1 x 88,888 + 0 x 888,888 = 2,664 + 17,776 + 88,888.
        {"start-up: the eights chips and tally",
         [](core::table_ledger& l) { core::ledger_show_rest(l, {3, 2, 1, 0}, 444); }, 109328, 0, 0, 444, {3, 2, 1, 0}},
        {"start menu: net winnings below 0 stand at 0",
         [](core::table_ledger& l) {
             core::ledger_show_rest(l, {}, 0);
             core::ledger_show_won(l, -5);
         },
         0, 0, 0, 0, {}},
        {"start menu: net winnings",
         [](core::table_ledger& l) { core::ledger_show_won(l, 13500); }, 0, 0, 13500, 0, {}},
        {"casino wallet while it loads", [](core::table_ledger& l) { core::ledger_show_wallet(l, 0); }, 0, 0, 0, 0, {}},
        {"junket explainer",
         [](core::table_ledger& l) { core::ledger_show_junket(l, 2600000, 1000000000); }, 2600000, 1000000000, 0, 0,
         {}},
    };
    for (const shown_case& c : cases) {
        SCOPED_TRACE(c.name);
        core::table_ledger l;
        c.show(l);
        EXPECT_TRUE(l.shown);
        EXPECT_FALSE(l.loaded);
        EXPECT_EQ(l.wallet, c.wallet);
        EXPECT_EQ(l.fund, c.fund);
        EXPECT_EQ(l.won, c.won);
        EXPECT_EQ(l.comm, c.comm);
        EXPECT_EQ(l.holdings, c.holdings);
        EXPECT_FALSE(core::ledger_money_to_store(l).write);
        EXPECT_EQ(core::ledger_depart(l), 0);
        EXPECT_EQ(l.wallet, c.wallet) << "a departure changed shown money";
    }
    // Net winnings read at the start menu after a casino visit stay beside its stored money.
    core::table_ledger l;
    core::ledger_load_casino(l, 800000, 100);
    core::ledger_depart(l);
    core::ledger_show_won(l, 250);
    EXPECT_EQ(l.won, 250);
    EXPECT_EQ(l.wallet, 800000);
    EXPECT_TRUE(core::ledger_money_to_store(l).write);
}

}  // namespace

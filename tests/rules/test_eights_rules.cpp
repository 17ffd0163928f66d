/*
 * Checks the table rules from a tap to the payout: a mat position becomes a spot, the chips held
 * and staked pick an action, and a prompt's answer becomes a change to the stake. Settlement then
 * turns the two totals into money and chips back, with commission reported apart. These calls take
 * plain values and return results, while the chip trades change the Holdings passed in.
 */
#include <gtest/gtest.h>

#include "core/rules/eights_rules.h"

using core::bet_spot;
using core::spot_outcome;
namespace e = core::eights;

TEST(EightsRules, TapZonesCoverTheMatWithSeams) {
    struct Case {
        double x, y;
        std::optional<bet_spot> spot;
    };
    // Points sit on both sides of a border: y 497 is still a 9 spot and 498 an 8 spot, while 497.5
    // falls in the seam between them.
    const Case cases[] = {
        {277, 440, bet_spot::p9},   {481, 497, bet_spot::p9},     {482, 440, bet_spot::b9},   {679, 497, bet_spot::b9},
        {300, 498, bet_spot::p8},   {600, 552, bet_spot::b8},     {277, 553, bet_spot::tie},  {679, 609, bet_spot::tie},
        {400, 610, bet_spot::player}, {400, 664, bet_spot::player}, {400, 665, bet_spot::banker}, {679, 715, bet_spot::banker},
        {481.5, 450, std::nullopt}, {300, 497.5, std::nullopt},   {276.9, 600, std::nullopt}, {400, 715.1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(e::spot_at(c.x, c.y), c.spot) << c.x << "," << c.y;
    EXPECT_TRUE(e::in_mat(481.5, 450));  // a seam is on the mat: no spot, but the cue plays
    EXPECT_FALSE(e::in_mat(700, 600));
}

TEST(EightsRules, TapOnSpotByHeldAndStaked) {
    struct Case {
        int held, on_spot;
        e::tap_action act;
    };
    // Raising one staked chip to eight takes seven more, so 7 held opens that prompt and 6 does
    // nothing.
    const Case cases[] = {
        {0, 0, e::tap_action::nothing},   {0, 8, e::tap_action::nothing},    {1, 0, e::tap_action::stake_one},
        {7, 0, e::tap_action::stake_one}, {8, 0, e::tap_action::open_units}, {7, 1, e::tap_action::open_raise},
        {6, 1, e::tap_action::nothing},   {1, 8, e::tap_action::open_lower}, {9, 2, e::tap_action::nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(e::tap_on_spot(c.held, c.on_spot), c.act) << c.held << "/" << c.on_spot;
}

TEST(EightsRules, AnswersMoveOnlyWhileTheirConditionHolds) {
    // The first argument is the units asked for, the second the chips held now; a shortfall gives
    // 0, not a part stake.
    EXPECT_EQ(e::units_answer(8, 8), 8);
    EXPECT_EQ(e::units_answer(8, 7), 0);
    EXPECT_EQ(e::units_answer(1, 1), 1);
    EXPECT_EQ(e::units_answer(1, 0), 0);
    // Arguments are the chips on the spot when the prompt opened, the chips there now, and the
    // chips held. The result is the change to the spot, so 1 to 8 gives 7.
    EXPECT_EQ(e::yes_answer(1, 1, 7), 7);
    EXPECT_EQ(e::yes_answer(1, 1, 6), 0);   // too few left: nothing staked
    EXPECT_EQ(e::yes_answer(1, 0, 9), 0);   // refunded while the prompt stood
    EXPECT_EQ(e::yes_answer(8, 8, 0), -7);  // lowering needs nothing held
    EXPECT_EQ(e::yes_answer(8, 0, 5), 0);
}

TEST(EightsRules, SettlementOfEverySpot) {
    struct Case {
        bet_spot s;
        int p, b;
        bool natural;
        spot_outcome out;
        double ret;
        int back;
    };
    const double st = 888;
    const Case cases[] = {
        {bet_spot::p9, 9, 8, true, spot_outcome::won, 8 * st, 8},
        {bet_spot::b8, 9, 8, true, spot_outcome::won, 8 * st, 8},  // each side on its own total
        {bet_spot::b9, 9, 8, true, spot_outcome::lost, 0, 0},
        {bet_spot::p9, 9, 3, false, spot_outcome::lost, 0, 0},     // 9 made with a third card
        {bet_spot::tie, 9, 9, true, spot_outcome::won, 9 * st, 9},
        {bet_spot::player, 9, 9, true, spot_outcome::push, st, 1},
        {bet_spot::banker, 4, 4, false, spot_outcome::push, st, 1},
        {bet_spot::player, 6, 5, false, spot_outcome::won, 2 * st, 2},
        {bet_spot::banker, 6, 5, false, spot_outcome::lost, 0, 0},
        {bet_spot::banker, 2, 7, false, spot_outcome::won, 2 * st, 2},
    };
    for (const Case& c : cases) {
        const e::spot_settlement r = e::settle(c.s, st, c.p, c.b, c.natural);
        EXPECT_EQ(r.outcome, c.out) << static_cast<int>(c.s) << " " << c.p << "-" << c.b;
        EXPECT_DOUBLE_EQ(r.ret, c.ret);
        // Winnings leave out the stake: a push returns 888 with 0 won, and a loss gives 0, not
        // -888.
        EXPECT_DOUBLE_EQ(r.winnings, c.ret > 0 ? c.ret - st : 0);
        EXPECT_EQ(r.chips_back, c.back);
        // The chips back are worth exactly the money return.
        EXPECT_DOUBLE_EQ(r.chips_back * st, r.ret);
    }
    // With no stake the outcome is empty, even though 5-5 would win the tie spot.
    EXPECT_EQ(e::settle(bet_spot::tie, 0, 5, 5, false).outcome, spot_outcome::empty);
}

TEST(EightsRules, CommissionOnlyOnAWinningBankerAndTheTallyRounds) {
    EXPECT_NEAR(e::settle(bet_spot::banker, 888, 2, 7, false).commission, 44.4, 1e-9);
    EXPECT_EQ(e::settle(bet_spot::player, 888, 7, 2, false).commission, 0);
    EXPECT_EQ(e::settle(bet_spot::banker, 888, 5, 5, false).commission, 0);
    EXPECT_EQ(e::round_tally(44.4), 44);
    // The sum is rounded once: 88.8 gives 89, while rounding each 44.4 first would give 88.
    EXPECT_EQ(e::round_tally(44.4 * 2), 89);
    EXPECT_EQ(e::tally_text(0), "$0");
    EXPECT_EQ(e::tally_text(4444.4 + 444.4), "$4889");
}

TEST(EightsRules, ExchangeTradesAreInversesAndShiftTheValueByEight) {
    e::Holdings h = {10, 9, 6, 2};
    const double before = e::value_of(h);
    EXPECT_DOUBLE_EQ(before, 888 * 10 + 8888 * 9 + 88888 * 6 + 888888 * 2);
    EXPECT_TRUE(e::trade_up(h, 1));
    EXPECT_EQ(h, (e::Holdings{0, 10, 6, 2}));
    EXPECT_FALSE(e::can_trade_up(h, 1));
    // Ten 888 chips are worth 8,880, so the 8,888 chip received adds 8.
    EXPECT_DOUBLE_EQ(e::value_of(h), before + 8);
    // Up trades are numbered from the lowest kind and down trades from the highest, so down 3
    // undoes up 1.
    EXPECT_TRUE(e::trade_down(h, 3));  // one 8,888 for ten 888
    EXPECT_EQ(h, (e::Holdings{10, 9, 6, 2}));
    e::Holdings none = {0, 0, 0, 0};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_FALSE(e::trade_up(none, t));
        EXPECT_FALSE(e::trade_down(none, t));
    }
    // h holds ten 888 chips here, so the refusal comes from the trade number, which runs from 1 to
    // 3.
    EXPECT_FALSE(e::can_trade_up(h, 0));
    EXPECT_FALSE(e::can_trade_down(h, 4));
    e::Holdings top = {0, 0, 10, 0};
    EXPECT_FALSE(e::can_trade_down(top, 1));
    EXPECT_TRUE(e::trade_up(top, 3));
    EXPECT_TRUE(e::can_trade_down(top, 1));
}

TEST(EightsRules, NamesRoundTrip) {
    for (int k = 0; k < e::kKinds; ++k) EXPECT_EQ(e::kind_of(e::kind_name(k)), k);
    for (int s = 0; s < core::kSpotCount; ++s)
        EXPECT_EQ(e::spot_of(e::spot_name(static_cast<bet_spot>(s))), static_cast<bet_spot>(s));
    EXPECT_EQ(e::kind_of("none"), std::nullopt);
    EXPECT_EQ(e::spot_of("none"), std::nullopt);
}

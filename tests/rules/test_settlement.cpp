/*
 * Pins down how a single hand is paid, with expected figures written out by hand instead of
 * computed. Settlement is checked spot by spot from a case table, then for unstaked spots, then
 * for a full layout on one hand. The remaining tests cover the natural counters, the splitting of
 * a stake into chips and the mapping of mat coordinates to spots. The tests share nothing but the
 * constant case table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/rules/settlement.h"

using core::bet_spot;
using core::spot_outcome;

namespace {

// One hand seen from one spot: p and b are the Player and Banker totals, and name is printed when
// a check fails.
struct SpotCase {
    const char* name;
    bet_spot spot;
    double stake;
    int p, b;
    spot_outcome outcome;
    // winnings is the profit alone, while ret is everything handed back: stake plus winnings on a
    // win, the stake on a push, 0 on a loss.
    double winnings, ret;
};

// A nine or eight spot looks at its own side's total only, so b8 wins at 8-8 even though the hand
// is a tie. Banker's 5% comes off the winnings and never off the stake: 1,000,000 wins 950,000 and
// returns 1,950,000.
const SpotCase kSpotCases[] = {
    {"p9 wins on player 9", bet_spot::p9, 1000, 9, 3, spot_outcome::won, 7000, 8000},
    {"p9 loses on player 8", bet_spot::p9, 1000, 8, 3, spot_outcome::lost, 0, 0},
    {"p9 loses when only banker has 9", bet_spot::p9, 1000, 2, 9, spot_outcome::lost, 0, 0},
    {"b9 wins on banker 9", bet_spot::b9, 5000, 0, 9, spot_outcome::won, 35000, 40000},
    {"p8 wins on player 8", bet_spot::p8, 1000, 8, 8, spot_outcome::won, 7000, 8000},
    {"b8 wins on banker 8 in a tie", bet_spot::b8, 1000, 8, 8, spot_outcome::won, 7000, 8000},
    {"b8 loses on banker 9", bet_spot::b8, 1000, 1, 9, spot_outcome::lost, 0, 0},
    {"tie wins 8 to 1", bet_spot::tie, 1000000, 6, 6, spot_outcome::won, 8000000, 9000000},
    {"tie loses", bet_spot::tie, 1000, 6, 5, spot_outcome::lost, 0, 0},
    {"player wins even money", bet_spot::player, 25000, 7, 6, spot_outcome::won, 25000, 50000},
    {"player loses", bet_spot::player, 25000, 6, 7, spot_outcome::lost, 0, 0},
    {"player pushes on a tie", bet_spot::player, 25000, 6, 6, spot_outcome::push, 0, 25000},
    {"banker 500 pays 475", bet_spot::banker, 500, 3, 5, spot_outcome::won, 475, 975},
    {"banker keeps the whole stake", bet_spot::banker, 1000000, 0, 9, spot_outcome::won, 950000, 1950000},
    {"banker loses", bet_spot::banker, 1000, 5, 3, spot_outcome::lost, 0, 0},
    {"banker pushes on a tie", bet_spot::banker, 1000, 8, 8, spot_outcome::push, 0, 1000},
};

}  // namespace

TEST(Settlement, EverySpotPaysByItsRule) {
    for (const SpotCase& c : kSpotCases) {
        const core::spot_value v = core::settle_spot(c.spot, c.stake, c.p, c.b);
        EXPECT_EQ(v.outcome, c.outcome) << c.name;
        // Compared with a small tolerance, because a 0.95 payout has no exact binary form.
        EXPECT_DOUBLE_EQ(v.winnings, c.winnings) << c.name;
        EXPECT_DOUBLE_EQ(v.ret, c.ret) << c.name;
    }
}

TEST(Settlement, EmptySpotsReturnNothingWhateverTheHand) {
    for (int s = 0; s < core::kSpotCount; ++s)
        for (auto [p, b] : {std::pair{9, 9}, {8, 0}, {0, 0}, {3, 5}}) {
            // The cast needs the spots to be numbered from 0 without gaps. A zero stake must give
            // empty, not won or lost, even where the hand would decide the spot, as 8-0 does for
            // p8.
            const core::spot_value v = core::settle_spot(static_cast<bet_spot>(s), 0, p, b);
            EXPECT_EQ(v.outcome, spot_outcome::empty);
            EXPECT_EQ(v.ret, 0);
            EXPECT_EQ(v.winnings, 0);
        }
}

TEST(Settlement, BothNaturalEightsWithAllSevenStaked) {
    // Natural 8 against natural 8: both eights and the tie win, the nines lose, Player and Banker push.
    const double stake = 1000;
    double total_return = 0;
    // Indexed by the numeric value of bet_spot, so this order must follow the enum: nines, eights,
    // tie, Player, Banker. Another spot would need an entry here, or the loop would read past the
    // end.
    const spot_outcome expected[] = {spot_outcome::lost, spot_outcome::lost, spot_outcome::won, spot_outcome::won,
                                     spot_outcome::won,  spot_outcome::push, spot_outcome::push};
    for (int s = 0; s < core::kSpotCount; ++s) {
        const core::spot_value v = core::settle_spot(static_cast<bet_spot>(s), stake, 8, 8);
        EXPECT_EQ(v.outcome, expected[s]) << s;
        total_return += v.ret;
    }
    EXPECT_EQ(total_return, 8000 + 8000 + 9000 + 1000 + 1000);
    const core::natural_counts c = core::count_naturals(8, 8);
    EXPECT_EQ(c.p8 + c.b8, 2);
    EXPECT_EQ(c.p9 + c.b9, 0);
}

// The counters take only the two totals, so a natural counts even when nobody staked on it.
TEST(Settlement, NaturalCountersCountSidesNotBets) {
    const core::natural_counts a = core::count_naturals(9, 8);
    EXPECT_EQ(a.p9, 1);
    EXPECT_EQ(a.b8, 1);
    EXPECT_EQ(a.b9 + a.p8, 0);
    const core::natural_counts none = core::count_naturals(7, 6);
    EXPECT_EQ(none.p9 + none.b9 + none.p8 + none.b8, 0);
}

TEST(Settlement, StakesSplitGreedilyLargestFirst) {
    // The tallest junket stack: 1,000,000 + 3 x 250,000 + 100,000 + 3 x 25,000 + 4 x 5,000 + 4 x 1,000.
    const double tall = 1000000 + 750000 + 100000 + 75000 + 20000 + 4000;
    const std::vector<double> chips = core::split_stake(tall);
    // Stops the test here on a wrong count, since front() and back() below are undefined on an
    // empty vector. The count is 1 + 3 + 1 + 3 + 4 + 4.
    ASSERT_EQ(chips.size(), 16u);
    // Ascending when read backwards means largest first, with equal neighbours allowed.
    EXPECT_TRUE(std::is_sorted(chips.rbegin(), chips.rend()));
    EXPECT_EQ(std::accumulate(chips.begin(), chips.end(), 0.0), tall);
    EXPECT_EQ(chips.front(), 1000000);
    EXPECT_EQ(chips.back(), 1000);
    EXPECT_EQ(core::split_stake(2000000), (std::vector<double>{1000000, 1000000}));
    EXPECT_TRUE(core::split_stake(0).empty());
    EXPECT_TRUE(core::split_stake(500).empty());  // no chip below the smallest value
}

// Neighbouring zones meet without gap or overlap: x 481 is the left column and 482 the right, y
// 497 the nines and 498 the eights. One unit beyond the outer edges (276, 680, 439, 716) hits
// nothing.
TEST(Settlement, HitZonesTileTheMatWithInclusiveEdges) {
    struct Press {
        double x, y;
        std::optional<bet_spot> spot;
    };
    const Press presses[] = {
        {277, 440, bet_spot::p9},  {481, 497, bet_spot::p9},     {482, 497, bet_spot::b9},
        {679, 440, bet_spot::b9},  {481, 498, bet_spot::p8},     {482, 498, bet_spot::b8},
        {300, 552, bet_spot::p8},  {300, 553, bet_spot::tie},    {679, 609, bet_spot::tie},
        {277, 610, bet_spot::player}, {500, 664, bet_spot::player}, {500, 665, bet_spot::banker},
        {500, 715, bet_spot::banker}, {500, 716, std::nullopt},  {276, 600, std::nullopt},
        {680, 600, std::nullopt},  {500, 439, std::nullopt},
    };
    for (const Press& p : presses) EXPECT_EQ(core::spot_at(p.x, p.y), p.spot) << p.x << "," << p.y;
}

// The hands the card objects and the dealing sequencer deal, against the plain drawing rules.
#include <algorithm>

#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "shell/app_bar.h"
#include "shell/routines.h"
#include "test_dealing_support.h"
#include "tables/visit_ledger.h"

namespace {

// A stand-in for the tables' lose badge.
class test_lose_badge : public plat::Instance {
    BACCARAT_KIND(test_lose_badge, plat::Instance)
};

class DealingHands : public DealingGame {
protected:
    // A table that deals by hand: the test deals each hand and clears it once its clear button
    // would appear, as the tables' deal and clear buttons do.
    void open_table(const std::string& mode) {
        SimOptions o;
        o.mode = mode;
        open_sim(o);
        core::tables.make_clear_button = [this] { ++completed; };
        ASSERT_TRUE(run_until(shoe_ready, 60));
        g::card_speed = 800;
        g::time_delay = 1;
    }

    // Deals one hand and waits for its completion; false when no hand started.
    bool deal_one() {
        const int before = completed;
        plat::instance_create<core::obj_P1>(core::kCardEntryX, g::y0 + core::kCardRowY);
        if (!plat::instance_exists<core::obj_P1>()) return false;
        EXPECT_TRUE(run_until([&] { return completed > before; }, 200)) << "hand did not complete";
        h.frame();
        shell::instance_destroy_object<core::card_object>();
        return true;
    }

    int completed = 0;
};

TEST_F(DealingHands, TheObjectsDealExactlyWhatTheRulesDealOverManySeededShoes) {
    open_table("Normal_Play");
    int hands_checked = 0;
    for (int shoe = 0; shoe < 24; ++shoe) {
        ASSERT_TRUE(run_until(shoe_ready, 60)) << "shoe " << shoe;
        // What the casino table's controller does when the burn creates it.
        g::last_round = 0;
        g::card_speed = 800;
        g::time_delay = 1;
        const core::CardList laced = g::laced_shoe;
        const core::DealtShoe expected = core::deal_shoe(laced);
        ASSERT_EQ(g::curr_card_num, expected.first_card_at);
        dealt.clear();
        int alert_hand = -1;
        bool last = false;
        while (!last) {
            ASSERT_LT(dealt.size(), expected.hands.size()) << "shoe " << shoe << " dealt past its last hand";
            last = g::last_round == 1;
            ASSERT_TRUE(deal_one());
            last = g::last_round == 1;
            if (alert_hand < 0 && g::last_round_alert == 1) {
                alert_hand = static_cast<int>(dealt.size()) - 1;
                EXPECT_EQ(count<core::obj_black_card>(), 1) << "the cut card comes out with card 402";
            }
        }
        ASSERT_EQ(dealt.size(), expected.hands.size()) << "shoe " << shoe;
        for (size_t i = 0; i < dealt.size(); ++i) {
            EXPECT_TRUE(same_hand(dealt[i].hand, expected.hands[i]))
                << "shoe " << shoe << " hand " << i << ": objects " << describe(dealt[i].hand) << ", rules "
                << describe(expected.hands[i]);
            ++hands_checked;
        }
        EXPECT_EQ(alert_hand, expected.cut_hand) << "shoe " << shoe;
        EXPECT_EQ(alert_hand + 2, static_cast<int>(dealt.size())) << "exactly one hand follows the cut card";
        EXPECT_EQ(g::curr_card_num, expected.cards_taken);
        EXPECT_GE(g::curr_card_num, core::kCutCardNumber + 4);
        plat::engine().restart_screen();
        h.frame();
    }
    EXPECT_GT(hands_checked, 24 * 70);
}

// A table goes on dealing after the last round (its deal button comes back); the shoe then runs low
// and no hand may start without the six cards it could need.
TEST_F(DealingHands, NoHandStartsWithoutTheCardsItMayNeed) {
    open_table("Normal_Play");
    const core::CardList laced = g::laced_shoe;
    int refused_at = -1;
    for (int n = 0; n < 120; ++n) {
        const int before = static_cast<int>(g::curr_card_num);
        dealt.clear();
        if (!deal_one()) {
            refused_at = before;
            break;
        }
        ASSERT_EQ(dealt.size(), 1u);
        const auto rule = core::deal_hand(laced, before);
        ASSERT_TRUE(rule.has_value());
        EXPECT_TRUE(same_hand(dealt[0].hand, *rule)) << describe(dealt[0].hand) << " vs " << describe(*rule);
    }
    ASSERT_GE(refused_at, 0) << "the shoe never ran low";
    EXPECT_FALSE(core::can_deal_hand(laced, refused_at));
    EXPECT_TRUE(core::can_deal_hand(laced, refused_at - 4)) << "refused while a hand could still start";
    EXPECT_EQ(g::curr_card_num, refused_at) << "a refused first card takes no card";
    EXPECT_LE(g::curr_card_num, core::kShoeSize);
    // Asked again, still nothing.
    EXPECT_FALSE(deal_one());
}

// While the method has won the shoe a first card counts itself and goes: no hand is dealt.
TEST_F(DealingHands, AWonShoeDealsNoFurtherHand) {
    open_table("Normal_Play");
    const double cards = g::curr_card_num;
    g::success = 1;
    plat::instance_create<core::obj_P1>(core::kCardEntryX, g::y0 + core::kCardRowY);
    h.frames(30);
    EXPECT_EQ(count<core::card_object>(), 0);
    EXPECT_EQ(g::curr_card_num, cards + 1);
    EXPECT_TRUE(dealt.empty());
    EXPECT_EQ(completed, 0);
}

// At the practice table with stakes on Player 9 and Banker 8 and no natural: both badges appear with
// the fourth card, the four spots close 30, 35, 40 and 45 frames later, and the drawing step runs
// at 50.
TEST_F(DealingHands, LostNaturalStakesCloseSpotBySpotBeforeTheDrawing) {
    open_table("Advisory_Play");
    std::vector<std::pair<int, uint64_t>> closed;
    uint64_t turned = 0;  // the frame in which the fourth card was turned
    core::tables.make_lose_badge = [&](double x, double y) -> plat::Instance* {
        turned = plat::engine().frame();
        return plat::instance_create<test_lose_badge>(x, y);
    };
    // The table's own hook still takes each stake off through its ledger.
    core::tables.send_spot_chips_off = [&closed, table = core::tables.send_spot_chips_off](int spot) {
        closed.emplace_back(spot, plat::engine().frame());
        if (table) table(spot);
    };
    // Start at a hand in which the Player draws.
    const core::CardList laced = g::laced_shoe;
    int at = static_cast<int>(g::curr_card_num);
    while (!core::deal_hand(laced, at)->player_drew) ++at;
    g::curr_card_num = at;
    core::table_ledger& l = tables::ledger();
    core::ledger_load(l, 10000);
    ASSERT_EQ(core::ledger_stake(l, core::bet_spot::p9, 500, 0, 1e9), core::stake_result::taken);
    ASSERT_EQ(core::ledger_stake(l, core::bet_spot::b8, 200, 0, 1e9), core::stake_result::taken);
    core::ledger_deal(l);
    tables::mirror_money();
    g::time_delay = 4;
    plat::instance_create<core::obj_P1>(core::kCardEntryX, g::y0 + core::kCardRowY);
    ASSERT_TRUE(run_until([&] { return turned != 0; }, 100));
    EXPECT_EQ(count<test_lose_badge>(), 2);
    EXPECT_EQ(g::clear_natural_bets, 1);
    uint64_t p3_at = 0;
    run_until(
        [&] {
            if (!p3_at && plat::instance_exists<core::obj_P3>()) p3_at = plat::engine().frame() - 1;
            if (plat::engine().frame() - 1 == turned + 30) {
                EXPECT_EQ(count<test_lose_badge>(), 1) << "Player 9 closed";
            }
            return p3_at != 0;
        },
        120);
    ASSERT_EQ(closed.size(), 4u);
    for (int spot = 0; spot < 4; ++spot) {
        EXPECT_EQ(closed[static_cast<size_t>(spot)].first, spot);
        EXPECT_EQ(closed[static_cast<size_t>(spot)].second, turned + 30 + 5 * static_cast<uint64_t>(spot));
    }
    EXPECT_EQ(count<test_lose_badge>(), 0);
    EXPECT_EQ(g::bet_player9, 0);
    EXPECT_EQ(g::bet_banker8, 0);
    EXPECT_EQ(g::bet_total, 700) << "only the four spot stakes are cleared";
    EXPECT_EQ(p3_at, turned + 50 + 4) << "drawing step at 50 frames, the Player's card time_delay later";
}

}  // namespace

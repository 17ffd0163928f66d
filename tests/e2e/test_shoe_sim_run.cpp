// The shoe simulator dealing whole shoes: from the start menu, shoe after shoe, at its speeds, with
// its two ways of ending a shoe.
#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "simulators/shoe_sim.h"
#include "test_dealing_support.h"

namespace {

// Deals whole shoes through the running simulator and holds every recorded hand against a second
// dealing of the same card order by core::deal_shoe. The fixture's helper waits for a shoe, takes
// its expected hands, then runs frames until the shoe ends, by a screen restart or by the new-shoe
// button as g::stop_simulator chooses. A shoe waiting for its start press must get that press
// before the helper is called, or the helper runs out of frames. The last test leaves the helper
// aside and times one hand by frame numbers.
class ShoeSimRun : public DealingGame {
protected:
    // Runs the shoe standing now to its end (the screen's next restart, or the new-shoe button) and
    // checks every hand the objects dealt against the rules for the same laced shoe.
    void deal_out_and_check(int shoe, int max_frames) {
        ASSERT_TRUE(run_until(shoe_ready, 40)) << "shoe " << shoe;
        // Copied before any hand is compared, so the expected hands come from the order this shoe
        // started with.
        const core::CardList laced = g::laced_shoe;
        const core::DealtShoe expected = core::deal_shoe(laced);
        dealt.clear();
        // Counted once the shoe stands, so the restart that brought it in is not taken for its
        // end.
        const int restarts = restarts_of("Simulator_new");
        bool over = false;
        ASSERT_TRUE(run_until(
            [&] {
                // Latched on every frame, because the flags are tested only after the run and may
                // have been set on an earlier frame.
                over = over || g::fires.game_over == 1 || g::display_end_shoe_msg == 1;
                return g::stop_simulator == 0 ? restarts_of("Simulator_new") > restarts
                                              : plat::instance_exists<core::obj_new_shoe_button>();
            },
            max_frames))
            << "shoe " << shoe << " did not end";
        ASSERT_TRUE(over);
        // Also keeps the index into expected.hands within range in the loop below.
        ASSERT_LE(dealt.size(), expected.hands.size());
        for (size_t i = 0; i < dealt.size(); ++i)
            EXPECT_TRUE(same_hand(dealt[i].hand, expected.hands[i]))
                << "shoe " << shoe << " hand " << i << ": " << describe(dealt[i].hand) << " vs "
                << describe(expected.hands[i]);
        // A shoe ended early by the method needs to match only the first expected hands; otherwise
        // the counts must agree as well.
        if (g::fires.game_over == 0) {
            EXPECT_EQ(dealt.size(), expected.hands.size()) << "a whole shoe to its last hand";
        }
    }
};

TEST_F(ShoeSimRun, TwoWholeShoesAtTheFastestSpeedFromTheStartMenuTheSecondAfterARestart) {
    boot_to_start_menu();
    // These options are set after the menu has opened, as each visit to it loads the stored ones
    // over them.
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::stop_simulator = 0;
    g::speed_sim = 3;
    record();
    ASSERT_TRUE(h.tap_on("obj_menu_sim_text"));
    ASSERT_TRUE(run_until_screen("Simulator_new", 30));
    EXPECT_EQ(g::mode, "Simulator");
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 40));
    EXPECT_EQ(g::card_speed, 120);
    EXPECT_EQ(g::time_delay, 3);
    h.frames(20);
    EXPECT_TRUE(dealt.empty()) << "the visit's first shoe waits for the start press";
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    deal_out_and_check(1, 6000);
    // The count includes the first arrival from the menu: 1 on entry, 2 after the first shoe, 3
    // after the second.
    EXPECT_EQ(restarts_of("Simulator_new"), 2) << "the screen restarted for the second shoe";
    EXPECT_EQ(screens.back().first, "Simulator_new");
    // The second shoe starts by itself.
    deal_out_and_check(2, 6000);
    EXPECT_FALSE(dealt.empty());
    EXPECT_EQ(restarts_of("Simulator_new"), 3);
}

TEST_F(ShoeSimRun, StoppingAfterEveryShoeShowsTheNewShoeButtonAndTheNextShoeWaitsForStart) {
    SimOptions o;
    o.stop = 1;
    open_sim(o);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 40));
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    h.frames(12);
    EXPECT_FALSE(plat::instance_exists<simulators::obj_sim_start_button>());
    ASSERT_TRUE(plat::instance_exists<simulators::obj_pause_button>()) << "the pause button takes its place";
    deal_out_and_check(1, 6000);
    h.frame();
    EXPECT_EQ(count<core::obj_new_shoe_button>(), 1);
    EXPECT_FALSE(plat::instance_exists<simulators::obj_pause_button>());
    const int restarts = restarts_of("Simulator_new");
    // Longer than the 120 frames after which a rejected shoe would restart by itself.
    h.frames(200);
    EXPECT_EQ(restarts_of("Simulator_new"), restarts) << "no restart by itself";
    EXPECT_EQ(count<core::obj_new_shoe_button>(), 1) << "one button, whichever way the shoe ended";
    auto* b = plat::instance_first<core::obj_new_shoe_button>();
    ASSERT_NE(b, nullptr);
    h.tap(b->x, b->y);
    h.frame();
    EXPECT_EQ(restarts_of("Simulator_new"), restarts + 1);
    ASSERT_TRUE(run_until(shoe_ready, 40));
    // Drops the first shoe's hands, so that any entry found below was dealt without a start press.
    dealt.clear();
    h.frames(200);
    EXPECT_TRUE(dealt.empty()) << "the next shoe waits for a start press";
    EXPECT_TRUE(plat::instance_exists<simulators::obj_sim_start_button>());
}

// At the middle speed a finished hand stands 4 x 7 frames and the next first card follows 7 later.
TEST_F(ShoeSimRun, AFinishedHandIsClearedAfterFourDelaysAndTheNextFollowsOneDelayLater) {
    SimOptions o;
    o.speed = 2;
    open_sim(o);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 40));
    EXPECT_EQ(g::time_delay, 7);
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    ASSERT_TRUE(run_until([&] { return !dealt.empty(); }, 400));
    // With the shoe over there is no second hand to time.
    if (g::fires.game_over == 1) GTEST_SKIP() << "the method ended the shoe on its first hand";
    const uint64_t done = dealt[0].frame;
    uint64_t cleared = 0, next = 0;
    ASSERT_TRUE(run_until(
        [&] {
            const uint64_t f = plat::engine().frame() - 1;  // the frame just run
            // Zero means not seen yet, so each variable keeps the first frame that meets its
            // condition. The next hand's card is looked for only after the table was empty, or the
            // finished hand's own obj_P1 would count.
            if (!cleared && count<core::card_object>() == 0) cleared = f;
            if (cleared && !next && count<core::obj_P1>() == 1) next = f;
            return next != 0;
        },
        200));
    // A hand done in frame 500 is gone in frame 528, and the next first card lies in frame 535.
    EXPECT_EQ(cleared, done + 28);
    EXPECT_EQ(next, cleared + 7);
    EXPECT_EQ(g::current_game, 2);
}

}  // namespace

// The new-shoe button: a release restarts the screen (or hands the restart to a table's clear-bets
// button), a disabled or slid-off touch does nothing, and the shoe simulator's screen places it.
#include <string>

#include "core/new_shoe_button.h"
#include "core/tracking.h"
#include "shell/dialogs.h"
#include "shell/sounds.h"
#include "test_tracker_fixture.h"

using plat::engine;

namespace {

class TrackerNewShoe : public TrackerTest {
protected:
    core::obj_new_shoe_button* button() { return plat::instance_first<core::obj_new_shoe_button>(); }
};

TEST_F(TrackerNewShoe, AReleaseRestartsTheScreenAtOnceByMode) {
    struct Case {
        const char* mode;
        const char* entries;  // the tracker with entries asks first (below)
        bool restarts;
        double flags_after;  // playing_hand and hand_finished
    };
    // Without their clear-bets buttons the tables' releases arm nothing; the eights table leaves
    // the flags as they were.
    for (const Case& c : {Case{"Tracker", "", true, 0}, Case{"Junket", "PB", true, 0},
                          Case{"Simulator", "PB", true, 0}, Case{"Normal_Play", "PB", false, 0},
                          Case{"Advisory_Play", "PB", false, 0}, Case{"Tambel", "PB", false, 1}}) {
        SCOPED_TRACE(c.mode);
        open_tracker();
        enter(c.entries);
        g::mode = c.mode;
        g::playing_hand = g::hand_finished = 1;
        plat::sound_log_clear();
        const int before = tracker_starts();
        ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
        EXPECT_EQ(tracker_starts() - before, c.restarts ? 1 : 0);
        EXPECT_EQ(sounds_named(shell::snd::click), 1);
        EXPECT_EQ(g::playing_hand, c.flags_after);
        EXPECT_EQ(g::hand_finished, c.flags_after);
        EXPECT_EQ(g::board.seq_count, c.restarts ? 0 : 2);
        EXPECT_FALSE(plat::instance_exists<shell::ob_questionbox>());
    }
}

TEST_F(TrackerNewShoe, WithEntriesItAsksFirstAndOnlyYesClearsTheShoe) {
    // Fifteen typed entries: the release opens the question and clears nothing; only Yes starts the
    // next shoe. No keeps every entry and the tracker takes the next one; Back answers No too, and
    // leaves the screen as Back does everywhere, starting no new shoe on the way.
    const std::string typed = "PBPPBTBBPBPBBPP";
    for (const char* how : {"yes", "no", "back"}) {
        SCOPED_TRACE(how);
        open_tracker();
        enter(typed);
        ASSERT_EQ(g::board.seq_count, 15);
        const int before = tracker_starts();
        ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
        auto* q = plat::instance_first<shell::ob_questionbox>();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->text, core::obj_new_shoe_button::kTrackerQuestion);
        // Nothing goes while the question stands, however long it is left open.
        for (int i = 0; i < 120; ++i) {
            h.frame();
            ASSERT_EQ(g::board.seq_count, 15) << "frame " << i;
            ASSERT_EQ(tracker_starts(), before);
        }
        const std::string answer = how;
        const double cx = engine().views[0].x + engine().views[0].w / 2;
        const double cy = engine().views[0].y + engine().views[0].h / 2 + 64;
        if (answer == "yes") h.tap(cx - 100, cy);
        if (answer == "no") h.tap(cx + 100, cy);
        if (answer == "back") h.back();
        h.frames(30);
        EXPECT_FALSE(plat::instance_exists<shell::ob_questionbox>());
        if (answer == "yes") {
            EXPECT_EQ(tracker_starts(), before + 1);
            EXPECT_EQ(g::board.seq_count, 0);
        } else if (answer == "back") {
            EXPECT_TRUE(run_until_screen("StartMenu", 60));
            EXPECT_EQ(tracker_starts(), before);
        } else {
            EXPECT_EQ(tracker_starts(), before);
            EXPECT_EQ(g::board.sequence, typed);
            enter("B");
            EXPECT_EQ(g::board.seq_count, 16);
        }
    }
}

TEST_F(TrackerNewShoe, ADisabledButtonAndAPressThatSlidesOffDoNothing) {
    open_tracker();
    enter("P");
    button()->image_index = core::obj_new_shoe_button::kDisabled;
    plat::sound_log_clear();
    h.tap_on("obj_new_shoe_button");
    EXPECT_EQ(tracker_starts(), 1);
    EXPECT_TRUE(plat::sound_log().empty());
    EXPECT_EQ(button()->image_index, core::obj_new_shoe_button::kDisabled);

    button()->image_index = core::obj_new_shoe_button::kReady;
    const double bx = button()->x + 20, by = button()->y + 20;
    h.press(bx, by);
    EXPECT_EQ(button()->image_index, core::obj_new_shoe_button::kPressed);
    h.release(bx, by + 300);
    EXPECT_EQ(button()->image_index, core::obj_new_shoe_button::kReady);
    EXPECT_EQ(tracker_starts(), 1);
    EXPECT_EQ(g::board.seq_count, 1);
}

TEST_F(TrackerNewShoe, OnTheShoeSimulatorsScreenItStandsInThePauseButtonsPlace) {
    boot_to_start_menu();
    engine().goto_screen("Simulator_new");
    h.frame();
    auto* b = plat::instance_create<core::obj_new_shoe_button>(450, g::y0 + 500);
    EXPECT_EQ(b->x, 515);
    EXPECT_EQ(b->y, g::y0 + 525);
    // The rejection message makes it there through the hook the tracker registers.
    ASSERT_TRUE(core::make_new_shoe_button);
    plat::Instance* made = core::make_new_shoe_button(450, g::y0 + 500);
    EXPECT_EQ(made->x, 515);
}

}  // namespace

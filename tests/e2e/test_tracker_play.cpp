// The tracker end to end: entries on the real buttons, the board and the bonfires, advice and its
// outcome, the 25-decision rejection, the undo and the Back key.
#include <string>

#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "test_tracker_fixture.h"

using plat::engine;

namespace {

class TrackerPlay : public TrackerTest {};

// Ox, Bird and Goat light and freeze; Sheep is called and Player advised.
const std::string kOpening = "BPPBBPBBPB";

TEST_F(TrackerPlay, ScreenHoldsItsLayoutAndTheSetUpStep) {
    g::ddcoltie = 7;
    open_tracker();
    const double y0 = g::y0;
    struct Place {
        const char* kind;
        double x, y;
    };
    for (const Place& p : {Place{"obj_tracker_ctrl", 16, 16}, Place{"obj_pella_ruon", 16, y0 + 10},
                           Place{"obj_new_shoe_button", 594, y0 + 500}, Place{"obj_undo_button", 592, y0 + 150},
                           Place{"obj_player_button", 25, y0 + 150}, Place{"obj_banker_button", 178, y0 + 150},
                           Place{"obj_tie_button", 331, y0 + 150}, Place{"obj_last_round_button", 475, y0 + 450},
                           Place{"ob_scoreboard", 10, y0 + 300}, Place{"ob_bar", -1000, -1000},
                           Place{"obj_ox", 294, y0 + 11}, Place{"obj_bird", 620, y0 + 11}}) {
        SCOPED_TRACE(p.kind);
        const plat::Kind* k = engine().kind_by_name(p.kind);
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(engine().count_of(k), 1);
        EXPECT_EQ(engine().first_of(k)->x, p.x);
        EXPECT_EQ(engine().first_of(k)->y, p.y);
    }
    EXPECT_EQ(count("obj_cauldron"), 4);
    EXPECT_EQ(count("ob_promo"), 4);
    EXPECT_EQ(count("objMorvaneGraphic"), 1);
    EXPECT_EQ(frame_of("obj_pella_ruon"), 1);
    EXPECT_EQ(g::ddcoltie, 0);
    EXPECT_EQ(g::mode, "Tracker");
    double px, py, scale;
    ASSERT_TRUE(plat::instance_first<core::objMorvaneGraphic>()->placement(px, py, scale));
    EXPECT_EQ(px, 360);
    EXPECT_EQ(py, 980);
}

TEST_F(TrackerPlay, AShoeWonByTheAdvice) {
    open_tracker();
    enter(kOpening);
    EXPECT_EQ(g::board.sequence, kOpening);
    EXPECT_EQ(icons(), 10);
    EXPECT_EQ(g::fires.ox_lit + g::fires.bird_lit + g::fires.goat_lit, 3);
    EXPECT_EQ(g::fires.sheep_lit, 0);
    EXPECT_EQ(g::fires.frozen_count, 3);
    EXPECT_EQ(count("obj_bet_sheep"), 1);
    EXPECT_EQ(count("obj_bet_player"), 1);
    EXPECT_GE(sounds_named("advice"), 1);

    enter("P");
    EXPECT_EQ(g::success, 1);
    EXPECT_EQ(count("obj_won"), 1);
    EXPECT_EQ(count("obj_bet_player"), 0);
    // The entries are locked: further taps change nothing.
    EXPECT_EQ(frame_of("obj_player_button"), 2);
    EXPECT_EQ(frame_of("obj_last_round_button"), 1);
    enter("BT");
    h.tap_on("obj_last_round_button");
    EXPECT_EQ(g::board.seq_count, 11);
    EXPECT_EQ(g::last_round_alert, 0);
    // With the restart option off the board stays as it is.
    EXPECT_EQ(frames_until_restart(300), 301);
    EXPECT_EQ(g::board.seq_count, 11);
}

TEST_F(TrackerPlay, ALostOpportunityThenAWin) {
    open_tracker();
    enter(kOpening + "B");  // Player was advised
    EXPECT_EQ(count("obj_lost"), 1);
    EXPECT_EQ(count("obj_bet_player"), 0);
    EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 1);
    EXPECT_EQ(g::fires.game_over, 0);

    const std::string more = continuation_to_advice(g::board.sequence);
    ASSERT_FALSE(more.empty());
    enter(more);
    ASSERT_FALSE(g::fires.recommended.empty());
    const char advised = g::fires.recommended[0];
    EXPECT_EQ(count(advised == 'P' ? "obj_bet_player" : "obj_bet_banker"), 1);
    enter(std::string(1, advised));
    EXPECT_EQ(g::success, 1);
    EXPECT_EQ(count("obj_won"), 1);
    EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 1);
}

TEST_F(TrackerPlay, ATieInTheTrackerIsNotTrackedAndKeepsTheAdvicePending) {
    open_tracker();
    enter(kOpening + "T");
    EXPECT_EQ(count("obj_tie_icon"), 1);
    EXPECT_EQ(g::fires.recommended, "P");
    EXPECT_EQ(count("obj_bet_player"), 1);
    enter("P");
    EXPECT_EQ(g::success, 1);
}

TEST_F(TrackerPlay, AShoeIsRejectedAtTwentyFiveDecisions) {
    for (double option : {0.0, 1.0}) {
        SCOPED_TRACE(option);
        open_tracker(option);
        // Alternating singles light Sheep only and freeze nothing; ties count as decisions.
        enter("PBPBPBPBPBPBPBPBPBPBPBPBT");
        EXPECT_EQ(g::board.seq_count, 25);
        EXPECT_EQ(count("obj_SRA25"), 0);  // a tie is not tracked here
        enter("P");
        EXPECT_EQ(count("obj_SRA25"), 1);
        EXPECT_EQ(g::fires.game_over, 1);
        EXPECT_EQ(frame_of("obj_banker_button"), 2);
        EXPECT_EQ(frame_of("obj_new_shoe_button"), 0);
        enter("B");
        EXPECT_EQ(g::board.seq_count, 26);
        // Option on: a new shoe 120 frames after the rejection (one frame of it has run), no fade.
        bool faded = false;
        const int before = tracker_starts();
        int k = 0;
        while (k < 200 && tracker_starts() == before) {
            h.frame();
            ++k;
            faded = faded || plat::instance_exists<shell::ob_fadein>();
        }
        if (option == 1) {
            EXPECT_EQ(k, 120 - 2);  // counted from the rejection's frame; the locked tap took two
            EXPECT_FALSE(faded);
            EXPECT_EQ(g::board.seq_count, 0);
            EXPECT_EQ(count("obj_SRA25"), 0);
        } else {
            EXPECT_EQ(k, 200);
            EXPECT_EQ(g::board.seq_count, 26);
        }
    }
}

TEST_F(TrackerPlay, AWinRestartsNinetyFiveFramesLaterBehindAFadeWhenTheOptionIsOn) {
    open_tracker(1);
    enter(kOpening);
    enter("P");  // the win, in the release frame of this tap
    EXPECT_EQ(frames_until_restart(200), 95);
    EXPECT_EQ(g::success, 0);
    EXPECT_EQ(g::board.seq_count, 0);
    EXPECT_EQ(frame_of("obj_player_button"), 0);
}

TEST_F(TrackerPlay, UndoAcrossALitOrFrozenBonfireRebuildsTheBoardWithItsTies) {
    struct Case {
        std::string before;  // the board the undo must give back (a tie among the entries)
        char last;           // the entry taken back: it lit Bird, or froze it
        int bird_lit_before, frozen_before, frozen_after;
    };
    for (const Case& c : {Case{"BPTPB", 'B', 0, 1, 1}, Case{"BPPBBPT", 'B', 1, 1, 2}}) {
        SCOPED_TRACE(c.before + c.last);
        open_tracker();
        enter(c.before);
        enter(std::string(1, c.last));
        ASSERT_EQ(g::fires.bird_lit, 1);
        ASSERT_EQ(g::fires.frozen_count, c.frozen_after);
        const plat::Handle<> old_ctrl(plat::instance_first<core::obj_tracker_ctrl>());
        plat::sound_log_clear();
        ASSERT_TRUE(h.tap_on("obj_undo_button"));
        h.frame();
        EXPECT_EQ(sounds_named(shell::snd::click), 1);
        EXPECT_FALSE(old_ctrl.get_any());
        ASSERT_EQ(count("obj_tracker_ctrl"), 1);
        EXPECT_EQ(plat::instance_first<core::obj_tracker_ctrl>()->x, 16);
        EXPECT_EQ(g::board.sequence, c.before);
        EXPECT_EQ(g::fires.bird_lit, c.bird_lit_before);
        EXPECT_EQ(g::fires.frozen_count, c.frozen_before);
        EXPECT_EQ(icons(), static_cast<int>(c.before.size()) - 1);
        EXPECT_EQ(count("obj_tie_icon"), 1);
        // One of each kept or remade object: the screen is not doubled.
        for (const char* k : {"ob_bar", "ob_scoreboard", "objMorvaneGraphic", "obj_player_button", "obj_undo_button",
                              "obj_new_shoe_button", "obj_pella_ruon", "obj_ox"})
            EXPECT_EQ(count(k), 1) << k;
        EXPECT_EQ(count("obj_cauldron"), 4);
        const Shoe fresh(c.before);
        EXPECT_EQ(g::fires, fresh.fires);
        EXPECT_EQ(g::board.numicons, fresh.board.numicons);
    }
}

TEST_F(TrackerPlay, UndoOfTheWinningDecisionReopensTheShoe) {
    open_tracker();
    enter(kOpening + "P");
    ASSERT_EQ(g::success, 1);
    g::record.BVUHSS_FaliedAttempts = 4;
    h.tap_on("obj_undo_button");
    h.frame();
    EXPECT_EQ(g::success, 0);
    EXPECT_EQ(g::fires.game_over, 0);
    EXPECT_EQ(count("obj_won"), 0);
    EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 0);
    EXPECT_EQ(frame_of("obj_player_button"), 0);
    EXPECT_EQ(count("obj_bet_player"), 1);  // the advice is pending again
    enter("P");
    EXPECT_EQ(g::success, 1);
}

TEST_F(TrackerPlay, UndoOfOneDecisionEmptiesTheBoardAndOnAnEmptyBoardOnlyClicks) {
    open_tracker();
    enter("P");
    h.tap_on("obj_undo_button");
    h.frame();
    EXPECT_EQ(g::board.seq_count, 0);
    EXPECT_EQ(icons(), 0);
    const plat::Handle<> ctrl(plat::instance_first<core::obj_tracker_ctrl>());
    plat::sound_log_clear();
    h.tap_on("obj_undo_button");
    h.frames(3);
    EXPECT_EQ(sounds_named(shell::snd::click), 1);
    EXPECT_TRUE(ctrl.get());  // nothing was rebuilt
}

TEST_F(TrackerPlay, ButtonsShowHeldAndReadyAgainWhenTheFingerSlidesOff) {
    open_tracker();
    auto* p = plat::instance_first<core::obj_player_button>();
    h.press(90, g::y0 + 180);
    EXPECT_EQ(p->image_index, 1);
    // Sliding off: the finger moves away and is lifted elsewhere; nothing is entered.
    double gx, gy;
    engine().room_to_gui(400, g::y0 + 700, gx, gy);
    engine().input_touch_move(gx, gy);
    h.frame();
    EXPECT_EQ(p->image_index, 0);
    h.release(400, g::y0 + 700);
    EXPECT_EQ(g::board.seq_count, 0);
}

TEST_F(TrackerPlay, BackLeavesForTheStartMenuBehindAFade) {
    open_tracker();
    enter("PB");
    h.back();
    h.back();  // a second Back within the fade changes nothing more
    ASSERT_TRUE(run_until_screen("StartMenu", 10));
    h.frames(20);
    int menus = 0;
    for (const auto& s : screens) menus += s.first == "StartMenu";
    EXPECT_EQ(menus, 2);  // the first visit and this one
    // On the start menu the bar ignores the key.
    h.back();
    h.frames(20);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
}

}  // namespace

namespace {

TEST_F(TrackerPlay, TheMascotStandsOnTheTrackerAndTheUltraSimulatorOnly) {
    struct Case {
        const char* screen;
        bool drawn;
        double y, scale;
    };
    for (const Case& c : {Case{"Tracker", true, 980, 1}, Case{"BrixelUltraSIM", true, 1040, 0.8},
                          Case{"AdvisoryPlay", false, 0, 0}}) {
        SCOPED_TRACE(c.screen);
        boot_to_start_menu();
        engine().goto_screen(c.screen);
        h.frame();
        // The ultra-high-speed screen opens on its cycle picker, which hides the mascot.
        if (const plat::Kind* picker = engine().kind_by_name("obj_select_cycle")) shell::instance_destroy_object(picker);
        auto* m = plat::instance_create<core::objMorvaneGraphic>(0, 0);
        double px = 0, py = 0, scale = 0;
        ASSERT_EQ(m->placement(px, py, scale), c.drawn);
        if (!c.drawn) continue;
        EXPECT_EQ(px, engine().views[0].w / 2);
        EXPECT_EQ(py, c.y);
        EXPECT_EQ(scale, c.scale);
    }
}

}  // namespace

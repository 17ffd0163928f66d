// The app bar: its creation's resets, the screen names, the Back key's targets, the end-of-shoe
// judgement of the final hand, the menu button and the release outside it next to the modal dialogs.
#include <string>

#include "core/method_markers.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/engine/system.h"
#include "shell/dialogs.h"
#include "shell/geometry.h"
#include "shell/start_menu.h"
#include "test_tracker_fixture.h"

using plat::engine;

namespace {

class AppBar : public TrackerTest {
protected:
    // Null when the screen has no bar, so a test uses it after the screen has placed one.
    shell::ob_bar* bar() { return plat::instance_first<shell::ob_bar>(); }
    // Room point of a GUI point, for the harness's taps.
    static void room_of(double gx, double gy, double& rx, double& ry) { engine().gui_to_room(gx, gy, rx, ry); }
    // Press and release are separate calls, so a test can look at the button in between. The zone
    // comes in GUI coordinates and is turned into the room point the harness needs.
    void touch_menu_button(bool release) {
        double zx, zy, zw, zh, rx, ry;
        shell::ob_bar::menu_zone(zx, zy, zw, zh);
        room_of(zx + zw / 2, zh / 2, rx, ry);
        if (release) h.release(rx, ry);
        else h.press(rx, ry);
    }
};

// Plain functions of a screen's name are checked here, so no fixture and no boot are needed. The
// minimum bet matters for NormalPlay: 100, 500 and 1000 each give a long title with its limits,
// set smaller and a little lower, while 250 matches no table and falls back to the short title.
TEST(AppBarNames, ScreenNamesAndBackTargets) {
    struct Name {
        const char* screen;
        double min_bet;
        const char* text;
        double y, scale;
    };
    for (const Name& n : {Name{"Tracker", 0, "Track Velto Rask Secret", 50, 0.7},
                          Name{"AdvisoryPlay", 0, "Practice Playing Baccarat", 50, 0.7},
                          Name{"NormalPlay", 100, "Morvane Baccarat : $100 / $1,000,000", 53, 0.55},
                          Name{"NormalPlay", 500, "Morvane Baccarat : $500 / $500,000", 53, 0.55},
                          Name{"NormalPlay", 1000, "Morvane Baccarat : $1,000 / $1,000,000", 53, 0.55},
                          Name{"NormalPlay", 250, "Morvane Baccarat", 50, 0.7},
                          Name{"Simulator_new", 0, "Pella Ruon Simulator", 50, 0.7},
                          Name{"JunketPlay", 0, "Morvane Junket Game", 50, 0.7},
                          Name{"TambelGame", 0, "Special Tambel Game", 50, 0.7},
                          Name{"BrixelUltraSIM", 0, "Velto Rask's Ultra High Speed Simulator", 50, 0.7},
                          Name{"ViewerMenu", 0, "UHSS History Viewer", 50, 0.7},
                          Name{"SplashScreen", 0, "", 50, 0.7}, Name{"BrixelViewer", 0, "", 50, 0.7}}) {
        SCOPED_TRACE(std::string(n.screen) + " " + std::to_string(n.min_bet));
        const shell::ScreenTitle t = shell::screen_title(n.screen, n.min_bet);
        EXPECT_EQ(t.text, n.text);
        EXPECT_EQ(t.y, n.y);
        EXPECT_EQ(t.scale, n.scale);
    }
    // An empty target means that Back has no screen to go to from there.
    struct Back {
        const char* from;
        const char* to;
    };
    for (const Back& b : {Back{"StartMenu", ""}, Back{"FirstScreen", ""}, Back{"SplashScreen", ""},
                          Back{"ViewerMenu", "BrixelUltraSIM"}, Back{"BrixelViewer", "ViewerMenu"},
                          Back{"Tracker", "StartMenu"}, Back{"AdvisoryPlay", "StartMenu"},
                          Back{"NormalPlay", "StartMenu"}, Back{"JunketPlay", "StartMenu"},
                          Back{"TambelGame", "StartMenu"}, Back{"Simulator_new", "StartMenu"},
                          Back{"BrixelUltraSIM", "StartMenu"}})
        EXPECT_EQ(shell::back_target(b.from), b.to) << b.from;
}

TEST_F(AppBar, CreationClearsTheScreensFlagsAndEveryFrameEndsWithNaturalBetsClosed) {
    boot_to_start_menu();
    ASSERT_EQ(count("ob_bar"), 1);  // the start menu has its bar too
    // The flags are dirtied while the start menu's bar already stands, so the zeros found later
    // must come from the bar made for the new screen.
    g::success = g::last_round_alert = g::display_end_shoe_msg = g::EOS_to_read = 1;
    g::eos.EOS_won = g::eos.EOS_not_completed = 1;
    g::multiplier = g::multiplier_used = g::last_multiplier = 12;
    g::current_game = 9;
    g::mode = "Tracker";
    engine().goto_screen("Tracker");
    h.frame();
    ASSERT_EQ(engine().screen_name(), "Tracker");
    ASSERT_EQ(count("ob_bar"), 1);
    // The bar's object is parked far outside the room. Its title and button are placed in GUI
    // coordinates, apart from this position.
    EXPECT_EQ(bar()->x, -1000);
    EXPECT_EQ(bar()->y, -1000);
    for (double v : {g::success, g::last_round_alert, g::display_end_shoe_msg, g::EOS_to_read, g::multiplier,
                     g::multiplier_used, g::last_multiplier, g::current_game})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(g::eos.EOS_won + g::eos.EOS_not_completed, 0);
    EXPECT_EQ(g::version, "14.2.0");
    EXPECT_EQ(g::build_number, "148888");
    // The scale is 1 for a GUI 1280 high, and a GUI of 1600 would give 1.25.
    EXPECT_DOUBLE_EQ(g::sc_mu, engine().gui_h() / 1280.0);
    EXPECT_EQ(bar()->title_y, 15);
    // Set back to 0 by hand after the bar was made. One frame brings it to 1 again, which shows
    // that it is written on each frame and not just at creation.
    g::clear_natural_bets = 0;
    h.frame();
    EXPECT_EQ(g::clear_natural_bets, 1);
}

// The final decision against the advice slots, as the tracker's final entry leaves it.
TEST_F(AppBar, TheFinalDecisionIsJudgedOnceAgainstTheAdviceSlots) {
    // Blue stands for Player, Red for Banker and Tie for a tie, and "N" is an empty slot. One
    // matching slot is enough to win: B wins with Red in the second slot. T against Blue and Red
    // loses, and so does a decision with all three slots empty.
    struct Case {
        const char* curr_win;
        const char *eos1, *eos2, *eos3;
        int won;
    };
    for (const Case& c : {Case{"B", "Blue", "Red", "Tie", 1}, Case{"B", "N", "Red", "N", 1},
                          Case{"P", "Blue", "N", "N", 1}, Case{"T", "Blue", "Red", "N", 0},
                          Case{"T", "N", "N", "Tie", 1}, Case{"P", "N", "N", "N", 0}, Case{"B", "N", "N", "N", 0}}) {
        SCOPED_TRACE(std::string(c.curr_win) + " " + c.eos1 + " " + c.eos2 + " " + c.eos3);
        open_tracker();
        g::eos.EOS1 = c.eos1;
        g::eos.EOS2 = c.eos2;
        g::eos.EOS3 = c.eos3;
        g::board.curr_win = c.curr_win;
        // Raising this flag is what asks the bar for the judgement on its next step.
        g::display_end_shoe_msg = 1;
        h.frame();
        EXPECT_EQ(g::EOS_to_read, 1);
        EXPECT_EQ(g::eos.EOS_won, c.won);
        EXPECT_EQ(g::eos.EOS_not_completed, 1 - c.won);
        EXPECT_EQ(count("obj_won"), c.won);
        EXPECT_EQ(count("obj_lost"), 1 - c.won);
        // Read after the judgement, so the three frames that follow must neither add an attempt
        // nor place a second marker.
        const double failed = g::record.BVUHSS_FaliedAttempts;
        h.frames(3);
        EXPECT_EQ(count("obj_won"), c.won);
        EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, failed);
    }
}

TEST_F(AppBar, ADecisionThatIsNoneOfTheThreeWaitsAndNormalAndJunketTablesAreNotJudged) {
    open_tracker();
    g::eos.EOS1 = "Red";
    g::board.curr_win = "N";
    g::display_end_shoe_msg = 1;
    h.frames(3);
    EXPECT_EQ(g::EOS_to_read, 0);
    // Just the decision changes here and the request is not raised again. The win one frame later
    // shows that the earlier request was kept waiting.
    g::board.curr_win = "B";
    h.frame();
    EXPECT_EQ(g::eos.EOS_won, 1);

    for (const char* screen : {"NormalPlay", "JunketPlay"}) {
        engine().goto_screen(screen);
        h.frame();
        // With a bar placed for certain, the 0 below means that the bar held back and not that
        // there was no bar to judge.
        shell::place_app_bar();
        g::display_end_shoe_msg = 1;
        h.frames(2);
        EXPECT_EQ(g::EOS_to_read, 0) << screen;
    }
}

// A shoe the method won on its final hand keeps its won marker alone: no lost marker beside it and
// no failed attempt, whatever the end-of-shoe advice was.
TEST_F(AppBar, AShoeWonOnItsFinalHandIsNotJudgedAgain) {
    struct Case {
        char final_letter;
        bool method_won;
    };
    for (const Case c : {Case{'P', true}, Case{'B', false}}) {
        SCOPED_TRACE(c.final_letter);
        open_tracker();
        enter("BPPBBPBBPB");  // Player advised
        ASSERT_EQ(g::fires.recommended, "P");
        g::eos.EOS_solutions = 1;
        // Tie matches neither final letter. Were the shoe judged again after the method's win,
        // this slot would give a lost marker and a failed attempt, so their absence proves that
        // the judgement was skipped.
        g::eos.EOS1 = "Tie";
        // Taken before the final hand, so it covers both losses of the Banker case: the count goes
        // up by 2 there and by 0 when Player wins.
        const double failed = g::record.BVUHSS_FaliedAttempts;
        // The final hand as the dealt modes complete it: tracked during the last round.
        g::last_round = 1;
        if (c.final_letter == 'P') core::script_player_clicked();
        else core::script_banker_clicked();
        core::script_bonfires_light();
        g::display_end_shoe_msg = 1;
        h.frame();
        EXPECT_EQ(count("obj_won"), c.method_won ? 1 : 0);
        // A losing final hand loses its opportunity and then the end-of-shoe bet: both count.
        EXPECT_EQ(count("obj_lost") > 0, !c.method_won);
        EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, failed + (c.method_won ? 0 : 2));
        EXPECT_EQ(g::eos.EOS_not_completed, c.method_won ? 0 : 1);
    }
}

TEST_F(AppBar, TheMenuButtonShowsItsFrameAndIgnoresTouchesWhileADialogIsOpen) {
    open_tracker();
    touch_menu_button(false);
    EXPECT_EQ(bar()->button_frame, 1);
    touch_menu_button(true);
    EXPECT_EQ(bar()->button_frame, 0);

    shell::show_message_async_new("Hello");
    h.frames(15);
    ASSERT_TRUE(shell::message_open());
    touch_menu_button(false);
    EXPECT_EQ(bar()->button_frame, 0);
    // Lifts the finger again, so no touch is left held when the test ends.
    touch_menu_button(true);
}

// A release anywhere while a question or keypad holds the screen frozen leaves it frozen.
TEST_F(AppBar, AReleaseOutsideTheButtonDoesNotWakeAScreenADialogFroze) {
    for (int dialog = 0; dialog < 2; ++dialog) {
        SCOPED_TRACE(dialog ? "keypad" : "question");
        open_tracker();
        auto* ctrl = plat::instance_first<core::obj_tracker_ctrl>();
        // The handle tells frozen from destroyed. get() gives nothing for a deactivated object
        // while get_any() still finds it, so the pair of checks means that the button exists but
        // is asleep.
        const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
        if (dialog == 0) shell::show_question_async_new("Really?", ctrl, 10, 11);
        else shell::open_keyboard_for(0, ctrl, 1, "Please enter RATE (0 to 38)", {});
        h.frames(3);
        ASSERT_FALSE(undo.get());  // frozen
        ASSERT_TRUE(undo.get_any());
        h.tap(360, g::y0 + 40);  // on no button of the dialog nor the bar
        EXPECT_FALSE(undo.get());
        EXPECT_TRUE(undo.get_any());
    }
}

TEST_F(AppBar, BackWithTheKeypadOpenLeavesTheScreenAlone) {
    open_tracker();
    auto* ctrl = plat::instance_first<core::obj_tracker_ctrl>();
    shell::open_keyboard_for(0, ctrl, 1, "Please enter RATE (0 to 38)", {});
    h.frames(5);
    h.back();
    // Enough frames for a change of screen to have happened, had Back asked for one.
    h.frames(20);
    EXPECT_EQ(engine().screen_name(), "Tracker");
}

TEST_F(AppBar, BackFromTheHistoryListClearsTheRunAndFromARunsPageReturnsToTheList) {
    boot_to_start_menu();
    engine().goto_screen("ViewerMenu");
    h.frame();
    shell::place_app_bar();
    // These values are left as if a run had been viewed, so that each one has something to clear
    // when Back is pressed.
    g::cycles_selected = 1;
    g::mode = "Viewer";
    g::attempt3 = 4;
    g::attempt3B = 2;
    g::attempt10P = 1;
    g::attempt3_str = " 4";
    g::EOS_reached_count = 6;
    h.back();
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 10));
    // Cleared, so the simulator's screen start shows its cycle picker (and marks it shown).
    const plat::Kind* picker = engine().kind_by_name("obj_select_cycle");
    EXPECT_TRUE(picker && engine().first_of(picker));
    // The value is 1 both before and after, so this line alone would not show the clearing. The
    // picker checked above does, as it appears when the value was cleared first.
    EXPECT_EQ(g::cycles_selected, 1);
    EXPECT_EQ(g::mode, "Brixel");
    EXPECT_EQ(g::attempt3 + g::attempt3B + g::attempt10P + g::EOS_reached_count, 0);
    // The text form is kept two characters wide, so zero reads as a space and a 0.
    EXPECT_EQ(g::attempt3_str, " 0");

    engine().goto_screen("BrixelViewer");
    h.frame();
    shell::place_app_bar();
    h.back();
    EXPECT_TRUE(run_until_screen("ViewerMenu", 10));
}

TEST_F(AppBar, AlarmFiveEndsTheAppExceptOnIosWhereItOpensTheMakersPage) {
    for (plat::SystemType sys : {plat::SystemType::Android, plat::SystemType::Ios}) {
        Start s;
        s.system = sys;
        open_tracker(0, s);
        // Cleared after the boot, so that the single request counted below can come just from the
        // alarm.
        plat::system_requests_clear();
        bar()->alarm_set(5, 10);
        // Two frames more than the alarm's ten, so it has gone off by the time of the checks.
        h.frames(12);
        EXPECT_EQ(engine().ended(), sys != plat::SystemType::Ios);
        if (sys == plat::SystemType::Ios) {
            ASSERT_EQ(plat::system_requests().size(), 1u);
            EXPECT_EQ(plat::system_requests()[0].what, "url");
        }
    }
}

}  // namespace

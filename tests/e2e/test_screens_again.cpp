// A screen entered again draws its first frames from pictures made ahead: each screen remembers
// what it made while it was drawn, and a leave path that starts towards it (the start menu's
// entries, Back through the bar, Home in the app menu) has it made in the frames before it comes.
// Counted by Gfx::made_unforeseen (SVG frames rasterised, pictures painted in code, texts made
// inside a frame that no foresight made ready).
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/routines.h"
#include "shell/start_menu.h"
#include "tables/mats.h"

using plat::engine;

namespace {

struct AgainCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
};

void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.screen; }

class Foresight : public GameTest {
protected:
    void start_at_phone_size() {
        boot_to_start_menu(Start::phone(1080, 2400));
        // What the frames have time to make is a matter for the benchmarks: here every frame has
        // all the time there is, so what is counted is what no foresight asked for.
        engine().set_spare_until(std::chrono::hours(1));
    }
    void tap_entry(int n) { h.tap(360, g::y0 + shell::kMenuEntries[n - 1].dy + 42); }
    void tap_menu_row(int k) {
        double zx, zy, zw, zh;
        shell::ob_submenu::row_zone(k, zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + zh / 2);
    }
    // The start menu, then the casino table past the shoe's cut and burn, settled.
    void at_the_casino_after_the_menu() {
        start_at_phone_size();
        h.frames(40);
        tap_entry(3);
        ASSERT_TRUE(run_until_screen("NormalPlay", 60));
        table_ready();
    }
    void table_ready() {
        // The set-up step's lowest stake, then the shoe's cut and burn.
        h.frames(300);
        h.tap(400, 220);
        for (int i = 0; i < 2000 && !plat::instance_exists<shell::obj_show_stats>(); ++i) h.frame();
        ASSERT_TRUE(plat::instance_exists<shell::obj_show_stats>()) << "the table is set";
        h.frames(60);
    }
    // Runs the screen's first frames (the menu's entries show each of their frames within 8) and
    // says which of them made something unforeseen.
    void expect_first_frames_ready(const std::string& screen, int frames, const char* visit) {
        ASSERT_EQ(engine().screen_name(), screen) << visit;
        const long long before = plat::gfx().made_unforeseen();
        for (int i = 0; i < frames; ++i) {
            const long long was = plat::gfx().made_unforeseen();
            h.frame();
            EXPECT_EQ(plat::gfx().made_unforeseen(), was)
                << visit << ": " << screen << " frame " << engine().screen_frame() << " made a picture";
        }
        EXPECT_EQ(plat::gfx().made_unforeseen(), before) << visit;
    }
};

class ScreensAgain : public Foresight, public ::testing::WithParamInterface<AgainCase> {};

// Start menu -> a mode -> Back -> the start menu -> the mode again: the start menu's and the mode's
// first frames, entered again, make nothing.
TEST_P(ScreensAgain, FirstFramesOfAScreenEnteredAgainMakeNothing) {
    const AgainCase c = GetParam();
    start_at_phone_size();
    h.frames(40);
    tap_entry(c.entry);
    ASSERT_TRUE(run_until_screen(c.screen, 60));
    h.frames(60);
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 60)) << "Back from " << c.screen;
    expect_first_frames_ready("StartMenu", 30, "back from the mode");
    tap_entry(c.entry);
    ASSERT_TRUE(run_until_screen(c.screen, 60));
    expect_first_frames_ready(c.screen, 30, "the mode again");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreensAgain,
                         ::testing::Values(AgainCase{1, "Tracker"}, AgainCase{2, "AdvisoryPlay"},
                                           AgainCase{3, "NormalPlay"}, AgainCase{5, "TambelGame"},
                                           AgainCase{6, "JunketPlay"}, AgainCase{7, "BrixelUltraSIM"}));

// A screen visited for the first time: what its objects draw when they appear mid-screen (a table's
// mat, boards and buttons once its shoe is prepared) or in its first frames (the tracker) was named
// ahead at its set-up, or by the leave path towards it, and is made in the frames before. (Counted:
// the pictures, SVG frames rasterised and pictures painted in code; a text costs a frame little.)
struct FirstCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
    const char* stands;  // the kind whose appearance is counted from (null: the screen's first frame)
    const char* press = nullptr;  // a button pressed once it stands (the junket's explainer)
};

void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.screen; }

class FirstVisit : public Foresight, public ::testing::WithParamInterface<FirstCase> {
protected:
    static bool exists(const char* kind) {
        const plat::Kind* k = engine().kind_by_name(kind);
        return k && engine().first_of(k) != nullptr;
    }
};

TEST_P(FirstVisit, ObjectsAppearingOnAFirstVisitAreDrawnFromPicturesMadeAhead) {
    const FirstCase c = GetParam();
    start_at_phone_size();
    h.frames(40);
    tap_entry(c.entry);
    // The frames counted: from the one the objects appear in, the next 30.
    int counted = 0;
    long long made = 0;
    for (int i = 0; i < 3000 && counted < 31; ++i) {
        // A message on the way (the table's welcome, a top-up) is closed, as a user would.
        if (plat::instance_exists<shell::ob_message>()) {
            h.back();
            counted = counted > 0 ? 31 : 0;
            continue;
        }
        const long long was = plat::gfx().pictures_made_unforeseen();
        // The shoe's cut, where a table asks for it.
        if (engine().screen_name() == c.screen && engine().screen_frame() == 300) h.tap(400, 220);
        if (c.press && exists(c.press)) h.tap_on(c.press);
        h.frame();
        if (engine().screen_name() != c.screen) continue;
        if (counted == 0 && c.stands && !exists(c.stands)) continue;
        made += plat::gfx().pictures_made_unforeseen() - was;
        EXPECT_EQ(plat::gfx().pictures_made_unforeseen(), was) << c.screen << " frame " << engine().screen_frame();
        ++counted;
    }
    EXPECT_EQ(counted, 31) << (c.stands ? c.stands : c.screen) << " never came";
    EXPECT_EQ(made, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstVisit,
                         ::testing::Values(FirstCase{1, "Tracker", nullptr},
                                           FirstCase{2, "AdvisoryPlay", "obj_mat"},
                                           FirstCase{3, "NormalPlay", "obj_mat_normal"},
                                           FirstCase{5, "TambelGame", "obj_mat_L"},
                                           FirstCase{6, "JunketPlay", "obj_mat_J", "obj_junket_proceed"},
                                           FirstCase{7, "BrixelUltraSIM", nullptr}));

// A table left during its shoe's preparation, before it has drawn what it named ahead: what was made
// for it goes with it, and the start menu keeps the pictures it kept before the visit (the texts
// the table made stay in the text cache, which keeps the recent ones).
TEST_F(Foresight, WhatATableNamedAheadAndNeverDrewGoesWithIt) {
    start_at_phone_size();
    h.frames(150);
    const size_t kept = plat::gfx().pictures_kept();
    tap_entry(3);
    ASSERT_TRUE(run_until_screen("NormalPlay", 60));
    h.frames(60);
    ASSERT_EQ(plat::gfx().named_ahead(), 0u) << "what the table named is made";
    ASSERT_FALSE(plat::instance_exists<tables::obj_mat_normal>());
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 60));
    h.frames(150);
    EXPECT_EQ(plat::gfx().pictures_kept(), kept);
}

// The ultra picker entered again: its notice card's face and frame are one picture, made ahead with
// the screen's others, so its first frames paint no more than the card's translucent shadow (a
// shape 700 units wide and 2 higher than the card) and no picture.
TEST_F(Foresight, ThePickerEnteredAgainPaintsOnlyItsNoticeCardsShadow) {
    start_at_phone_size();
    h.frames(40);
    tap_entry(7);
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 60));
    h.frames(60);
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 60));
    h.frames(30);
    tap_entry(7);
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 60));
    const plat::Sprite* card = plat::sprite_find("spr_ultra_notice");
    ASSERT_NE(card, nullptr) << "the notice card's face and frame are no picture";
    const double k = plat::gfx().raster_scale();
    const double shadow = std::ceil(700 * k) * std::ceil((card->height + 2) * k + 1);
    for (int f = 1; f <= 5; ++f) {
        const long long made = plat::gfx().made_unforeseen();
        h.frame();
        EXPECT_LE(static_cast<double>(plat::gfx().painted_pixels()), shadow) << "frame " << f;
        EXPECT_EQ(plat::gfx().made_unforeseen(), made) << "frame " << f;
    }
}

// The other ways back to the start menu from a table: Home in the app menu, and the table's own
// back-to-menu button.
TEST_F(Foresight, HomeAndTheTablesMenuButtonComeBackToAStartMenuMadeAhead) {
    at_the_casino_after_the_menu();
    tap_menu_button();
    h.frames(10);
    ASSERT_NE(plat::instance_first<shell::ob_submenu>(), nullptr);
    tap_menu_row(0);
    ASSERT_TRUE(run_until_screen("StartMenu", 60)) << "Home from the app menu";
    expect_first_frames_ready("StartMenu", 30, "home from the app menu");

    tap_entry(3);
    ASSERT_TRUE(run_until_screen("NormalPlay", 60));
    table_ready();
    ASSERT_TRUE(h.tap_on("obj_show_stats"));
    ASSERT_TRUE(run_until_screen("StartMenu", 60)) << "the table's button";
    expect_first_frames_ready("StartMenu", 30, "the table's back-to-menu button");
}

// With the spare time unbounded, a frame ends with the worker done with what was asked ahead: the
// frames after it find those pictures made, however slow the machine, and the counts above never
// depend on its speed. (Both backgrounds at four times the phone's size take the worker far longer
// than a frame at rest.)
TEST_F(Foresight, AFrameWithUnboundedSpareTimeWaitsForTheWorker) {
    start_at_phone_size();
    h.frames(40);
    plat::rasterise_ahead({"bg_main", "bg_splash"}, 4, 1080.0 / 720);
    ASSERT_TRUE(plat::rasterising_ahead()) << "asked for nothing it had made already";
    h.frame();
    EXPECT_FALSE(plat::rasterising_ahead());
}

// A foresight whose screen does not come (the finger leaves the button before it is lifted) lets
// go of what it made: within the frames it waits, the table holds what it held before, and no
// picture made ahead is left untaken.
TEST_F(Foresight, WhatWasMadeForAScreenThatDidNotComeIsLetGo) {
    at_the_casino_after_the_menu();
    const plat::Instance* button = plat::instance_first<shell::obj_show_stats>();
    ASSERT_NE(button, nullptr);
    const double x = button->x, y = button->y;
    size_t kept = 0, untaken = 0;
    // Twice: the first time, what the table itself draws for a press (the button lit) is made too.
    for (const bool first : {true, false}) {
        kept = plat::gfx().pictures_kept(), untaken = plat::rasterised_ahead_untaken();
        h.press(x, y);
        h.frame();
        // The workers' pixels, then the frames that take them.
        for (int i = 0; i < 2000 && plat::rasterising_ahead(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        h.frames(10);
        if (!first) {
            EXPECT_GT(plat::gfx().pictures_kept(), kept + 10) << "the start menu is made ahead while the finger is down";
        }
        h.move(x, y + 300);
        h.release(x, y + 300);
        h.frames(150);
        ASSERT_EQ(engine().screen_name(), "NormalPlay");
    }
    EXPECT_EQ(plat::gfx().pictures_kept(), kept);
    EXPECT_EQ(plat::rasterised_ahead_untaken(), untaken);
}

// A dialog opened a second time, long after the first, at a table entered again: its pictures and
// texts are still there, or made ahead with the table's.
TEST_F(Foresight, TheAppMenuOpenedTwiceMakesNothingTheSecondTime) {
    at_the_casino_after_the_menu();
    tap_menu_button();
    h.frames(30);
    tap_menu_button();
    h.frames(200);
    ASSERT_EQ(plat::instance_first<shell::ob_submenu>(), nullptr);
    const long long before = plat::gfx().made_unforeseen();
    tap_menu_button();
    h.frames(30);
    EXPECT_NE(plat::instance_first<shell::ob_submenu>(), nullptr);
    EXPECT_EQ(plat::gfx().made_unforeseen(), before) << "the app menu opened again";
}

}  // namespace

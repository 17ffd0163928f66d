// A screen entered again draws its first frames from pictures made ahead: each screen remembers
// what it made while it was drawn, and a leave path that starts towards it (the start menu's
// entries, Back through the bar, Home in the app menu) has it made in the frames before it comes.
// Counted by Gfx::made_unforeseen (SVG frames rasterised, pictures painted in code, texts made
// inside a frame that no foresight made ready).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/new_shoe_button.h"
#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/options_art.h"
#include "shell/routines.h"
#include "shell/start_menu.h"
#include "tables/junket.h"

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
    // A phone's start, then the start menu's entry n tapped once the menu stands.
    void enter_from_the_menu(int n) {
        start_at_phone_size();
        h.frames(40);
        tap_entry(n);
    }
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
    enter_from_the_menu(c.entry);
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
    int frames = 30;              // the frames counted after the one it appears in
};

void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.screen; }

// An instance of the kind stands.
bool stands(const char* kind) {
    const plat::Kind* k = engine().kind_by_name(kind);
    return k && engine().first_of(k) != nullptr;
}

class FirstVisit : public Foresight, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(FirstVisit, ObjectsAppearingOnAFirstVisitAreDrawnFromPicturesMadeAhead) {
    const FirstCase c = GetParam();
    enter_from_the_menu(c.entry);
    // The frames counted: from the one the objects appear in, the next ones.
    const int all = c.frames + 1;
    int counted = 0;
    long long made = 0;
    for (int i = 0; i < 3000 && counted < all; ++i) {
        // A message on the way (the table's welcome, a top-up) is closed, as a user would.
        if (plat::instance_exists<shell::ob_message>()) {
            h.back();
            counted = counted > 0 ? all : 0;
            continue;
        }
        const long long was = plat::gfx().pictures_made_unforeseen();
        // The shoe's cut, where a table asks for it.
        if (engine().screen_name() == c.screen && engine().screen_frame() == 300) h.tap(400, 220);
        if (c.press && stands(c.press)) h.tap_on(c.press);
        h.frame();
        if (engine().screen_name() != c.screen) continue;
        if (counted == 0 && c.stands && !stands(c.stands)) continue;
        made += plat::gfx().pictures_made_unforeseen() - was;
        EXPECT_EQ(plat::gfx().pictures_made_unforeseen(), was) << c.screen << " frame " << engine().screen_frame();
        ++counted;
    }
    EXPECT_EQ(counted, all) << (c.stands ? c.stands : c.screen) << " never came";
    EXPECT_EQ(made, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstVisit,
                         ::testing::Values(FirstCase{1, "Tracker", nullptr},
                                           // The tables' first frames: the shoe turning, the board,
                                           // the bar.
                                           FirstCase{2, "AdvisoryPlay", nullptr},
                                           FirstCase{3, "NormalPlay", nullptr},
                                           FirstCase{5, "TambelGame", nullptr},
                                           FirstCase{6, "JunketPlay", nullptr},
                                           FirstCase{2, "AdvisoryPlay", "obj_mat"},
                                           FirstCase{3, "NormalPlay", "obj_mat_normal"},
                                           FirstCase{5, "TambelGame", "obj_mat_L"},
                                           FirstCase{6, "JunketPlay", "obj_mat_J", "obj_junket_proceed"},
                                           FirstCase{7, "BrixelUltraSIM", nullptr},
                                           // The shoe simulator from its first frame: the shoe cut
                                           // and prepared, the table laid, its start pressed and
                                           // its first hands dealt.
                                           FirstCase{4, "Simulator_new", nullptr, "obj_sim_start_button", 560},
                                           // The ultra run from a count picked: the preparation,
                                           // the run's boards and its first hands at full speed.
                                           FirstCase{7, "BrixelUltraSIM", "obj_shoe_rotate", "obj_select_cycle", 260}));

// What a user opens at a table on a first visit, and the frames from the one it first shows in:
// the junket's explainer, the junket table after a long read of it, the junket panel (which shows
// the room magnified: only what lies in it is drawn there, at that scale), opened first and again
// long after, and the eights table's exchange page. Each press waits for its kind to stand, then for a user's pause.
struct Press {
    const char* kind;
    int after;  // frames after the kind stands
};
struct OpeningCase {
    const char* name;
    int entry;
    const char* screen;
    std::vector<Press> presses;
    bool (*shown)();
    bool texts_too;  // its texts are made ahead as well (no text made in its frames either)
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class FirstOpening : public Foresight, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(FirstOpening, IsDrawnFromPicturesMadeAhead) {
    const OpeningCase c = GetParam();
    enter_from_the_menu(c.entry);
    size_t next = 0;
    int waited = 0, counted = 0;
    for (int i = 0; i < 6000 && counted < 31; ++i) {
        if (plat::instance_exists<shell::ob_message>() && counted == 0) {
            h.back();
            continue;
        }
        // A press runs frames of its own: counted too once what it opens shows.
        const long long pictures = plat::gfx().pictures_made_unforeseen(), all = plat::gfx().made_unforeseen();
        if (next < c.presses.size() && stands(c.presses[next].kind) && waited++ >= c.presses[next].after) {
            ASSERT_TRUE(h.tap_on(c.presses[next].kind)) << c.presses[next].kind;
            ++next;
            waited = 0;
        } else {
            if (engine().screen_name() == c.screen && engine().screen_frame() == 300) h.tap(400, 220);
            h.frame();
        }
        if (engine().screen_name() != c.screen || next < c.presses.size() || (counted == 0 && !c.shown())) continue;
        ++counted;
        EXPECT_EQ(plat::gfx().pictures_made_unforeseen(), pictures) << c.name << " frame " << engine().screen_frame();
        if (c.texts_too) {
            EXPECT_EQ(plat::gfx().made_unforeseen(), all) << c.name << " frame " << engine().screen_frame() << " made a text";
        }
    }
    EXPECT_EQ(counted, 31) << c.name << " never showed";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FirstOpening,
    ::testing::Values(
        OpeningCase{"junket_explainer", 6, "JunketPlay", {}, [] { return stands("obj_junket_proceed"); }, true},
        OpeningCase{"junket_table_after_a_read", 6, "JunketPlay", {{"obj_junket_proceed", 1200}},
                    [] { return stands("obj_mat_J"); }, false},
        OpeningCase{"junket_panel", 6, "JunketPlay", {{"obj_junket_proceed", 0}, {"obj_show_junket", 60}},
                    [] { return engine().views[2].visible; }, true},
        // Opened again ten seconds after it closed: what it draws was kept for it.
        OpeningCase{"junket_panel_again", 6, "JunketPlay",
                    {{"obj_junket_proceed", 0}, {"obj_show_junket", 60}, {"obj_show_junket", 5}, {"obj_show_junket", 600}},
                    [] { return engine().views[2].visible; }, false},
        OpeningCase{"eights_exchange", 5, "TambelGame", {{"ob_color_up", 60}},
                    [] { return stands("ob_draw_options"); }, false}),
    [](const ::testing::TestParamInfo<OpeningCase>& i) { return std::string(i.param.name); });

// The junket explainer's page, a gradient down the whole view, is painted ahead with its lines:
// the frame it first stands in, and the ones after, paint nothing of that size.
TEST_F(Foresight, TheJunketExplainersPageIsPaintedAheadOfItsFirstFrame) {
    enter_from_the_menu(6);
    int shown = 0;
    for (int i = 0; i < 3000 && shown < 5; ++i) {
        if (plat::instance_exists<shell::ob_message>() && shown == 0) {
            h.back();
            continue;
        }
        if (engine().screen_name() == "JunketPlay" && engine().screen_frame() == 300) h.tap(400, 220);  // the cut
        h.frame();
        if (engine().screen_name() != "JunketPlay" || !stands("obj_junket_proceed")) continue;
        ++shown;
        EXPECT_LT(plat::gfx().painted_pixels(), 1080LL * 2400 / 8) << "frame " << engine().screen_frame();
    }
    EXPECT_EQ(shown, 5) << "the explainer never stood";
}

// A table left during its shoe's preparation, before it has drawn what it named ahead: what was made
// for it goes with it, and the start menu keeps the pictures it kept before the visit (the texts
// the table made stay in the text cache, which keeps the recent ones). At each table (the junket's
// names its explainer and its panel's boards too) and the shoe simulator.
struct LeftCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
    const char* laid;    // a kind laid once its shoe is prepared
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.screen; }

class NamedAndLeft : public Foresight, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(NamedAndLeft, WhatATableNamedAheadAndNeverDrewGoesWithIt) {
    const LeftCase c = GetParam();
    start_at_phone_size();
    h.frames(150);
    const size_t kept = plat::gfx().pictures_kept();
    tap_entry(c.entry);
    ASSERT_TRUE(run_until_screen(c.screen, 60));
    h.frames(60);
    ASSERT_EQ(plat::gfx().named_ahead(), 0u) << "what the table named is made";
    ASSERT_FALSE(stands(c.laid));
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 60));
    h.frames(150);
    EXPECT_EQ(plat::gfx().pictures_kept(), kept);
}

INSTANTIATE_TEST_SUITE_P(Tables, NamedAndLeft,
                         ::testing::Values(LeftCase{2, "AdvisoryPlay", "obj_mat"},
                                           LeftCase{3, "NormalPlay", "obj_mat_normal"},
                                           LeftCase{5, "TambelGame", "obj_mat_L"},
                                           LeftCase{6, "JunketPlay", "obj_mat_J"},
                                           LeftCase{4, "Simulator_new", "obj_speed_button"}));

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
// The app menu opens over a frozen copy of the screen, a picture of the whole screen: on the
// software renderer its memory is faulted in from the bar button's press on, and the release's
// frame takes it (waiting for the rest of the mapping if need be) rather than mapping fresh memory.
// So does the fade a row of the menu begins.
TEST_F(Foresight, TheMenusFrozenCopyAndItsRowsFadesTakeTheMemoryTheirPressesReadied) {
    if (std::getenv("BACCARAT_RENDERER")) GTEST_SKIP() << "a texture on the GPU is made without page faults";
    start_at_phone_size();
    h.frames(150);
    ASSERT_EQ(engine().screen_name(), "StartMenu");
    ASSERT_FALSE(plat::gfx().holds_spare_copy());
    // (Frames with no time to spare: the copy itself must take the memory.)
    engine().set_spare_until(std::chrono::milliseconds(0));
    const long long mapped = plat::texture_memory_mapped_ahead(), taken = plat::pixel_memory_taken();
    double zx, zy, zw, zh, rx, ry;
    shell::ob_bar::menu_zone(zx, zy, zw, zh);
    engine().gui_to_room(zx + zw / 2, zy + zh / 2, rx, ry);
    h.press(rx, ry);
    EXPECT_EQ(plat::texture_memory_mapped_ahead(), mapped + 1) << "mapped from the press";
    h.release(rx, ry);
    const auto* menu = plat::instance_first<shell::ob_submenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->bg_pause, nullptr);
    EXPECT_EQ(plat::pixel_memory_taken(), taken + 1) << "the copy took the memory readied for it";
    h.frames(15);
    EXPECT_FALSE(plat::gfx().holds_spare_copy()) << "no second full-screen picture made of it beside the copy";

    // A row of the menu (About App here) leads to a fade: the picture it keeps under its cover is
    // readied from the row's press too.
    const long long mapped_row = plat::texture_memory_mapped_ahead(), taken_row = plat::pixel_memory_taken();
    double rzx, rzy, rzw, rzh;
    shell::ob_submenu::row_zone(2, rzx, rzy, rzw, rzh);
    engine().gui_to_room(rzx + rzw / 2, rzy + rzh / 2, rx, ry);
    h.press(rx, ry);
    EXPECT_EQ(plat::texture_memory_mapped_ahead(), mapped_row + 1) << "mapped from the row's press";
    h.release(rx, ry);
    ASSERT_NE(plat::instance_first<shell::ob_draw_options>(), nullptr);
    EXPECT_TRUE(plat::gfx().keeps_under_cover());
    EXPECT_EQ(plat::pixel_memory_taken(), taken_row + 1) << "the fade's picture took the memory readied for it";
}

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

// The app menu's pages on a first visit: what the options, legal and about pages draw is named
// ahead as the menu opens, so from the frame the page appears in, and the 30 after, nothing is made
// that no foresight made ready (its pictures, its texts, the bar's titles over it).
using Page = shell::ob_draw_options::Page;

struct PageCase {
    int row;  // the app menu's row that opens it
    Page page;
    const char* name;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class MenuPages : public Foresight, public ::testing::WithParamInterface<PageCase> {
protected:
    static long long canvas_pixels() { return static_cast<long long>(plat::gfx().width()) * plat::gfx().height(); }
    static const shell::ob_draw_options* page() { return plat::instance_first<shell::ob_draw_options>(); }
    // The row pressed, then lifted: counts what each frame from the page's first on makes.
    long long open_and_count(int row, int frames) {
        double zx, zy, zw, zh;
        shell::ob_submenu::row_zone(row, zx, zy, zw, zh);
        double rx, ry;
        engine().gui_to_room(zx + zw / 2, zy + zh / 2, rx, ry);
        return open_and_count(rx, ry, frames);
    }
    // The app menu's pages (the exchange page's controls are pictures of files, whose pixels the
    // renderer blends).
    bool texts_only_left_to_blend = false;
    // A press at a point of the room, lifted in the next frame.
    long long open_and_count(double rx, double ry, int frames) {
        h.press(rx, ry);
        long long made = 0;
        for (int i = 0, counted = 0; i < 120 && counted < frames; ++i) {
            const long long was = plat::gfx().made_unforeseen();
            const long long blended = plat::gfx().renderer_blended_pixels();
            if (i == 0) h.release(rx, ry);
            else h.frame();
            if (!page()) continue;
            ++counted;
            made += plat::gfx().made_unforeseen() - was;
            EXPECT_EQ(plat::gfx().made_unforeseen(), was) << "the page's frame " << counted;
            // Nor a picture of the page's ground, a screen's size (a plate or two at most).
            EXPECT_LT(plat::gfx().painted_pixels(), canvas_pixels() / 4) << "the page's frame " << counted;
            // Its pictures blended in our own loop: the renderer's, pixel by pixel, took a tall
            // page's plate (the legal page's, the whole screen high) 8-10 ms at 1440 x 3200. Only
            // its texts are left to it. (A GPU blends for next to nothing.)
            if (texts_only_left_to_blend && !std::getenv("BACCARAT_RENDERER"))
                EXPECT_LT(plat::gfx().renderer_blended_pixels() - blended, canvas_pixels() / 6)
                    << "the page's frame " << counted;
        }
        EXPECT_NE(page(), nullptr) << "the row opened no page";
        return made;
    }
};

TEST_P(MenuPages, APageOpenedOnAFirstVisitIsDrawnFromWhatTheMenuNamedAhead) {
    const PageCase c = GetParam();
    start_at_phone_size();
    h.frames(40);
    tap_menu_button();
    h.frames(10);
    texts_only_left_to_blend = true;
    EXPECT_EQ(open_and_count(c.row, 31), 0);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->page(), c.page);
    // It covers the frozen screen with its ground: it holds no copy of it (a screen-sized picture).
    EXPECT_EQ(page()->bg_pause, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuPages,
                         ::testing::Values(PageCase{1, Page::options, "options"}, PageCase{2, Page::about, "about"},
                                           PageCase{3, Page::legal, "legal"}));

// The eights table's exchange page on a first visit: its pictures are named with the table's, its
// texts (the holdings and the balance as they stand) as its opener is pressed; from the frame it
// appears in, and the 30 after, nothing is made that no foresight made ready, nor its ground.
TEST_F(MenuPages, TheExchangePageOpenedOnAFirstVisitIsDrawnFromWhatWasNamedAhead) {
    start_at_phone_size();
    h.frames(40);
    tap_entry(5);
    const auto dealt = [] { return engine().screen_name() == "TambelGame" && stands("obj_deal_button_L"); };
    for (int i = 0; i < 3000 && !dealt(); ++i) {
        // The table's welcome closed, the shoe cut, as a user would.
        if (plat::instance_exists<shell::ob_message>()) {
            h.back();
            continue;
        }
        if (engine().screen_name() == "TambelGame" && engine().screen_frame() == 300) h.tap(400, 220);
        h.frame();
    }
    ASSERT_TRUE(dealt()) << "the table never stood ready";
    h.frames(10);
    const plat::Instance* opener = engine().first_of(engine().kind_by_name("ob_color_up"));
    ASSERT_NE(opener, nullptr);
    double l, t, r, b;
    ASSERT_TRUE(opener->bounds(l, t, r, b));
    EXPECT_EQ(open_and_count((l + r) / 2, (t + b) / 2, 31), 0);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->page(), Page::plaques);
}

// What the menu named for the pages and no page showed goes with it: the menu closed by its button,
// a page closed by Back, a page replaced by another from the menu. And a page's pictures are not the
// screen's own: the start menu entered again does not make them ahead.
TEST_F(MenuPages, WhatThePagesNamedAndNoPageShowsIsLetGo) {
    const auto kept = [](const plat::Sprite* s) { return s->textures_kept(); };
    start_at_phone_size();
    h.frames(40);
    tap_menu_button();
    h.frames(10);
    ASSERT_GT(kept(shell::about_art_sprite()), 0u) << "the about page's picture is made as the menu opens";
    tap_menu_button();
    h.frames(60);
    ASSERT_EQ(plat::instance_first<shell::ob_submenu>(), nullptr);
    for (const plat::Sprite* s : {shell::about_art_sprite(), shell::notice_sprite(), shell::tick_sprite()})
        EXPECT_EQ(kept(s), 0u) << s->name << " after the menu closed with no page";

    tap_menu_button();
    h.frames(10);
    tap_menu_row(2);
    h.frames(5);
    ASSERT_EQ(page()->page(), Page::about);
    EXPECT_EQ(kept(shell::notice_sprite()), 0u) << "the legal notice with the about page open";
    EXPECT_GT(kept(shell::about_art_sprite()), 0u);
    tap_menu_button();
    h.frames(10);
    tap_menu_row(3);
    h.frames(5);
    ASSERT_EQ(page()->page(), Page::legal);
    EXPECT_EQ(kept(shell::about_art_sprite()), 0u) << "the about page's picture with the legal page open";
    EXPECT_GT(kept(shell::notice_sprite()), 0u);
    h.back();
    h.frames(30);
    ASSERT_EQ(page(), nullptr);
    EXPECT_EQ(kept(shell::notice_sprite()), 0u) << "the legal notice after its page closed";
    EXPECT_EQ(plat::gfx().named_ahead(), 0u);

    tap_entry(1);
    ASSERT_TRUE(run_until_screen("Tracker", 60));
    h.frames(30);
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 60));
    h.frames(30);
    for (const plat::Sprite* s : {shell::about_art_sprite(), shell::notice_sprite()})
        EXPECT_EQ(kept(s), 0u) << s->name << " made ahead for the start menu entered again";
}

// A message or question box opened on a screen for the first time: its frame was named ahead at the
// screen's set-up, so from the box's first frame, through its fade, nothing is painted for it.
class box_asker : public plat::Instance {
    BACCARAT_KIND(box_asker, plat::Instance)
public:
    void draw() override {}
};

struct BoxCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
    bool question;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.screen << (c.question ? " question" : " message"); }

class FirstBox : public Foresight, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FirstBox, ABoxsFirstFramesOnAFirstVisitPaintNoPicture) {
    const BoxCase c = GetParam();
    enter_from_the_menu(c.entry);
    ASSERT_TRUE(run_until_screen(c.screen, 60));
    h.frames(5);
    auto* asker = plat::instance_create<box_asker>(0, 0);
    const long long before = plat::gfx().made_unforeseen();
    if (c.question) {
        shell::show_question_async_new("Do you want to start a new shoe?#The entries of this shoe will be lost.", asker,
                                       1, 2);
    } else {
        shell::show_message_async_new("You must bet some chips on the board before you can select a Junket Rate.");
    }
    for (int f = 1; f <= 12; ++f) {
        const long long was = plat::gfx().pictures_made_unforeseen();
        h.frame();
        EXPECT_EQ(plat::gfx().pictures_made_unforeseen(), was) << "the box's frame " << f;
    }
    // Of the texts, only the box's own (its body) is made in its first frame.
    EXPECT_LE(plat::gfx().made_unforeseen() - before, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstBox,
                         ::testing::Values(BoxCase{1, "Tracker", true}, BoxCase{2, "AdvisoryPlay", false},
                                           BoxCase{3, "NormalPlay", true}, BoxCase{6, "JunketPlay", false}));

}  // namespace

namespace {

// A box's frames draw what changes and no more: over a frozen screen's copy the cover is blended
// from that copy (no second full-screen picture is kept beside it), nothing under the cover is
// drawn again while the box fades in or the keypad slides in, and a box at rest draws nothing.
// Over the junket's panel, which the box hides, the screen is drawn as it stands, and no copy is
// taken for it. What the screen names ahead for the box (its text, the keypad's plate, labels and
// prompt) is ready: none of its frames makes a picture or a text.
enum class Box { question, message, keypad };

struct StandCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
    Box box;
    const char* text;
    bool junket_panel;  // the box opens over the junket's panel
    bool named;         // the screen names the text ahead
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.screen << " " << (c.box == Box::question ? "question" : c.box == Box::message ? "message" : "keypad")
        << (c.junket_panel ? " over the panel" : "");
}

class BoxFrames : public Foresight, public ::testing::WithParamInterface<StandCase> {
protected:
    // Past the junket's explainer and the set-up step's lowest stake, then the panel opened.
    void open_junket_panel() {
        for (const char* kind : {"obj_junket_proceed", "obj_show_junket"}) {
            for (int i = 0; i < 3000 && !stands(kind); ++i) {
                if (engine().screen_frame() == 300) h.tap(400, 220);
                h.frame();
            }
            ASSERT_TRUE(h.tap_on(kind)) << kind;
            h.frames(30);
        }
        ASSERT_EQ(g::show_junket, 1);
    }
    static double shown() {
        if (auto* k = plat::instance_first<shell::ob_keyboard>()) return k->fase;
        auto* b = plat::instance_first<shell::ob_textbox>();
        return b ? b->shown : -1;
    }
};

TEST_P(BoxFrames, ABoxDrawsOnlyWhatChangesAndNothingOnceAtRest) {
    const StandCase c = GetParam();
    enter_from_the_menu(c.entry);
    ASSERT_TRUE(run_until_screen(c.screen, 60));
    h.frames(5);
    if (c.junket_panel) {
        open_junket_panel();
        if (HasFatalFailure()) return;
    }
    h.frames(60);
    plat::Gfx& gx = plat::gfx();
    auto* asker = plat::instance_create<box_asker>(0, 0);
    const long long textures = gx.copy_textures_made(), made = gx.made_unforeseen();
    shell::ob_modal* box = nullptr;
    switch (c.box) {
        case Box::question: box = shell::show_question_async_new(c.text, asker, 1, 2); break;
        case Box::message:
            shell::show_message_async_new(c.text);
            box = plat::instance_first<shell::ob_message>();
            break;
        case Box::keypad: box = shell::open_keyboard_for(0, asker, 1, c.text, {}); break;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->bg_pause != nullptr, !c.junket_panel) << "a copy is taken unless the box draws the screen";
    EXPECT_EQ(gx.copy_textures_made() - textures, c.junket_panel ? 0 : 1);
    h.frame();
    int at_rest = 0;
    for (int f = 2; f <= 60; ++f) {
        const long long was = gx.made_unforeseen();
        h.frame();
        if (c.named) {
            EXPECT_EQ(gx.made_unforeseen(), was) << "frame " << f << " of the box made a picture or text";
        }
        EXPECT_EQ(gx.redrawn_under_pixels(), 0) << "frame " << f << " of the box drew the screen under it again";
        if (!c.junket_panel) {
            EXPECT_FALSE(gx.keeps_under_cover()) << "frame " << f << ": a picture is kept beside the copy";
        }
        if (shown() < 1) continue;
        // (Its first frame at rest draws the last step of its way in.)
        if (++at_rest > 1) {
            EXPECT_EQ(gx.redrawn_pixels(), 0) << "frame " << f << ", at rest";
        }
    }
    EXPECT_GT(at_rest, 5);
    if (c.named) {
        EXPECT_EQ(gx.made_unforeseen(), made) << "the box's first frame made a picture or text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BoxFrames,
    ::testing::Values(
        StandCase{1, "Tracker", Box::question, core::obj_new_shoe_button::kTrackerQuestion, false, true},
        StandCase{3, "NormalPlay", Box::message, "You have just reached the Yongshi honor level! ", false, false},
        StandCase{6, "JunketPlay", Box::question, "Do you want to start a new shoe?", true, false},
        StandCase{6, "JunketPlay", Box::message, tables::obj_junket_multiplier::kNoChipsMessage, true, true},
        StandCase{6, "JunketPlay", Box::keypad, tables::obj_junket_multiplier::kRatePrompt, true, true}));

}  // namespace

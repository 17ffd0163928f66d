// The options screen: its check boxes and the settings file, the freeze and its closers (Back, the
// close buttons, any removal of the legal close button), the drag scrolling, the backdrop against
// the paused page's frozen picture, the exchange page's frame and hook, and the junket panel.
#include <string>
#include <vector>

#include "picture_check.h"
#include "core/tracker.h"
#include "eights/eights_globals.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "test_tracker_fixture.h"

using plat::engine;
using Page = shell::ob_draw_options::Page;

namespace {

// Fixture for the options page tests. They open a page, drive it frame by frame with taps and
// drags, then read the page instance, its check boxes, the `g` globals and the settings file. How
// many frames have run since opening matters throughout, because the page fills itself in over its
// first frames.
class Options : public TrackerTest {
protected:
    // The hooks are shared state that outlasts one test. The exchange page test installs a lambda
    // that captures its local counter by reference, so a hook left in place would touch a dead
    // variable when a later test opens that page.
    void TearDown() override {
        shell::options_hooks() = {};
        TrackerTest::TearDown();
    }
    // Null when no page exists, which is how the tests detect that a page has closed.
    shell::ob_draw_options* page() { return plat::instance_first<shell::ob_draw_options>(); }
    shell::ob_draw_options* open(Page p) {
        auto* o = shell::ob_draw_options::open_page(p);
        // Opened between frames, the page's first frame is the next one: its controls come in the
        // second and the check boxes show their values in the third.
        h.frames(3);
        return o;
    }
    // Taps the centre of one instance's picture.
    void tap_instance(const plat::Instance& i) {
        double l, t, r, b;
        // A failed ASSERT here leaves only this helper: the tap is skipped, but the calling test
        // runs on.
        ASSERT_TRUE(i.bounds(l, t, r, b));
        h.tap((l + r) / 2, (t + b) / 2);
    }
    // Finds the box by its option number, or returns null if no box has it. The pointer belongs to
    // the page now open, so fetch it again after reopening.
    shell::ob_tick* tick(int type) {
        shell::ob_tick* found = nullptr;
        plat::with_all<shell::ob_tick>([&](shell::ob_tick& t) {
            if (t.type == type) found = &t;
        });
        return found;
    }
    // A drag of the pointer from y1 to y2 (room units) over `steps` frames, then the release.
    void drag(double y1, double y2, int steps) {
        double gx, gy;
        engine().room_to_gui(360, y1, gx, gy);
        engine().input_touch_down(gx, gy);
        h.frame();
        for (int k = 1; k <= steps; ++k) {
            // Multiplying before dividing keeps the arithmetic in double. Going from 900 to 700 in
            // 4 steps visits 850, 800, 750 and 700. The fixed x of 360 makes the movement purely
            // vertical.
            engine().room_to_gui(360, y1 + (y2 - y1) * k / steps, gx, gy);
            engine().input_touch_move(gx, gy);
            h.frame();
        }
        engine().input_touch_up(gx, gy);
        h.frame();
    }
    double visible_height() const { return engine().views[0].h - g::banner_height; }
};

TEST_F(Options, EachCheckBoxFlipsItsOptionAndWritesTheTwelveKeysInOrder) {
    open_tracker();
    auto* o = open(Page::options);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(plat::instance_number<shell::ob_tick>(), 6);
    const char* const order[12] = {"Cutcards",       "Shuffle",         "Restart",          "Sound",
                                   "Restart_Simulator", "Autostart",    "Stop",             "Restart_Tracker",
                                   "Restart_Advisory", "Restart_Normal", "Restart_Junket", "Restart_Tambel"};
    for (int type : {1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(type);
        shell::ob_tick* t = tick(type);
        ASSERT_NE(t, nullptr);
        double* option = shell::option_global(type);
        EXPECT_EQ(t->image_index, *option) << "the box shows the option's value";
        EXPECT_EQ(t->x, 620);
        EXPECT_EQ(t->y, g::opt_y[static_cast<size_t>(type)] + 15);
        const double before = *option;
        // The file is reset before each tap to hold a single unrelated key. Any of the twelve keys
        // found afterwards must come from this tap, and Agreement shows whether saving preserves
        // what it does not own.
        write_storage("Bug.ini", "[Settings]\nAgreement = 1\n");
        tap_instance(*t);
        EXPECT_EQ(*option, 1 - before);
        EXPECT_EQ(t->image_index, *option);
        const std::string ini = read_storage("Bug.ini");
        size_t at = 0;
        for (const char* key : order) {
            // The trailing space stops a key from matching a longer one: without it, "Restart"
            // would also be found inside "Restart_Simulator" and the order check could compare the
            // wrong positions.
            const size_t k = ini.find(std::string(key) + " ");
            ASSERT_NE(k, std::string::npos) << key;
            EXPECT_GT(k, at) << key << " follows the key before it";
            at = k;
        }
        EXPECT_NE(ini.find("Agreement"), std::string::npos) << "other keys are kept";
        // Maps the option number to its stored key. Type 5 has no test of its own and falls
        // through to Restart_Advisory, so a new type added to the loop needs its own branch here.
        EXPECT_EQ(shell::load_setting(type == 9 ? shell::key::Stop : type == 3 ? shell::key::Sound
                                      : type == 1 ? shell::key::Cutcards : type == 2 ? shell::key::Shuffle
                                      : type == 4 ? shell::key::Restart_Tracker : shell::key::Restart_Advisory),
                  *option);
    }
    // The options without a box are written back as they are.
    EXPECT_EQ(shell::load_setting(shell::key::Restart_Normal), g::can_restart_normal);
    EXPECT_EQ(shell::load_setting(shell::key::Autostart), g::can_autostart_sim);
}

TEST_F(Options, AStoredValueOtherThanZeroCountsAsOnAndAPressWhileTheMenuIsOpenDoesNothing) {
    open_tracker();
    open(Page::options);
    // Set after the page has opened, so the press itself has to cope with 5. A plain 1 - value
    // would give -4; the expected result is 0.
    g::can_restart_tracker = 5;
    shell::ob_tick* t = tick(4);
    ASSERT_NE(t, nullptr);
    tap_instance(*t);
    EXPECT_EQ(g::can_restart_tracker, 0);

    plat::instance_create<shell::ob_submenu>(-1000, -1000);
    // The file is overwritten just before the press and compared with the same text after it, so a
    // save made by the ignored press would show.
    write_storage("Bug.ini", "");
    tap_instance(*tick(1));
    EXPECT_EQ(g::can_cutcards, 1);
    EXPECT_EQ(read_storage("Bug.ini"), "");
}

TEST_F(Options, BackClosesThePageFiveFramesLaterAndWakesTheScreen) {
    open_tracker();
    // A handle is kept because get() yields nothing while the button is frozen and finds it again
    // once the screen wakes, so one handle shows both states.
    const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
    for (Page p : {Page::options, Page::legal, Page::about}) {
        open(p);
        ASSERT_FALSE(undo.get()) << "frozen under the page";
        h.back();
        h.frames(3);
        EXPECT_NE(page(), nullptr) << "not before the fade";
        h.frames(2);
        EXPECT_EQ(page(), nullptr);
        // Counts cannot be negative, so a sum of zero proves that both kinds are gone, whichever
        // page was open.
        EXPECT_EQ(plat::instance_number<shell::ob_tick>() + plat::instance_number<shell::ob_resume_legal>(), 0);
        EXPECT_TRUE(undo.get());
        EXPECT_EQ(plat::instance_number<shell::ob_fadeout>(), 1) << "one fade, not one from the page and one from Back";
        // Leaves time for an unwanted screen change to show, and for this fade to end before the
        // next pass expects exactly one.
        h.frames(20);
        EXPECT_EQ(engine().screen_name(), "Tracker") << "Back with a page open stays on the screen";
    }
}

TEST_F(Options, TheCloseButtonsCloseAfterTheFadeButNotWhileTheMenuIsOpen) {
    open_tracker();
    const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
    for (Page p : {Page::options, Page::legal, Page::about}) {
        SCOPED_TRACE(static_cast<int>(p));
        auto* o = open(p);
        // The lowest scroll position: visible height less content height, negative when the
        // content is the taller. Setting it directly brings the close button into reach without a
        // drag, and the frames after it let the button follow.
        o->offset = visible_height() - shell::ob_draw_options::content_height(p);  // at the end of the page
        h.frames(2);
        const char* kind = p == Page::options ? "ob_resume_bot" : "ob_resume_legal";
        plat::Instance* button = engine().first_of(engine().kind_by_name(kind));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->y, o->yy() + (p == Page::options ? 1500 : p == Page::legal ? 3250 : 2950));
        // The release reaches the button before the bar's release anywhere closes the menu.
        const plat::Handle<> m(plat::instance_create<shell::ob_submenu>(-1000, -1000));
        tap_instance(*button);
        h.frames(6);
        EXPECT_NE(page(), nullptr) << "ignored while the app menu is open";
        // The release may already have removed the menu, so it is destroyed only if it still
        // exists. get_any() is used because get() would miss a frozen one.
        if (m.get_any()) plat::instance_destroy(m.get_any());
        h.frame();
        tap_instance(*button);
        h.frames(4);
        EXPECT_NE(page(), nullptr);
        h.frame();
        EXPECT_EQ(page(), nullptr);
        EXPECT_TRUE(undo.get());
        EXPECT_EQ(plat::instance_number<shell::ob_fadeout>(), 1);
    }
}

TEST_F(Options, RemovingTheLegalPageByAnyPathWakesTheScreenAndClosesTheMenu) {
    open_tracker();
    const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
    open(Page::legal);
    auto* m = plat::instance_create<shell::ob_submenu>(-1000, -1000);
    ASSERT_FALSE(undo.get());
    // Removes the page directly, without close(), Back or a button, and no frame runs before the
    // checks. The waking must therefore come from the removal itself.
    shell::instance_destroy_object<shell::ob_draw_options>();
    EXPECT_TRUE(undo.get());
    EXPECT_EQ(m->active, 0);
    EXPECT_TRUE(shell::kind_present("ob_fadeout"));
}

TEST_F(Options, DraggingScrollsWithinTheContentAndTheGlideSlowsTo85PercentAFrame) {
    open_tracker();
    auto* o = open(Page::options);
    drag(600, 900, 6);  // down at the top
    EXPECT_EQ(o->offset, 0);
    // Extra frames make sure no leftover glide carries the page past its top once the finger is
    // up.
    for (int k = 0; k < 60; ++k) h.frame();
    EXPECT_EQ(o->offset, 0);

    drag(900, 700, 4);  // up by 200: the glide goes on after the release
    const double after_release = o->offset;
    EXPECT_LT(after_release, -150);
    const double speed = o->dragy;
    h.frame();
    EXPECT_NEAR(o->dragy, speed * 0.85, 1e-9);
    EXPECT_LT(o->offset, after_release);
    // 5 - 0.05 * 2 is 4.9, two frames of fading: the one that ends drag() after the release, and
    // the one just run.
    EXPECT_EQ(o->sidebar_alpha, 5 - 0.05 * 2) << "the scroll bar stays while the finger was down, then fades";
    h.frame();
    EXPECT_EQ(tick(1)->y, o->yy() + 102 + 15) << "the boxes follow their rows";

    for (int k = 0; k < 10; ++k) drag(1100, 100, 2);  // far up: stops at the end of the content
    // At 0.05 a frame, a bar at 5 needs 100 frames to reach 0, so a shorter wait would fail the
    // last check.
    for (int k = 0; k < 100; ++k) h.frame();
    EXPECT_DOUBLE_EQ(o->offset, visible_height() - (g::banner_height + 2000));
    EXPECT_EQ(o->sidebar_alpha, 0);
}

TEST_F(Options, APageShorterThanTheViewAndThePagesWithoutContentDoNotMove) {
    Start tall;
    tall.system = plat::SystemType::Android;
    tall.display_w = 1080;
    // 1080 pixels across 720 units is 1.5 pixels a unit, so 3700 pixels give about 2466 units,
    // more than the options page's 2000 plus the banners.
    tall.display_h = 3700;  // a view of 2466 units
    open_tracker(0, tall);
    for (Page p : {Page::options, Page::plaques, Page::paused}) {
        auto* o = open(p);
        drag(1200, 300, 5);
        h.frames(20);
        EXPECT_EQ(o->offset, 0) << static_cast<int>(p);
        shell::ob_draw_options::close();
        h.frame();
    }
}

TEST_F(Options, TheBarTitlesEachPage) {
    open_tracker();
    struct Case {
        Page page;
        const char* name;
    };
    for (const Case c : {Case{Page::options, "Options"}, Case{Page::legal, "Legal Notice"},
                         Case{Page::about, "About App"}, Case{Page::paused, "Pella Ruon Simulator (PAUSED)"},
                         Case{Page::plaques, "Chips and Plaques change"}}) {
        // The previous page is not closed first, so the title has to follow the page opened last.
        open(c.page);
        EXPECT_EQ(shell::bar_hooks::options_page_name(), c.name);
        EXPECT_EQ(plat::instance_first<shell::ob_bar>()->title_y, 15);
    }
    shell::ob_draw_options::close();
    EXPECT_EQ(g::pause_sim, 0);
}

TEST_F(Options, TheExchangePageCopiesTheHoldingsInItsSecondFrameAndCallsTheEightsHook) {
    open_tracker();
    // Different counts, one of them zero, so that a value copied to the wrong denomination shows.
    g::num_888_chips_bal = 12;
    g::num_8888_chips_bal = 3;
    g::num_88888_chips_bal = 0;
    g::num_888888_chips_bal = 2;
    int made = 0;
    shell::options_hooks().plaques_controls = [&](shell::ob_draw_options& p) {
        ++made;
        EXPECT_EQ(p.plaques, 1);
        EXPECT_EQ(g::plaques_888, 12) << "the counts are there before the controls";
    };
    // Calls open_page() directly because open() runs three frames and would pass the second one,
    // where the copy and the hook call are expected.
    shell::ob_draw_options::open_page(Page::plaques);
    EXPECT_EQ(g::plaques_888 + g::plaques_8888 + g::plaques_88888 + g::plaques_888888, 0);
    EXPECT_EQ(made, 0);
    h.frame();  // opened between frames: this is the page's first frame
    EXPECT_EQ(made, 0);
    h.frame();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(g::plaques_8888, 3);
    EXPECT_EQ(g::plaques_88888, 0);
    EXPECT_EQ(g::plaques_888888, 2);
    EXPECT_EQ(plat::instance_number<shell::ob_tick>(), 0);
    // More frames with the page still open: the hook must run once per page, not once per frame.
    h.frames(5);
    EXPECT_EQ(made, 1);
}

TEST_F(Options, OnTheJunketTableAnyPageHidesTheSidePanelForGood) {
    boot_to_start_menu();
    g::mode = "Junket";
    engine().goto_screen("JunketPlay");
    h.frames(5);
    engine().views[2].visible = true;
    g::show_junket = 1;
    shell::ob_draw_options::open_page(Page::about);
    h.frame();
    EXPECT_TRUE(engine().views[2].visible) << "not in the page's first frame";
    h.frame();
    EXPECT_FALSE(engine().views[2].visible);
    EXPECT_EQ(g::show_junket, 0);
    // Closing must not bring the panel back, so both the view and the flag are checked again some
    // frames later.
    shell::ob_draw_options::close();
    h.frames(3);
    EXPECT_FALSE(engine().views[2].visible);
    EXPECT_EQ(g::show_junket, 0);
}

// The pages but the paused one cover the screen with a near-black backdrop; the paused page shows
// the frozen screen as it stood.
TEST_F(Options, TheBackdropCoversTheScreenAndThePausedPageShowsItUnchanged) {
    Start s;
    // The test reads real pixels and compares pictures, so the frames have to be rasterised.
    s.raster = true;
    open_tracker(0, s);
    h.frames(3);
    // A point of the felt at the screen's left edge, clear of every page's content, in GUI pixels.
    const int px = 2, py = engine().gui_h() * 2 / 3;
    uint32_t felt = 0;
    ASSERT_TRUE(plat::gfx().frame_pixel(px, py, felt));
    // Splits the colour into red, green and blue bytes. Red and green must be below 36 and blue
    // below 48, so a slightly bluish near-black still counts as dark.
    auto dark = [](uint32_t c) { return ((c >> 16) & 0xFF) < 0x24 && ((c >> 8) & 0xFF) < 0x24 && (c & 0xFF) < 0x30; };
    // If the bare felt were already dark, the backdrop checks below would pass with no backdrop
    // drawn.
    ASSERT_FALSE(dark(felt));
    struct Case {
        Page page;
        const char* shot;
    };
    for (const Case c : {Case{Page::options, "options_page"}, Case{Page::legal, "legal_page"},
                         Case{Page::about, "about_page"}, Case{Page::plaques, "plaques_page"},
                         Case{Page::paused, "paused_page"}}) {
        SCOPED_TRACE(c.shot);
        open(c.page);
        h.frames(12);  // the fade-out has uncovered the page
        uint32_t seen = 0;
        ASSERT_TRUE(plat::gfx().frame_pixel(px, py, seen));
        if (c.page == Page::paused) EXPECT_EQ(seen, felt);
        else EXPECT_TRUE(dark(seen)) << std::hex << seen;
        EXPECT_TRUE(matches_reference(h, c.shot));
        shell::ob_draw_options::close(c.page != Page::paused);
        // Lets the closing page and its fade clear before the next one opens, so that they do not
        // show in its picture.
        h.frames(12);
    }
}

}  // namespace

// The app menu and the splash menu: opening from the bar's button on several screens, the freeze
// under them, each row's action, the row zones and their overlap, Exit, and the splash
// menu's single row and Back key.
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/tracker.h"
#include "platform/engine/gfx.h"
#include "platform/engine/system.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/links.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/startup.h"
#include "test_tracker_fixture.h"

using plat::engine;

namespace {

class Menus : public TrackerTest {
protected:
    void TearDown() override {
        if (counting) shell::bar_hook_set().script_game_end = saved_settlement;
        TrackerTest::TearDown();
    }
    // Counts the leave-table settlements run from here on.
    void count_settlements() {
        if (!counting) saved_settlement = shell::bar_hook_set().script_game_end;
        counting = true;
        settlements = 0;
        shell::bar_hook_set().script_game_end = [this] { ++settlements; };
    }
    // A tap at a point of row k, `dy` bar units below the top of its zone.
    void tap_row(int k, double dy = 48) {
        double zx, zy, zw, zh;
        shell::ob_submenu::row_zone(k, zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + dy * g::sc_mu);
    }
    shell::ob_submenu* menu() { return plat::instance_first<shell::ob_submenu>(); }
    shell::ob_draw_options* page() { return plat::instance_first<shell::ob_draw_options>(); }
    void open_menu() {
        tap_menu_button();
        ASSERT_NE(menu(), nullptr);
        h.frames(10);  // fully eased in
    }
    // Frames until the screen is `name`, at most `limit`.
    int frames_to_screen(const std::string& name, int limit) {
        for (int k = 1; k <= limit; ++k) {
            h.frame();
            if (engine().screen_name() == name) return k;
        }
        return limit + 1;
    }

    std::function<void()> saved_settlement;
    int settlements = 0;
    bool counting = false;
};

TEST_F(Menus, TheBarsButtonOpensAndClosesTheMenuOverAFrozenScreenOnEveryKindOfScreen) {
    struct Case {
        const char* screen;
        const char* mode;
    };
    boot_to_start_menu();
    for (const Case c : {Case{"StartMenu", ""}, Case{"Tracker", "Tracker"}, Case{"AdvisoryPlay", "Advisory_Play"},
                         Case{"Simulator_new", "Simulator"}, Case{"ViewerMenu", "Brixel"}}) {
        SCOPED_TRACE(c.screen);
        g::mode = c.mode;
        engine().goto_screen(c.screen);
        h.frames(30);
        ASSERT_EQ(engine().screen_name(), c.screen);
        // Something of the screen that the menu must freeze: any instance but the kept kinds.
        plat::Handle<> other;
        for (plat::Instance* i : engine().all())
            if (i->alive() && i->active() && !i->is_a(shell::ob_bar::static_kind()) &&
                std::string(i->kind_name()) != "ob_iap" && std::string(i->kind_name()) != "obj_new_shoe_button")
                other = i;
        ASSERT_TRUE(other.get());
        open_menu();
        EXPECT_EQ(plat::instance_number<shell::ob_submenu>(), 1);
        EXPECT_FALSE(other.get()) << "frozen under the menu";
        EXPECT_TRUE(other.get_any());
        EXPECT_NE(plat::instance_first<shell::ob_bar>(), nullptr) << "the bar stays awake";
        EXPECT_GT(menu()->scale, 0.9);
        EXPECT_EQ(menu()->row_text(1), "Options");

        tap_menu_button();  // the button again: the menu eases out, the screen wakes
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->active, 0);
        EXPECT_TRUE(other.get());
        h.frames(10);
        EXPECT_EQ(menu(), nullptr);
        EXPECT_EQ(engine().screen_name(), c.screen);
    }
}

// Frames until a menu's ease has ended (scale and opacity both exactly 1), at most `limit`.
int frames_to_rest(plat::Harness& h, const shell::ob_menu_base* m, int limit) {
    for (int k = 0; k <= limit; ++k) {
        if (m->scale == 1 && m->opacity == 1) return k;
        h.frame();
    }
    return limit + 1;
}

TEST_F(Menus, TheEaseInEndsAtFullSizeWithinTwentyFramesAndStaysThere) {
    open_tracker();
    tap_menu_button();
    ASSERT_NE(menu(), nullptr);
    const int frames = frames_to_rest(h, menu(), 60);
    EXPECT_LE(frames, 20) << "scale " << menu()->scale << ", opacity " << menu()->opacity;
    EXPECT_GE(frames, 10) << "an ease, not a jump";
    h.frames(5);
    EXPECT_EQ(menu()->scale, 1);
    EXPECT_EQ(menu()->opacity, 1);
}

// The menu's plates are painted once, at their open size, in its first frame: the ease in, the rest
// and the ease out stretch and copy that picture (and a lit row its other frame, painted with it).
TEST_F(Menus, TheEasesPaintThePlatesOnceAndMoveThem) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    h.frames(5);
    // What the frames make ahead in their spare time (the pages the rows open) is not the ease's
    // painting: none is made here.
    engine().set_spare_until(std::chrono::microseconds(0));
    tap_menu_button();
    ASSERT_NE(menu(), nullptr);
    const double k = plat::gfx().raster_scale();
    // One plate is 388 x 96 units.
    const long long plate_px = std::llround(388 * k * 96 * k);
    for (int f = 2; f <= 30; ++f) {
        h.frame();
        // Texts of the rows come in near the end of the ease, once each.
        EXPECT_LT(plat::gfx().painted_pixels(), plate_px / 4) << "frame " << f << ", scale " << menu()->scale;
    }
    EXPECT_EQ(menu()->scale, 1);
    h.frame();
    EXPECT_EQ(plat::gfx().painted_pixels(), 0) << "at rest";
    tap_menu_button();
    for (int f = 1; f <= 20 && menu(); ++f) {
        h.frame();
        EXPECT_LT(plat::gfx().painted_pixels(), plate_px / 4) << "closing, frame " << f;
    }
    EXPECT_EQ(menu(), nullptr);
}

// The app menu's plates in one frame: the left edges, widths and opacities of the five drawn.
struct PlateRow {
    std::vector<double> left, width, alpha;
};
PlateRow app_plates() {
    PlateRow p;
    for (const plat::DrawRecord& r : plat::gfx().draw_records())
        if (r.kind == plat::DrawRecord::Picture && r.what == "menu_plate") {
            p.left.push_back(r.x1);
            p.width.push_back(r.x2 - r.x1);
            p.alpha.push_back(r.alpha);
        }
    return p;
}

// Opening, the plates slide in from beyond the right edge opaque and at their open size (whole-pixel
// copies of their picture, not a scaled blend of the five); closing, they slide back out fading.
TEST_F(Menus, ThePlatesSlideInOpaqueAtTheirOpenSizeAndSlideOutFading) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    h.frames(5);
    plat::gfx().record_draws(true);
    tap_menu_button();
    ASSERT_NE(menu(), nullptr);
    const double gw = engine().gui_w(), mu = g::sc_mu;
    // At rest a plate's picture (its shadow 3 units beyond) starts 405 units left of the right edge.
    const double rest_left = gw - 405 * mu, open_w = std::ceil((388 + 3) * mu);
    std::vector<double> lefts;
    for (int f = 1; f <= 25; ++f) {
        h.frame();
        const PlateRow p = app_plates();
        if (p.left.empty()) continue;
        ASSERT_EQ(p.left.size(), 5u) << "frame " << f;
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(p.left[k], p.left[0]) << "one column, frame " << f;
            EXPECT_NEAR(p.width[k], open_w, 1) << "at the open size, frame " << f;
            EXPECT_EQ(p.alpha[k], 1) << "opaque while opening, frame " << f;
            EXPECT_EQ(p.left[k], std::floor(p.left[k])) << "at a whole pixel, frame " << f;
        }
        lefts.push_back(p.left[0]);
    }
    ASSERT_GE(lefts.size(), 10u);
    EXPECT_GT(lefts.front(), rest_left + 100 * mu) << "starts well to the right";
    for (size_t n = 1; n < lefts.size(); ++n) EXPECT_LE(lefts[n], lefts[n - 1]) << "frame " << n;
    EXPECT_NEAR(lefts.back(), rest_left, 1);

    tap_menu_button();
    double last_left = lefts.back(), last_alpha = 1;
    int closing = 0;
    for (int f = 1; f <= 20 && menu(); ++f) {
        h.frame();
        const PlateRow p = app_plates();
        if (p.left.empty()) continue;
        ++closing;
        EXPECT_NEAR(p.width[0], open_w, 1) << "closing, frame " << f;
        EXPECT_GT(p.left[0], last_left) << "closing, frame " << f;
        EXPECT_LT(p.alpha[0], last_alpha) << "closing, frame " << f;
        last_left = p.left[0], last_alpha = p.alpha[0];
    }
    EXPECT_GE(closing, 3);
    EXPECT_EQ(menu(), nullptr);
    plat::gfx().record_draws(false);
}

TEST_F(Menus, AReleaseOutsideTheButtonAndTheRowsClosesTheMenuAndARowReleaseDoesNot) {
    open_tracker();
    const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
    open_menu();
    // Just left of the rows, and in the gap a sixth row has only on the history list.
    for (auto [gx, gy] : {std::pair{engine().gui_w() - 406 * g::sc_mu, 148 * g::sc_mu},
                          std::pair{engine().gui_w() - 200 * g::sc_mu, 600 * g::sc_mu}}) {
        tap_gui(gx, gy);
        EXPECT_EQ(menu() ? menu()->active : 0, 0);
        EXPECT_TRUE(undo.get()) << "the screen wakes";
        h.frames(10);
        EXPECT_EQ(menu(), nullptr);
        EXPECT_EQ(engine().screen_name(), "Tracker") << "nothing answers there";
        open_menu();
    }
    tap_row(2);  // About App: the bar leaves a release on a row to the row
    EXPECT_EQ(menu(), nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->about, 1);
}

TEST_F(Menus, HomeGoesToTheStartMenuFiveFramesAfterTheRelease) {
    open_tracker();
    open_menu();
    tap_row(0);
    EXPECT_TRUE(shell::kind_present("ob_fadein"));
    EXPECT_EQ(frames_to_screen("StartMenu", 10), 5);
}

TEST_F(Menus, OptionsOpensTheMainPageBehindTheFadeAndResumeClosesBothAndWakesTheScreen) {
    open_tracker();
    const plat::Handle<> undo(plat::instance_first<core::obj_undo_button>());
    open_menu();
    tap_row(1);
    h.frames(3);
    EXPECT_EQ(page(), nullptr) << "not before the fade has covered the screen";
    h.frames(2);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->page(), shell::ob_draw_options::Page::options);
    EXPECT_EQ(menu(), nullptr) << "the row removes the menu";
    EXPECT_TRUE(shell::kind_present("ob_fadeout"));
    h.frames(5);
    EXPECT_FALSE(undo.get());

    // Over the options screen the menu leaves the page running and reads Resume.
    open_menu();
    EXPECT_EQ(menu()->row_text(1), "Resume");
    EXPECT_NE(page(), nullptr) << "the page is not frozen under the menu";
    EXPECT_FALSE(undo.get());
    tap_row(1);
    h.frames(5);
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(undo.get()) << "Resume wakes the screen";
    EXPECT_EQ(menu() ? menu()->active : 0, 0);
    h.frames(10);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(engine().screen_name(), "Tracker");
}

TEST_F(Menus, AboutAndLegalReplaceAnOpenPageAtOnceAndStartAtItsTop) {
    open_tracker();
    open_menu();
    tap_row(3);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->legal, 1);
    EXPECT_EQ(menu(), nullptr);
    h.frames(3);
    page()->offset = -700;  // scrolled down
    const plat::Handle<> legal(page());
    open_menu();
    tap_row(2);
    EXPECT_FALSE(legal.get()) << "the legal page is gone in the frame of the release";
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->about, 1);
    EXPECT_EQ(page()->legal, 0);
    EXPECT_EQ(page()->offset, 0);
    EXPECT_EQ(plat::instance_number<shell::ob_draw_options>(), 1);
    EXPECT_TRUE(shell::kind_present("ob_fadeout")) << "the new page comes out of black";
    h.frames(3);
    EXPECT_EQ(plat::instance_number<shell::ob_resume_legal>(), 1);
    EXPECT_FALSE(plat::instance_first<core::obj_undo_button>()) << "the screen is frozen again under the new page";
}

TEST_F(Menus, InTheOverlapOfTwoRowsTheUpperRowAnswers) {
    open_tracker();
    EXPECT_EQ(shell::ob_submenu::row_at(engine().gui_w() - 200 * g::sc_mu, 193 * g::sc_mu), 0);
    EXPECT_EQ(shell::ob_submenu::row_at(engine().gui_w() - 200 * g::sc_mu, 197 * g::sc_mu), 1);
    EXPECT_EQ(shell::ob_submenu::row_at(engine().gui_w() - 200 * g::sc_mu, 600 * g::sc_mu), -1);
    open_menu();
    tap_row(2, 94);  // 2 units above the bottom of About App, inside Legal Notice's zone
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->about, 1);
}

TEST_F(Menus, ExitSettlesTheTableAtOnceAndEndsTheAppTenFramesLater) {
    open_tracker();
    count_settlements();
    open_menu();
    tap_row(4);
    EXPECT_FALSE(shell::message_open()) << "Exit acts at once";
    EXPECT_EQ(settlements, 1);
    EXPECT_NE(menu(), nullptr);  // the menu stays open while the app ends
    h.frames(9);
    EXPECT_FALSE(engine().ended());
    h.frame();
    EXPECT_TRUE(engine().ended());
}

TEST_F(Menus, OnIosVisitOurSiteSettlesAtOnceOpensThePageTenFramesLaterAndLeavesTheMenuOpen) {
    Start s;
    s.system = plat::SystemType::Ios;
    open_tracker(0, s);
    count_settlements();
    open_menu();
    EXPECT_EQ(menu()->row_text(4), "Visit Our Site");
    plat::system_requests_clear();
    tap_row(4);
    EXPECT_FALSE(shell::message_open()) << "no question: the app goes on";
    EXPECT_EQ(settlements, 1);
    h.frames(9);
    EXPECT_TRUE(plat::system_requests().empty());
    h.frame();
    ASSERT_EQ(plat::system_requests().size(), 1u);
    EXPECT_EQ(plat::system_requests()[0].what, "url");
    EXPECT_FALSE(engine().ended());
    EXPECT_NE(menu(), nullptr);
}

TEST_F(Menus, OnTheHistoryListAReleaseJustBelowExitExitsToo) {
    for (const char* screen : {"ViewerMenu", "Tracker"}) {
        SCOPED_TRACE(screen);
        boot_to_start_menu();
        g::mode = "Brixel";
        engine().goto_screen(screen);
        h.frames(20);
        count_settlements();
        open_menu();
        tap_row(5);
        EXPECT_EQ(settlements, std::string(screen) == "ViewerMenu" ? 1 : 0);
    }
}

TEST_F(Menus, TheBarsButtonDoesNothingWhileAQuestionIsOpen) {
    open_tracker();
    shell::show_question_async_new("Really?", plat::instance_first<core::obj_tracker_ctrl>(), 10, 11);
    h.frames(15);
    tap_menu_button();
    h.frames(3);
    EXPECT_EQ(menu(), nullptr);
}

class SplashMenu : public Menus {
protected:
    void open_splash(plat::SystemType sys = plat::SystemType::Desktop) {
        Start s;
        s.agreed = false;
        s.system = sys;
        boot(s);
        ASSERT_TRUE(run_until_screen("SplashScreen", 200));
        h.frames(40);
        count_settlements();
    }
    shell::ob_submenu_start* splash_menu() { return plat::instance_first<shell::ob_submenu_start>(); }
    void tap_splash_row() {
        double zx, zy, zw, zh;
        shell::ob_submenu_start::row_zone(zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + zh / 2);
    }
};

TEST_F(SplashMenu, ItFreezesTheSplashWithoutASnapshotAndClosesOnATapOutside) {
    open_splash();
    const plat::Handle<> ctrl(plat::instance_first<shell::obj_splash_ctrl>());
    ASSERT_TRUE(ctrl.get());
    tap_menu_button();
    ASSERT_NE(splash_menu(), nullptr);
    EXPECT_EQ(menu(), nullptr) << "not the app menu";
    EXPECT_FALSE(splash_menu()->bg_pause) << "no screen copy on the splash screen";
    EXPECT_FALSE(ctrl.get()) << "the splash content stands still and is not drawn";
    h.frames(200);
    EXPECT_FALSE(plat::instance_exists<shell::obj_disclaimer>()) << "its timers wait";
    tap_gui(20, engine().gui_h() / 2);
    EXPECT_TRUE(ctrl.get());
    h.frames(8);
    EXPECT_EQ(splash_menu(), nullptr);
    EXPECT_EQ(settlements, 0);
}

TEST_F(SplashMenu, ItsEaseInEndsAtFullSizeWithinTwentyFrames) {
    open_splash();
    tap_menu_button();
    ASSERT_NE(splash_menu(), nullptr);
    EXPECT_LE(frames_to_rest(h, splash_menu(), 60), 20)
        << "scale " << splash_menu()->scale << ", opacity " << splash_menu()->opacity;
}

TEST_F(SplashMenu, ItsRowAndTheBackKeyEndTheAppFifteenFramesLater) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "Back" : "row");
        open_splash();
        tap_menu_button();
        h.frames(10);
        if (way == 0) tap_splash_row();
        else h.back();
        h.frames(4);  // five frames after the release (the tap's and Back's release frame ran)
        EXPECT_EQ(settlements, 0);
        h.frame();
        EXPECT_EQ(settlements, 1);
        h.frames(9);
        EXPECT_FALSE(engine().ended());
        h.frame();
        EXPECT_TRUE(engine().ended());
    }
}

TEST_F(SplashMenu, WithoutTheMenuBackDoesNothingOnTheSplashScreen) {
    open_splash();
    h.back();
    h.frames(20);
    EXPECT_FALSE(engine().ended());
    EXPECT_EQ(engine().screen_name(), "SplashScreen");
    EXPECT_EQ(settlements, 0);
}

TEST_F(SplashMenu, OnIosItsRowOpensTheMakersPage) {
    open_splash(plat::SystemType::Ios);
    tap_menu_button();
    h.frames(10);
    plat::system_requests_clear();
    tap_splash_row();
    h.frames(16);
    ASSERT_EQ(plat::system_requests().size(), 1u);
    EXPECT_EQ(plat::system_requests()[0].detail, shell::maker_site());
    EXPECT_FALSE(engine().ended());
}

}  // namespace

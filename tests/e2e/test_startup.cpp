// Start-up end to end: logo, splash, disclaimer and the start menu, the screen geometry, fades,
// the sound gate and the object routines, driven frame by frame headless.
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "picture_check.h"
#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/kinds.h"
#include "shell/routines.h"
#include "shell/sounds.h"
#include "shell/startup.h"

using plat::engine;

namespace {

uint64_t frame_of(const std::vector<std::pair<std::string, uint64_t>>& screens, const std::string& name) {
    for (const auto& s : screens)
        if (s.first == name) return s.second;
    return UINT64_MAX;
}

class Startup : public GameTest {};

TEST_F(Startup, FirstStartShowsTheDisclaimerAtSplashFrame90AndTheRunButtonStoresTheAgreement) {
    Start s;
    s.agreed = false;
    boot(s);
    ASSERT_TRUE(run_until_screen("SplashScreen", 100));
    EXPECT_EQ(frame_of(screens, "SplashScreen"), 67u);  // logo 60 frames, fade 6
    const double y0 = g::y0;
    EXPECT_EQ(y0, 120);
    // Before frame 90 there is no run button: a release where it will stand does nothing.
    h.frames(50);
    h.tap(360, y0 + 730);
    EXPECT_FALSE(plat::instance_exists<shell::obj_run_app>());
    // screen_frame() names the frame about to run.
    while (engine().screen_frame() < 90) h.frame();
    EXPECT_FALSE(plat::instance_exists<shell::obj_disclaimer>());
    h.frame();
    EXPECT_TRUE(plat::instance_exists<shell::obj_disclaimer>());
    auto* run = plat::instance_first<shell::obj_run_app>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->y, y0 + 730);
    EXPECT_EQ(plat::instance_first<shell::obj_splash4>()->y, y0 + 805);
    // Three releases within the fade's wait make one screen change.
    ASSERT_TRUE(h.tap_on("obj_run_app"));
    h.tap(360, y0 + 730);
    h.tap(360, y0 + 730);
    ASSERT_TRUE(run_until_screen("StartMenu", 20));
    h.frames(30);
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(), [](auto& p) { return p.first == "StartMenu"; }), 1);
    EXPECT_EQ(g::agreement, 1);
    EXPECT_NE(read_storage("Bug.ini").find("Agreement = 1"), std::string::npos) << read_storage("Bug.ini");
}

TEST_F(Startup, StoredAgreementOpensTheStartMenuInSplashFrame1WithoutTheDisclaimer) {
    boot();
    for (int i = 0; i < 200 && engine().screen_name() != "StartMenu"; ++i) {
        h.frame();
        EXPECT_FALSE(plat::instance_exists<shell::obj_disclaimer>());
    }
    ASSERT_EQ(engine().screen_name(), "StartMenu");
    const uint64_t splash = frame_of(screens, "SplashScreen");
    // The change is asked for in splash frame 1 and happens at its end.
    EXPECT_EQ(frame_of(screens, "StartMenu"), splash + 2);
    EXPECT_EQ(g::sound_on, 1);
}

TEST_F(Startup, HoldingsSetTheWalletWhateverTheCasinoBalanceHolds) {
    write_storage("Bug.ini",
                  "[Settings]\nAgreement = 1\nSound = 0\n[Balance]\nNormal_Play = 5000\nc_888 = 1\nc_8888 = 0\n"
                  "c_88888 = 0\nc_888888 = 0\nComission = 12.4\n[Viewer]\nNumber = 7\n");
    Start s;
    s.agreed = false;  // keep the file above
    boot(s);
    h.frame();
    EXPECT_EQ(g::balance, 888);
    EXPECT_EQ(g::house_comm, 12.4);
    EXPECT_EQ(g::viewernumber, 7);
    EXPECT_EQ(g::sound_activated, 0);
    EXPECT_EQ(g::agreement, 1);
}

TEST_F(Startup, MissingOrGarbledSettingsGiveTheDefaults) {
    write_storage("Bug.ini", "[Settings]\nAgreement = yes\nSound = nan\n[Balance]\nc_888 = -4\n");
    Start s;
    s.agreed = false;
    boot(s);
    h.frame();
    EXPECT_EQ(g::agreement, 0);
    EXPECT_EQ(g::sound_activated, 1);
    EXPECT_EQ(g::num_888_chips_bal, 0);  // a negative count is no count
    EXPECT_EQ(g::balance, 9 * 8888 + 6 * 88888 + 2 * 888888);
}

TEST_F(Startup, StartMenuReadsTheOptionsOnEveryVisit) {
    write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nSpeed = 3\nStop = 0\n[General]\nNormal_Level = 4\n");
    Start s;
    s.agreed = false;
    boot(s);
    ASSERT_TRUE(run_until_screen("StartMenu"));
    h.frame();
    EXPECT_EQ(g::can_cutcards, 0);
    EXPECT_EQ(g::can_shuffle, 1);
    EXPECT_EQ(g::speed_sim, 3);
    EXPECT_EQ(g::stop_simulator, 0);
    EXPECT_EQ(g::normal_level, 4);
    EXPECT_EQ(g::balance_max, 1000000);
    g::refilled = 1;
    engine().restart_screen();
    h.frame();
    EXPECT_EQ(g::refilled, 0);
}

TEST_F(Startup, SplashPicturesSlideInAndRestExactly) {
    boot(Start{plat::SystemType::Desktop, 0, 0, false, 1, false});
    ASSERT_TRUE(run_until_screen("SplashScreen"));
    struct Want {
        const plat::Kind* kind;
        uint64_t made;
        double rest_x;
        uint64_t frames;
    };
    const Want wants[] = {{shell::obj_splash1::static_kind(), 0, 51, 40},
                          {shell::obj_splash2::static_kind(), 30, 191, 33},
                          {shell::obj_splash3::static_kind(), 60, 459, 19}};
    for (const Want& w : wants) {
        while (engine().screen_frame() < w.made + w.frames - 1) h.frame();
        plat::Instance* p = engine().first_of(w.kind);
        ASSERT_NE(p, nullptr) << w.kind->name;
        EXPECT_NE(p->x, w.rest_x) << w.kind->name << " rests too early";
        h.frame();
        EXPECT_EQ(p->x, w.rest_x) << w.kind->name;
        EXPECT_EQ(p->y, g::y0 + 20);
    }
}

struct GeometryCase {
    plat::SystemType system;
    int w, h;
    double display_w, display_h, view_h, y0;
    // Where the view's left and right edges fall on the display (get_x_display of 0 and 720), and
    // the GUI layer's width: the whole display, or the centred 16:9 port of a shorter display.
    double left, right, gui_w;
};

class Geometry : public GameTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, ViewAndTopOffsetFollowTheDisplay) {
    const GeometryCase c = GetParam();
    Start s;
    s.system = c.system;
    s.display_w = c.w;
    s.display_h = c.h;
    boot(s);
    EXPECT_EQ(g::display_w, c.display_w);
    EXPECT_EQ(g::display_h, c.display_h);
    EXPECT_NEAR(shell::view_height(), c.view_h, 1e-9);
    EXPECT_EQ(g::y0, c.y0);
    EXPECT_EQ(engine().views[0].w, 720);
    EXPECT_EQ(engine().views[1].h, engine().views[0].h);
    EXPECT_EQ(shell::get_x_display(0), c.left);
    EXPECT_EQ(shell::get_x_display(720), c.right);
    EXPECT_EQ(engine().gui_w(), c.gui_w);
    EXPECT_EQ(engine().gui_h(), c.display_h);
    // The view fills the port: its bottom is the display's bottom row, its scale the port's.
    EXPECT_EQ(shell::get_y_display(shell::view_height()), c.display_h);
    EXPECT_DOUBLE_EQ(plat::gfx().raster_scale(), c.gui_w / 720);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Geometry,
    ::testing::Values(GeometryCase{plat::SystemType::Android, 720, 1280, 720, 1280, 1280, 120, 0, 720, 720},
                      GeometryCase{plat::SystemType::Android, 2160, 3840, 2160, 3840, 1280, 120, 0, 2160, 2160},
                      GeometryCase{plat::SystemType::Ios, 1080, 2340, 1080, 2340, 1560, 146, 0, 1080, 1080},
                      GeometryCase{plat::SystemType::Android, 1080, 2400, 1080, 2400, 1600, 150, 0, 1080, 1080},
                      // Exactly 16:9 uses the whole display; a pixel wider is shown in a 16:9 port.
                      GeometryCase{plat::SystemType::Android, 1080, 1920, 1080, 1920, 1280, 120, 0, 1080, 1080},
                      GeometryCase{plat::SystemType::Android, 1082, 1920, 1082, 1920, 1280, 120, 1, 1081, 1080},
                      // Shorter than 16:9 (3:2 and 4:3 tablets): the 720 x 1280 view in a centred port
                      // as high as the display, 9/16 of its height wide.
                      GeometryCase{plat::SystemType::Android, 1280, 1920, 1280, 1920, 1280, 120, 100, 1180, 1080},
                      GeometryCase{plat::SystemType::Ios, 1536, 2048, 1536, 2048, 1280, 120, 192, 1344, 1152},
                      GeometryCase{plat::SystemType::Android, 1200, 1600, 1200, 1600, 1280, 120, 150, 1050, 900},
                      GeometryCase{plat::SystemType::Android, 0, 0, 720, 1280, 1280, 120, 0, 720, 720},
                      // Elsewhere the window is 480 x 854 whatever the display.
                      GeometryCase{plat::SystemType::Desktop, 2560, 1440, 480, 854, 720.0 * 854 / 480, 120, 0, 480,
                                   480}));

// From the app's first frame on, the logo, the splash and the start menu draw only pictures made
// ahead: no frame rasterises a picture at a size nobody asked for ahead (a background drawn scaled
// to the view, say), at phone sizes, on a first start and on a later one. The logo is asked for as
// the app starts, at the size its first frame stretches it to.
struct AheadCase {
    int w, h;
    bool agreed;
};

class FirstFrames : public GameTest, public ::testing::WithParamInterface<AheadCase> {
protected:
    void boot_case() {
        const AheadCase c = GetParam();
        boot(Start::phone(c.w, c.h, c.agreed));
    }
    // Frame by frame from here to the start menu's 12th frame (the entries that run through their
    // frames show each of them within 8), through every frame of the logo and, on a first start, of
    // the splash (its pictures slide in over 90 frames, the disclaimer then); `check` after each frame.
    void to_the_start_menu(const std::function<void(const char* where)>& check) {
        if (!GetParam().agreed) {
            for (int i = 0; i < 100 && engine().screen_name() != "SplashScreen"; ++i) {
                h.frame();
                check("logo");
            }
            ASSERT_EQ(engine().screen_name(), "SplashScreen");
            for (int i = 0; i < 100; ++i) {
                h.frame();
                check("splash");
            }
            ASSERT_TRUE(h.tap_on("obj_run_app"));
        }
        for (int i = 0; i < 200 && engine().screen_name() != "StartMenu"; ++i) {
            h.frame();
            check("on the way to the start menu");
        }
        ASSERT_EQ(engine().screen_name(), "StartMenu");
        for (int i = 0; i < 12; ++i) {
            h.frame();
            check("start menu");
        }
    }
};

TEST_P(FirstFrames, SplashAndStartMenuRasteriseNothingUnforeseen) {
    const long long before = plat::rasterised_unasked();
    boot_case();
    h.frame();
    const long long first = plat::rasterised_unasked();
    EXPECT_EQ(first, before) << "the logo is drawn in the first frame from pixels made as the app started";
    to_the_start_menu([&](const char* where) {
        EXPECT_EQ(plat::rasterised_unasked(), first) << where << ", " << engine().screen_name() << " frame "
                                                     << engine().screen_frame();
    });
}

// The pictures the worker makes for the splash and the start menu (their full-screen backgrounds
// among them) become textures in the spare time of the frames before they show: no frame after the
// app's first makes a texture from pixels. (The worker is waited for and the spare time is unbounded
// here, so what is tested is that the frames use it, not how fast the machine is.)
TEST_P(FirstFrames, SplashAndStartMenuMakeNoTextureFromPixelsInAFrame) {
    boot_case();
    engine().set_spare_until(std::chrono::hours(1));
    // (Counted from here: with the spare time unbounded, the logo's own frames wait for the worker
    // and make its pictures into textures.)
    const long long ahead = plat::uploaded_ahead(), mapped = plat::pixel_memory_taken();
    h.frames(2);  // the logo asks for the pictures of the screens after it
    while (plat::rasterising_ahead()) std::this_thread::yield();
    const long long in_frames = plat::uploaded_in_frames();
    to_the_start_menu([&](const char* where) {
        EXPECT_EQ(plat::uploaded_in_frames(), in_frames) << where << ", " << engine().screen_name() << " frame "
                                                         << engine().screen_frame();
    });
    // Both backgrounds and the menu's entries at least.
    EXPECT_GE(plat::uploaded_ahead() - ahead, 10);
    // The backgrounds' textures (on the software renderer) in memory the worker faulted in, not
    // memory the texture's making zeroes page by page.
    EXPECT_GE(plat::pixel_memory_taken() - mapped, 2);
}

// The start menu's texts (its title's and the entries' labels) and the app bar's pictures of the
// splash and the start menu are made in the logo's idle frames: the menu's first frames make no text,
// on a first start (the splash stands between) and a later one, neither screen's first frame makes a
// text, and the splash's paints no picture. (The menu's first frame still makes a few pictures, the
// entries' SVG frames among them, so only its texts are checked.)
TEST_P(FirstFrames, TheSplashsAndStartMenusFirstFramesMakeNoTextOrPicture) {
    boot_case();
    plat::Gfx& gx = plat::gfx();
    long long before_menu = -1, made = gx.made_unforeseen(), texts = gx.texts_made();
    std::string last = engine().screen_name();
    bool first = false;  // the frame just run was the first of the screen `last`
    to_the_start_menu([&](const char*) {
        if (first) {
            EXPECT_EQ(gx.texts_made(), texts) << last << "'s first frame made a text";
            if (last == "SplashScreen") {
                EXPECT_EQ(gx.made_unforeseen(), made) << last << "'s first frame made a picture";
            }
        }
        // A screen is built at the end of the frame that goes to it: its first frame is the next.
        first = engine().screen_name() != last;
        last = engine().screen_name();
        made = gx.made_unforeseen();
        texts = gx.texts_made();
        if (engine().screen_name() != "StartMenu") before_menu = gx.texts_made();
    });
    ASSERT_GE(before_menu, 0);
    EXPECT_EQ(gx.texts_made(), before_menu) << "texts made in the start menu's first 12 frames";
}

INSTANTIATE_TEST_SUITE_P(Phones, FirstFrames,
                         ::testing::Values(AheadCase{1080, 2400, false}, AheadCase{1440, 3200, false},
                                           AheadCase{1080, 2400, true}, AheadCase{1440, 3200, true}),
                         [](const auto& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h) +
                                    (p.param.agreed ? "_later_start" : "_first_start");
                         });

// The disclaimer page's panel and texts are made in the splash's idle frames before it shows: the
// frame that shows it paints no shape and no picture at a new size. Nothing made ahead shows early
// (the splash's frames before are the same pixels as without it), and the page, once shown, is
// drawn with what was made ahead.
// A start drawn at a phone's size (the parameter), on Android, whose window takes the display's.
class PhoneStart : public GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void boot_phone(bool agreed) {
        Start s;
        s.system = plat::SystemType::Android;
        s.display_w = GetParam().first;
        s.display_h = GetParam().second;
        s.raster = true;
        s.agreed = agreed;
        boot(s);
    }
};

std::string size_name(const ::testing::TestParamInfo<std::pair<int, int>>& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
}

const auto kPhones = ::testing::Values(std::pair{1080, 2400}, std::pair{1440, 3200});

class DisclaimerAhead : public PhoneStart {};

TEST_P(DisclaimerAhead, TheFrameThatShowsTheDisclaimerPaintsNothing) {
    boot_phone(false);
    ASSERT_TRUE(run_until_screen("SplashScreen", 100));
    auto shown = [] {
        int w = 0, hh = 0;
        std::vector<uint32_t> rgb;
        EXPECT_TRUE(plat::gfx().frame_pixels(w, hh, rgb));
        return rgb;
    };
    std::vector<uint32_t> before;
    for (int i = 0; i < 120 && !plat::instance_exists<shell::obj_disclaimer>(); ++i) {
        h.frame();
        // The splash's pictures have come to rest by frame 80: from there on every frame shows the
        // same pixels, whatever is made meanwhile.
        if (engine().screen_frame() == 80) before = shown();
        if (engine().screen_frame() > 80 && !plat::instance_exists<shell::obj_disclaimer>()) {
            EXPECT_TRUE(shown() == before) << "splash frame " << engine().screen_frame();
        }
    }
    ASSERT_TRUE(plat::instance_exists<shell::obj_disclaimer>());
    EXPECT_EQ(plat::gfx().painted_pixels(), 0) << "the disclaimer's first frame painted its own shapes";
}

INSTANTIATE_TEST_SUITE_P(Phones, DisclaimerAhead, kPhones, size_name);

// The app bar stands on the splash and on the start menu alike: its pictures, painted in code for
// the splash, are drawn again by the start menu's first frames, not painted anew (the start menu's
// large background, made in its first frame, lets only the splash's large pictures go first).
class BarAcrossScreens : public PhoneStart {};

TEST_P(BarAcrossScreens, TheStartMenuDrawsTheBarTheSplashPainted) {
    boot_phone(true);
    ASSERT_TRUE(run_until_screen("SplashScreen", 100));
    h.frame();
    // From here on each painting of the bar's pictures is counted.
    int painted = 0;
    for (const char* name : {"spr_bar", "spr_bar_menu"}) {
        auto* sp = const_cast<plat::Sprite*>(plat::sprite_get(name));
        ASSERT_NE(sp, nullptr) << name << " is drawn by the splash";
        ASSERT_TRUE(sp->painter) << name;
        sp->painter = [&painted, paint = sp->painter](int f) {
            ++painted;
            paint(f);
        };
    }
    ASSERT_TRUE(run_until_screen("StartMenu", 10));
    h.frames(3);
    EXPECT_EQ(painted, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, BarAcrossScreens, kPhones, size_name);

// A picture made ahead and never drawn is let go once the screens it may have been made for have
// passed: kept through the screen it was asked on (a table's junket panel opens any time later) and
// the two after it (the logo asks for the start menu's pictures), gone once the third after it has
// drawn its first frame, instead of held for the rest of the run.
TEST_F(Startup, PicturesMadeAheadAndNeverDrawnGoWhenTheirScreensHavePassed) {
    boot_to_start_menu(Start::phone(1080, 2400));
    h.frames(5);
    const char* next[] = {"Tracker", "StartMenu", "Tracker", "StartMenu"};
    auto go = [&](int i) {
        engine().goto_screen(next[i]);
        h.frames(3);
        ASSERT_EQ(engine().screen_name(), next[i]);
    };
    // What the logo asked for and the screens since did not draw.
    go(0);
    go(1);
    go(2);
    EXPECT_EQ(plat::rasterised_ahead_untaken(), 0u) << "made at the start, never taken, held since";
    // A size no screen draws the picture at: nothing will take it.
    plat::rasterise_ahead({"spr_title"}, 3.7);
    while (plat::rasterising_ahead()) std::this_thread::yield();
    const size_t made = plat::rasterised_ahead_untaken();
    ASSERT_GT(made, 0u);
    h.frames(30);
    EXPECT_EQ(plat::rasterised_ahead_untaken(), made) << "dropped on the screen it was asked on";
    for (int i = 0; i < 3; ++i) {
        go((i + 3) % 4);
        if (i < 2) {
            EXPECT_EQ(plat::rasterised_ahead_untaken(), made) << "dropped " << i + 1 << " screens on";
        }
    }
    EXPECT_EQ(plat::rasterised_ahead_untaken(), 0u) << "made ahead, never taken, held after its screens passed";
}

TEST_F(Startup, HitTestsAreStrictAndALiftedFingerNoLongerHits) {
    boot();
    h.frame();
    plat::Engine& e = engine();
    // A touch exactly on an edge misses; just inside hits.
    e.input_touch_down(100, 100);
    e.run_frame();
    EXPECT_FALSE(shell::mouse_over_gui_ext(100, 50, 50, 100, 0));
    EXPECT_TRUE(shell::mouse_over_gui_ext(99.5, 50, 50, 100, 0));
    double rx = e.mouse_x(), ry = e.mouse_y();
    EXPECT_FALSE(shell::in_rectangle(rx, ry - 1, rx + 10, ry + 1));
    EXPECT_TRUE(shell::in_rectangle(rx - 1, ry - 1, rx + 10, ry + 1));
    // In the frame of the lift it still hits; one frame later it does not.
    e.input_touch_up(100, 100);
    e.run_frame();
    EXPECT_TRUE(shell::mouse_over_gui_ext(50, 50, 100, 100, 0));
    e.run_frame();
    EXPECT_FALSE(shell::mouse_over_gui_ext(50, 50, 100, 100, 0));
    EXPECT_EQ(shell::get_y_display(g::y0 + 300), std::round((g::y0 + 300) * g::display_h / shell::view_height()));
}

// An instance that calls fade_in with a timer of its own and records when it fires.
class Fader : public plat::Instance {
    BACCARAT_KIND(Fader, plat::Instance)
public:
    int fired = -1;
    void alarm(int n) override { fired = static_cast<int>(engine().frame()); }
};

TEST_F(Startup, FadeInCoversInSixFramesAndTwoCallersShareOneOverlay) {
    boot_to_start_menu();
    h.frames(20);
    auto* a = plat::instance_create<Fader>(0, 0);
    auto* b = plat::instance_create<Fader>(0, 0);
    const uint64_t f = engine().frame();
    shell::fade_in(a, 0);
    shell::fade_in(b, 3);
    EXPECT_EQ(plat::instance_number<shell::ob_fadein>(), 1);
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i) {
        h.frame();
        auto* o = plat::instance_first<shell::ob_fadein>();
        seen.push_back(o ? o->opacity : -1);
    }
    const std::vector<double> want = {0.2, 0.4, 0.6, 0.8, 1, -1};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-9) << i;
    EXPECT_EQ(a->fired, static_cast<int>(f + 5));
    EXPECT_EQ(b->fired, static_cast<int>(f + 5));
    // A running timer is not restarted, and a second call during the fade makes no second overlay.
    shell::fade_in(a, 0);
    h.frames(2);
    shell::fade_in(a, 0);
    EXPECT_EQ(plat::instance_number<shell::ob_fadein>(), 1);
    h.frames(4);
    EXPECT_EQ(a->fired, static_cast<int>(f + 6 + 5));
}

TEST_F(Startup, FadeOutUncoversOverTenFrames) {
    boot_to_start_menu();
    auto* o = plat::instance_create<shell::ob_fadeout>(0, 0);
    plat::Handle<shell::ob_fadeout> handle(o);
    for (int i = 1; i <= 9; ++i) {
        h.frame();
        ASSERT_TRUE(handle) << i;
        EXPECT_NEAR(handle->opacity, 1 - 0.1 * i, 1e-12);
    }
    h.frame();
    EXPECT_FALSE(handle);
}

TEST_F(Startup, SoundGateHonoursTheOptionAndOverlapRules) {
    boot_to_start_menu();
    plat::sound_log_clear();
    g::sound_activated = 0;
    shell::play_sound(shell::snd::chip);
    shell::play_sound(shell::snd::click);
    EXPECT_TRUE(plat::sound_log().empty());
    g::sound_activated = 1;
    for (int i = 0; i < 3; ++i) {
        shell::play_sound(shell::snd::chip);
        shell::play_sound(shell::snd::click);
        h.frame();
    }
    int chips = 0, clicks = 0;
    for (const auto& ev : plat::sound_log()) {
        chips += ev.name == shell::snd::chip;
        clicks += ev.name == shell::snd::click;
    }
    EXPECT_EQ(chips, 3);
    EXPECT_EQ(clicks, 1);
}

class Dot : public plat::Instance {
    BACCARAT_KIND(Dot, plat::Instance)
public:
    void step() override {
        if (clear) shell::instance_destroy_region(100, 100, 200, 200, spare, this);
        clear = false;
    }
    bool clear = false;
    double spare = 0;
};

TEST_F(Startup, RegionRemovalIsStrictAndSparesTheKeptKinds) {
    boot_to_start_menu();
    auto* edge = plat::instance_create<Dot>(100, 150);
    auto* inside = plat::instance_create<Dot>(150, 150);
    auto* bar = plat::instance_create<shell::ob_bar>(150, 150);
    auto* caller = plat::instance_create<Dot>(200, 200);
    plat::Handle<> he(edge), hi(inside), hb(bar), hc(caller);
    caller->clear = true;
    caller->spare = 1;
    h.frame();
    EXPECT_TRUE(he);
    EXPECT_FALSE(hi);
    EXPECT_TRUE(hb);
    EXPECT_TRUE(hc);
    caller->clear = true;
    caller->spare = 0;
    h.frame();
    EXPECT_FALSE(hc);
}

TEST_F(Startup, BackToMenuButtonGoesOnAReleaseThatEndsOnIt) {
    struct Case {
        double from_x, to_x;
        bool goes;
    };
    for (const Case c : {Case{100, 640, true}, Case{640, 100, false}}) {
        boot_to_start_menu();
        engine().goto_screen("Tracker");
        h.frame();
        auto* b = plat::instance_create<shell::obj_show_stats>(622, g::y0 + 15);
        ASSERT_NE(b->sprite, nullptr);
        const double y = g::y0 + 40;
        double gx, gy;
        engine().room_to_gui(c.from_x, y, gx, gy);
        engine().input_touch_down(gx, gy);
        h.frame();
        engine().room_to_gui(c.to_x, y, gx, gy);
        engine().input_touch_move(gx, gy);
        h.frames(2);
        engine().input_touch_up(gx, gy);
        h.frame();
        EXPECT_EQ(engine().screen_name(), c.goes ? "StartMenu" : "Tracker") << c.from_x;
    }
}

TEST_F(Startup, SplashScreenshotShowsPicturesNameAndDisclaimer) {
    Start s;
    s.agreed = false;
    s.raster = true;
    boot(s);
    ASSERT_TRUE(run_until_screen("SplashScreen"));
    while (engine().screen_frame() < 120) h.frame();
    EXPECT_TRUE(matches_reference(h, "splash_120"));
}

}  // namespace

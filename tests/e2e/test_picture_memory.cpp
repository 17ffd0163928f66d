// What the drawing holds at phone sizes, where a full-screen picture is 10 to 18 MB: pictures made
// ahead only where a screen draws them, and a screen's pictures let go before the next screen's pile
// up beside them.
#include <algorithm>
#include <string>
#include <thread>

#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

using plat::engine;

namespace {

struct Phone {
    int w, h;
    bool agreed;
};

class MadeAhead : public GameTest, public ::testing::WithParamInterface<Phone> {};

// The logo has the splash's and the start menu's pictures made while it stands: each at the size
// those screens draw it, so every one is taken by the frame that first draws it. A background asked
// for at its own size as well (which no view draws) was a full-screen picture held untaken.
TEST_P(MadeAhead, EveryPictureTheLogoAsksForIsDrawnByTheScreensAfterIt) {
    const Phone p = GetParam();
    boot(Start::phone(p.w, p.h, p.agreed));
    if (!p.agreed) {
        ASSERT_TRUE(run_until_screen("SplashScreen", 100));
        // The disclaimer comes at frame 90; its box and button show their four frames a tenth each.
        h.frames(140);
        ASSERT_TRUE(h.tap_on("obj_run_app"));
    }
    ASSERT_TRUE(run_until_screen("StartMenu", 200));
    // The entries that run through their frames show each of them within 8 frames.
    h.frames(12);
    while (plat::rasterising_ahead()) std::this_thread::yield();
    EXPECT_EQ(plat::rasterised_ahead_untaken(), 0u) << "made ahead and not drawn";
}

INSTANTIATE_TEST_SUITE_P(Phones, MadeAhead,
                         ::testing::Values(Phone{1080, 2400, false}, Phone{1440, 3200, true}),
                         [](const auto& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h) +
                                    (p.param.agreed ? "_later_start" : "_first_start");
                         });

class ScreenChange : public GameTest, public ::testing::WithParamInterface<const char*> {};

// From the start menu (its entries' frames, its title) to a screen of another kind: the start menu's
// pictures the new screen does not draw go as soon as the new one has made a quarter of a canvas of
// its own, so its first frame never holds more than the larger of the two screens and that quarter.
TEST_P(ScreenChange, TheScreenLeftsPicturesAreGoneWithinTheNewScreensFirstFrame) {
    Start s;
    s.system = plat::SystemType::Android;
    s.raster = true;
    boot_to_start_menu(s);
    h.frames(12);
    const long long menu = plat::gfx().picture_pixels_held();
    const long long quarter = static_cast<long long>(plat::gfx().width()) * plat::gfx().height() / 4;
    ASSERT_GT(menu, quarter) << "the start menu holds less than the case is about";
    engine().goto_screen(GetParam());
    h.frame();  // the screen changes at the end of this frame
    ASSERT_EQ(engine().screen_name(), GetParam());
    h.frame();  // its first
    const long long first = plat::gfx().picture_pixels_held();
    h.frames(2);
    // What the new screen goes on holding (shapes made on trial in the first frame are let go).
    const long long kept = plat::gfx().picture_pixels_held();
    EXPECT_LE(first, std::max(menu, kept) + quarter)
        << "held after the first frame " << first << " pixels, after the third " << kept << ", the start menu "
        << menu;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenChange,
                         ::testing::Values("BrixelUltraSIM", "Tracker", "NormalPlay", "TambelGame"));

}  // namespace

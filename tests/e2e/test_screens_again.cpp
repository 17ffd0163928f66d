// A screen entered again draws its first frames from pictures made ahead: each screen remembers
// what it made while it was drawn, and a leave path that starts towards it (the start menu's
// entries, Back through the bar, Home in the app menu) has it made in the frames before it comes.
// Counted by Gfx::made_unforeseen (SVG frames rasterised, pictures painted in code, texts made
// inside a frame that no foresight made ready).
#include <chrono>
#include <string>

#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/start_menu.h"

using plat::engine;

namespace {

struct AgainCase {
    int entry;           // the start menu's entry
    const char* screen;  // the screen it opens
};

void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.screen; }

class ScreensAgain : public GameTest, public ::testing::WithParamInterface<AgainCase> {
protected:
    void start_at_phone_size() {
        Start s;
        s.system = plat::SystemType::Android;
        s.display_w = 1080;
        s.display_h = 2400;
        s.raster = true;
        boot_to_start_menu(s);
        // What the frames have time to make is a matter for the benchmarks: here every frame has
        // all the time there is, so what is counted is what no foresight asked for.
        engine().set_spare_until(std::chrono::hours(1));
    }
    void tap_entry(int n) { h.tap(360, g::y0 + shell::kMenuEntries[n - 1].dy + 42); }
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

}  // namespace

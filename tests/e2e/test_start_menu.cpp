// The start menu end to end: each entry opens its mode's screen with `mode` set, the timing of the
// choice against the fade's timer, the hit bands (only the height counts), the state cleared on every
// visit, and the Back key doing nothing here.
#include <algorithm>

#include "picture_check.h"
#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/start_menu.h"

using plat::engine;

namespace {

class StartMenu : public GameTest {
protected:
    // The middle of entry n's band, at a given x.
    void tap_entry(int n, double x = 360) { h.tap(x, g::y0 + shell::kMenuEntries[n - 1].dy + 42); }
    uint64_t frame_of(const std::string& name) const {
        for (const auto& s : screens)
            if (s.first == name) return s.second;
        return UINT64_MAX;
    }
};

struct EntryCase {
    int entry;
    const char* screen;
    const char* mode;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << "entry " << c.entry << " " << c.screen; }

class StartMenuEntries : public StartMenu, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(StartMenuEntries, TapOpensTheModeScreenWithModeSet) {
    const EntryCase c = GetParam();
    boot_to_start_menu();
    h.frames(25);  // past the visit's first 20 frames
    tap_entry(c.entry);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
    ASSERT_TRUE(run_until_screen(c.screen, 10)) << "entry " << c.entry << " is on " << engine().screen_name();
    EXPECT_EQ(g::mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(AllSeven, StartMenuEntries,
                         ::testing::Values(EntryCase{1, "Tracker", "Tracker"},
                                           EntryCase{2, "AdvisoryPlay", "Advisory_Play"},
                                           EntryCase{3, "NormalPlay", "Normal_Play"},
                                           EntryCase{4, "Simulator_new", "Simulator"},
                                           EntryCase{5, "TambelGame", "Tambel"},
                                           EntryCase{6, "JunketPlay", "Junket"},
                                           EntryCase{7, "BrixelUltraSIM", "Brixel"}));

TEST_F(StartMenu, BuildsTheTitleAndSevenEntriesAtTheirPlaces) {
    boot_to_start_menu();
    h.frame();
    ASSERT_EQ(plat::instance_number<shell::ob_menu_parent>(), 7);
    ASSERT_EQ(plat::instance_number<shell::obj_VR_Morvane_Bac>(), 1);
    EXPECT_EQ(plat::instance_first<shell::obj_VR_Morvane_Bac>()->y, g::y0 + 15);
    const double dys[] = {155, 255, 355, 455, 575, 675, 773};
    int n = 0;
    plat::with_all<shell::ob_menu_parent>([&](shell::ob_menu_parent& m) {
        EXPECT_EQ(m.number, n + 1);
        EXPECT_EQ(m.x, 360);
        EXPECT_EQ(m.y, g::y0 + dys[n]);
        EXPECT_EQ(m.band_height(), 84);
        EXPECT_NE(m.sprite, nullptr) << m.kind_name();
        // Entries 5 to 7 animate; 1 to 4 stand still.
        EXPECT_EQ(m.image_speed, n >= 4 ? 1 : 0) << m.kind_name();
        ++n;
    });
}

TEST_F(StartMenu, OnlyTheHeightCountsAndEdgesMiss) {
    // Far left and far right at entry 3's height open the casino table.
    for (double x : {2.0, 718.0}) {
        boot_to_start_menu();
        h.frames(25);
        tap_entry(3, x);
        ASSERT_TRUE(run_until_screen("NormalPlay", 10)) << x;
    }
    // The band's top edge, and the gap between entries 4 and 5, open nothing.
    boot_to_start_menu();
    h.frames(25);
    h.tap(360, g::y0 + 155);  // exactly on entry 1's top edge
    h.tap(360, g::y0 + 455 + 84);  // exactly on entry 4's bottom edge
    h.tap(360, g::y0 + 560);  // between entries 4 and 5
    h.frames(40);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
    EXPECT_EQ(plat::instance_first<shell::obj_start_ctrl>()->goto_, 0);
}

TEST_F(StartMenu, AChoiceInTheFirst20FramesWaitsForTheTimerAndALaterOneForTheFade) {
    boot_to_start_menu();
    const uint64_t start = frame_of("StartMenu");
    // Release at visit frame 10 (the tap takes a press frame and a release frame).
    while (engine().screen_frame() < 9) h.frame();
    tap_entry(1);
    ASSERT_TRUE(run_until_screen("Tracker", 30));
    EXPECT_EQ(frame_of("Tracker") - start, 21u);  // the timer set at creation fires in visit frame 20

    boot_to_start_menu();
    const uint64_t start2 = frame_of("StartMenu");
    while (engine().screen_frame() < 39) h.frame();
    tap_entry(2);  // released in visit frame 40
    ASSERT_TRUE(run_until_screen("AdvisoryPlay", 30));
    EXPECT_EQ(frame_of("AdvisoryPlay") - start2, 46u);  // fires in frame 45, changes at its end
}

TEST_F(StartMenu, ALaterReleaseWithinTheWaitReplacesTheChoice) {
    boot_to_start_menu();
    h.frames(25);
    tap_entry(2);
    tap_entry(6);
    ASSERT_TRUE(run_until_screen("JunketPlay", 10)) << engine().screen_name();
    EXPECT_EQ(g::mode, "Junket");
}

TEST_F(StartMenu, EveryVisitClearsTheCarriedStateAndEntry4ArmsTheSimulator) {
    boot_to_start_menu();
    h.frames(25);
    tap_entry(4);
    ASSERT_TRUE(run_until_screen("Simulator_new", 10));
    EXPECT_EQ(g::first_simulator, 1);
    // What a visit to the modes leaves behind.
    g::first_simulator = 0;
    g::balance_continue = 1;
    g::balance_carried_fwd = 250000;
    g::cycles_selected = 1;
    g::sim_cycles = 8;
    g::cycles_done = 3;
    g::EOS_reached_count = 2;
    g::attempt1 = 4;
    g::attempt10 = 1;
    g::attempt3B = 2;
    g::attempt7P = 5;
    g::attempt2_str = " 12";
    ASSERT_TRUE(plat::vars().set("BVUHSS_FaliedAttempts", "3"));  // the record's failed attempts
    engine().goto_screen("StartMenu");
    h.frame();
    ASSERT_EQ(engine().screen_name(), "StartMenu");
    for (const char* n : {"balance_continue", "balance_carried_fwd", "cycles_selected", "sim_cycles", "cycles_done",
                          "EOS_reached_count", "attempt1", "attempt10", "attempt3B", "attempt7P",
                          "BVUHSS_FaliedAttempts"})
        EXPECT_EQ(plat::vars().number(n), 0) << n;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(plat::vars().text("attempt" + std::to_string(i) + "_str"), " 0") << i;
    // Entry 4 sets the flag even after the simulator had been started.
    h.frames(25);
    tap_entry(4);
    ASSERT_TRUE(run_until_screen("Simulator_new", 10));
    EXPECT_EQ(g::first_simulator, 1);
}

TEST_F(StartMenu, BackDoesNothingAndTheMenuIsRebuiltOnEveryVisit) {
    boot_to_start_menu();
    h.frames(25);
    h.back();
    h.frames(30);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(), [](auto& p) { return p.first == "StartMenu"; }), 1);
    tap_entry(5);
    ASSERT_TRUE(run_until_screen("TambelGame", 10));
    EXPECT_FALSE(plat::instance_exists<shell::obj_start_ctrl>());
    engine().goto_screen("StartMenu");
    h.frame();
    ASSERT_EQ(plat::instance_number<shell::obj_start_ctrl>(), 1);
    EXPECT_EQ(plat::instance_first<shell::obj_start_ctrl>()->goto_, 0);
    EXPECT_EQ(plat::instance_number<shell::ob_menu_parent>(), 7);
}

// The fade towards an entry's screen takes most of the usual spare time of a frame at phone sizes
// for its own blend; its frames are given more, so that the texts the screen names for its first
// frame (the ultra picker's notice and heading) are made in the fade, not in that first frame. (The
// usual bound is cut to almost nothing here, as the blend at 1440 x 3200 uses it up. How many of
// them the fade's frames have time for depends on the machine, so the test asks only that they make
// them at all: under the usual bound they make none.)
TEST_F(StartMenu, TheFadeTowardsAnEntryMakesItsScreensFirstTextsAhead) {
    boot_to_start_menu(Start::phone(1080, 2400));
    h.frames(30);
    engine().set_spare_until(std::chrono::microseconds(1));
    plat::Gfx& gx = plat::gfx();
    tap_entry(7);
    const long long texts = gx.texts_made();
    for (int i = 0; i < 30 && engine().screen_name() == "StartMenu"; ++i) h.frame();
    ASSERT_EQ(engine().screen_name(), "BrixelUltraSIM");
    EXPECT_GT(gx.texts_made() - texts, 0) << "texts made in the fade's frames";
}

TEST_F(StartMenu, PictureOfTheMenu) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    h.frames(30);
    EXPECT_TRUE(matches_reference(h, "start_menu"));
}

}  // namespace

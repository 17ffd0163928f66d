// Runs the whole game in-process, headless: a fresh storage folder per test, a fixed seed and clock,
// frames stepped by the test, input injected through the harness.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/host.h"

struct GameStart {
    plat::SystemType system = plat::SystemType::Desktop;
    int display_w = 1080, display_h = 2400;  // what a phone reports
    bool raster = false;                     // draw pixels (slower; needed for pictures)
    uint64_t seed = 1;
    bool agreed = true;                      // a stored disclaimer agreement

    // An Android phone of w x h pixels, drawing pixels.
    static GameStart phone(int w, int h, bool agreed = true) {
        GameStart s;
        s.system = plat::SystemType::Android;
        s.display_w = w;
        s.display_h = h;
        s.raster = true;
        s.agreed = agreed;
        return s;
    }
};

class GameTest : public ::testing::Test {
protected:
    using Start = GameStart;

    void SetUp() override;
    void TearDown() override;

    // Starts the app on FirstScreen.
    void boot(const Start& s);
    void boot() { boot(Start{}); }
    // Steps frames until the screen is `name` (true) or `max_frames` have run (false).
    bool run_until_screen(const std::string& name, int max_frames = 600);
    // Boots with the agreement stored and runs to the start menu.
    void boot_to_start_menu(Start s = Start{});

    // A drag (room units): the finger goes down, moves to the end in `steps` frames, and is lifted.
    void drag(double x1, double y1, double x2, double y2, int steps = 10);
    // A tap at a point of the GUI layer (its pixels), and on the app bar's menu button.
    void tap_gui(double gx, double gy);
    void tap_menu_button();

    // The test sets money globals by hand (a picture, a layout at given amounts): the check that
    // they equal the table's ledger after every frame is off for the rest of the test.
    void money_set_by_hand();
    // Sets the wallet of the table on screen in its ledger, and the global with it.
    static void set_wallet(double v);

    // A file of the storage folder, or "" when missing.
    std::string read_storage(const std::string& name) const;
    void write_storage(const std::string& name, const std::string& text) const;
    // Where a test may write pictures it wants a person to look at.
    std::string out_path(const std::string& name) const;

    plat::Harness h;
    std::string storage;
    std::vector<std::pair<std::string, uint64_t>> screens;  // every screen change: name, frame
};

// The whole game, headless, booted once per fuzz process to the start menu; each input then writes
// its files and opens the screens that read them.
#pragma once
#include <cstdlib>
#include <string>

#include "app/screens.h"
#include "fuzz_common.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/random.h"

namespace fuzz {

inline plat::Harness& game() {
    static plat::Harness* h = [] {
        if (!plat::init_platform_headless()) fail("no SDL");
        storage();
        put_file("Bug.ini", "[Settings]\nAgreement = 1\n");
        plat::Engine& e = plat::engine();
        e.reset();
        e.raster = false;
        e.window_w = 480;
        e.window_h = 854;
        std::string err;
        if (!plat::gfx().init_headless(e.window_w, e.window_h, err)) fail("no display: " + err);
        plat::audio_init(false);
        plat::rng().seed_with(1);
        plat::rng_seed_fixed() = true;
        plat::set_clock_override(true, plat::date_create(2026, 12, 27, 12, 0, 0));
        app::game_init();
        e.start("FirstScreen");
        auto* hz = new plat::Harness;
        for (int i = 0; i < 400 && e.screen_name() != "StartMenu"; ++i) hz->frame();
        if (e.screen_name() != "StartMenu") fail("the game did not reach the start menu");
        // The game ends with the process: its instances and pictures go before the leak check.
        std::atexit([] {
            plat::engine().reset();
            plat::gfx().shutdown();
        });
        return hz;
    }();
    return *h;
}

// Changes screen and steps until it stands (the change happens at a frame's end).
inline void go(const std::string& screen) {
    plat::engine().goto_screen(screen);
    for (int i = 0; i < 5 && plat::engine().screen_name() != screen; ++i) game().frame();
    check(plat::engine().screen_name() == screen, "cannot open " + screen);
}

}  // namespace fuzz

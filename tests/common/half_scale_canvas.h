// The set-up the engine's drawing tests share: headless, a 720 x 1280 room drawn into a 360 x 640
// canvas, half a pixel a unit (or another room and scale).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"

// A headless canvas for a room of room_w x room_h units, `scale` pixels a unit.
inline void start_canvas(double room_w, double room_h, double scale) {
    static bool sdl = plat::init_platform_headless();
    ASSERT_TRUE(sdl);
    plat::engine().reset();
    plat::engine().raster = true;
    plat::engine().views[0] = plat::View{true, 0, 0, room_w, room_h, 0, 0, room_w, room_h};
    std::string err;
    plat::gfx().shutdown();
    const int w = static_cast<int>(room_w * scale), h = static_cast<int>(room_h * scale);
    ASSERT_TRUE(plat::gfx().init_headless(w, h, err)) << err;
    plat::gfx().set_raster_scale(scale);
    plat::engine().window_w = w;
    plat::engine().window_h = h;
}

inline void start_half_scale_canvas() { start_canvas(720, 1280, 0.5); }

// The set-up the engine's drawing tests share: headless, a 720 x 1280 room drawn into a 360 x 640
// canvas, half a pixel a unit.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"

inline void start_half_scale_canvas() {
    static bool sdl = plat::init_platform_headless();
    ASSERT_TRUE(sdl);
    plat::engine().reset();
    plat::engine().raster = true;
    plat::engine().views[0] = plat::View{true, 0, 0, 720, 1280, 0, 0, 720, 1280};
    std::string err;
    plat::gfx().shutdown();
    ASSERT_TRUE(plat::gfx().init_headless(360, 640, err)) << err;
    plat::gfx().set_raster_scale(0.5);
    plat::engine().window_w = 360;
    plat::engine().window_h = 640;
}

// The set-up the engine's drawing tests share: headless, a 720 x 1280 room drawn into a 360 x 640
// canvas, half a pixel a unit (or another room and scale).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// One frame drawn by a screen that holds a single object of kind Obj, on a fresh canvas (as
// start_canvas): `set(obj)` fills the object in before the frame. The frame's pixels and the
// triangles the renderer shaded while drawing it; the object and the canvas go with the frame, so
// nothing is left for the next test.
struct DrawnFrame {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    long long triangles = 0;
    long long painted = 0;  // pixels of the shapes and pictures painted in it
    uint32_t at(int x, int y) const {
        return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] & 0xFFFFFF;
    }
};

template <class Obj, class Set>
DrawnFrame draw_one_frame(double room_w, double room_h, double scale, Set set) {
    DrawnFrame out;
    start_canvas(room_w, room_h, scale);
    if (::testing::Test::HasFatalFailure()) return out;
    Obj* obj = nullptr;
    plat::engine().add_screen(plat::ScreenDef{"A", [&] { obj = plat::instance_create<Obj>(0, 0); }, {}, "", 1, 0});
    plat::engine().start("A");
    set(*obj);
    plat::Harness h;
    const long long before = plat::gfx().shaded_triangles();
    h.frame();
    out.triangles = plat::gfx().shaded_triangles() - before;
    out.painted = plat::gfx().painted_pixels();
    EXPECT_TRUE(plat::gfx().frame_pixels(out.w, out.h, out.px));
    plat::engine().reset();
    plat::gfx().shutdown();
    return out;
}

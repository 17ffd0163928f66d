// Looks at what a frame shows: pixels of rectangles in room units, whether a text appears, and
// whether a picture drawn over it hides any of it. The frame must be drawn (raster on).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"

namespace probe {

struct Box {
    double l = 0, t = 0, r = 0, b = 0;  // room units
};

inline Box bounds_of(const plat::Instance* i) {
    Box b;
    if (i) i->bounds(b.l, b.t, b.r, b.b);
    return b;
}

// The pixels of a room rectangle in the last frame, one sample per `step` room units (view 0 stands
// at the room's origin).
inline std::vector<uint32_t> grab(const Box& box, double step = 1) {
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = plat::engine().views[0];
    const double k = gx.raster_scale();
    std::vector<uint32_t> px;
    for (double y = box.t; y < box.b; y += step)
        for (double x = box.l; x < box.r; x += step) {
            uint32_t c = 0xFF000000;  // off the frame
            gx.frame_pixel(static_cast<int>((x - v.x) * k), static_cast<int>((y - v.y) * k), c);
            px.push_back(c);
        }
    return px;
}

inline bool differs(uint32_t a, uint32_t b) {
    auto ch = [](uint32_t c, int s) { return static_cast<int>((c >> s) & 0xFF); };
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(ch(a, s) - ch(b, s)));
    return d > 24;
}

// Samples of a box near a colour (each channel within `tol`).
inline int near_colour(const Box& box, uint32_t colour, int tol = 40, double step = 1) {
    int n = 0;
    for (uint32_t c : grab(box, step)) {
        bool near = true;
        for (int s : {0, 8, 16})
            near = near && std::abs(static_cast<int>((c >> s) & 0xFF) - static_cast<int>((colour >> s) & 0xFF)) <= tol;
        n += near ? 1 : 0;
    }
    return n;
}

// The ad banner's rectangle in room units (it covers the bottom of the view while shown).
inline Box banner_box() {
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = plat::engine().views[0];
    const double k = gx.raster_scale();
    const double w = gx.banner_w() / k, hgt = gx.banner_h() / k;
    return {v.x + v.w / 2 - w / 2, v.y + v.h - hgt, v.x + v.w / 2 + w / 2, v.y + v.h};
}

struct Seen {
    int drawn = 0;    // pixels the text changes inside the box with the cover hidden
    int covered = 0;  // of those, pixels the cover changes again when shown
};

// Shows a text on and off (`text(bool)`) and compares the frames inside `box`, first with `cover`
// hidden, then with it shown: a text pixel that the cover changes is hidden by it.
inline Seen look_under(plat::Harness& h, const std::function<void(bool)>& text, plat::Instance* cover,
                       const Box& box, double step = 1) {
    Seen s;
    const bool was = cover ? cover->visible : false;
    if (cover) cover->visible = false;
    text(false);
    h.frame();
    const std::vector<uint32_t> off = grab(box, step);
    text(true);
    h.frame();
    const std::vector<uint32_t> on = grab(box, step);
    std::vector<uint32_t> shown;
    if (cover) {
        cover->visible = true;
        h.frame();
        shown = grab(box, step);
        cover->visible = was;
    }
    for (size_t i = 0; i < on.size(); ++i) {
        if (!differs(on[i], off[i])) continue;
        ++s.drawn;
        if (cover && differs(shown[i], on[i])) ++s.covered;
    }
    return s;
}

// How many pixels high a text is drawn: the rows of pixels inside `box` that showing it changes.
inline int drawn_rows(plat::Harness& h, const std::function<void(bool)>& text, const Box& box) {
    const double px = 1 / plat::gfx().raster_scale();  // one sample per pixel
    const int cols = static_cast<int>((box.r - box.l) / px + 0.999);
    text(false);
    h.frame();
    const std::vector<uint32_t> off = grab(box, px);
    text(true);
    h.frame();
    const std::vector<uint32_t> on = grab(box, px);
    int rows = 0;
    for (size_t r = 0; cols > 0 && r * static_cast<size_t>(cols) < on.size(); ++r) {
        bool any = false;
        for (size_t c = 0; c < static_cast<size_t>(cols) && r * cols + c < on.size(); ++c)
            any = any || differs(on[r * cols + c], off[r * cols + c]);
        rows += any ? 1 : 0;
    }
    return rows;
}

}  // namespace probe

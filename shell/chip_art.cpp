/*
 * Builds a chip's picture from ellipses and rectangles laid back to front, and works out where a
 * stacked chip appears. The picture's origin is the middle of the top face, so chip_place can put
 * that point on a spot without moving the instance. Until set has run, its offsets are zero and
 * draw uses the instance's own position.
 */
#include "shell/chip_art.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/look.h"

namespace shell {
namespace {

constexpr double kPi = 3.14159265358979323846;

void ellipse(double cx, double cy, double a, double b, uint32_t color, double alpha = 1) {
    plat::Gfx& gx = plat::gfx();
    constexpr int kSeg = 36;
    for (int i = 0; i < kSeg; ++i) {
        const double t0 = 2 * kPi * i / kSeg, t1 = 2 * kPi * (i + 1) / kSeg;
        gx.triangle(cx, cy, cx + a * std::cos(t0), cy + b * std::sin(t0), cx + a * std::cos(t1), cy + b * std::sin(t1),
                    color, alpha);
    }
}

// Keep k within 0 to 1: a channel scaled past 255 would spill into its neighbour.
uint32_t darker(uint32_t c, double k) {
    const auto ch = [&](int s) { return static_cast<uint32_t>(((c >> s) & 0xFF) * k) << s; };
    return ch(16) | ch(8) | ch(0);
}

}  // namespace

void paint_slanted_chip(double ox, double oy, double w, const chip_colours& c, const std::string& label,
                        bool labelled) {
    plat::Gfx& gx = plat::gfx();
    const double a = w / 2, b = kSlantFace / 2, cx = ox + 1 + a, cy = oy + 1 + b, s = kSlantSide;
    ellipse(cx + 0.8, cy + s + 0.6, a, b, 0x000000, 0.3);
    // The side: the body's colour in shade, with the edge inserts running down it.
    const uint32_t side = darker(c.body, 0.62);
    ellipse(cx, cy + s, a, b, side);
    gx.rect(cx - a, cy, cx + a, cy + s, side);
    // Angles run from 15 to 165 degrees, the lower half of the ellipse, since only the front of
    // the side is seen.
    for (int i = 0; i < 6; ++i) {
        const double t = kPi * (i + 0.5) / 6, x = cx + a * std::cos(t), y = cy + b * std::sin(t);
        gx.rect(x - w * 0.035, y - 2, x + w * 0.035, y + s, darker(c.edge, 0.85));
    }
    // The top face: the rim with its inserts, the ring, the inner face and a gleam.
    ellipse(cx, cy, a, b, c.body);
    // Each insert spans about 0.79 to 1.03 of the radius; the ring and inner face painted next
    // cover its inner end.
    for (int i = 0; i < 8; ++i) {
        const double t = kPi * i / 4 + kPi / 8;
        ellipse(cx + 0.91 * a * std::cos(t), cy + 0.91 * b * std::sin(t), w * 0.06, w * 0.06 * b / a, c.edge);
    }
    ellipse(cx, cy, 0.86 * a, 0.86 * b, c.edge, 0.9);
    ellipse(cx, cy, 0.82 * a, 0.82 * b, c.body);
    ellipse(cx - 0.3 * a, cy - 0.35 * b, 0.35 * a, 0.3 * b, 0xFFFFFF, 0.12);
    if (!labelled) return;
    const plat::TextStyle t = look::text(plat::Face::SansBold, kSlantLabelPt, c.text);
    gx.text(cx, cy + 0.5, label, look::fitted(label, t, 0.72 * w));
}

void paint_slanted_chip_picture(const std::string& name, const chip_colours& c, const std::string& label, double w) {
    plat::sprite_paint(name, w + 2, kSlantPictureH, 2, 1 + w / 2, 1 + kSlantFace / 2,
                       [c, label, w](int f) { paint_slanted_chip(0, 0, w, c, label, f == 0); });
}

// Up to three chips keep the full step of 3; five share the rise at 6 / 4 = 1.5 each, so the top
// one still sits at 6.
double stack_rise(int k, int n) {
    if (n < 2 || k <= 0) return 0;
    const double step = std::min(kStackStep, kStackRise / (n - 1));
    return step * std::min(k, n - 1);
}

void chip_place::set(const plat::Instance& c, double fx, double fy) {
    rest_x = c.x;
    rest_y = c.y;
    dx = fx - c.x;
    dy = fy - c.y;
}

void chip_place::draw(plat::Instance& c) const {
    if (!c.sprite) return;
    // Full offset at rest, none once the chip has gone 60 units from its place.
    const double gone = std::hypot(c.x - rest_x, c.y - rest_y);
    // Fades the offset with distance: 30 units away leaves half of it, and the clamp stops it
    // reversing beyond 60.
    const double k = std::clamp(1 - gone / 60, 0.0, 1.0);
    plat::gfx().sprite(*c.sprite, c.image_index, c.x + dx * k, c.y + dy * k, c.image_xscale, c.image_yscale,
                       c.image_angle, c.image_blend, c.image_alpha);
}

}  // namespace shell

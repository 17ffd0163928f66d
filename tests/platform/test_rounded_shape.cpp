// Rounded rectangles and their outlines as the painter fills them: at a phone's scale (two pixels a
// unit, a 1440-pixel-wide display) each corner's arc joins the straight edges without a step, and the
// line of an outline keeps its width all the way round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"
#include "tests/common/half_scale_canvas.h"

using plat::engine;

namespace {

struct Shape {
    const char* name;
    double x1, y1, x2, y2, radius;
    bool outline;
    double thickness;
};

// Draws one shape in white on black in the room layer.
class ShapePainter : public plat::Instance {
    BACCARAT_KIND(ShapePainter, plat::Instance)
public:
    Shape s{};
    void draw() override {
        plat::gfx().rect(0, 0, 720, 1280, 0x000000);
        plat::gfx().round_rect(s.x1, s.y1, s.x2, s.y2, s.radius, 0xFFFFFF, 1, s.outline, s.thickness);
    }
};

// How far a point lies outside a rounded rectangle (negative inside), in the same units.
double outside(double x, double y, double x1, double y1, double x2, double y2, double r) {
    const double cx = std::clamp(x, x1 + r, x2 - r), cy = std::clamp(y, y1 + r, y2 - r);
    const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    if (x > x1 + r && x < x2 - r) return std::max(y1 - y, y - y2);
    if (y > y1 + r && y < y2 - r) return std::max(x1 - x, x - x2);
    return std::hypot(dx, dy) - r;
}

TEST(RoundedShape, ArcsMeetTheEdgesWithoutAStepAtAPhonesScale) {
    constexpr double kScale = 2;  // 1440 pixels for the room's 720 units
    const Shape shapes[] = {
        {"a dialog's frame", 40.5, 300.25, 680.5, 700.75, 26, true, 3},
        {"a dialog's inner line", 49.5, 309.25, 671.5, 691.75, 19, true, 1},
        {"a button's rim", 100, 200, 300, 260, 22, true, 2},
        {"a board's plate", 20, 400, 700, 620, 30, false, 1},
        {"a large radius", 60, 800, 660, 1200, 90, true, 4},
        // Taller than four bands of alike rows: drawn from a band of its middle (see below).
        {"a page's backdrop", 20, 40.5, 700, 1250.25, 24, false, 1},
        {"its outline", 20, 40.5, 700, 1250.25, 24, true, 2},
    };
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(sh.name);
        const DrawnFrame f = draw_one_frame<ShapePainter>(720, 1280, kScale, [&](ShapePainter& p) { p.s = sh; });
        if (HasFatalFailure()) return;
        // Written as pixels, not shaded as triangles (see below).
        EXPECT_EQ(f.triangles, 0);
        ASSERT_EQ(f.w, 1440);
        // Every pixel whose centre lies clearly inside the shape (or its line) is painted, every one
        // clearly outside is not: a corner drawn as a few straight chords, or an arc that starts a
        // pixel off the edge it should continue, leaves pixels on the wrong side.
        // A shape is placed at the whole pixel its left and top edges fall in (as every picture is).
        const double x1 = std::floor(sh.x1 * kScale), y1 = std::floor(sh.y1 * kScale);
        const double x2 = x1 + (sh.x2 - sh.x1) * kScale, y2 = y1 + (sh.y2 - sh.y1) * kScale;
        const double r = sh.radius * kScale, t = sh.thickness * kScale;
        int wrong = 0;
        std::string first;
        for (int y = static_cast<int>(y1) - 2; y < static_cast<int>(y2) + 2; ++y)
            for (int x = static_cast<int>(x1) - 2; x < static_cast<int>(x2) + 2; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const double out = outside(cx, cy, x1, y1, x2, y2, r);
                double d = out;  // > 0: outside the painted area
                if (sh.outline) d = std::max(out, -(out + t));
                if (std::fabs(d) < 0.35) continue;  // on the edge: either way is right
                const bool painted = (f.at(x, y) & 0xFF) > 128;
                if (painted != (d < 0)) {
                    if (wrong++ == 0)
                        first = "pixel " + std::to_string(x) + "," + std::to_string(y) + (painted ? " painted" : " left");
                }
            }
        EXPECT_EQ(wrong, 0) << first;
    }
}

// A page's backdrop runs to several screens at a phone's scale: its picture keeps the corners and a
// band of the alike rows between them, copied down the plate (the test above checks every pixel it
// covers), not a picture of the whole plate (25 MB at 1440 x 3200, made in the page's first frame).
TEST(RoundedShape, ATallPlatesPictureIsItsCornersAndABandOfItsMiddle) {
    constexpr double kScale = 2;
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline" : "face");
        const DrawnFrame f = draw_one_frame<ShapePainter>(720, 1280, kScale, [&](ShapePainter& p) {
            p.s = {"tall", 20, 40.5, 700, 1250.25, 24, outline, 2};
        });
        if (HasFatalFailure()) return;
        const long long whole = 1360LL * 2420;
        EXPECT_GT(f.painted, 0) << "the plate is a picture";
        EXPECT_LT(f.painted, whole / 8) << "of its corners and a band, not of the whole plate";
    }
}

// Draws a picture painted in code: a plate, its outline and a translucent band over it.
class PicturePainter : public plat::Instance {
    BACCARAT_KIND(PicturePainter, plat::Instance)
public:
    const plat::Sprite* pic = nullptr;
    void draw() override {
        plat::gfx().rect(0, 0, 720, 1280, 0x000000);
        if (pic) plat::gfx().sprite(*pic, 0, 100, 300);
    }
};

TEST(RoundedShape, PlatesInsideAPictureAreWrittenAsPixelsNotShadedAsTriangles) {
    // A rounded shape's rows were shaded by the renderer as triangles, in a renderer made for each
    // shape: a mat's plates took most of its 60 ms at 1440 x 3200. Drawn on the screen (the test
    // above), or inside a picture being painted, no triangle is shaded now, and the shape still
    // stands where it did.
    constexpr double kScale = 2;
    const DrawnFrame f = draw_one_frame<PicturePainter>(720, 1280, kScale, [](PicturePainter& p) {
        p.pic = plat::sprite_paint("test_rounded_plate", 300, 120, 1, 0, 0, [](int) {
            plat::gfx().round_rect(0, 0, 300, 120, 20, 0xFFFFFF);
            plat::gfx().round_rect(0, 0, 300, 120, 20, 0x0000FF, 1, true, 4);
            plat::gfx().round_rect(20, 40, 280, 80, 10, 0xFF0000, 0.5);
        });
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(f.triangles, 0);
    auto at = [&](int x, int y) { return f.at(x, y); };
    // The picture stands at 200, 600 pixels, 600 x 240.
    EXPECT_EQ(at(200 + 300, 600 + 40), 0xFFFFFFu) << "the plate's face";
    EXPECT_EQ(at(200 + 300, 600 + 2), 0x0000FFu) << "its outline";
    EXPECT_EQ(at(200 + 1, 600 + 1), 0x000000u) << "outside its corner";
    const uint32_t band = at(200 + 300, 600 + 120);
    EXPECT_GT(band >> 16 & 0xFF, (band >> 8 & 0xFF) + 0x20) << "the band reddens the face";
    EXPECT_LT(band & 0xFF, 0xF0u) << "the band is laid over the face";
    EXPECT_GT(band & 0xFF, 0x40u) << "the band is translucent";
}

}  // namespace

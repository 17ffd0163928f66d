// Gradients as the painter fills them: a square-cornered one is one colour a row, the straight mix
// of its two colours at the row's middle, over the whole pixels it covers; and its rows are written
// straight into its picture, not shaded pixel by pixel (a full-screen ground at 1440 x 3200 took
// about 100 ms that way, in the frame that first drew it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"
#include "tests/common/half_scale_canvas.h"

using plat::engine;

namespace {

struct Ground {
    const char* name;
    double x1, y1, x2, y2;
    uint32_t top, bottom;
    double radius;
};

// Draws one gradient on black in the room layer.
class GroundPainter : public plat::Instance {
    BACCARAT_KIND(GroundPainter, plat::Instance)
public:
    Ground g{};
    void draw() override {
        plat::gfx().rect(0, 0, 720, 1600, 0x000000);
        plat::gfx().gradient_rect(g.x1, g.y1, g.x2, g.y2, g.top, g.bottom, 1, g.radius);
    }
};

constexpr double kScale = 2;  // 1440 x 3200 pixels for the room's 720 x 1600 units

DrawnFrame paint(const Ground& g) {
    return draw_one_frame<GroundPainter>(720, 1600, kScale, [&](GroundPainter& p) { p.g = g; });
}

int channel(uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); }

const Ground kSquareGrounds[] = {
    {"the whole screen", 0, 0, 720, 1600, 0x0B2E1A, 0x1F6B3C, 0},
    {"a band at whole pixels", 20, 100, 700, 300, 0xFFFFFF, 0x000000, 0},
    {"edges inside pixels", 30.3, 400.2, 410.9, 480.75, 0x102030, 0xF0E0D0, 0},
    {"the bar's edge past a row's middle", 0, 0, 720, 31.34, 0x17305E, 0x0A1733, 0},
    {"one colour", 100, 900, 300, 950, 0x336699, 0x336699, 0},
};

TEST(GradientRect, ASquareGradientIsTheMixAtEachRowsMiddleOverTheWholePixelsItCovers) {
    for (const Ground& g : kSquareGrounds) {
        SCOPED_TRACE(g.name);
        const DrawnFrame s = paint(g);
        ASSERT_EQ(s.w, 1440);
        const double l = g.x1 * kScale, t = g.y1 * kScale, r = g.x2 * kScale, b = g.y2 * kScale;
        // Placed at the whole pixel its left and top edges fall in, as every picture is.
        const int ox = static_cast<int>(l), oy = static_cast<int>(t);
        const double sw = r - l, sh = b - t;
        long long wrong = 0;
        std::string first;
        for (int y = std::max(0, oy - 2); y < std::min(s.h, static_cast<int>(b) + 3); ++y)
            for (int x = std::max(0, ox - 2); x < std::min(s.w, static_cast<int>(r) + 3); ++x) {
                // Whole pixels: those lying wholly within its width and height from its corner.
                const double cx = x - ox + 0.5, cy = y - oy + 0.5;
                const bool inside = cx > 0 && cx + 0.5 <= sw && cy > 0 && cy + 0.5 <= sh;
                uint32_t want = 0;
                if (inside) {
                    const double k = cy / sh;
                    want = 0;
                    for (int shift : {16, 8, 0}) {
                        const int a = channel(g.top, shift), z = channel(g.bottom, shift);
                        want |= static_cast<uint32_t>(std::lround(a + (z - a) * k)) << shift;
                    }
                }
                const uint32_t got = s.px[static_cast<size_t>(y) * static_cast<size_t>(s.w) + static_cast<size_t>(x)] & 0xFFFFFF;
                bool near = true;
                for (int shift : {16, 8, 0}) near = near && std::abs(channel(got, shift) - channel(want, shift)) <= 1;
                if (!near && ++wrong == 1)
                    first = std::to_string(x) + "," + std::to_string(y) + (inside ? " inside" : " outside");
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// The same gradients painted inside a picture (a mat's ground), at the picture's own size, as they
// are drawn straight onto the canvas: the same pixels, every one.
Ground g_in_picture{};

class PictureOfAGround : public plat::Instance {
    BACCARAT_KIND(PictureOfAGround, plat::Instance)
public:
    void draw() override { plat::gfx().sprite(*plat::sprite_find("test_ground_picture"), 0, 0, 0); }
};

TEST(GradientRect, ASquareGradientPaintedInAPictureIsTheOneDrawnOnTheCanvas) {
    for (const Ground& g : kSquareGrounds) {
        SCOPED_TRACE(g.name);
        const DrawnFrame canvas = paint(g);
        g_in_picture = g;
        const DrawnFrame picture = draw_one_frame<PictureOfAGround>(720, 1600, kScale, [](PictureOfAGround&) {
            plat::sprite_paint("test_ground_picture", 720, 1600, 1, 0, 0, [](int) {
                plat::gfx().rect(0, 0, 720, 1600, 0x000000);
                const Ground& p = g_in_picture;
                plat::gfx().gradient_rect(p.x1, p.y1, p.x2, p.y2, p.top, p.bottom, 1, p.radius);
            });
        });
        ASSERT_EQ(picture.px.size(), canvas.px.size());
        long long differ = 0;
        for (size_t n = 0; n < canvas.px.size(); ++n) differ += (canvas.px[n] & 0xFFFFFF) != (picture.px[n] & 0xFFFFFF);
        EXPECT_EQ(differ, 0);
    }
}

TEST(GradientRect, AFullScreenGroundIsWrittenRowByRowWithoutShadingAndARoundedOneStillIsShaded) {
    // No triangle shaded by the renderer: the whole ground was 1440 x 3200 pixels shaded through two.
    EXPECT_EQ(paint({"the whole screen", 0, 0, 720, 1600, 0x0B2E1A, 0x1F6B3C, 0}).triangles, 0);
    EXPECT_EQ(paint({"a band", 20.5, 100.25, 700, 300, 0xFFFFFF, 0x000000, 0}).triangles, 0);
    // The rounded one keeps its fan of triangles: the count sees them.
    EXPECT_GT(paint({"a rounded plate", 20, 400, 700, 620, 0x102030, 0xF0E0D0, 24}).triangles, 0);
}

}  // namespace

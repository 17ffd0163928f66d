// The picture comparison sees what a user would: the start menu at 480 x 854 against itself passes,
// and the same frame with one of its labels moved by 10 room units, recoloured, or with a column of
// its letters gone fails.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "picture_check.h"
#include "platform/engine/gfx.h"
#include "screen_tour.h"

namespace {

class PictureCheck : public ScreenTour {};

TEST_F(PictureCheck, SeesAMovedARecolouredAndABrokenLabel) {
    std::string why;
    ASSERT_TRUE(reach("start_menu", kTourSizes[0], why)) << why;
    plat::PixelPicture shown;
    ASSERT_TRUE(frame_picture(shown));
    // The widest text line drawn on the canvas with no other text over it: its box.
    const plat::DrawRecord* label = nullptr;
    for (const plat::DrawRecord& r : plat::gfx().draw_records())
        if (r.kind == plat::DrawRecord::Text && r.alpha > 0.9 && r.x2 - r.x1 > 40 && r.x1 > 12 &&
            r.x2 < shown.w - 24 && (!label || r.x2 - r.x1 > label->x2 - label->x1))
            label = &r;
    ASSERT_NE(label, nullptr);
    const int x1 = static_cast<int>(label->x1), y1 = static_cast<int>(label->y1);
    const int x2 = static_cast<int>(label->x2), y2 = static_cast<int>(label->y2);
    const int shift = static_cast<int>(std::lround(10 * plat::gfx().raster_scale()));  // 10 units in pixels
    // Its letters: the pixels of its box far from the colour of the box's corner.
    const uint32_t ground = shown.at(x1, y1);
    auto ink = [&](uint32_t c) {
        int gap = 0;
        for (int s : {16, 8, 0}) gap = std::max(gap, std::abs(static_cast<int>((c >> s) & 255) - static_cast<int>((ground >> s) & 255)));
        return gap > 80;
    };
    struct Fault {
        const char* what;
        bool fails;
    };
    plat::PixelPicture moved = shown, recoloured = shown, broken = shown;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint32_t c = shown.at(x, y);
            if (!ink(c)) continue;
            const size_t at = static_cast<size_t>(y) * shown.w + x;
            moved.rgb[at] = ground;
            recoloured.rgb[at] = 0x1E4FA0;
            if ((x - x1) % 9 == 0) broken.rgb[at] = ground;  // a column of every few letters gone
        }
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (ink(shown.at(x, y))) moved.rgb[static_cast<size_t>(y) * shown.w + x + shift] = shown.at(x, y);
    for (const auto& [what, picture] : {std::pair<const char*, const plat::PixelPicture*>{"moved 10 units", &moved},
                                        {"recoloured", &recoloured},
                                        {"broken", &broken}})
        EXPECT_FALSE(compare_pictures(*picture, shown).within_budget()) << label->what << " " << what;
    EXPECT_TRUE(compare_pictures(shown, shown).within_budget());
}

}  // namespace

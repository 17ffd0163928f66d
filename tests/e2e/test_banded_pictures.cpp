// Pictures painted in code and made ahead of the frame that draws them are painted in bands of rows
// over several frames: put together, the bands must give the very pixels the picture painted whole
// has, on every renderer. A shape that writes outside the band it is painted in (a plate or a
// gradient written straight into the picture's pixels past the clip) spoils rows painted before.
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

namespace {

class BandedPictures : public GameTest {};

// Empty when two pictures w pixels wide have the same pixels; else how many differ and the first.
std::string differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w) {
    if (a.size() != b.size()) return "pictures of different sizes";
    int wrong = 0, first = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++wrong;
        }
    if (wrong == 0) return "";
    std::ostringstream o;
    o << wrong << " pixels differ, the first at (" << first % w << ", " << first / w << "): " << std::hex
      << a[static_cast<size_t>(first)] << " against " << b[static_cast<size_t>(first)];
    return o.str();
}

TEST_F(BandedPictures, BandsPutTogetherGiveThePicturePaintedWholeAtAPhonesScale) {
    boot_to_start_menu(Start::phone(1440, 3200));
    plat::Gfx& g = plat::gfx();
    ASSERT_EQ(g.raster_scale(), 2.0);
    const std::vector<const plat::Sprite*> painted = plat::painted_sprites();
    std::set<std::string> names;
    for (const plat::Sprite* sp : painted) names.insert(sp->name);
    // The large ones, whose painting took a whole frame or more at this size.
    for (const char* big : {"spr_mat_nor", "spr_eights_mat", "spr_junket_board", "spr_junket_rate"})
        EXPECT_TRUE(names.count(big)) << big << " is not painted in code";
    for (const plat::Sprite* sp : painted) {
        const int pw = static_cast<int>(std::lround(sp->width * 2)), ph = static_cast<int>(std::lround(sp->height * 2));
        // The bands the frames paint, and thin bands of an odd height that cut through every shape.
        for (const int rows : {plat::Gfx::band_rows(pw), 37})
            for (int f = 0; f < sp->frame_count(); ++f) {
                SCOPED_TRACE(sp->name + " frame " + std::to_string(f) + ", bands of " + std::to_string(rows));
                std::vector<uint32_t> whole, banded;
                ASSERT_TRUE(g.painted_pixels(*sp, f, pw, ph, 0, whole));
                ASSERT_TRUE(g.painted_pixels(*sp, f, pw, ph, rows, banded));
                EXPECT_EQ(differences(banded, whole, pw), "") << "of " << pw << " x " << ph;
            }
    }
}

// Inside a picture painted by the CPU, translucent fills (a plate's shadow, a panel's face, a thin
// rule) are blended by the engine's own loop rather than the renderer's: every painted picture must
// keep the very pixels the renderer gives it, clear and translucent pixels under a fill included, and
// a band's clip must hold for the fills blended so.
TEST_F(BandedPictures, OwnBlendsInsideAPictureGiveTheRenderersPixels) {
    boot_to_start_menu(Start::phone(1440, 3200));
    plat::Gfx& g = plat::gfx();
    for (const plat::Sprite* sp : plat::painted_sprites()) {
        const int pw = static_cast<int>(std::lround(sp->width * 2)), ph = static_cast<int>(std::lround(sp->height * 2));
        for (int f = 0; f < sp->frame_count(); ++f)
            for (const int rows : {0, 37}) {
                SCOPED_TRACE(sp->name + " frame " + std::to_string(f) + ", bands of " + std::to_string(rows));
                std::vector<uint32_t> theirs, ours;
                g.own_blends(false);
                ASSERT_TRUE(g.painted_pixels(*sp, f, pw, ph, rows, theirs));
                g.own_blends(true);
                ASSERT_TRUE(g.painted_pixels(*sp, f, pw, ph, rows, ours));
                EXPECT_EQ(differences(ours, theirs, pw), "");
            }
    }
}

}  // namespace

// The fast PNG encoding of strips: what it writes decodes to the same pixels, row padding and all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"
#include "platform/engine/png_encode.h"

namespace {

TEST(PngEncode, DecodesToThePixelsItWasGiven) {
    // 5 x 3 pixels, rows 7 pixels apart (a padded surface), every pixel its own colour.
    const int w = 5, h = 3, stride = 7;
    std::vector<uint32_t> px(static_cast<size_t>(stride * h), 0xDEADBEEF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * stride + x)] = 0xFF000000u | static_cast<uint32_t>(x * 50) << 16 |
                                                     static_cast<uint32_t>(y * 100) << 8 | static_cast<uint32_t>(17 + x * y);
    std::string png;
    ASSERT_TRUE(plat::encode_png_rgba(px.data(), w, h, stride * 4, png));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_EQ(png.compare(png.size() - 8, 4, "IEND"), 0);

    const std::string path = (std::filesystem::temp_directory_path() / "baccarat-png-encode.png").string();
    { std::ofstream(path, std::ios::binary) << png; }
    int dw = 0, dh = 0;
    std::vector<uint32_t> got;
    ASSERT_TRUE(plat::Gfx::png_pixels(path, dw, dh, got));
    std::filesystem::remove(path);
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(got[static_cast<size_t>(y * w + x)] & 0xFFFFFF, px[static_cast<size_t>(y * stride + x)] & 0xFFFFFF)
                << x << "," << y;

    std::string none;
    EXPECT_FALSE(plat::encode_png_rgba(px.data(), w, h, w * 4 - 1, none)) << "rows shorter than the width";
    EXPECT_TRUE(none.empty());
}

}  // namespace

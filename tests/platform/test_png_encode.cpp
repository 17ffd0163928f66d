// The fast PNG encoding of strips: what it writes decodes to the same pixels, row padding and all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"
#include "platform/engine/png_encode.h"
#include "platform/engine/sprite.h"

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

// A stored strip is decoded only when every chunk of it lies within the file, up to its end chunk:
// a file cut short, or one whose chunk claims more bytes than there are, is refused before the
// decoder reads past its end (which took it 13 seconds on a 355-byte file the fuzzer made).
TEST(PngEncode, OnlyAWholeFileIsDecodedAsAStrip) {
    std::vector<uint32_t> px(static_cast<size_t>(16 * 8), 0xFF336699u);
    std::string png;
    ASSERT_TRUE(plat::encode_png_rgba(px.data(), 16, 8, 16 * 4, png));
    const size_t idat = png.find("IDAT") - 4;  // the IDAT chunk's length field
    ASSERT_LT(idat, png.size());
    const auto with_length = [&](size_t at, uint32_t len) {
        std::string s = png;
        for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(len >> (24 - 8 * i));
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"the whole file", png, true},
        {"cut before its end chunk", png.substr(0, png.size() - 12), false},
        {"cut inside its end chunk", png.substr(0, png.size() - 2), false},
        {"cut inside its image data", png.substr(0, idat + 20), false},
        {"image data longer than the whole file", with_length(idat, static_cast<uint32_t>(png.size())), false},
        {"a chunk length near 2^32", with_length(idat, 0xFFFFFFF0u), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::png_chunks_whole(c.bytes), c.decoded) << c.what;
        EXPECT_EQ(plat::sprite_from_png_data(c.bytes, 2880, 840) != nullptr, c.decoded) << c.what;
    }
}

// A strip is decoded on a worker thread; its pixels come from there in the order the renderers'
// textures take, so the frame that first draws it copies them instead of converting each pixel.
TEST(PngEncode, AStripIsDecodedInTheTexturesPixelOrder) {
    std::vector<uint32_t> px(static_cast<size_t>(16 * 8), 0xFF336699u);
    std::string png;
    ASSERT_TRUE(plat::encode_png_rgba(px.data(), 16, 8, 16 * 4, png));
    const auto strip = plat::sprite_from_png_data(png, 2880, 840);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width, 16);
    EXPECT_EQ(strip->height, 8);
    EXPECT_TRUE(strip->pixels_in_texture_order());
}

}  // namespace

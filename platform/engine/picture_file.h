// Pictures as plain pixels, read from and written to PNG files: what tests compare a screen with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct PixelPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; }
};

// False when the file cannot be read as a picture.
bool picture_load_png(const std::string& path, PixelPicture& out);
bool picture_save_png(const std::string& path, const PixelPicture& p);

}  // namespace plat

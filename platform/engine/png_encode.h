// A picture encoded as a PNG file in memory, quickly: what a scoreboard strip is stored as.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Encodes `h` rows of `w` pixels 0xAARRGGBB (`pitch` bytes from one row to the next) as an 8-bit
// RGBA PNG in `out`. The fastest compression, without row filters: several times faster than the
// usual setting for a file about a tenth larger. False (and `out` empty) on failure.
bool encode_png_rgba(const uint32_t* pixels, int w, int h, int pitch, std::string& out);

}  // namespace plat

/*
 * Turns 32-bit pixels into PNG bytes by feeding libpng one converted row at a time, while a write
 * callback appends what it produces to the caller's string. An error inside libpng jumps back to
 * the setjmp branch, which frees its structures and empties the string.
 */
#include "platform/engine/png_encode.h"

#include <csetjmp>
#include <vector>

#include <png.h>

namespace plat {
namespace {

// The pointer fetched here is the `out` string registered with png_set_write_fn.
void append_to(png_structp p, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
}
// Passed because a null flush function makes libpng use its own, which treats the pointer as a
// FILE.
void no_flush(png_structp) {}

}  // namespace

bool encode_png_rgba(const uint32_t* pixels, int w, int h, int pitch, std::string& out) {
    out.clear();
    if (!pixels || w <= 0 || h <= 0 || pitch < w * 4) return false;
    // Made before the jump point: libpng leaves by a long jump on failure, which must skip no
    // object that needs its destructor.
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Without an info structure the test stops before setjmp; a later libpng error returns here
    // with a nonzero value.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, append_to, no_flush);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto* base = reinterpret_cast<const unsigned char*>(pixels);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(pitch));
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[x];
            png_byte* o = &row[static_cast<size_t>(x) * 4];
            // Moves alpha from the top byte to the end: 0x80FF0000 becomes the bytes FF 00 00 80.
            o[0] = static_cast<png_byte>(c >> 16);
            o[1] = static_cast<png_byte>(c >> 8);
            o[2] = static_cast<png_byte>(c);
            o[3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !out.empty();
}

}  // namespace plat

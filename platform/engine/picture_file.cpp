/*
 * Moves pictures between PNG files and a packed array of 0xRRGGBB values by way of SDL surfaces,
 * dropping alpha on loading and writing none on saving.
 */
#include "platform/engine/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace plat {

// `out` is changed only once the file is decoded and converted, so a failure leaves it as it was.
bool picture_load_png(const std::string& path, PixelPicture& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    out.rgb.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
    SDL_LockSurface(c);
    for (int y = 0; y < out.h; ++y) {
        // Rows are found by pitch, in bytes, since a surface may pad them beyond w * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < out.w; ++x) out.rgb[static_cast<size_t>(y) * out.w + x] = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

bool picture_save_png(const std::string& path, const PixelPicture& p) {
    // The size must match exactly, or the loops below would read past the end of rgb.
    if (p.w <= 0 || p.h <= 0 || p.rgb.size() != static_cast<size_t>(p.w) * static_cast<size_t>(p.h)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < p.h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < p.w; ++x) {
            const uint32_t c = p.rgb[static_cast<size_t>(y) * p.w + x];
            // RGB24 is red, green, blue in memory order, so the bytes are written singly, whatever
            // the machine's byte order.
            row[3 * x] = static_cast<uint8_t>(c >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c);
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace plat

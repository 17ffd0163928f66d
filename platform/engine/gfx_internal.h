// Helpers shared by the files that implement Gfx (gfx_*.cpp, screen_copy.cpp, draw_records.cpp);
// nothing outside them includes this.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/gfx.h"

namespace plat {

constexpr double kPi = 3.14159265358979323846;

inline SDL_Color to_color(uint32_t c, double a) {
    const double ca = std::clamp(a, 0.0, 1.0);
    return SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                     static_cast<Uint8>(c & 0xFF), static_cast<Uint8>(std::lround(ca * 255))};
}

// A rectangle with its edges moved to the nearest whole pixels, at least `least` pixels each way.
inline SDL_FRect whole_pixels(double x1, double y1, double x2, double y2, int least) {
    const long l = std::lround(x1), t = std::lround(y1);
    const long r = std::max(l + least, std::lround(x2)), b = std::max(t + least, std::lround(y2));
    return SDL_FRect{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l), static_cast<float>(b - t)};
}

inline bool drawing() { return engine().raster; }

inline void push_vertex(std::vector<SDL_Vertex>& v, double x, double y, SDL_Color c) {
    SDL_Vertex vx{};
    vx.position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
    vx.color = c;
    v.push_back(vx);
}

// Shades triangles (no texture) on `r` as one SDL_RenderGeometry call would, to the pixel, but each
// triangle a few rows at a time, clipped to what it covers of them (within any clip set). The
// software renderer shades a triangle through a picture the size of its bounding box, blended over
// the target: a fan over a wide rounded outline had boxes about eight times its area.
void shade_in_strips(SDL_Renderer* r, const SDL_Vertex* v, const int* idx, int ni, int rows = 8);

// Paints into a texture of its own (cleared first to black at clear_alpha, unless not `clear`),
// then puts the renderer back as it was.
template <class F>
void paint_into(SDL_Renderer* r, SDL_Texture* target, F&& paint, Uint8 clear_alpha = 0, bool clear = true) {
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Rect old_clip;
    SDL_RenderGetClipRect(r, &old_clip);
    const bool had_clip = SDL_RenderIsClipEnabled(r);
    SDL_BlendMode old_blend;
    SDL_GetRenderDrawBlendMode(r, &old_blend);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, clear_alpha);
    if (clear) SDL_RenderClear(r);
    paint();
    SDL_SetRenderTarget(r, old);
    if (had_clip) SDL_RenderSetClipRect(r, &old_clip);
    else SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, old_blend);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
}

// Lets go of the entries of a cache (kept sizes of pictures, shapes) that `drop` picks.
template <class M, class P>
void drop_entries_if(M& m, Gfx& g, P drop) {
    for (auto it = m.begin(); it != m.end();) {
        if (drop(it->second)) {
            g.retire_texture(it->second.tex);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops entries of a cache not drawn for a while.
template <class M>
void age_out(M& m, uint64_t now, Gfx& g) {
    drop_entries_if(m, g, [now](const auto& e) { return now - e.used > 120; });
}

// Lets go of the entries made on trial and not asked for in the frame after their first.
template <class M>
void end_trials(M& m, uint64_t now, Gfx& g) {
    drop_entries_if(m, g, [now](const auto& e) { return e.on_trial && now - e.used > 1; });
}

}  // namespace plat

// Gfx's shapes: rectangles, rounded rectangles, gradients, lines, circles and triangles, and the
// shapes painted once at their size in pixels and kept (the shape cache).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"
#include "platform/engine/sprite.h"

namespace plat {

namespace {
// Every pixel of a painted ARGB8888 surface fully opaque.
bool opaque_pixels(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
}  // namespace

void shade_in_strips(SDL_Renderer* r, const SDL_Vertex* v, const int* idx, int ni, int rows) {
    SDL_Rect outer{};
    const bool clipped = SDL_RenderIsClipEnabled(r);
    if (clipped) SDL_RenderGetClipRect(r, &outer);
    for (int i = 0; i + 2 < ni; i += 3) {
        const SDL_Vertex t[3] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
        const float top = std::min({t[0].position.y, t[1].position.y, t[2].position.y});
        const float bottom = std::max({t[0].position.y, t[1].position.y, t[2].position.y});
        for (int y = static_cast<int>(std::floor(top)) - 1; y < static_cast<int>(std::ceil(bottom)) + 1; y += rows) {
            // The triangle's extent across rows y .. y + rows, a pixel more each way: where its edges
            // cross the strip's bounds, and its corners inside them.
            const double lo = y - 1, hi = y + rows + 1;
            double l = 1e30, rt = -1e30;
            for (int e = 0; e < 3; ++e) {
                const SDL_FPoint p = t[e].position, q = t[(e + 1) % 3].position;
                if (p.y >= lo && p.y <= hi) l = std::min(l, double{p.x}), rt = std::max(rt, double{p.x});
                for (const double b : {lo, hi})
                    if ((p.y - b) * (q.y - b) < 0) {
                        const double x = p.x + (q.x - p.x) * (b - p.y) / (q.y - p.y);
                        l = std::min(l, x), rt = std::max(rt, x);
                    }
            }
            if (l > rt) continue;
            const int x1 = static_cast<int>(std::floor(l)) - 1, x2 = static_cast<int>(std::ceil(rt)) + 2;
            SDL_Rect strip{x1, y, x2 - x1, rows};
            if (clipped && !SDL_IntersectRect(&strip, &outer, &strip)) continue;
            SDL_RenderSetClipRect(r, &strip);
            SDL_RenderGeometry(r, nullptr, t, 3, nullptr, 0);
        }
    }
    SDL_RenderSetClipRect(r, clipped ? &outer : nullptr);
}

SDL_Texture* Gfx::cached_shape(const std::string& key, int w, int h, const std::function<void()>& paint) {
    return cached_surface(key, w, h, [&](SDL_Surface* surf) {
        // Painted by the software renderer into a picture of its own, then handed to the renderer in
        // use: every renderer shows a shape with the very same edge pixels.
        SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surf);
        if (!soft) return false;
        const double ox = ox_, oy = oy_, sx = sx_, sy = sy_, px = px_, py = py_;
        ox_ = oy_ = px_ = py_ = 0;
        sx_ = sy_ = 1;
        SDL_Renderer* real = renderer_;
        renderer_ = soft;
        paint_into(soft, nullptr, paint);
        SDL_RenderFlush(soft);
        renderer_ = real;
        ox_ = ox, oy_ = oy, sx_ = sx, sy_ = sy, px_ = px, py_ = py;
        SDL_DestroyRenderer(soft);
        return true;
    });
}

SDL_Texture* Gfx::cached_surface(const std::string& key, int w, int h, const std::function<bool(SDL_Surface*)>& fill) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16LL * 1024 * 1024) return nullptr;
    auto [it, fresh] = shapes_.try_emplace(key, Scaled{nullptr, 0});
    Scaled& e = it->second;
    if (!make_cached(e, fresh)) return e.tex;
    making(w, h);
    painted_px_ += static_cast<long long>(w) * h;
    SDL_Texture* tex = nullptr;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surf && fill(surf)) {
        if (software_) {
            // Its pixels found, as a target's are, so that a frame blends a translucent one (a
            // page's backdrop) in our own loop.
            size_t size = 0;
            void* block = largest_allocation_during(
                [&] { tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h); },
                size);
            if (tex && block) find_own_pixels(tex, static_cast<uint8_t*>(block), size, w, h);
            if (tex) SDL_UpdateTexture(tex, nullptr, surf->pixels, surf->pitch);
        } else {
            tex = SDL_CreateTextureFromSurface(renderer_, surf);
        }
        // A shape with no translucent pixel (an opaque bar or band) is copied without blending: the
        // same pixels, on the renderer's fast path, and the frame list draws nothing under it.
        if (tex) SDL_SetTextureBlendMode(tex, opaque_pixels(surf) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    if (surf) SDL_FreeSurface(surf);
    return e.tex = tex;
}

void Gfx::fill_shape(const SDL_FRect& r) {
    // The renderer blends a translucent fill pixel by pixel in its slowest loop: most of the time
    // of painting a large picture of translucent plates (the about page's art took 40-50 ms at
    // 1440 x 3200). Only where the fill lies within the picture (the rows are read back from it).
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode bm = SDL_BLENDMODE_NONE;
    Uint8 cr = 0, cg = 0, cb = 0, ca = 255;
    SDL_GetRenderDrawBlendMode(renderer_, &bm);
    SDL_GetRenderDrawColor(renderer_, &cr, &cg, &cb, &ca);
    int tw = 0, th = 0;
    if (!painting_.empty() && target && target != canvas_ && bm == SDL_BLENDMODE_BLEND && ca < 255 &&
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) == 0 && tw <= w_ && th <= h_) {
        // The pixels the renderer's fill covers (as fill_box counts them).
        const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
        const int x2 = x + std::max(static_cast<int>(r.w), 1), y2 = y + std::max(static_cast<int>(r.h), 1);
        if (x >= 0 && y >= 0 && x2 <= tw && y2 <= th && blend_fill(cr, cg, cb, ca, r)) return;
    }
    put_fill(r);
}

void Gfx::rect(double x1, double y1, double x2, double y2, uint32_t color, double alpha, bool outline,
               double thickness) {
    if (!renderer_ || !drawing()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (outline) {
        line(x1, y1 + thickness / 2, x2, y1 + thickness / 2, thickness, color, alpha);
        line(x1, y2 - thickness / 2, x2, y2 - thickness / 2, thickness, color, alpha);
        line(x1 + thickness / 2, y1, x1 + thickness / 2, y2, thickness, color, alpha);
        line(x2 - thickness / 2, y1, x2 - thickness / 2, y2, thickness, color, alpha);
        return;
    }
    apply(x1, y1);
    apply(x2, y2);
    // Its edges at whole pixels: every renderer fills the same pixels.
    const SDL_FRect r = whole_pixels(x1, y1, x2, y2, 0);
    // Thinner than half a pixel: nothing (a renderer may still draw an empty rectangle's edge).
    if (r.w <= 0 || r.h <= 0) return;
    set_color(color, alpha);
    // An opaque fill replaces what is under it: filled without blending, the renderer's fast path.
    const bool opaque = to_color(color, alpha).a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    fill_shape(r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {
// The pixels of one row a rounded rectangle covers, by their centres: [from, to). The corner arcs are
// exact circles, so an arc runs on into the straight edge at the very row and column the edge
// takes (chords of a few segments fall short of the circle, and the line of an outline thickens
// where arc and edge meet).
bool row_span(double cy, double x1, double y1, double x2, double y2, double r, int& from, int& to) {
    if (cy < y1 || cy >= y2 || x2 <= x1) return false;
    double e = 0;
    if (cy < y1 + r) e = y1 + r - cy;
    else if (cy > y2 - r) e = cy - (y2 - r);
    const double inset = e > 0 ? r - std::sqrt(std::max(0.0, r * r - e * e)) : 0;
    from = static_cast<int>(std::ceil(x1 + inset - 0.5));
    to = static_cast<int>(std::ceil(x2 - inset - 0.5));
    return to > from;
}

// The pixel a shaded triangle of colour c leaves on a clear picture: the software renderer blends
// even an unblended shape's colour over the clear pixel, so its colour is scaled by its alpha
// (rounded down) and its alpha kept. Pictures written without the renderer write the same pixels.
uint32_t shaded_on_clear(SDL_Color c) {
    const auto scaled = [&](Uint8 v) { return static_cast<uint32_t>(v) * c.a / 255; };
    return static_cast<uint32_t>(c.a) << 24 | scaled(c.r) << 16 | scaled(c.g) << 8 | scaled(c.b);
}

// Rows of a tall plate's straight middle its picture keeps (see Gfx::round_rect).
constexpr int kPlateBand = 64;

// The whole-pixel rectangles a rounded rectangle (or its outline, `t` thick) covers, in pixels:
// runs of rows with the same spans are one rectangle each, and they never overlap.
std::vector<SDL_Rect> round_rect_runs(double x1, double y1, double x2, double y2, double r, bool outline, double t) {
    // The inside an outline leaves clear: its corners' arcs share their centres with the outer ones.
    const double ix1 = x1 + t, iy1 = y1 + t, ix2 = x2 - t, iy2 = y2 - t, ir = std::max(0.0, r - t);
    std::vector<SDL_Rect> runs;
    std::vector<std::pair<int, int>> open;  // the spans of the run being built
    int run_top = 0;
    auto close_run = [&](int bottom) {
        for (auto [a, b] : open) runs.push_back(SDL_Rect{a, run_top, b - a, bottom - run_top});
        open.clear();
    };
    const int top = static_cast<int>(std::floor(y1)), bottom = static_cast<int>(std::ceil(y2));
    std::vector<std::pair<int, int>> spans;
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        spans.clear();
        int a = 0, b = 0;
        if (row_span(cy, x1, y1, x2, y2, r, a, b)) {
            int ia = 0, ib = 0;
            if (outline && ix2 > ix1 && iy2 > iy1 && row_span(cy, ix1, iy1, ix2, iy2, ir, ia, ib)) {
                if (ia > a) spans.emplace_back(a, std::min(ia, b));
                if (b > ib) spans.emplace_back(std::max(ib, a), b);
            } else {
                spans.emplace_back(a, b);
            }
        }
        if (spans != open) {
            close_run(y);
            open = spans;
            run_top = y;
        }
    }
    close_run(bottom);
    return runs;
}
}  // namespace

void Gfx::round_rect(double x1, double y1, double x2, double y2, double radius, uint32_t color, double alpha,
                     bool outline, double thickness) {
    if (!renderer_ || !drawing()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (recording_ && (outline || !painting_.empty())) {
        // The face of a plate painted into a picture: where its label must fit; an outline: the
        // frame its texts keep off.
        double ax = x1, ay = y1, bx = x2, by = y2;
        apply(ax, ay);
        apply(bx, by);
        record(outline ? DrawRecord::Frame : DrawRecord::Picture, outline ? "frame" : "face", ax, ay, bx, by, alpha, 0, 0,
               0, false, outline ? thickness * sx_ : 0);
    }
    // Painted once at its size in pixels and copied afterwards (cards, mats and boards are drawn so
    // every frame): the shape is opaque colour with the alpha, so it is painted unblended.
    double l = x1, t = y1, r = x2, b = y2;
    apply(l, t);
    apply(r, b);
    const int pw = static_cast<int>(std::ceil(r - l)), ph = static_cast<int>(std::ceil(b - t));
    char key[160];
    std::snprintf(key, sizeof key, "%d|%d|%.3f|%.3f|%.3f|%.3f|%06x|%d|%d|%.3f", pw, ph, r - l, b - t, radius * sx_,
                  radius * sy_, color & 0xFFFFFF, to_color(0, alpha).a, outline ? 1 : 0, thickness * sx_);
    const double rx = radius * sx_, th = thickness * sx_, sw = r - l, sh = b - t;
    // Its rectangles are written straight into its picture, as the pixels the renderer's shaded
    // triangles left there: shading every pixel of a mat's ground took about 20 ms of a mat's 60 at
    // 1440 x 3200, with a renderer made for each shape.
    const uint32_t argb = shaded_on_clear(to_color(color, alpha));
    if (sx_ == sy_ && !painting_.empty() && software_) {
        // Inside a picture being painted (painted once, then copied) by the CPU, its rectangles are
        // filled straight into that picture, where a picture of its own would have been placed: a
        // picture of its size made, converted and blended in cost a mat about 30 ms at 1440 x 3200
        // (its outline alone a whole mat's size of clear pixels). A GPU blends such a copy for
        // next to nothing, and rounds a fill's blend otherwise than the CPU's copy did.
        const int ox = static_cast<int>(static_cast<float>(l)), oy = static_cast<int>(static_cast<float>(t));
        const Uint8 a = static_cast<Uint8>(argb >> 24);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                               static_cast<Uint8>(argb), a);
        if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& q : round_rect_runs(0, 0, sw, sh, std::clamp(rx, 0.0, std::min(sw, sh) / 2), outline, th))
            fill_shape(SDL_FRect{static_cast<float>(ox + q.x), static_cast<float>(oy + q.y), static_cast<float>(q.w),
                               static_cast<float>(q.h)});
        if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    if (sx_ == sy_) {
        const double rr = std::clamp(rx, 0.0, std::min(sw, sh) / 2);
        const std::vector<SDL_Rect> runs = round_rect_runs(0, 0, sw, sh, rr, outline, th);
        // The rows between the corners are all alike (the tallest run's). A tall plate (a page's
        // backdrop runs to several screens) keeps only a band of them in its picture, copied down
        // the plate band by band: the same pixels as the whole picture, for a picture of a few rows
        // (a page's backdrop and its outline were 25 MB each at 1440 x 3200, made in its first frame).
        int a = 0, b = 0;
        for (const SDL_Rect& q : runs)
            if (q.h > b - a) a = q.y, b = q.y + q.h;
        const bool banded = b - a > 4 * kPlateBand;
        const int cut = banded ? b - a - kPlateBand : 0;  // rows of the plate not in its picture
        if (banded) std::snprintf(key + std::strlen(key), sizeof key - std::strlen(key), "|banded");
        if (SDL_Texture* tex = cached_surface(key, pw, ph - cut, [&](SDL_Surface* surf) {
                const SDL_Rect all{0, 0, pw, ph};
                for (const SDL_Rect& q : runs) {
                    SDL_Rect in;
                    if (!SDL_IntersectRect(&q, &all, &in)) continue;
                    for (int y = in.y; y < in.y + in.h; ++y) {
                        if (banded && y >= a + kPlateBand && y < b) continue;
                        const int at = banded && y >= b ? y - cut : y;
                        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) +
                                                                static_cast<ptrdiff_t>(at) * surf->pitch);
                        std::fill(row + in.x, row + in.x + in.w, argb);
                    }
                }
                return true;
            })) {
            if (!banded) {
                blit(tex, l, t, pw, ph);
                return;
            }
            // Placed as a whole picture would be (at the whole-pixel part), piece by piece.
            const float ox = static_cast<float>(static_cast<int>(static_cast<float>(l)));
            const float oy = static_cast<float>(static_cast<int>(static_cast<float>(t)));
            const auto piece = [&](int x, int from, int w, int h, int to) {
                const SDL_Rect src{x, from, w, h};
                put_copy(tex, &src, SDL_FRect{ox + x, oy + to, static_cast<float>(w), static_cast<float>(h)});
            };
            piece(0, 0, pw, a, 0);
            // The alike rows: only where they hold pixels (an outline's two edges).
            for (const SDL_Rect& q : runs)
                if (q.y == a && q.h == b - a)
                    for (int y = a; y < b; y += kPlateBand) piece(q.x, a, q.w, std::min(kPlateBand, b - y), y);
            piece(0, b - cut, pw, ph - b, b);
            return;
        }
    }
    round_rect_geometry(x1, y1, x2, y2, radius, color, alpha, outline, thickness);
}

void Gfx::round_rect_geometry(double x1, double y1, double x2, double y2, double radius, uint32_t color,
                              double alpha, bool outline, double thickness) {
    apply(x1, y1);
    apply(x2, y2);
    const double k = std::min(sx_, sy_);
    const double r = std::clamp(radius * k, 0.0, std::min(x2 - x1, y2 - y1) / 2);
    const SDL_Color col = to_color(color, alpha);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const SDL_Rect& q : round_rect_runs(x1, y1, x2, y2, r, outline, thickness * k)) {
        const int n = static_cast<int>(v.size());
        push_vertex(v, q.x, q.y, col);
        push_vertex(v, q.x + q.w, q.y, col);
        push_vertex(v, q.x + q.w, q.y + q.h, col);
        push_vertex(v, q.x, q.y + q.h, col);
        idx.insert(idx.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }
    if (!idx.empty())
        put_geometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Gfx::gradient_rect(double x1, double y1, double x2, double y2, uint32_t top, uint32_t bottom, double alpha,
                        double radius) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    const SDL_Color a = to_color(top, alpha), b = to_color(bottom, alpha);
    const double rr = std::clamp(radius * sx_, 0.0, std::min(x2 - x1, y2 - y1) / 2);
    // The colour at a height: a straight mix of the two (exact inside every triangle, as the colour
    // is linear in y).
    auto at = [&](double y, double t, double bt) {
        const double k = bt > t ? std::clamp((y - t) / (bt - t), 0.0, 1.0) : 0;
        auto m = [k](Uint8 p, Uint8 q) { return static_cast<Uint8>(std::lround(p + (q - p) * k)); };
        return SDL_Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
    };
    // A fan from the middle over the rounded outline, corner arcs of 8 segments each.
    auto fan = [&](std::vector<SDL_Vertex>& v, std::vector<int>& idx, double l, double t, double r, double bt) {
        push_vertex(v, (l + r) / 2, (t + bt) / 2, at((t + bt) / 2, t, bt));
        const double cx[4] = {r - rr, l + rr, l + rr, r - rr}, cy[4] = {t + rr, t + rr, bt - rr, bt - rr};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= 8; ++i) {
                const double ang = (c * 90 + i * 90.0 / 8) * kPi / 180;
                const double px = cx[c] + std::cos(ang) * rr, py = cy[c] - std::sin(ang) * rr;
                push_vertex(v, px, py, at(py, t, bt));
            }
        const int n = static_cast<int>(v.size()) - 1;
        for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    };
    auto geometry = [&](double l, double t, double r, double bt) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        if (rr <= 0) {
            push_vertex(v, l, t, a);
            push_vertex(v, r, t, a);
            push_vertex(v, r, bt, b);
            push_vertex(v, l, bt, b);
            idx = {0, 1, 2, 0, 2, 3};
        } else {
            fan(v, idx, l, t, r, bt);
        }
        if (rr > 0 && own_blends_ && !listing_now()) {
            // Painted into a picture now (the shape cache's own): the fan's thin triangles a strip at a time.
            shaded_triangles_ += static_cast<long long>(idx.size() / 3);
            shade_in_strips(renderer_, v.data(), idx.data(), static_cast<int>(idx.size()));
            return;
        }
        put_geometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    };
    // Painted once at its size in pixels (bars and panels drawn every frame), then copied.
    if (x2 > x1 && y2 > y1) {
        const double sw = x2 - x1, sh = y2 - y1;
        const int pw = static_cast<int>(std::ceil(sw)), ph = static_cast<int>(std::ceil(sh));
        char key[160];
        std::snprintf(key, sizeof key, "g|%d|%d|%.3f|%.3f|%06x|%06x|%d|%.3f", pw, ph, sw, sh, top & 0xFFFFFF,
                      bottom & 0xFFFFFF, a.a, rr);
        if (rr <= 0) {
            // A square-cornered gradient is one colour a row, the colour at the row's middle, over
            // the whole pixels its width and height cover (the pixels two shaded triangles gave):
            // its rows are written straight into the picture. Shading a full-screen ground pixel by
            // pixel took about 100 ms at 1440 x 3200 in the frame that first drew it.
            const int cols = static_cast<int>(std::floor(sw)), rows = static_cast<int>(std::floor(sh));
            // Its runs of rows of one colour (opaque only: a translucent one is blended as a whole).
            std::vector<std::pair<int, SDL_Color>> runs;  // (first row, colour)
            if (a.a == 255 && b.a == 255)
                for (int y = 0; y < rows; ++y) {
                    const SDL_Color c = at(y + 0.5, 0, sh);
                    if (runs.empty() || c.r != runs.back().second.r || c.g != runs.back().second.g ||
                        c.b != runs.back().second.b)
                        runs.emplace_back(y, c);
                }
            // Opaque, inside a picture being painted by the CPU, or on the canvas a large one of few
            // colours (a screen's ground): its rows are filled straight into the target, a run of
            // rows of one colour at a time, where its own picture would have been copied (the same
            // pixels). Making that picture cost a mat 3.6 ms at 1440 x 3200, in the first of the
            // bands it is painted in; a full-screen ground's was 18 MB, made in 20-25 ms in the
            // first frame of the page that drew it.
            constexpr size_t kFewRuns = 64;
            constexpr long long kLarge = 1LL << 20;
            const bool ground = runs.size() <= kFewRuns && static_cast<long long>(cols) * rows >= kLarge &&
                                painting_.empty() && SDL_GetRenderTarget(renderer_) == canvas_;
            if (!runs.empty() && ((!painting_.empty() && software_) || ground)) {
                const int ox = static_cast<int>(static_cast<float>(x1)), oy = static_cast<int>(static_cast<float>(y1));
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                for (size_t i = 0; i < runs.size(); ++i) {
                    const auto& [y, c] = runs[i];
                    const int n = (i + 1 < runs.size() ? runs[i + 1].first : rows) - y;
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
                    put_fill(SDL_FRect{static_cast<float>(ox), static_cast<float>(oy + y), static_cast<float>(cols),
                                       static_cast<float>(n)});
                }
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                return;
            }
            SDL_Texture* tex = cached_surface(key, pw, ph, [&](SDL_Surface* surf) {
                auto* px = static_cast<uint8_t*>(surf->pixels);
                for (int y = 0; y < ph; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(px + static_cast<ptrdiff_t>(y) * surf->pitch);
                    const SDL_Color c = at(y + 0.5, 0, sh);
                    const uint32_t argb = y < rows ? (static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
                                                      static_cast<uint32_t>(c.g) << 8 | c.b)
                                                   : 0;
                    std::fill(row, row + cols, argb);
                    std::fill(row + cols, row + pw, 0u);
                }
                return true;
            });
            if (tex) {
                blit(tex, x1, y1, pw, ph);
                return;
            }
        } else if (!painting_.empty() && software_ && own_blends_ && a.a == 255 && b.a == 255) {
            // Opaque, inside a picture being painted by the CPU: its fan is shaded straight into the
            // picture, moved to the whole pixel its copy would be placed at (the same pixels), and
            // only over the rows of the band being painted. Made whole as a shape of its own, the
            // junket boards' grounds cost 7-17 ms at 1440 x 3200 in the first of their bands.
            const int ox = static_cast<int>(static_cast<float>(x1)), oy = static_cast<int>(static_cast<float>(y1));
            std::vector<SDL_Vertex> v;
            std::vector<int> idx;
            fan(v, idx, 0, 0, sw, sh);
            for (SDL_Vertex& p : v) p.position.x += static_cast<float>(ox), p.position.y += static_cast<float>(oy);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            shaded_triangles_ += static_cast<long long>(idx.size() / 3);
            shade_in_strips(renderer_, v.data(), idx.data(), static_cast<int>(idx.size()));
            return;
        } else if (SDL_Texture* tex = cached_shape(key, pw, ph, [&] { geometry(0, 0, sw, sh); })) {
            blit(tex, x1, y1, pw, ph);
            return;
        }
    }
    geometry(x1, y1, x2, y2);
}

void Gfx::line(double x1, double y1, double x2, double y2, double width, uint32_t color, double alpha) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    const double w = std::max(1.0, width * sx_);
    double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    if (len < 1e-9) return;
    const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    const SDL_Color c = to_color(color, alpha);
    if (dx == 0 || dy == 0) {
        // Along a pixel row or column: a rectangle at whole pixels, at least a pixel thick.
        set_color(color, alpha);
        fill_shape(whole_pixels(std::min(x1, x2) - std::fabs(nx), std::min(y1, y2) - std::fabs(ny),
                              std::max(x1, x2) + std::fabs(nx), std::max(y1, y2) + std::fabs(ny), 1));
        return;
    }
    std::vector<SDL_Vertex> v;
    push_vertex(v, x1 + nx, y1 + ny, c);
    push_vertex(v, x2 + nx, y2 + ny, c);
    push_vertex(v, x2 - nx, y2 - ny, c);
    push_vertex(v, x1 - nx, y1 - ny, c);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    put_geometry(v.data(), 4, idx, 6);
}

void Gfx::circle(double x, double y, double r, uint32_t color, double alpha, double ring) {
    if (!renderer_ || !drawing() || r <= 0) return;
    double cx = x, cy = y;
    apply(cx, cy);
    const double pr = r * sx_;
    const int seg = std::clamp(static_cast<int>(pr * 1.5), 16, 96);
    const SDL_Color c = to_color(color, alpha);
    const bool disc = ring <= 0 || ring >= r;
    const double ir = disc ? 0 : (r - ring) * sx_;
    // A disc is a face (a chip's label must fit it) and covers what it is drawn over.
    if (recording_ && disc)
        record(DrawRecord::Picture, SDL_GetRenderTarget(renderer_) != canvas_ ? "face" : "disc", cx - pr, cy - pr,
               cx + pr, cy + pr, alpha, 0, 0, color & 0xFFFFFF, true);
    // Painted once for its size, colour and quarter-pixel place, then copied (a scoreboard draws
    // dozens of the same circle).
    if (sx_ == sy_ && pr < 512) {
        const double left = cx - pr - 1, top = cy - pr - 1;
        double ix = std::floor(left), iy = std::floor(top);
        long qx = std::lround((left - ix) * 4), qy = std::lround((top - iy) * 4);
        if (qx == 4) ix += 1, qx = 0;
        if (qy == 4) iy += 1, qy = 0;
        const int size = static_cast<int>(std::ceil(2 * pr)) + 3;
        char key[128];
        std::snprintf(key, sizeof key, "c|%.3f|%.3f|%06x|%d|%ld|%ld", pr, ir, color & 0xFFFFFF, c.a, qx, qy);
        const double ccx = pr + 1 + qx / 4.0, ccy = pr + 1 + qy / 4.0;
        if (SDL_Texture* tex = cached_shape(key, size, size, [&] { circle_geometry(ccx, ccy, pr, ir, seg, c, disc); })) {
            blit(tex, ix, iy, size, size);
            return;
        }
    }
    circle_geometry(cx, cy, pr, ir, seg, c, disc);
}

void Gfx::circle_geometry(double cx, double cy, double pr, double ir, int seg, const SDL_Color& c, bool disc) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    if (disc) {
        push_vertex(v, cx, cy, c);
        for (int i = 0; i < seg; ++i) {
            const double a = 2 * kPi * i / seg;
            push_vertex(v, cx + std::cos(a) * pr, cy + std::sin(a) * pr, c);
            idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % seg});
        }
    } else {
        for (int i = 0; i < seg; ++i) {
            const double a = 2 * kPi * i / seg;
            push_vertex(v, cx + std::cos(a) * pr, cy + std::sin(a) * pr, c);
            push_vertex(v, cx + std::cos(a) * ir, cy + std::sin(a) * ir, c);
            const int p = 2 * i, q = 2 * ((i + 1) % seg);
            idx.insert(idx.end(), {p, p + 1, q, q, p + 1, q + 1});
        }
    }
    put_geometry(v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Gfx::triangle(double x1, double y1, double x2, double y2, double x3, double y3, uint32_t color, double alpha) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    apply(x3, y3);
    const SDL_Color c = to_color(color, alpha);
    std::vector<SDL_Vertex> v;
    push_vertex(v, x1, y1, c);
    push_vertex(v, x2, y2, c);
    push_vertex(v, x3, y3, c);
    put_geometry(v.data(), 3, nullptr, 0);
}

}  // namespace plat

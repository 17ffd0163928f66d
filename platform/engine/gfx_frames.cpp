// Gfx's side of the frame list (frame_list.h): draws onto the canvas listed with the renderer's and
// texture's state they need, and a frame's list run through the renderer where it changed.
#include <SDL.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/engine/frame_list.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

namespace plat {
namespace {

using Box = PixelBox;

// The list keeps the renderer's vertices and blend modes as plain values of the same layout.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) && offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(int{kBlendNone} == int{SDL_BLENDMODE_NONE} && int{kBlendBlend} == int{SDL_BLENDMODE_BLEND});

Box meet(const Box& a, const Box& b) {
    return Box{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}
Box join(const Box& a, const Box& b) {
    return Box{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
bool contains(const Box& outer, const Box& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

SDL_Texture* texture_of(const DrawCmd& c) { return static_cast<SDL_Texture*>(c.key.tex); }

}  // namespace

bool Gfx::listing_now() {
    const bool on_canvas = SDL_GetRenderTarget(renderer_) == canvas_;
    // Drawn onto the canvas outside a frame: it no longer shows the last frame's list.
    if (on_canvas && !frames_.listing()) frames_.redraw_all();
    return frames_.listing() && on_canvas;
}

namespace {
// The state every listed command shares: its clip.
void fill_clip(SDL_Renderer* r, uint8_t& has_clip, int clip[4]) {
    has_clip = SDL_RenderIsClipEnabled(r) ? 1 : 0;
    if (has_clip) {
        SDL_Rect c;
        SDL_RenderGetClipRect(r, &c);
        clip[0] = c.x, clip[1] = c.y, clip[2] = c.w, clip[3] = c.h;
    }
}

// A copy of a texture as listed: its blend mode and colour and alpha mods are part of what is drawn.
DrawCmd copy_cmd(SDL_Texture* t, DrawCmd::Op op) {
    DrawCmd c = DrawCmd::of(op);
    c.key.tex = t;
    SDL_BlendMode bm;
    SDL_GetTextureBlendMode(t, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    SDL_GetTextureColorMod(t, &c.key.r, &c.key.g, &c.key.b);
    SDL_GetTextureAlphaMod(t, &c.key.a);
    return c;
}

}  // namespace

void Gfx::put_copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
    if (!listing_now()) {
        SDL_RenderCopyF(renderer_, t, src, &dst);
        return;
    }
    DrawCmd c = copy_cmd(t, DrawCmd::Copy);
    int sw = 0, sh = 0;
    if (src) {
        c.key.has_src = 1;
        c.key.src[0] = src->x, c.key.src[1] = src->y, c.key.src[2] = src->w, c.key.src[3] = src->h;
        sw = src->w, sh = src->h;
    } else {
        SDL_QueryTexture(t, nullptr, nullptr, &sw, &sh);
    }
    c.key.dst[0] = dst.x, c.key.dst[1] = dst.y, c.key.dst[2] = dst.w, c.key.dst[3] = dst.h;
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    c.exact = dst.w == static_cast<float>(sw) && dst.h == static_cast<float>(sh);
    c.volatile_ = t == surf_;
    const float box[4] = {dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
    frames_.add(c, box);
}

void Gfx::put_copy_ex(SDL_Texture* t, const SDL_FRect& dst, double angle, const SDL_FPoint& centre, int flip) {
    if (!listing_now()) {
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    DrawCmd c = copy_cmd(t, DrawCmd::CopyEx);
    c.key.dst[0] = dst.x, c.key.dst[1] = dst.y, c.key.dst[2] = dst.w, c.key.dst[3] = dst.h;
    c.key.angle = angle;
    c.key.center[0] = centre.x, c.key.center[1] = centre.y;
    c.key.flip = static_cast<uint8_t>(flip);
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    c.exact = false;
    c.volatile_ = t == surf_;
    // The turned rectangle's corners about the centre, a pixel more for the renderer's rounding.
    const double a = angle * 3.14159265358979323846 / 180, ca = std::cos(a), sa = std::sin(a);
    const double cx = dst.x + centre.x, cy = dst.y + centre.y;
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (const double px : {static_cast<double>(dst.x), static_cast<double>(dst.x) + dst.w})
        for (const double py : {static_cast<double>(dst.y), static_cast<double>(dst.y) + dst.h}) {
            const double rx = cx + (px - cx) * ca - (py - cy) * sa, ry = cy + (px - cx) * sa + (py - cy) * ca;
            box[0] = std::min(box[0], static_cast<float>(rx) - 1);
            box[1] = std::min(box[1], static_cast<float>(ry) - 1);
            box[2] = std::max(box[2], static_cast<float>(rx) + 1);
            box[3] = std::max(box[3], static_cast<float>(ry) + 1);
        }
    frames_.add(c, box);
}

void Gfx::put_fill(const SDL_FRect& r) {
    if (!listing_now()) {
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    DrawCmd c = DrawCmd::of(DrawCmd::Fill);
    SDL_GetRenderDrawColor(renderer_, &c.key.r, &c.key.g, &c.key.b, &c.key.a);
    SDL_BlendMode bm;
    SDL_GetRenderDrawBlendMode(renderer_, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    c.key.dst[0] = r.x, c.key.dst[1] = r.y, c.key.dst[2] = r.w, c.key.dst[3] = r.h;
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    c.exact = true;
    const float box[4] = {r.x, r.y, r.x + r.w, r.y + r.h};
    frames_.add(c, box);
}

void Gfx::put_geometry(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (!listing_now()) {
        shaded_triangles_ += ni / 3;
        SDL_RenderGeometry(renderer_, nullptr, v, nv, idx, ni);
        return;
    }
    DrawCmd c = DrawCmd::of(DrawCmd::Geometry);
    SDL_BlendMode bm;
    SDL_GetRenderDrawBlendMode(renderer_, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    frames_.add_geometry(c, reinterpret_cast<const DrawVertex*>(v), nv, idx, ni);
}

void Gfx::begin_group() {
    if (groups_on_ && listing_now() && !frames_.grouping()) frames_.begin_group();
}

void Gfx::end_group(const void* id) {
    if (!frames_.grouping()) return;
    DrawList draws;
    Box box{0, 0, 0, 0};
    DrawCmd copy;
    if (!listing_now() || !frames_.group_draws(draws, box, copy) || box.x2 - box.x1 > w_ || box.y2 - box.y1 > h_) {
        frames_.end_group(false);
        return;
    }
    auto it = std::find_if(groups_.begin(), groups_.end(), [id](const Group& g) { return g.id == id; });
    if (it == groups_.end()) {
        // Its first frame draws it one by one: a picture of it is made in the next, if it comes
        // (a first frame often makes much else, and shows little of what slides in).
        groups_.push_back(Group{});
        groups_.back().id = id;
        groups_.back().used = frame_tick_;
        frames_.end_group(false);
        return;
    }
    Group& g = *it;
    g.used = frame_tick_;
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    const Box all{0, 0, w, h};
    // The picture is painted where it is seen, as it comes into view (a keypad sliding up from
    // below paints the rows it shows, not all of them in its first frame), and again where its
    // draws change; whole at once when a draw could differ clipped (a scaled copy).
    bool whole = false;
    for (const DrawCmd& c : draws.cmds) whole = whole || !c.exact;
    Box seen = meet(all, Box{-box.x1, -box.y1, w_ - box.x1, h_ - box.y1});
    if (copy.key.has_clip) seen = meet(seen, Box{copy.key.clip[0] - box.x1, copy.key.clip[1] - box.y1,
                                                copy.key.clip[0] + copy.key.clip[2] - box.x1,
                                                copy.key.clip[1] + copy.key.clip[3] - box.y1});
    bool painted_now = false;
    if (!g.tex || g.w != w || g.h != h) {
        retire_texture(g.tex);
        g.tex = make_target(w, h);
        g.w = w, g.h = h;
        g.painted = Box{0, 0, 0, 0};
        g.draws = std::move(draws);
        if (g.tex) ++group_pictures_made_;
    } else if (!g.draws.same(draws)) {
        // Where they differ, as the frame list finds it on the canvas.
        FrameList in_picture;
        in_picture.begin(w, h, false);
        std::vector<Box> changed;
        const bool part = !whole && in_picture.diff(g.draws, g.draws.cmds.size(), draws, draws.cmds.size(), 0, changed);
        in_picture.stop_listing();
        g.draws = std::move(draws);
        if (!part) g.painted = Box{0, 0, 0, 0};
        for (const Box& r : changed)
            if (!meet(r, g.painted).empty()) paint_group(g, meet(r, g.painted)), painted_now = true;
    }
    if (g.tex && !seen.empty() && !contains(g.painted, seen)) {
        Box want = whole ? all : g.painted.empty() ? seen : join(g.painted, seen);
        Box strip = want;
        // Only the rows newly seen, when the picture comes up or down into view.
        if (!g.painted.empty() && !whole && want.x1 == g.painted.x1 && want.x2 == g.painted.x2) {
            if (want.y1 == g.painted.y1) strip.y1 = g.painted.y2;
            else if (want.y2 == g.painted.y2) strip.y2 = g.painted.y1;
        }
        paint_group(g, strip);
        g.painted = want;
        painted_now = true;
    }
    frames_.end_group(g.tex != nullptr);
    if (!g.tex) return;
    // Its painted part copied unblended, at whole pixels, under the clip the group's draws shared;
    // changed under the same texture, it is never the last frame's copy.
    const Box& o = g.painted;
    copy.key.op = DrawCmd::Copy;
    copy.key.tex = g.tex;
    copy.key.blend = kBlendNone;
    copy.key.r = copy.key.g = copy.key.b = copy.key.a = 255;
    copy.key.has_src = 1;
    copy.key.src[0] = o.x1, copy.key.src[1] = o.y1, copy.key.src[2] = o.x2 - o.x1, copy.key.src[3] = o.y2 - o.y1;
    const float dst[4] = {static_cast<float>(box.x1 + o.x1), static_cast<float>(box.y1 + o.y1),
                          static_cast<float>(o.x2 - o.x1), static_cast<float>(o.y2 - o.y1)};
    std::memcpy(copy.key.dst, dst, sizeof dst);
    copy.exact = true;
    copy.volatile_ = painted_now;
    // Its pixels, a pixel within the box the list adds round every draw.
    const float at[4] = {dst[0] + 1, dst[1] + 1, dst[0] + dst[2] - 1, dst[1] + dst[3] - 1};
    if (!o.empty()) frames_.add(copy, at);
}

void Gfx::paint_group(Group& g, const PixelBox& region) {
    // From the first draw on, which replaces every pixel: the picture needs no clearing, and a copy
    // of it shows what the draws leave over any ground.
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_BlendMode dbm;
    SDL_GetRenderDrawBlendMode(renderer_, &dbm);
    SDL_Rect clip{0, 0, 0, 0};
    const bool had_clip = SDL_RenderIsClipEnabled(renderer_);
    if (had_clip) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, g.tex);
    run_list(g.draws, 0, g.draws.cmds.size(), &region);
    SDL_SetRenderTarget(renderer_, target);
    // (A change of target drops the clip.)
    SDL_RenderSetClipRect(renderer_, had_clip ? &clip : nullptr);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, dbm);
}

void Gfx::free_groups(bool all) {
    // A group not drawn in the frame just listed lets its picture go.
    size_t keep = 0;
    for (Group& g : groups_) {
        if (!all && g.used == frame_tick_) {
            if (&groups_[keep] != &g) groups_[keep] = std::move(g);
            ++keep;
            continue;
        }
        if (all) {
            if (g.tex) SDL_DestroyTexture(g.tex);
        } else {
            retire_texture(g.tex);
        }
    }
    groups_.resize(keep);
}

void Gfx::run_cmd(const DrawList& l, const DrawCmd& c) {
    const DrawCmd::Key& k = c.key;
    SDL_Texture* tex = texture_of(c);
    const SDL_FRect dst{k.dst[0], k.dst[1], k.dst[2], k.dst[3]};
    switch (k.op) {
        case DrawCmd::Copy:
        case DrawCmd::CopyEx: {
            // The texture as it was when listed, then as its owner left it.
            SDL_BlendMode bm;
            Uint8 r, g, b, a;
            SDL_GetTextureBlendMode(tex, &bm);
            SDL_GetTextureColorMod(tex, &r, &g, &b);
            SDL_GetTextureAlphaMod(tex, &a);
            SDL_SetTextureBlendMode(tex, static_cast<SDL_BlendMode>(k.blend));
            SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(tex, k.a);
            if (k.op == DrawCmd::CopyEx) {
                const SDL_FPoint centre{k.center[0], k.center[1]};
                SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, k.angle, &centre, static_cast<SDL_RendererFlip>(k.flip));
            } else if (!blend_copy(tex, k)) {
                if (k.blend == SDL_BLENDMODE_BLEND) renderer_blended_px_ += fill_box(dst, Box{0, 0, w_, h_}).area();
                const SDL_Rect src{k.src[0], k.src[1], k.src[2], k.src[3]};
                SDL_RenderCopyF(renderer_, tex, k.has_src ? &src : nullptr, &dst);
            }
            SDL_SetTextureBlendMode(tex, bm);
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
            break;
        }
        case DrawCmd::Fill:
            if (k.blend == SDL_BLENDMODE_BLEND && k.a < 255 && blend_fill(k.r, k.g, k.b, k.a, dst)) break;
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(k.blend));
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        case DrawCmd::Geometry:
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(k.blend));
            SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(l.verts.data()) + c.v0, k.nv,
                               k.ni ? l.idx.data() + c.i0 : nullptr, k.ni);
            break;
    }
}

namespace {

// x / 255 rounded down, for x up to 255 * 255: in 16 bits, so the compiler packs eight to a register
// and divides by a multiplication.
inline uint16_t by_255(uint16_t x) { return static_cast<uint16_t>(x / 255); }
inline uint16_t times(uint32_t a, uint32_t b) { return static_cast<uint16_t>(a * b); }

// Colour `rgb` at opacity a laid over n pixels of `from`, written to `to` (the same pixels, or as
// many elsewhere), as the renderer blends a fill: each channel becomes under * (255 - a) / 255 +
// colour * a / 255 (the alpha under * (255 - a) / 255 + a), both products rounded down. Byte by
// byte, sixteen at a time through a block of its own (so `to` may be `from`), which the compiler
// holds in one vector register.
void blend_pixels(const uint32_t* from, uint32_t* to, size_t n, uint32_t rgb, uint32_t a) {
    const uint32_t keep = 255 - a;
    const uint32_t over_px = a << 24 | by_255(times(rgb >> 16 & 0xFF, a)) << 16 |
                             by_255(times(rgb >> 8 & 0xFF, a)) << 8 | by_255(times(rgb & 0xFF, a));
    uint8_t over[16];
    for (int k = 0; k < 16; k += 4) std::memcpy(over + k, &over_px, 4);
    const auto* s = reinterpret_cast<const uint8_t*>(from);
    auto* d = reinterpret_cast<uint8_t*>(to);
    const size_t all = 4 * n;
    size_t j = 0;
    for (; j + 16 <= all; j += 16) {
        uint8_t v[16];
        std::memcpy(v, s + j, 16);
        for (int k = 0; k < 16; ++k) v[k] = static_cast<uint8_t>(by_255(times(v[k], keep)) + over[k]);
        std::memcpy(d + j, v, 16);
    }
    for (; j < all; ++j) d[j] = static_cast<uint8_t>(by_255(times(s[j], keep)) + over[j & 3]);
}

// Each byte d = s * a / 255 + d * (255 - a) / 255, both products rounded down (restrict: no two
// overlap, so the compiler does sixteen at a time).
void blend_bytes(uint8_t* __restrict d, const uint8_t* __restrict s, const uint8_t* __restrict a, size_t n) {
    const auto one = [](uint8_t dd, uint8_t ss, uint8_t aa) {
        return static_cast<uint8_t>(by_255(times(ss, aa)) + by_255(times(dd, 255u - aa)));
    };
    size_t j = 0;
    for (; j + 16 <= n; j += 16)
        for (size_t k = j; k < j + 16; ++k) d[k] = one(d[k], s[k], a[k]);
    for (; j < n; ++j) d[j] = one(d[j], s[j], a[j]);
}

// n pixels' alphas at opacity m / 255 into all four bytes of `a`'s words, and the pixels made opaque.
void scale_alphas(uint8_t* __restrict s, uint8_t* __restrict a, size_t n, uint32_t m) {
    constexpr size_t kAlpha = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
    const auto one = [&](size_t i) {
        const auto sa = static_cast<uint8_t>(by_255(times(s[4 * i + kAlpha], m)));
        a[4 * i] = a[4 * i + 1] = a[4 * i + 2] = a[4 * i + 3] = sa;
        s[4 * i + kAlpha] = 0xFF;
    };
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (size_t k = i; k < i + 4; ++k) one(k);
    for (; i < n; ++i) one(i);
}

// A picture's n pixels, with an alpha channel, laid at opacity m over n pixels as the renderer copies
// it: the picture's alpha scaled by m / 255, its colour by that alpha, and each channel under it (its
// alpha too) kept by (255 - alpha) / 255, every product rounded down. The picture made opaque blends
// its alpha byte to the alpha at the opacity, so the blend is the same for every byte. `pic` is
// changed; `scaled` is room for n words.
void blend_picture(uint32_t* px, uint32_t* pic, uint32_t* scaled, size_t n, uint32_t m) {
    scale_alphas(reinterpret_cast<uint8_t*>(pic), reinterpret_cast<uint8_t*>(scaled), n, m);
    blend_bytes(reinterpret_cast<uint8_t*>(px), reinterpret_cast<const uint8_t*>(pic),
                reinterpret_cast<const uint8_t*>(scaled), 4 * n);
}

// A picture's n pixels laid over n pixels at full opacity, as the renderer's loop for that blends
// them: an opaque pixel copied, a clear one left out, and in between each channel s * a / 256 +
// d * (255 - a) / 256, both products rounded down (the alpha's as if the picture's were 255).
inline uint32_t over_one(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t sc = sh == 24 ? 255 : s >> sh & 0xFF, dc = d >> sh & 0xFF;
        out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << sh;
    }
    return out;
}

void blend_over(uint32_t* __restrict px, const uint32_t* __restrict pic, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), ones = _mm_set1_epi16(255);
    const __m128i alpha_byte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pic + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        const __m128i a32 = _mm_srli_epi32(s, 24);
        const __m128i opaque = _mm_cmpeq_epi32(a32, full), clear = _mm_cmpeq_epi32(a32, zero);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), s);
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        // Each pixel's alpha in its four 16-bit lanes.
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i alo = _mm_unpacklo_epi32(a16, a16), ahi = _mm_unpackhi_epi32(a16, a16);
        const __m128i so = _mm_or_si128(s, alpha_byte);
        const auto half = [&](__m128i sw, __m128i dw, __m128i aw) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, aw), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(ones, aw)), 8));
        };
        const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(d, zero), alo),
                                               half(_mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(d, zero), ahi));
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d)),
                                         _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), out);
    }
#endif
    for (; i < n; ++i) px[i] = over_one(px[i], pic[i]);
}

}  // namespace

bool Gfx::blend_copy(SDL_Texture* t, const DrawCmd::Key& k) {
    // A picture with an alpha channel copied at an opacity takes the software renderer's slowest
    // loop (ten times a copy): a painted picture (one the renderer can read back) at its own size
    // is blended here instead, as blend_rows blends a fill. (Not a small one: where the pixels
    // must be read out band by band, that costs more than it saves.) At full opacity the renderer's
    // loop is faster, but a tall page's plate still cost several milliseconds: blended here where
    // the pixels of both are known.
    constexpr long long kLeast = 64 * 64;
    if (!software_ || !own_blends_ || k.blend != SDL_BLENDMODE_BLEND) return false;
    if (k.r != 255 || k.g != 255 || k.b != 255) return false;
    const bool full = k.a == 255;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!target || SDL_QueryTexture(t, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    if (!full && (access != SDL_TEXTUREACCESS_TARGET || !band_texture())) return false;
    const SDL_Rect src = k.has_src ? SDL_Rect{k.src[0], k.src[1], k.src[2], k.src[3]} : SDL_Rect{0, 0, tw, th};
    // The renderer places a copy at whole pixels, cut towards zero, and scales it unless the sizes
    // then agree.
    const int dx = static_cast<int>(k.dst[0]), dy = static_cast<int>(k.dst[1]);
    if (static_cast<int>(k.dst[2]) != src.w || static_cast<int>(k.dst[3]) != src.h) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    Box clip{0, 0, w_, h_};
    SDL_Rect c{0, 0, 0, 0};
    const bool had_clip = SDL_RenderIsClipEnabled(renderer_);
    if (had_clip) {
        SDL_RenderGetClipRect(renderer_, &c);
        clip = meet(clip, Box{c.x, c.y, c.x + c.w, c.y + c.h});
    }
    const Box box = meet(Box{dx, dy, dx + src.w, dy + src.h}, clip);
    if (box.empty() || k.a == 0) return true;
    if (box.area() < kLeast) return false;
    const int w = box.x2 - box.x1;
    int pw = 0, ph = 0, cw = 0, ch = 0;
    const uint32_t* pic = own_pixels(t, pw, ph);
    uint32_t* out = own_pixels(target, cw, ch);
    if (pic && out && box.x2 <= cw && box.y2 <= ch) {
        // Where the pixels are: each row of the picture through a row of memory (the blend changes
        // it), laid straight onto the target's, once what is queued is drawn.
        band_words_.resize(2 * static_cast<size_t>(w));
        SDL_RenderFlush(renderer_);
        for (int y = box.y1; y < box.y2; ++y) {
            const uint32_t* row = pic + static_cast<size_t>(src.y + y - dy) * pw + src.x + box.x1 - dx;
            if (full) {
                blend_over(out + static_cast<size_t>(y) * cw + box.x1, row, static_cast<size_t>(w));
                continue;
            }
            std::memcpy(band_words_.data(), row, static_cast<size_t>(w) * 4);
            blend_picture(out + static_cast<size_t>(y) * cw + box.x1, band_words_.data(), band_words_.data() + w,
                          static_cast<size_t>(w), k.a);
        }
        return true;
    }
    if (full) return false;
    const size_t band = static_cast<size_t>(w) * kBandRows;
    band_words_.resize(2 * band);
    bool done = true;
    for (int y = box.y1; y < box.y2 && done; y += kBandRows) {
        const SDL_Rect rows{box.x1, y, w, std::min(kBandRows, box.y2 - y)}, in_band{0, 0, w, rows.h};
        const SDL_Rect from{src.x + box.x1 - dx, src.y + y - dy, rows.w, rows.h};
        SDL_SetRenderTarget(renderer_, t);
        done = SDL_RenderReadPixels(renderer_, &from, SDL_PIXELFORMAT_ARGB8888, band_words_.data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer_, target);
        void* px = nullptr;
        int pitch = 0;
        // (Only the first band can fail to be read: nothing is drawn then.)
        if (!done || SDL_LockTexture(blend_band_, &in_band, &px, &pitch) != 0) return false;
        done = SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_ARGB8888, px, pitch) == 0;
        for (int row = 0; done && row < rows.h; ++row)
            blend_picture(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(px) + row * pitch),
                          band_words_.data() + static_cast<size_t>(row) * w, band_words_.data() + band,
                          static_cast<size_t>(w), k.a);
        SDL_UnlockTexture(blend_band_);
        if (done) SDL_RenderCopy(renderer_, blend_band_, &in_band, &rows);
        banded_px_ += static_cast<long long>(w) * rows.h;
    }
    // A change of target drops the clip.
    SDL_RenderSetClipRect(renderer_, had_clip ? &c : nullptr);
    return done;
}

bool Gfx::band_texture() {
    if (!blend_band_) {
        blend_band_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_, kBandRows);
        if (blend_band_) SDL_SetTextureBlendMode(blend_band_, SDL_BLENDMODE_NONE);
    }
    return blend_band_ != nullptr;
}

uint32_t* Gfx::own_pixels(SDL_Texture* t, int& w, int& h) const {
    if (!software_ || !t) return nullptr;
    auto* px = static_cast<uint32_t*>(SDL_GetTextureUserData(t));
    return px && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 ? px : nullptr;
}

bool Gfx::blend_rows(SDL_Texture* to, const Box& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The software renderer blends a fill pixel by pixel in its slowest loop (five times slower
    // than a copy): the rows are blended here, read from the current target and written to `to`
    // (the same one, or the canvas when a fade's cover is laid over the picture kept under it).
    if (box.empty()) return true;
    SDL_Texture* from = SDL_GetRenderTarget(renderer_);
    const uint32_t rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    const int w = box.x2 - box.x1;
    int fw = 0, fh = 0, tw = 0, th = 0;
    const uint32_t* in = own_pixels(from, fw, fh);
    uint32_t* out = own_pixels(to, tw, th);
    if (in && out && box.x2 <= std::min(fw, tw) && box.y2 <= std::min(fh, th)) {
        // Where the pixels are: each read once and written once, once what is queued is drawn.
        SDL_RenderFlush(renderer_);
        for (int y = box.y1; y < box.y2; ++y)
            blend_pixels(in + static_cast<size_t>(y) * fw + box.x1, out + static_cast<size_t>(y) * tw + box.x1,
                         static_cast<size_t>(w), rgb, a);
        return true;
    }
    // Elsewhere they are read into a band of memory, blended there and copied back.
    if (!band_texture()) return false;
    for (int y = box.y1; y < box.y2; y += kBandRows) {
        const SDL_Rect rows{box.x1, y, w, std::min(kBandRows, box.y2 - y)}, band{0, 0, w, rows.h};
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(blend_band_, &band, &px, &pitch) != 0) return false;
        // (Only the first band can fail, on a renderer that cannot read its target: nothing is
        // drawn then, and the caller draws the renderer's own way.)
        const bool read = SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_ARGB8888, px, pitch) == 0;
        if (read)
            for (int row = 0; row < rows.h; ++row)
            {
                auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(px) + row * pitch);
                blend_pixels(line, line, static_cast<size_t>(w), rgb, a);
            }
        SDL_UnlockTexture(blend_band_);
        if (!read) return false;
        if (to != from) SDL_SetRenderTarget(renderer_, to);
        SDL_RenderCopy(renderer_, blend_band_, &band, &rows);
        if (to != from) SDL_SetRenderTarget(renderer_, from);
        banded_px_ += static_cast<long long>(w) * rows.h;
    }
    return true;
}

PixelBox Gfx::fill_box(const SDL_FRect& dst, const PixelBox& clip) const {
    // The pixels the renderer's own fill covers: its rectangle at whole pixels, within the clip.
    Box box{static_cast<int>(dst.x), static_cast<int>(dst.y), 0, 0};
    box.x2 = box.x1 + std::max(static_cast<int>(dst.w), 1);
    box.y2 = box.y1 + std::max(static_cast<int>(dst.h), 1);
    return meet(meet(box, Box{0, 0, w_, h_}), clip);
}

bool Gfx::blend_fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const SDL_FRect& dst) {
    if (!software_ || !own_blends_) return false;
    Box clip{0, 0, w_, h_};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        clip = Box{c.x, c.y, c.x + c.w, c.y + c.h};
    }
    return blend_rows(SDL_GetRenderTarget(renderer_), fill_box(dst, clip), r, g, b, a);
}

bool Gfx::cover_from_under(const DrawList& l, size_t at, const std::vector<Box>* regions, SDL_Texture* under) {
    // The canvas is the picture under the cover with the cover blended over it: one pass that reads
    // the one and writes the other, where a copy and then a blend would each pass over the screen.
    if (!software_ || !own_blends_) return false;
    const DrawCmd& cover = l.cmds[at];
    const DrawCmd::Key& k = cover.key;
    const Box covered = fill_box(SDL_FRect{k.dst[0], k.dst[1], k.dst[2], k.dst[3]}, cover.clip_or(Box{0, 0, w_, h_}));
    const Box whole{0, 0, w_, h_};
    const size_t count = regions ? regions->size() : 1;
    // Only where the cover lies over every pixel drawn (it does over a whole screen).
    for (size_t n = 0; n < count; ++n) {
        const Box b = regions ? meet((*regions)[n], whole) : whole;
        if (!b.empty() && !(b.x1 >= covered.x1 && b.y1 >= covered.y1 && b.x2 <= covered.x2 && b.y2 <= covered.y2))
            return false;
    }
    SDL_SetRenderTarget(renderer_, under);
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool done = true;
    for (size_t n = 0; n < count && done; ++n) {
        // (Not the rows a later draw replaces whole: a keypad over the lower part.)
        const Box b = l.rows_shown(at + 1, l.cmds.size(), regions ? meet((*regions)[n], whole) : whole);
        done = blend_rows(canvas_, b, k.r, k.g, k.b, k.a);
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    return done;
}

void Gfx::run_list(const DrawList& l, size_t from, size_t to, const PixelBox* region, bool skip_hidden) {
    const Box reg = region ? *region : Box{0, 0, w_, h_};
    bool set = false, had = false;
    Box last{0, 0, 0, 0};
    // A fill or an unturned copy that replaces every pixel of the region hides whatever was drawn
    // there before it: the list is drawn from the last such draw (see DrawList::first_shown).
    if (skip_hidden) from = l.first_shown(from, to, reg);
    for (size_t n = from; n < to && n < l.cmds.size(); ++n) {
        const DrawCmd& c = l.cmds[n];
        if (region && meet(c.box(), reg).empty()) continue;
        // Its own clip, within the region.
        bool has = c.key.has_clip != 0;
        Box clip = c.clip_or(reg);
        if (region) {
            clip = meet(clip, reg);
            has = true;
            if (clip.empty()) continue;
        }
        if (!set || has != had || (has && std::memcmp(&clip, &last, sizeof clip) != 0)) {
            if (has) {
                const SDL_Rect r{clip.x1, clip.y1, clip.x2 - clip.x1, clip.y2 - clip.y1};
                SDL_RenderSetClipRect(renderer_, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            set = true, had = has, last = clip;
        }
        run_cmd(l, c);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

long long Gfx::draw_regions(const DrawList& l, size_t from, size_t to, const std::vector<Box>* regions, bool clear) {
    const Box whole{0, 0, w_, h_};
    long long drawn = 0;
    const size_t count = regions ? regions->size() : 1;
    for (size_t n = 0; n < count; ++n) {
        const Box b = regions ? meet((*regions)[n], whole) : whole;
        if (b.empty()) continue;
        const SDL_Rect fr{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (clear) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &fr);
        }
        run_list(l, from, to, regions ? &b : nullptr);
        drawn += b.area();
    }
    return drawn;
}

void Gfx::copy_regions(SDL_Texture* from, SDL_Texture* to, const std::vector<Box>* regions) {
    SDL_SetRenderTarget(renderer_, to);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    if (!regions) {
        ++whole_copies_;
        SDL_RenderCopy(renderer_, from, nullptr, nullptr);
        return;
    }
    for (const Box& r : *regions) {
        const Box b = meet(r, Box{0, 0, w_, h_});
        if (b.empty()) continue;
        const SDL_Rect rc{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
        SDL_RenderCopy(renderer_, from, &rc, &rc);
    }
}

void Gfx::flush_frame() {
    frames_.stop_listing();
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_BlendMode dbm;
    SDL_GetRenderDrawBlendMode(renderer_, &dbm);

    const DrawList& C = frames_.current();
    const size_t nc = C.cmds.size();
    const size_t split = frames_.under_split(C);
    // A cover laid straight over a frozen screen's copy (a dialog's) reads that copy: no second
    // full-screen picture is made, filled from it and kept beside it.
    auto* lying = static_cast<SDL_Texture*>(const_cast<void*>(frames_.under_copy(C, split)));
    int access = 0, lw = 0, lh = 0;
    if (lying && (SDL_QueryTexture(lying, nullptr, &access, &lw, &lh) != 0 || access != SDL_TEXTUREACCESS_TARGET ||
                  lw != w_ || lh != h_))
        lying = nullptr;
    if (lying && under_) {
        // (What it held is of no more use: the next cover's picture begins from the canvas.)
        if (!keep_spare(under_)) SDL_DestroyTexture(under_);
        under_ = nullptr;
    }
    if (!under_ && !lying && split) {
        // (A spare one's pixels are stale: a picture under a cover begins holding nothing, and is
        // drawn or copied in full.)
        bool made = false;
        under_ = full_screen_texture(made);
        if (made) ++cover_pictures_made_;
        if (under_) SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    }
    const FramePlan plan = frames_.plan(under_ != nullptr, lying);
    redrawn_px_ = redrawn_under_px_ = 0;
    // The canvas and the picture under a cover trade places where one would be copied whole into
    // the other and then drawn over whole: a copy of the screen costs as much as a fade's frame.
    const auto trade = [&] {
        std::swap(canvas_, under_);
        if (target == under_) target = canvas_;
    };
    if (plan.split && !plan.under_copy) {
        // The picture under the cover, brought up to date. In a fade's first frame it is the canvas
        // (which shows the last frame whole), and the canvas is then written whole from it.
        under_idle_ = 0;
        if (plan.under_from_canvas && plan.from_under == FramePlan::Whole) trade();
        else if (plan.under_from_canvas) copy_regions(canvas_, under_, nullptr);
        SDL_SetRenderTarget(renderer_, under_);
        if (plan.under_draw)
            redrawn_under_px_ = draw_regions(C, 0, plan.split, plan.under_part ? &plan.under_regions : nullptr, C.clear);
    }
    size_t from = plan.from;
    if (plan.from_under != FramePlan::None) {
        const std::vector<Box>* in = plan.from_under == FramePlan::InRegions ? &plan.regions : nullptr;
        SDL_Texture* const under = plan.under_copy ? lying : under_;  // (after a trade)
        // A fade's cover is blended while the kept picture is copied, or after it.
        if (plan.split && from == plan.split && cover_from_under(C, plan.split, in, under))
            ++from;
        else if (!plan.split && !in)
            trade();  // the cover has gone: the picture that was under it is the canvas again
        else
            copy_regions(under, canvas_, in);
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    redrawn_px_ = draw_regions(C, from, nc, plan.part ? &plan.regions : nullptr, plan.clear);
    // Given back once the cover has gone (its first frame without it may still copy from it): a
    // second full-screen picture is held only while a fade or an overlay's fade runs.
    if (!plan.split && under_ && ++under_idle_ > 1) {
        // (Not kept spare unless a screen holds one: a full-screen picture more for seconds after
        // every fade.)
        if (!hold_spare_ || !keep_spare(under_)) SDL_DestroyTexture(under_);
        under_ = nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (plan.in_part) check_partial_frame(C);

    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, dbm);
    SDL_SetRenderTarget(renderer_, target);

    frames_.end_frame(plan);
    copy_from_current_ = false;  // a lazy copy is now the last frame's list
    free_groups(false);
    free_retired();
}

void Gfx::check_partial_frame(const DrawList& C) {
    // BACCARAT_CHECK_PARTIAL_FRAMES=1 checks every frame of a run and stops at the first that differs.
    static const bool check_all = SDL_getenv("BACCARAT_CHECK_PARTIAL_FRAMES") != nullptr;
    if (!verify_ && !check_all) return;
    // The same list drawn in full, compared pixel by pixel.
    SDL_Texture* check = make_target(w_, h_);
    if (!check) return;
    const long long all = static_cast<long long>(w_) * h_;
    SDL_SetRenderTarget(renderer_, check);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    run_list(C, 0, C.cmds.size(), nullptr, false);
    std::vector<uint32_t> a(static_cast<size_t>(all)), b(static_cast<size_t>(all));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, a.data(), w_ * 4);
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, b.data(), w_ * 4);
    long bad = 0;
    for (size_t n = 0; n < a.size(); ++n) bad += (a[n] & 0xFFFFFF) != (b[n] & 0xFFFFFF);
    ++verified_frames_;
    if (bad) {
        ++verify_failures_;
        SDL_Log("partial frame differs from the full one in %ld pixels", bad);
        if (check_all) std::abort();
    }
    SDL_DestroyTexture(check);
}

void Gfx::retire_texture(SDL_Texture* t) {
    if (!t) return;
    if (renderer_ && frames_.uses(t)) {
        retired_.push_back(t);
        return;
    }
    if (t != lent_copy_ || !keep_spare(t)) SDL_DestroyTexture(t);
}

bool Gfx::keep_spare(SDL_Texture* t) {
    int w = 0, h = 0;
    if (spare_copy_ || !renderer_ || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w != w_ || h != h_)
        return false;
    if (t == lent_copy_) lent_copy_ = nullptr;
    spare_copy_ = t;
    spare_since_ = frame_tick_;
    return true;
}

void Gfx::hold_spare_copy(bool on) {
    hold_spare_ = on;
    if (!on && spare_copy_) {
        SDL_DestroyTexture(spare_copy_);
        spare_copy_ = nullptr;
    }
}

void Gfx::make_spare_copy() {
    if (spare_copy_ || under_ || !renderer_ || !canvas_) return;
    spare_copy_ = make_target(w_, h_);
    spare_since_ = frame_tick_;
    if (spare_copy_) ++cover_pictures_made_;
}

SDL_Texture* Gfx::full_screen_texture(bool& made) {
    SDL_Texture* t = take_spare();
    made = false;
    if (!t && spare_ahead_) {
        // The memory a leave path or a press asked for is still being faulted in (a tap released a
        // frame after its press): what is left of that costs less than a fresh mapping beside it.
        with_memory_mapped_ahead([&] { t = make_target(w_, h_); }, true);
        spare_ahead_ = false;
        made = t != nullptr;
    }
    if (!t) made = (t = make_target(w_, h_)) != nullptr;
    spare_wanted_ = false;  // what a spare was readied for has come
    return t;
}

SDL_Texture* Gfx::take_spare() {
    SDL_Texture* t = spare_copy_;
    spare_copy_ = nullptr;
    int w = 0, h = 0;
    if (t && (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w != w_ || h != h_)) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

void Gfx::ready_spare_ahead() {
    if (!software_ || !renderer_ || spare_copy_ || under_) return;
    spare_wanted_ = true;
}

void Gfx::make_spare_ahead(std::chrono::steady_clock::time_point until) {
    if (spare_wanted_ && !spare_ahead_) {
        // Begun once the frame that asked is drawn, and only when its fade has not come in it: a tap's
        // release starts the fade in the frame it asks (its first frame made its own picture), and a
        // mapping faulted in beside a frame slows that frame (a tap's events at 1440 x 3200 took
        // 20-26 ms in place of 1).
        if (under_ || spare_copy_) {
            spare_wanted_ = false;
            return;
        }
        map_texture_memory_ahead(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
        spare_ahead_ = true;
        return;
    }
    // Once the cover it was for has come (its first frame made its own picture), the memory is let
    // go at once, in a frame with time to spare or not.
    if (!spare_ahead_ || (spare_wanted_ && std::chrono::steady_clock::now() >= until)) return;
    if (with_memory_mapped_ahead([this] {
            if (spare_wanted_) make_spare_copy();
        }))
        spare_ahead_ = spare_wanted_ = false;
}

void Gfx::free_retired() {
    size_t keep = 0;
    for (SDL_Texture* t : retired_) {
        if (frames_.uses(t)) retired_[keep++] = t;
        else if (t != lent_copy_ || !keep_spare(t)) SDL_DestroyTexture(t);
    }
    retired_.resize(keep);
    if (spare_copy_ && !hold_spare_ && frame_tick_ > spare_since_ + kSpareCopyFrames) {
        SDL_DestroyTexture(spare_copy_);
        spare_copy_ = nullptr;
    }
}

void Gfx::drop_lists() {
    // A copy not yet made needed them: it is lost with them.
    if (surf_lazy_) surf_valid_ = surf_lazy_ = false;
    frames_.drop();
    if (under_) SDL_DestroyTexture(under_);
    under_ = nullptr;
    if (blend_band_) SDL_DestroyTexture(blend_band_);
    blend_band_ = nullptr;
    band_words_ = std::vector<uint32_t>();
    free_groups(true);
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    if (spare_copy_) SDL_DestroyTexture(spare_copy_);
    spare_copy_ = lent_copy_ = nullptr;
}

}  // namespace plat

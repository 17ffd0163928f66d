// The frame list: draws onto the canvas are listed during a frame and done at its end, only where
// the picture changed since the last frame (see gfx.h).
//
// Two lists are compared draw by draw, in order: a common subsequence of equal draws is matched, and
// every draw left over in either list (one that came, went, moved, or changed its picture, colour,
// opacity or clip) marks the pixels it can touch as changed. Outside those regions each pixel is
// reached by the same matched draws in the same order as in the last frame, so it already shows
// this frame. Each changed region is cleared as the frame would be and drawn again with every draw
// of the list that reaches it, clipped to the region. A scaled or turned copy may sample its picture
// differently when clipped, so a region grows to hold the whole of every such draw that reaches it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/engine/gfx.h"

namespace plat {
namespace {

uint64_t fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

struct Box {
    int x1, y1, x2, y2;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
};

Box box_of(const int b[4]) { return Box{b[0], b[1], b[2], b[3]}; }
Box meet(const Box& a, const Box& b) {
    return Box{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}
Box join(const Box& a, const Box& b) {
    return Box{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
bool contains(const Box& outer, const Box& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}
bool near(const Box& a, const Box& b, int gap) {
    return a.x1 < b.x2 + gap && b.x1 < a.x2 + gap && a.y1 < b.y2 + gap && b.y1 < a.y2 + gap;
}

// Joins regions that overlap or nearly touch until none do; then, past a count, the pair whose
// join adds the least area.
void merge(std::vector<Box>& r) {
    constexpr int kGap = 8;
    constexpr size_t kMost = 12;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < r.size() && !changed; ++i)
            for (size_t j = i + 1; j < r.size(); ++j)
                if (near(r[i], r[j], kGap)) {
                    r[i] = join(r[i], r[j]);
                    r.erase(r.begin() + static_cast<long>(j));
                    changed = true;
                    break;
                }
    }
    while (r.size() > kMost) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < r.size(); ++i)
            for (size_t j = i + 1; j < r.size(); ++j) {
                const long long cost = join(r[i], r[j]).area() - r[i].area() - r[j].area();
                if (best < 0 || cost < best) best = cost, bi = i, bj = j;
            }
        r[bi] = join(r[bi], r[bj]);
        r.erase(r.begin() + static_cast<long>(bj));
        merge(r);  // the join may now overlap others
    }
}

}  // namespace

void Gfx::FrameList::reset() {
    cmds.clear();
    verts.clear();
    idx.clear();
    room_end = 0;
    clear = true;
}

bool Gfx::listing_now() {
    const bool on_canvas = SDL_GetRenderTarget(renderer_) == canvas_;
    // Drawn onto the canvas outside a frame: it no longer shows the last frame's list.
    if (on_canvas && !listing_) prev_valid_ = false;
    return listing_ && on_canvas;
}

void Gfx::list_cmd(Cmd& c, const float box[4]) {
    // The pixels it can touch, a pixel wider on each side than its float extent, within its clip.
    Box b{static_cast<int>(std::floor(box[0])) - 1, static_cast<int>(std::floor(box[1])) - 1,
          static_cast<int>(std::ceil(box[2])) + 1, static_cast<int>(std::ceil(box[3])) + 1};
    b = meet(b, Box{0, 0, w_, h_});
    if (c.key.has_clip) b = meet(b, Box{c.key.clip[0], c.key.clip[1], c.key.clip[0] + c.key.clip[2], c.key.clip[1] + c.key.clip[3]});
    if (b.empty()) return;  // nothing of it is on the canvas
    c.bounds[0] = b.x1, c.bounds[1] = b.y1, c.bounds[2] = b.x2, c.bounds[3] = b.y2;
    c.hash = fnv(&c.key, sizeof c.key);
    cur_.cmds.push_back(c);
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
}  // namespace

// A copy of a texture as listed: its blend mode and colour and alpha mods are part of what is drawn.
Gfx::Cmd Gfx::copy_cmd(SDL_Texture* t, uint8_t op) {
    Cmd c;
    std::memset(&c, 0, sizeof c);
    c.key.op = op;
    c.key.tex = t;
    SDL_BlendMode bm;
    SDL_GetTextureBlendMode(t, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    SDL_GetTextureColorMod(t, &c.key.r, &c.key.g, &c.key.b);
    SDL_GetTextureAlphaMod(t, &c.key.a);
    return c;
}

void Gfx::put_copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
    if (!listing_now()) {
        SDL_RenderCopyF(renderer_, t, src, &dst);
        return;
    }
    Cmd c = copy_cmd(t, Cmd::Copy);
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
    list_cmd(c, box);
}

void Gfx::put_copy_ex(SDL_Texture* t, const SDL_FRect& dst, double angle, const SDL_FPoint& centre, int flip) {
    if (!listing_now()) {
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    Cmd c = copy_cmd(t, Cmd::CopyEx);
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
    list_cmd(c, box);
}

void Gfx::put_fill(const SDL_FRect& r) {
    if (!listing_now()) {
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    Cmd c;
    std::memset(&c, 0, sizeof c);
    c.key.op = Cmd::Fill;
    SDL_GetRenderDrawColor(renderer_, &c.key.r, &c.key.g, &c.key.b, &c.key.a);
    SDL_BlendMode bm;
    SDL_GetRenderDrawBlendMode(renderer_, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    c.key.dst[0] = r.x, c.key.dst[1] = r.y, c.key.dst[2] = r.w, c.key.dst[3] = r.h;
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    c.exact = true;
    const float box[4] = {r.x, r.y, r.x + r.w, r.y + r.h};
    list_cmd(c, box);
}

void Gfx::put_geometry(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (!listing_now()) {
        SDL_RenderGeometry(renderer_, nullptr, v, nv, idx, ni);
        return;
    }
    if (nv <= 0) return;
    Cmd c;
    std::memset(&c, 0, sizeof c);
    c.key.op = Cmd::Geometry;
    SDL_BlendMode bm;
    SDL_GetRenderDrawBlendMode(renderer_, &bm);
    c.key.blend = static_cast<uint8_t>(bm);
    fill_clip(renderer_, c.key.has_clip, c.key.clip);
    c.key.nv = nv;
    c.key.ni = idx ? ni : 0;
    c.v0 = static_cast<int>(cur_.verts.size());
    c.i0 = static_cast<int>(cur_.idx.size());
    cur_.verts.insert(cur_.verts.end(), v, v + nv);
    if (idx) cur_.idx.insert(cur_.idx.end(), idx, idx + ni);
    c.key.geo_hash = fnv(v, sizeof(SDL_Vertex) * static_cast<size_t>(nv));
    if (idx) c.key.geo_hash = fnv(idx, sizeof(int) * static_cast<size_t>(ni), c.key.geo_hash);
    // Triangles fill by their pixels' centres, the same clipped or not.
    c.exact = true;
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < nv; ++i) {
        box[0] = std::min(box[0], v[i].position.x - 1);
        box[1] = std::min(box[1], v[i].position.y - 1);
        box[2] = std::max(box[2], v[i].position.x + 1);
        box[3] = std::max(box[3], v[i].position.y + 1);
    }
    const size_t before = cur_.cmds.size();
    list_cmd(c, box);
    if (cur_.cmds.size() == before) {  // off the canvas: its geometry is not kept
        cur_.verts.resize(static_cast<size_t>(c.v0));
        cur_.idx.resize(static_cast<size_t>(c.i0));
    }
}

void Gfx::run_cmd(const FrameList& l, const Cmd& c) {
    const Cmd::Key& k = c.key;
    const SDL_FRect dst{k.dst[0], k.dst[1], k.dst[2], k.dst[3]};
    switch (k.op) {
        case Cmd::Copy:
        case Cmd::CopyEx: {
            // The texture as it was when listed, then as its owner left it.
            SDL_BlendMode bm;
            Uint8 r, g, b, a;
            SDL_GetTextureBlendMode(k.tex, &bm);
            SDL_GetTextureColorMod(k.tex, &r, &g, &b);
            SDL_GetTextureAlphaMod(k.tex, &a);
            SDL_SetTextureBlendMode(k.tex, static_cast<SDL_BlendMode>(k.blend));
            SDL_SetTextureColorMod(k.tex, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(k.tex, k.a);
            if (k.op == Cmd::Copy) {
                const SDL_Rect src{k.src[0], k.src[1], k.src[2], k.src[3]};
                SDL_RenderCopyF(renderer_, k.tex, k.has_src ? &src : nullptr, &dst);
            } else {
                const SDL_FPoint centre{k.center[0], k.center[1]};
                SDL_RenderCopyExF(renderer_, k.tex, nullptr, &dst, k.angle, &centre, static_cast<SDL_RendererFlip>(k.flip));
            }
            SDL_SetTextureBlendMode(k.tex, bm);
            SDL_SetTextureColorMod(k.tex, r, g, b);
            SDL_SetTextureAlphaMod(k.tex, a);
            break;
        }
        case Cmd::Fill:
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(k.blend));
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        case Cmd::Geometry:
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(k.blend));
            SDL_RenderGeometry(renderer_, nullptr, l.verts.data() + c.v0, k.nv, k.ni ? l.idx.data() + c.i0 : nullptr, k.ni);
            break;
    }
}

void Gfx::run_list(const FrameList& l, size_t from, size_t to, const int* region) {
    const Box reg = region ? box_of(region) : Box{0, 0, w_, h_};
    bool set = false, had = false;
    Box last{0, 0, 0, 0};
    for (size_t n = from; n < to && n < l.cmds.size(); ++n) {
        const Cmd& c = l.cmds[n];
        if (region && meet(box_of(c.bounds), reg).empty()) continue;
        // Its own clip, within the region.
        bool has = c.key.has_clip != 0;
        Box clip = has ? Box{c.key.clip[0], c.key.clip[1], c.key.clip[0] + c.key.clip[2], c.key.clip[1] + c.key.clip[3]}
                       : reg;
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

void Gfx::flush_frame() {
    listing_ = false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_BlendMode dbm;
    SDL_GetRenderDrawBlendMode(renderer_, &dbm);

    const FrameList& P = prev_;
    FrameList& C = cur_;
    const long long all = static_cast<long long>(w_) * h_;
    bool full = !prev_valid_ || P.clear != C.clear;
    std::vector<Box> regions;
    if (!full) {
        auto eq = [&](const Cmd& a, const Cmd& b) {
            if (a.hash != b.hash || a.volatile_ || b.volatile_) return false;
            if (std::memcmp(&a.key, &b.key, sizeof a.key) != 0) return false;
            if (a.key.op != Cmd::Geometry) return true;
            return std::memcmp(P.verts.data() + a.v0, C.verts.data() + b.v0, sizeof(SDL_Vertex) * static_cast<size_t>(a.key.nv)) == 0 &&
                   (a.key.ni == 0 ||
                    std::memcmp(P.idx.data() + a.i0, C.idx.data() + b.i0, sizeof(int) * static_cast<size_t>(a.key.ni)) == 0);
        };
        // Matched in order; a draw skipped on either side is a change.
        constexpr size_t kLook = 48;
        size_t i = 0, j = 0;
        const size_t np = P.cmds.size(), nc = C.cmds.size();
        while (i < np && j < nc) {
            if (eq(P.cmds[i], C.cmds[j])) {
                ++i, ++j;
                continue;
            }
            size_t skip_p = 0, skip_c = 0;
            for (size_t k = 1; k <= kLook && i + k < np; ++k)
                if (eq(P.cmds[i + k], C.cmds[j])) {
                    skip_p = k;
                    break;
                }
            for (size_t k = 1; k <= kLook && j + k < nc; ++k)
                if (eq(P.cmds[i], C.cmds[j + k])) {
                    skip_c = k;
                    break;
                }
            if (skip_p && (!skip_c || skip_p <= skip_c)) {
                for (size_t k = 0; k < skip_p; ++k) regions.push_back(box_of(P.cmds[i + k].bounds));
                i += skip_p;
            } else if (skip_c) {
                for (size_t k = 0; k < skip_c; ++k) regions.push_back(box_of(C.cmds[j + k].bounds));
                j += skip_c;
            } else {
                regions.push_back(box_of(P.cmds[i].bounds));
                regions.push_back(box_of(C.cmds[j].bounds));
                ++i, ++j;
            }
        }
        for (; i < np; ++i) regions.push_back(box_of(P.cmds[i].bounds));
        for (; j < nc; ++j) regions.push_back(box_of(C.cmds[j].bounds));
        merge(regions);
        // A scaled or turned copy that reaches a region is drawn whole inside it.
        for (int round = 0; round < 8 && !full; ++round) {
            bool grown = false;
            for (const Cmd& c : C.cmds) {
                if (c.exact) continue;
                const Box b = box_of(c.bounds);
                for (const Box& r : regions)
                    if (!meet(b, r).empty() && !contains(r, b)) {
                        regions.push_back(b);
                        grown = true;
                        break;
                    }
            }
            if (!grown) break;
            merge(regions);
            if (round == 7) full = true;
        }
        long long area = 0;
        for (const Box& r : regions) area += r.area();
        if (area * 10 > all * 7) full = true;  // most of it: drawn in one pass
    }
    if (full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (C.clear) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        run_list(C, 0, C.cmds.size(), nullptr);
        redrawn_px_ = all;
    } else {
        redrawn_px_ = 0;
        for (const Box& r : regions) {
            const Box b = meet(r, Box{0, 0, w_, h_});
            if (b.empty()) continue;
            const int reg[4] = {b.x1, b.y1, b.x2, b.y2};
            if (C.clear) {
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                const SDL_Rect fr{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
                SDL_RenderFillRect(renderer_, &fr);
            }
            run_list(C, 0, C.cmds.size(), reg);
            redrawn_px_ += b.area();
        }
        // BACCARAT_CHECK_PARTIAL_FRAMES=1 checks every frame of a run and stops at the first that differs.
        static const bool check_all = SDL_getenv("BACCARAT_CHECK_PARTIAL_FRAMES") != nullptr;
        if (verify_ || check_all) {
            // The same list drawn in full, compared pixel by pixel.
            SDL_Texture* check = make_target(w_, h_);
            if (check) {
                SDL_SetRenderTarget(renderer_, check);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
                run_list(C, 0, C.cmds.size(), nullptr);
                std::vector<uint32_t> a(static_cast<size_t>(all)), b(static_cast<size_t>(all));
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, a.data(), w_ * 4);
                SDL_SetRenderTarget(renderer_, canvas_);
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, b.data(), w_ * 4);
                long bad = 0;
                for (size_t n = 0; n < a.size(); ++n) bad += (a[n] & 0xFFFFFF) != (b[n] & 0xFFFFFF);
                if (bad) {
                    ++verify_failures_;
                    SDL_Log("partial frame differs from the full one in %ld pixels", bad);
                    if (check_all) std::abort();
                }
                SDL_DestroyTexture(check);
            }
        }
    }
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, dbm);
    SDL_SetRenderTarget(renderer_, target);

    std::swap(prev_, cur_);
    cur_.reset();
    prev_valid_ = true;
    copy_from_current_ = false;  // a lazy copy is now the last frame's list
    free_retired();
}

bool Gfx::list_uses(const FrameList& l, SDL_Texture* t) const {
    for (const Cmd& c : l.cmds)
        if (c.key.tex == t) return true;
    return false;
}

void Gfx::retire_texture(SDL_Texture* t) {
    if (!t) return;
    if (renderer_ && (list_uses(cur_, t) || list_uses(prev_, t))) {
        retired_.push_back(t);
        return;
    }
    SDL_DestroyTexture(t);
}

void Gfx::free_retired() {
    size_t keep = 0;
    for (SDL_Texture* t : retired_) {
        if (list_uses(cur_, t) || list_uses(prev_, t)) retired_[keep++] = t;
        else SDL_DestroyTexture(t);
    }
    retired_.resize(keep);
}

void Gfx::drop_lists() {
    // A copy not yet made needed them: it is lost with them.
    if (surf_lazy_) surf_valid_ = surf_lazy_ = false;
    cur_.reset();
    prev_.reset();
    prev_valid_ = false;
    listing_ = false;
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

}  // namespace plat

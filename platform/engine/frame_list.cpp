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

using detail::Box;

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
            if (k.blend == SDL_BLENDMODE_BLEND && k.a < 255 && blend_fill(k.r, k.g, k.b, k.a, dst)) break;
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

bool Gfx::blend_fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const SDL_FRect& dst) {
    // The software renderer blends a fill pixel by pixel in its slowest loop, but an opaque
    // picture without alpha channel copied with an opacity in its fast one (about five times
    // faster, within two levels of the same colour): a fade's cover is copied from a band of its
    // colour, band after band.
    if (!software_) return false;
    constexpr int kRows = 32;
    const uint32_t key = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    auto it = fill_bands_.find(key);
    if (it == fill_bands_.end()) {
        if (fill_bands_.size() >= 8) drop_fill_bands();
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w_, kRows);
        if (!t) return false;
        paint_band(t, r, g, b);
        it = fill_bands_.emplace(key, t).first;
    }
    SDL_Texture* t = it->second;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, a);
    // The pixels the renderer's own fill covers: its rectangle at whole pixels, within the clip.
    Box box{static_cast<int>(dst.x), static_cast<int>(dst.y), 0, 0};
    box.x2 = box.x1 + std::max(static_cast<int>(dst.w), 1);
    box.y2 = box.y1 + std::max(static_cast<int>(dst.h), 1);
    box = meet(box, Box{0, 0, w_, h_});
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        box = meet(box, Box{c.x, c.y, c.x + c.w, c.y + c.h});
    }
    for (int y = box.y1; y < box.y2; y += kRows) {
        const int rows = std::min(kRows, box.y2 - y);
        const SDL_Rect src{0, 0, box.x2 - box.x1, rows}, to{box.x1, y, box.x2 - box.x1, rows};
        if (!src.w) break;
        SDL_RenderCopy(renderer_, t, &src, &to);
    }
    return true;
}

void Gfx::drop_fill_bands() {
    for (auto& kv : fill_bands_) SDL_DestroyTexture(kv.second);
    fill_bands_.clear();
}

void Gfx::run_list(const FrameList& l, size_t from, size_t to, const int* region, bool skip_hidden) {
    const Box reg = region ? box_of(region) : Box{0, 0, w_, h_};
    bool set = false, had = false;
    Box last{0, 0, 0, 0};
    // A fill or an unturned copy that replaces every pixel of the region (unblended, over all of
    // it) hides whatever was drawn there before it: the list is drawn from the last such draw (an
    // opaque cover, a page hidden under a loading screen, the frozen screen's copy under a menu or
    // a dialog).
    if (skip_hidden)
        for (size_t n = std::min(to, l.cmds.size()); n > from;) {
            const Cmd& c = l.cmds[--n];
            if (c.key.blend != SDL_BLENDMODE_NONE) continue;
            // (A copy at its own size only: a scaled one's edge pixels are the renderer's to round.)
            if (c.key.op != Cmd::Fill && !(c.key.op == Cmd::Copy && c.exact)) continue;
            // The pixels wholly inside its rectangle, within its clip.
            const float* d = c.key.dst;
            Box covered{static_cast<int>(std::ceil(d[0])), static_cast<int>(std::ceil(d[1])),
                        static_cast<int>(std::floor(d[0] + d[2])), static_cast<int>(std::floor(d[1] + d[3]))};
            if (c.key.has_clip)
                covered = meet(covered, Box{c.key.clip[0], c.key.clip[1], c.key.clip[0] + c.key.clip[2],
                                            c.key.clip[1] + c.key.clip[3]});
            if (contains(covered, reg)) {
                from = n;
                break;
            }
        }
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

namespace {
// Past this share of the canvas, changed regions are drawn in one pass.
bool most_of(long long area, long long all) { return area * 10 > all * 7; }
}  // namespace

bool Gfx::diff_lists(const FrameList& P, size_t np, const FrameList& C, size_t nc, size_t grow_from,
                     std::vector<Box>& regions) const {
    regions.clear();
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
    // A scaled or turned copy drawn into a region is drawn whole inside it.
    for (int round = 0; round < 8; ++round) {
        bool grown = false;
        for (size_t n = grow_from; n < nc; ++n) {
            const Cmd& c = C.cmds[n];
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
        if (round == 7) return false;
    }
    long long area = 0;
    for (const Box& r : regions) area += r.area();
    return !most_of(area, static_cast<long long>(w_) * h_);
}

size_t Gfx::under_split(const FrameList& l) const {
    const long long all = static_cast<long long>(w_) * h_;
    for (size_t n = l.cmds.size(); n > 1;) {
        const Cmd& c = l.cmds[--n];
        if (c.key.op == Cmd::Fill && c.key.blend == SDL_BLENDMODE_BLEND && c.key.a < 255 &&
            most_of(box_of(c.bounds).area(), all))
            return n;
    }
    return 0;
}

long long Gfx::draw_regions(const FrameList& l, size_t from, size_t to, const std::vector<Box>* regions, bool clear) {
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
        const int reg[4] = {b.x1, b.y1, b.x2, b.y2};
        run_list(l, from, to, regions ? reg : nullptr);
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
    listing_ = false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_BlendMode dbm;
    SDL_GetRenderDrawBlendMode(renderer_, &dbm);

    const FrameList& P = prev_;
    FrameList& C = cur_;
    const size_t np = P.cmds.size(), nc = C.cmds.size();
    const bool comparable = prev_valid_ && P.clear == C.clear;
    std::vector<Box> regions, under_regions;
    redrawn_px_ = redrawn_under_px_ = 0;
    // Drawn another way than in one pass of the whole list (checked below when asked).
    bool in_part = false;

    // A frame that ends in a translucent cover of most of the canvas (a fade, an overlay fading
    // out) keeps what lies under the cover in a picture of its own, brought up to date only where it
    // changed; while the cover's opacity changes, the canvas is that picture with the cover and what
    // lies over it drawn again: a copy and a blend, not the whole screen.
    const size_t split = under_split(C);
    if (split && !under_) {
        under_ = make_target(w_, h_);
        if (under_) SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    }
    if (split && under_) {
        in_part = true;
        under_idle_ = 0;
        // The picture under the cover: from the last frame's, or from the canvas (which shows the
        // whole of the last frame's list).
        bool under_part = false;
        if (comparable && under_end_) {
            under_part = diff_lists(P, under_end_, C, split, 0, under_regions);
        } else if (comparable) {
            copy_regions(canvas_, under_, nullptr);
            under_part = diff_lists(P, np, C, split, 0, under_regions);
        }
        SDL_SetRenderTarget(renderer_, under_);
        if (!under_part || !under_regions.empty())
            redrawn_under_px_ = draw_regions(C, 0, split, under_part ? &under_regions : nullptr, C.clear);
        // The canvas, where this frame differs: the picture under the cover, then the cover and
        // everything drawn after it.
        const bool part = comparable && diff_lists(P, np, C, nc, split, regions);
        copy_regions(under_, canvas_, part ? &regions : nullptr);
        redrawn_px_ = draw_regions(C, split, nc, part ? &regions : nullptr, false);
        under_end_ = split;
    } else {
        bool part = comparable && diff_lists(P, np, C, nc, 0, regions);
        // The cover went (a fade's end): the picture that was under it may be nearer to this frame
        // than the canvas is.
        if (!part && comparable && under_end_ && diff_lists(P, under_end_, C, nc, 0, under_regions)) {
            copy_regions(under_, canvas_, nullptr);
            regions.swap(under_regions);
            part = true;
        }
        SDL_SetRenderTarget(renderer_, canvas_);
        redrawn_px_ = draw_regions(C, 0, nc, part ? &regions : nullptr, C.clear);
        in_part = part;
        under_end_ = 0;
        // Given back once the cover has gone (its first frame without it may still copy from it):
        // a second full-screen picture is held only while a fade or an overlay's fade runs.
        if (under_ && ++under_idle_ > 1) {
            SDL_DestroyTexture(under_);
            under_ = nullptr;
        }
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (in_part) check_partial_frame(C);

    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, dbm);
    SDL_SetRenderTarget(renderer_, target);

    std::swap(prev_, cur_);
    cur_.reset();
    prev_valid_ = true;
    copy_from_current_ = false;  // a lazy copy is now the last frame's list
    free_retired();
}

void Gfx::check_partial_frame(const FrameList& C) {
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
    if (under_) SDL_DestroyTexture(under_);
    under_ = nullptr;
    under_end_ = 0;
    drop_fill_bands();
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

}  // namespace plat

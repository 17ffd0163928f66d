// Gfx's side of the frame list (frame_list.h): draws onto the canvas listed with the renderer's and
// texture's state they need, and a frame's list run through the renderer where it changed.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/engine/frame_list.h"
#include "platform/engine/gfx.h"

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
            if (k.op == DrawCmd::Copy) {
                const SDL_Rect src{k.src[0], k.src[1], k.src[2], k.src[3]};
                SDL_RenderCopyF(renderer_, tex, k.has_src ? &src : nullptr, &dst);
            } else {
                const SDL_FPoint centre{k.center[0], k.center[1]};
                SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, k.angle, &centre, static_cast<SDL_RendererFlip>(k.flip));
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
    if (!under_ && frames_.under_split(C)) {
        under_ = make_target(w_, h_);
        if (under_) SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    }
    const FramePlan plan = frames_.plan(under_ != nullptr);
    redrawn_px_ = redrawn_under_px_ = 0;
    if (plan.split) {
        // The picture under the cover, brought up to date.
        under_idle_ = 0;
        if (plan.under_from_canvas) copy_regions(canvas_, under_, nullptr);
        SDL_SetRenderTarget(renderer_, under_);
        if (plan.under_draw)
            redrawn_under_px_ = draw_regions(C, 0, plan.split, plan.under_part ? &plan.under_regions : nullptr, C.clear);
    }
    if (plan.from_under != FramePlan::None)
        copy_regions(under_, canvas_, plan.from_under == FramePlan::InRegions ? &plan.regions : nullptr);
    SDL_SetRenderTarget(renderer_, canvas_);
    redrawn_px_ = draw_regions(C, plan.from, nc, plan.part ? &plan.regions : nullptr, plan.clear);
    // Given back once the cover has gone (its first frame without it may still copy from it): a
    // second full-screen picture is held only while a fade or an overlay's fade runs.
    if (!plan.split && under_ && ++under_idle_ > 1) {
        SDL_DestroyTexture(under_);
        under_ = nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (plan.in_part) check_partial_frame(C);

    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, dbm);
    SDL_SetRenderTarget(renderer_, target);

    frames_.end_frame(plan);
    copy_from_current_ = false;  // a lazy copy is now the last frame's list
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
    SDL_DestroyTexture(t);
}

void Gfx::free_retired() {
    size_t keep = 0;
    for (SDL_Texture* t : retired_) {
        if (frames_.uses(t)) retired_[keep++] = t;
        else SDL_DestroyTexture(t);
    }
    retired_.resize(keep);
}

void Gfx::drop_lists() {
    // A copy not yet made needed them: it is lost with them.
    if (surf_lazy_) surf_valid_ = surf_lazy_ = false;
    frames_.drop();
    if (under_) SDL_DestroyTexture(under_);
    under_ = nullptr;
    drop_fill_bands();
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

}  // namespace plat

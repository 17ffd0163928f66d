// The frame list's diffing on plain draw records (see frame_list.h); no renderer here.
#include "platform/engine/frame_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace plat {
namespace {

uint64_t fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

using Box = PixelBox;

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

// Past this share of the canvas, changed regions are drawn in one pass.
bool most_of(long long area, long long all) { return area * 10 > all * 7; }

}  // namespace

DrawCmd DrawCmd::of(Op op) {
    DrawCmd c;
    std::memset(&c, 0, sizeof c);
    c.key.op = op;
    return c;
}

PixelBox DrawCmd::clip_or(const PixelBox& none) const {
    if (!key.has_clip) return none;
    return Box{key.clip[0], key.clip[1], key.clip[0] + key.clip[2], key.clip[1] + key.clip[3]};
}

void DrawList::reset() {
    cmds.clear();
    verts.clear();
    idx.clear();
    room_end = 0;
    clear = true;
}

bool DrawList::uses(const void* tex) const {
    for (const DrawCmd& c : cmds)
        if (c.key.tex == tex) return true;
    return false;
}

bool DrawList::same(const DrawList& o) const {
    if (cmds.size() != o.cmds.size() || verts.size() != o.verts.size() || idx.size() != o.idx.size()) return false;
    for (size_t n = 0; n < cmds.size(); ++n)
        if (cmds[n].hash != o.cmds[n].hash || std::memcmp(&cmds[n].key, &o.cmds[n].key, sizeof cmds[n].key) != 0)
            return false;
    return (verts.empty() || std::memcmp(verts.data(), o.verts.data(), sizeof(DrawVertex) * verts.size()) == 0) &&
           idx == o.idx;
}

namespace {
// The pixels a draw replaces whole (unblended, a fill or a copy at its own size: a scaled one's edge
// pixels are the renderer's to round): those wholly inside its rectangle, within its clip.
Box replaced(const DrawCmd& c, bool within_clip = true) {
    if (c.key.blend != kBlendNone) return Box{0, 0, 0, 0};
    if (c.key.op != DrawCmd::Fill && !(c.key.op == DrawCmd::Copy && c.exact)) return Box{0, 0, 0, 0};
    const float* d = c.key.dst;
    const Box inside{static_cast<int>(std::ceil(d[0])), static_cast<int>(std::ceil(d[1])),
                     static_cast<int>(std::floor(d[0] + d[2])), static_cast<int>(std::floor(d[1] + d[3]))};
    return within_clip ? meet(inside, c.clip_or(inside)) : inside;
}
}  // namespace

size_t DrawList::first_shown(size_t from, size_t to, const PixelBox& region) const {
    for (size_t n = std::min(to, cmds.size()); n > from;) {
        const Box r = replaced(cmds[--n]);
        if (!r.empty() && contains(r, region)) return n;
    }
    return from;
}

PixelBox DrawList::rows_shown(size_t from, size_t to, PixelBox region) const {
    for (bool cut = true; cut && !region.empty();) {
        cut = false;
        for (size_t n = from; n < std::min(to, cmds.size()); ++n) {
            const Box r = replaced(cmds[n]);
            if (r.empty() || r.x1 > region.x1 || r.x2 < region.x2 || r.y2 <= region.y1 || r.y1 >= region.y2) continue;
            if (r.y1 <= region.y1) region.y1 = std::max(region.y1, std::min(r.y2, region.y2)), cut = true;
            else if (r.y2 >= region.y2) region.y2 = r.y1, cut = true;
        }
    }
    return region;
}

void FrameList::begin(int w, int h, bool clear) {
    w_ = w;
    h_ = h;
    cur_.reset();
    cur_.clear = clear;
    listing_ = true;
    grouping_ = false;
}

bool FrameList::add(DrawCmd c, const float box[4]) {
    Box b{static_cast<int>(std::floor(box[0])) - 1, static_cast<int>(std::floor(box[1])) - 1,
          static_cast<int>(std::ceil(box[2])) + 1, static_cast<int>(std::ceil(box[3])) + 1};
    if (!grouping_) {
        b = meet(b, Box{0, 0, w_, h_});
        b = meet(b, c.clip_or(b));
    }
    if (b.empty()) return false;  // nothing of it is on the canvas
    c.bounds[0] = b.x1, c.bounds[1] = b.y1, c.bounds[2] = b.x2, c.bounds[3] = b.y2;
    c.hash = fnv(&c.key, sizeof c.key);
    cur_.cmds.push_back(c);
    return true;
}

bool FrameList::add_geometry(DrawCmd c, const DrawVertex* v, int nv, const int* idx, int ni) {
    if (nv <= 0) return false;
    c.key.op = DrawCmd::Geometry;
    c.key.nv = nv;
    c.key.ni = idx ? ni : 0;
    c.v0 = static_cast<int>(cur_.verts.size());
    c.i0 = static_cast<int>(cur_.idx.size());
    cur_.verts.insert(cur_.verts.end(), v, v + nv);
    if (idx) cur_.idx.insert(cur_.idx.end(), idx, idx + ni);
    c.key.geo_hash = fnv(v, sizeof(DrawVertex) * static_cast<size_t>(nv));
    if (idx) c.key.geo_hash = fnv(idx, sizeof(int) * static_cast<size_t>(ni), c.key.geo_hash);
    // Triangles fill by their pixels' centres, the same clipped or not.
    c.exact = true;
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < nv; ++i) {
        box[0] = std::min(box[0], v[i].x - 1);
        box[1] = std::min(box[1], v[i].y - 1);
        box[2] = std::max(box[2], v[i].x + 1);
        box[3] = std::max(box[3], v[i].y + 1);
    }
    if (add(c, box)) return true;
    // Off the canvas: its geometry is not kept.
    cur_.verts.resize(static_cast<size_t>(c.v0));
    cur_.idx.resize(static_cast<size_t>(c.i0));
    return false;
}

void FrameList::begin_group() {
    grouping_ = true;
    group_cmds_ = cur_.cmds.size();
    group_verts_ = cur_.verts.size();
    group_idx_ = cur_.idx.size();
}

bool FrameList::group_draws(DrawList& out, PixelBox& box, DrawCmd& clip) const {
    out.reset();
    const size_t from = std::min(group_cmds_, cur_.cmds.size());
    if (from >= cur_.cmds.size()) return false;
    // Its first draw replaces every pixel the others touch: an opaque plate under them.
    const DrawCmd& first = cur_.cmds[from];
    box = replaced(first, false);
    bool shared = !box.empty();
    for (size_t n = from + 1; n < cur_.cmds.size() && shared; ++n) {
        const DrawCmd& c = cur_.cmds[n];
        // (Less the pixel round every draw's box: its pixels lie inside.)
        const Box b{c.bounds[0] + 1, c.bounds[1] + 1, c.bounds[2] - 1, c.bounds[3] - 1};
        shared = contains(box, b) && c.key.has_clip == first.key.has_clip &&
                 (!c.key.has_clip || std::memcmp(c.key.clip, first.key.clip, sizeof c.key.clip) == 0);
    }
    if (shared) {
        clip = DrawCmd::of(DrawCmd::Copy);
        clip.key.has_clip = cur_.cmds[from].key.has_clip;
        std::memcpy(clip.key.clip, cur_.cmds[from].key.clip, sizeof clip.key.clip);
        const auto dx = static_cast<float>(box.x1), dy = static_cast<float>(box.y1);
        for (size_t n = from; n < cur_.cmds.size(); ++n) {
            DrawCmd c = cur_.cmds[n];
            c.key.has_clip = 0;
            std::memset(c.key.clip, 0, sizeof c.key.clip);
            // (A shape's place is its vertices'.)
            if (c.key.op == DrawCmd::Geometry) std::memset(c.key.dst, 0, sizeof c.key.dst);
            else c.key.dst[0] -= dx, c.key.dst[1] -= dy;
            c.bounds[0] -= box.x1, c.bounds[2] -= box.x1, c.bounds[1] -= box.y1, c.bounds[3] -= box.y1;
            if (c.key.op == DrawCmd::Geometry) {
                c.v0 = static_cast<int>(out.verts.size());
                c.i0 = static_cast<int>(out.idx.size());
                for (int v = 0; v < c.key.nv; ++v) {
                    DrawVertex p = cur_.verts[static_cast<size_t>(cur_.cmds[n].v0 + v)];
                    p.x -= dx, p.y -= dy;
                    out.verts.push_back(p);
                }
                out.idx.insert(out.idx.end(), cur_.idx.begin() + cur_.cmds[n].i0,
                               cur_.idx.begin() + cur_.cmds[n].i0 + c.key.ni);
                c.key.geo_hash = fnv(out.verts.data() + c.v0, sizeof(DrawVertex) * static_cast<size_t>(c.key.nv));
                if (c.key.ni)
                    c.key.geo_hash = fnv(out.idx.data() + c.i0, sizeof(int) * static_cast<size_t>(c.key.ni), c.key.geo_hash);
            }
            c.hash = fnv(&c.key, sizeof c.key);
            out.cmds.push_back(c);
        }
    }
    return shared;
}

void FrameList::end_group(bool taken) {
    if (!grouping_) return;
    grouping_ = false;
    const size_t from = std::min(group_cmds_, cur_.cmds.size());
    if (taken) {
        cur_.cmds.resize(from);
        cur_.verts.resize(group_verts_);
        cur_.idx.resize(group_idx_);
        return;
    }
    // Drawn one by one: cut to the canvas and their clips, as any draw is.
    size_t kept = from;
    for (size_t n = from; n < cur_.cmds.size(); ++n) {
        DrawCmd c = cur_.cmds[n];
        const Box b = meet(meet(c.box(), Box{0, 0, w_, h_}), c.clip_or(c.box()));
        if (b.empty()) continue;
        c.bounds[0] = b.x1, c.bounds[1] = b.y1, c.bounds[2] = b.x2, c.bounds[3] = b.y2;
        cur_.cmds[kept++] = c;
    }
    cur_.cmds.resize(kept);
}

bool FrameList::diff(const DrawList& P, size_t np, const DrawList& C, size_t nc, size_t grow_from,
                     std::vector<PixelBox>& regions) const {
    regions.clear();
    auto eq = [&](const DrawCmd& a, const DrawCmd& b) {
        if (a.hash != b.hash || a.volatile_ || b.volatile_) return false;
        if (std::memcmp(&a.key, &b.key, sizeof a.key) != 0) return false;
        if (a.key.op != DrawCmd::Geometry) return true;
        return std::memcmp(P.verts.data() + a.v0, C.verts.data() + b.v0, sizeof(DrawVertex) * static_cast<size_t>(a.key.nv)) == 0 &&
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
            for (size_t k = 0; k < skip_p; ++k) regions.push_back(P.cmds[i + k].box());
            i += skip_p;
        } else if (skip_c) {
            for (size_t k = 0; k < skip_c; ++k) regions.push_back(C.cmds[j + k].box());
            j += skip_c;
        } else {
            regions.push_back(P.cmds[i].box());
            regions.push_back(C.cmds[j].box());
            ++i, ++j;
        }
    }
    for (; i < np; ++i) regions.push_back(P.cmds[i].box());
    for (; j < nc; ++j) regions.push_back(C.cmds[j].box());
    return settle(C, grow_from, nc, regions);
}

bool FrameList::settle(const DrawList& l, size_t from, size_t to, std::vector<PixelBox>& regions) const {
    merge(regions);
    // A scaled or turned copy drawn into a region is drawn whole inside it.
    for (int round = 0; round < 8; ++round) {
        bool grown = false;
        for (size_t n = from; n < to; ++n) {
            const DrawCmd& c = l.cmds[n];
            if (c.exact) continue;
            const Box b = c.box();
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

bool FrameList::over_room(std::vector<PixelBox>& regions) const {
    regions.clear();
    if (!prev_valid_) return false;
    const DrawList& l = prev_;
    for (size_t n = l.room_end; n < l.cmds.size(); ++n) regions.push_back(l.cmds[n].box());
    return settle(l, 0, l.room_end, regions);
}

size_t FrameList::under_split(const DrawList& l) const {
    const long long all = static_cast<long long>(w_) * h_;
    for (size_t n = l.cmds.size(); n > 1;) {
        const DrawCmd& c = l.cmds[--n];
        if (c.key.op == DrawCmd::Fill && c.key.blend == kBlendBlend && c.key.a < 255 &&
            most_of(c.box().area(), all))
            return n;
    }
    return 0;
}

const void* FrameList::under_copy(const DrawList& l, size_t split) const {
    if (split == 0 || split > l.cmds.size()) return nullptr;
    const Box whole{0, 0, w_, h_};
    const DrawCmd& c = l.cmds[split - 1];
    if (c.key.op != DrawCmd::Copy || c.key.has_src || c.volatile_ || c.key.dst[0] != 0 || c.key.dst[1] != 0)
        return nullptr;
    return contains(replaced(c), whole) ? c.key.tex : nullptr;
}

FramePlan FrameList::plan(bool can_keep_under, const void* under_copy) const {
    FramePlan p;
    const DrawList& P = prev_;
    const DrawList& C = cur_;
    const size_t np = P.cmds.size(), nc = C.cmds.size();
    const bool comparable = prev_valid_ && P.clear == C.clear;
    // A frame that ends in a translucent cover of most of the canvas (a fade, an overlay fading
    // out) keeps what lies under the cover in a picture of its own, brought up to date only where it
    // changed; while the cover's opacity changes, the canvas is that picture with the cover and what
    // lies over it drawn again: a copy and a blend, not the whole screen.
    p.split = under_split(C);
    if (p.split && under_copy && under_copy == this->under_copy(C, p.split)) p.under_copy = under_copy;
    else if (!can_keep_under) p.split = 0;
    if (p.split) {
        // The picture under the cover: the copy that lies there, the last frame's, or from the
        // canvas (which shows the whole of the last frame's list).
        if (p.under_copy) {
            p.under_part = true;  // nothing to draw into a kept picture
        } else if (comparable && under_end_) {
            p.under_part = diff(P, under_end_, C, p.split, 0, p.under_regions);
        } else if (comparable) {
            p.under_from_canvas = true;
            p.under_part = diff(P, np, C, p.split, 0, p.under_regions);
        }
        p.under_draw = !p.under_copy && (!p.under_part || !p.under_regions.empty());
        // The canvas, where this frame differs: the picture under the cover, then the cover and
        // everything drawn after it.
        p.part = comparable && diff(P, np, C, nc, p.split, p.regions);
        p.from_under = p.part ? FramePlan::InRegions : FramePlan::Whole;
        p.from = p.split;
        p.clear = false;
        p.in_part = true;
        return p;
    }
    p.part = comparable && diff(P, np, C, nc, 0, p.regions);
    // The cover went (a fade's end): the picture that was under it may be nearer to this frame than
    // the canvas is.
    std::vector<Box> nearer;
    if (!p.part && comparable && under_end_ && diff(P, under_end_, C, nc, 0, nearer)) {
        p.from_under = FramePlan::Whole;
        p.regions.swap(nearer);
        p.part = true;
    }
    p.clear = C.clear;
    p.in_part = p.part;
    return p;
}

void FrameList::end_frame(const FramePlan& p) {
    under_end_ = p.under_copy ? 0 : p.split;
    std::swap(prev_, cur_);
    cur_.reset();
    prev_valid_ = true;
}

void FrameList::drop_last() {
    prev_.reset();
    prev_valid_ = false;
}

void FrameList::drop() {
    cur_.reset();
    prev_.reset();
    prev_valid_ = false;
    listing_ = false;
    grouping_ = false;
    under_end_ = 0;
}

}  // namespace plat

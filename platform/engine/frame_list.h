// The frame list: draws onto the canvas are listed during a frame and done at its end, only where
// the picture changed since the last frame.
//
// Two lists are compared draw by draw, in order: a common subsequence of equal draws is matched, and
// every draw left over in either list (one that came, went, moved, or changed its picture, colour,
// opacity or clip) marks the pixels it can touch as changed. Outside those regions each pixel is
// reached by the same matched draws in the same order as in the last frame, so it already shows
// this frame. Each changed region is cleared as the frame would be and drawn again with every draw
// of the list that reaches it, clipped to the region. A scaled or turned copy may sample its picture
// differently when clipped, so a region grows to hold the whole of every such draw that reaches it.
//
// This is plain data and logic: the renderer's textures are opaque pointers, its vertices and blend
// modes plain values of the same layout (Gfx, which runs the draws, checks that), so the diffing is
// tested on lists made by hand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A rectangle of canvas pixels, x2 and y2 exclusive (the frame list's regions).
struct PixelBox {
    int x1, y1, x2, y2;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
};

// A vertex of a listed shape, laid out as the renderer's: position, colour, texture coordinate.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// The renderer's blend modes the list tells apart, numbered as the renderer numbers them.
enum DrawBlend : uint8_t { kBlendNone = 0, kBlendBlend = 1 };

// One draw onto the canvas, with the renderer and texture state it needs, the clip it was drawn
// under and the pixels it can touch. Geometry lives in the list's own arrays.
struct DrawCmd {
    enum Op : uint8_t { Copy, CopyEx, Fill, Geometry };
    // Compared as a whole (zero-filled before use, so padding compares equal).
    struct Key {
        void* tex;  // the texture copied (opaque here; null for fills and shapes)
        uint64_t geo_hash;
        double angle;
        float dst[4];
        int src[4];
        int clip[4];
        float center[2];
        int nv, ni;
        uint8_t op, blend, flip, has_clip, has_src, r, g, b, a, pad[7];
    } key;
    int bounds[4];  // x1, y1, x2, y2 (exclusive) on the canvas, within the clip
    int v0, i0;     // where its geometry starts in the list's arrays
    uint64_t hash;
    bool exact;      // clipped anywhere, the pixels inside stay the same (an unscaled copy, a fill)
    bool volatile_;  // its texture's content changes (the screen copy): never equal to another

    // A draw of the kind with every byte zero.
    static DrawCmd of(Op op);
    PixelBox box() const { return PixelBox{bounds[0], bounds[1], bounds[2], bounds[3]}; }
    // The clip it was drawn under, or `none` when it had none.
    PixelBox clip_or(const PixelBox& none) const;
};

// One frame's draws, in order.
struct DrawList {
    std::vector<DrawCmd> cmds;
    std::vector<DrawVertex> verts;
    std::vector<int> idx;
    size_t room_end = 0;  // cmds before it belong to the room layer
    bool clear = true;    // the canvas is cleared black under it
    void reset();
    bool uses(const void* tex) const;
    // The same draws, of the same geometry, in the same order (what they draw is the same when
    // their pictures are).
    bool same(const DrawList& o) const;
    // Where drawing [from, to) into the region may begin: the last fill or unturned copy at its own
    // size that replaces every pixel of the region (unblended, over all of it) hides whatever was
    // drawn there before it (an opaque cover, a page hidden under a loading screen, the frozen
    // screen's copy under a menu or a dialog).
    size_t first_shown(size_t from, size_t to, const PixelBox& region) const;
    // The region less its rows at the top and bottom that a draw of [from, to) replaces across the
    // region's whole width (as first_shown tells): what is drawn there before [from, to) is not seen.
    PixelBox rows_shown(size_t from, size_t to, PixelBox region) const;
};

// How the end of a frame draws it (FrameList::plan).
struct FramePlan {
    // The draws before it lie under a translucent cover of most of the canvas (a fade) and are kept
    // in a picture of their own, brought up to date only where they changed (0: no such cover).
    size_t split = 0;
    // What lies under that cover is one opaque copy of a canvas-sized picture (a frozen screen's
    // copy under a dialog): that picture is read in place of a picture kept (none is kept or drawn).
    const void* under_copy = nullptr;
    bool under_from_canvas = false;  // that picture is first the canvas (the last frame, in full)
    bool under_draw = false;         // draws [0, split) go into it: in under_regions, or in full
    bool under_part = false;
    std::vector<PixelBox> under_regions;
    // The canvas is first the picture under the cover: nowhere, all of it, or in the regions.
    enum From { None, Whole, InRegions } from_under = None;
    // Then draws [from, the end) go onto it, in the regions when `part`, else in full, cleared
    // first when `clear`.
    size_t from = 0;
    bool part = false;
    std::vector<PixelBox> regions;
    bool clear = true;
    bool in_part = false;  // drawn another way than in one pass of the whole list
};

// This frame's list, being made, and the last frame's, which the canvas shows.
class FrameList {
public:
    // A frame's listing begins on a canvas of w x h pixels (clear: cleared black under the draws).
    void begin(int w, int h, bool clear);
    bool listing() const { return listing_; }
    void stop_listing() { listing_ = false; }
    // The canvas no longer shows the last frame's list: the next frame is drawn in full.
    void redraw_all() { prev_valid_ = false; }
    // Lists a draw that can touch the float box (x1, y1, x2, y2), a pixel wider on each side, within
    // its clip and the canvas; false when none of it is on the canvas (it is not listed).
    bool add(DrawCmd c, const float box[4]);
    // Lists a shape of triangles (idx null: the vertices in threes), its geometry kept with it.
    bool add_geometry(DrawCmd c, const DrawVertex* v, int nv, const int* idx, int ni);
    void end_room_layer() { cur_.room_end = cur_.cmds.size(); }
    // Draws listed from here to end_group form a group, to be drawn as one picture: their boxes
    // are not cut to the canvas or their clip (the picture holds what lies off the canvas too).
    void begin_group();
    bool grouping() const { return grouping_; }
    // The group's draws as a list of their own, moved by whole pixels so that the corner of their
    // box is the list's origin, unclipped, with `box` where they lie on the canvas and `clip` the
    // clip they share (has_clip 0: none). The box is the pixels the first draw replaces (see
    // first_shown): false unless it holds every pixel of the others and they share a clip.
    bool group_draws(DrawList& out, PixelBox& box, DrawCmd& clip) const;
    // The group ends: its draws are taken out of this frame's list (they are drawn as one picture
    // listed in their place), or else stay in it as drawn one by one, cut to the canvas and their
    // clips as any draw is.
    void end_group(bool taken);

    DrawList& current() { return cur_; }
    const DrawList& current() const { return cur_; }
    const DrawList& last() const { return prev_; }
    bool uses(const void* tex) const { return cur_.uses(tex) || prev_.uses(tex); }

    // Where lists P[0, np) and C[0, nc) differ, joined into at most 12 regions and grown to hold the
    // scaled or turned copies of C[grow_from, nc) they reach; false when that is most of the canvas.
    bool diff(const DrawList& P, size_t np, const DrawList& C, size_t nc, size_t grow_from,
              std::vector<PixelBox>& regions) const;
    // Where the canvas shows the last frame's draws after its room layer (the GUI layer), joined
    // into at most 12 regions and grown to hold the scaled or turned copies of the room layer they
    // reach: elsewhere the canvas is the room layer as it was drawn. False when the canvas does not
    // show the last frame's list or the regions are most of it.
    bool over_room(std::vector<PixelBox>& regions) const;
    // The last translucent fill of most of the canvas in a list, after its first draw (0: none).
    size_t under_split(const DrawList& l) const;
    // The picture of the one unblended copy at its own size that covers the canvas just under the
    // cover at `split`, with nothing after it up to the cover (null: none).
    const void* under_copy(const DrawList& l, size_t split) const;
    // How this frame is drawn over the last, given whether a picture under a cover can be kept and
    // the picture that lies under it when there is one (see under_copy).
    FramePlan plan(bool can_keep_under, const void* under_copy = nullptr) const;
    // The frame was drawn as planned: it becomes the last frame, and a new list begins.
    void end_frame(const FramePlan& p);
    // The last frame's list is gone (the next frame is drawn in full): what it drew may be freed.
    void drop_last();
    // Both lists and what the picture under a cover holds are gone.
    void drop();

private:
    // Joins the regions and grows them to hold the scaled or turned copies of l[from, to) they
    // reach; false when that does not settle or comes to most of the canvas.
    bool settle(const DrawList& l, size_t from, size_t to, std::vector<PixelBox>& regions) const;
    DrawList cur_, prev_;
    int w_ = 0, h_ = 0;
    bool listing_ = false;     // draws onto the canvas are listed (inside a frame drawn with pixels)
    bool grouping_ = false;    // draws are listed into a group (see begin_group)
    size_t group_cmds_ = 0, group_verts_ = 0, group_idx_ = 0;  // where the group's draws begin
    bool prev_valid_ = false;  // the canvas shows prev_ drawn in full
    // The picture under a cover shows what the first under_end_ draws of the last frame's list show
    // (0: it holds nothing).
    size_t under_end_ = 0;
};

}  // namespace plat

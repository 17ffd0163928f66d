// The frame list's diffing on draw lists made by hand, with no renderer: which regions of the canvas
// a frame draws again, and how (in full, in part, over the picture kept under a fading cover).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/engine/frame_list.h"

using plat::DrawCmd;
using plat::FrameList;
using plat::FramePlan;
using plat::PixelBox;

namespace {

constexpr int kW = 400, kH = 800;  // the canvas: 320,000 pixels, "most" of it over 224,000

// One draw of a scene: a fill, a copy of a texture or a triangle, at a rectangle of the canvas.
struct Draw {
    enum Kind { Fill, Copy, Shape } kind = Fill;
    float x = 0, y = 0, w = 0, h = 0;
    uint32_t rgb = 0xFFFFFF;
    uint8_t a = 255;
    uint8_t blend = plat::kBlendBlend;
    void* tex = nullptr;
    bool exact = true;      // a copy at its own size
    bool vol = false;       // a copy of the screen copy
    bool clipped = false;   // drawn under a clip of (cx, cy, cw, ch)
    int cx = 0, cy = 0, cw = 0, ch = 0;
};

Draw fill(float x, float y, float w, float h, uint32_t rgb = 0xFFFFFF, uint8_t a = 255) {
    Draw d;
    d.x = x, d.y = y, d.w = w, d.h = h, d.rgb = rgb, d.a = a;
    return d;
}
Draw copy(void* tex, float x, float y, float w, float h, bool exact = true) {
    Draw d = fill(x, y, w, h);
    d.kind = Draw::Copy, d.tex = tex, d.exact = exact;
    return d;
}
// A triangle with corners at (x, y), (x + w, y) and (x, y + h).
Draw shape(float x, float y, float w, float h, uint32_t rgb = 0xFFFFFF) {
    Draw d = fill(x, y, w, h, rgb);
    d.kind = Draw::Shape;
    return d;
}

bool list(FrameList& f, const Draw& d) {
    DrawCmd c = DrawCmd::of(d.kind == Draw::Fill ? DrawCmd::Fill : d.kind == Draw::Copy ? DrawCmd::Copy : DrawCmd::Geometry);
    c.key.r = static_cast<uint8_t>(d.rgb >> 16), c.key.g = static_cast<uint8_t>(d.rgb >> 8);
    c.key.b = static_cast<uint8_t>(d.rgb), c.key.a = d.a;
    c.key.blend = d.blend;
    c.key.dst[0] = d.x, c.key.dst[1] = d.y, c.key.dst[2] = d.w, c.key.dst[3] = d.h;
    if (d.clipped) c.key.has_clip = 1, c.key.clip[0] = d.cx, c.key.clip[1] = d.cy, c.key.clip[2] = d.cw, c.key.clip[3] = d.ch;
    c.key.tex = d.tex;
    c.exact = d.exact;
    c.volatile_ = d.vol;
    if (d.kind == Draw::Shape) {
        plat::DrawVertex v[3] = {};
        const float xs[3] = {d.x, d.x + d.w, d.x}, ys[3] = {d.y, d.y, d.y + d.h};
        for (int i = 0; i < 3; ++i)
            v[i].x = xs[i], v[i].y = ys[i], v[i].r = c.key.r, v[i].g = c.key.g, v[i].b = c.key.b, v[i].a = d.a;
        return f.add_geometry(c, v, 3, nullptr, 0);
    }
    const float box[4] = {d.x, d.y, d.x + d.w, d.y + d.h};
    return f.add(c, box);
}

using Boxes = std::vector<std::tuple<int, int, int, int>>;

Boxes sorted(const std::vector<PixelBox>& r) {
    Boxes b;
    for (const PixelBox& x : r) b.emplace_back(x.x1, x.y1, x.x2, x.y2);
    std::sort(b.begin(), b.end());
    return b;
}

bool inside(const PixelBox& outer, const std::tuple<int, int, int, int>& b) {
    return std::get<0>(b) >= outer.x1 && std::get<1>(b) >= outer.y1 && std::get<2>(b) <= outer.x2 &&
           std::get<3>(b) <= outer.y2;
}

class FrameDiff : public ::testing::Test {
protected:
    FrameList f;
    int tex_a = 0, tex_b = 0, tex_copy = 0;  // stand-ins for textures: only their addresses count
    void* A = &tex_a;
    void* B = &tex_b;
    void* SCREEN = &tex_copy;

    // Lists a frame and plans it as the end of a frame does, and ends it.
    FramePlan frame(const std::vector<Draw>& scene, bool can_keep_under = true, bool clear = true) {
        f.begin(kW, kH, clear);
        for (const Draw& d : scene) list(f, d);
        FramePlan p = f.plan(can_keep_under);
        f.end_frame(p);
        return p;
    }
    // The regions of a frame drawn after `before`, which must be drawn in part.
    Boxes changed(const std::vector<Draw>& before, const std::vector<Draw>& after) {
        frame(before);
        const FramePlan p = frame(after);
        EXPECT_TRUE(p.part);
        EXPECT_EQ(p.from_under, FramePlan::None);
        return sorted(p.regions);
    }
};

// A still scene of a fill, a copy and a shape, apart from each other.
std::vector<Draw> still(void* tex) {
    return {fill(0, 0, 400, 800, 0x204020), fill(20, 20, 40, 40, 0xFF0000), copy(tex, 100, 300, 64, 32),
            shape(200, 600, 50, 50, 0x00FF00)};
}

TEST_F(FrameDiff, AFirstFrameAndAFrameAfterARedrawAreDrawnInFullAndAnUnchangedOneNotAtAll) {
    const FramePlan first = frame(still(A));
    EXPECT_FALSE(first.part);
    EXPECT_FALSE(first.in_part);
    EXPECT_EQ(first.from, 0u);
    EXPECT_TRUE(first.clear);

    const FramePlan same = frame(still(A));
    EXPECT_TRUE(same.part);
    EXPECT_TRUE(same.regions.empty());
    EXPECT_EQ(same.split, 0u);

    f.redraw_all();
    EXPECT_FALSE(frame(still(A)).part);
    // A frame not cleared under its draws is not compared with one that was.
    EXPECT_FALSE(frame(still(A), true, false).part);
    EXPECT_TRUE(frame(still(A), true, false).part);
    f.drop();
    EXPECT_FALSE(frame(still(A)).part);
}

TEST_F(FrameDiff, AMovedDrawMarksItsOldAndItsNewBoxOnly) {
    std::vector<Draw> after = still(A);
    after[1] = fill(250, 100, 40, 40, 0xFF0000);
    // A draw's box: a pixel wider than its rectangle on each side.
    EXPECT_EQ(changed(still(A), after), (Boxes{{19, 19, 61, 61}, {249, 99, 291, 141}}));
}

TEST_F(FrameDiff, EachChangeOfWhatADrawDrawsMarksItsBox) {
    struct Case {
        const char* what;
        size_t at;
        Draw now;
        Boxes want;
    };
    Draw recoloured = fill(20, 20, 40, 40, 0xFE0000);
    Draw fainter = fill(20, 20, 40, 40, 0xFF0000, 254);
    Draw unblended = fill(20, 20, 40, 40, 0xFF0000);
    unblended.blend = plat::kBlendNone;
    Draw clipped = fill(20, 20, 40, 40, 0xFF0000);
    clipped.clipped = true, clipped.cx = 0, clipped.cy = 0, clipped.cw = kW, clipped.ch = kH;
    Draw half_clipped = clipped;
    half_clipped.ch = 40;  // the clip ends at y = 40: the box ends there too
    const Case cases[] = {
        {"colour", 1, recoloured, {{19, 19, 61, 61}}},
        {"opacity", 1, fainter, {{19, 19, 61, 61}}},
        {"blend mode", 1, unblended, {{19, 19, 61, 61}}},
        {"a clip that cuts nothing", 1, clipped, {{19, 19, 61, 61}}},
        {"a clip that cuts it", 1, half_clipped, {{19, 19, 61, 61}}},
        {"the texture", 2, copy(B, 100, 300, 64, 32), {{99, 299, 165, 333}}},
        {"a corner of a shape", 3, shape(200, 600, 51, 50, 0x00FF00), {{198, 598, 253, 652}}},
        {"a shape's colour", 3, shape(200, 600, 50, 50, 0x00FE00), {{198, 598, 252, 652}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Draw> after = still(A);
        after[c.at] = c.now;
        EXPECT_EQ(changed(still(A), after), c.want);
    }
}

// Ten fills down the left edge, 70 pixels apart.
std::vector<Draw> column() {
    std::vector<Draw> s;
    for (int k = 0; k < 10; ++k) s.push_back(fill(10, 10.0f + 70.0f * k, 20, 20, 0x808080));
    return s;
}

TEST_F(FrameDiff, ADrawComingOrGoingMidListMarksOnlyItselfNotTheDrawsAfterIt) {
    std::vector<Draw> more = column();
    more.insert(more.begin() + 5, fill(200, 400, 20, 20, 0x00FF00));
    EXPECT_EQ(changed(column(), more), (Boxes{{199, 399, 221, 421}}));
    // And going again.
    EXPECT_EQ(changed(more, column()), (Boxes{{199, 399, 221, 421}}));
    // Three gone at the list's start, and two come at its end.
    const std::vector<Draw> all = column();
    const std::vector<Draw> fewer(all.begin() + 3, all.end());
    EXPECT_EQ(changed(all, fewer), (Boxes{{9, 9, 31, 31}, {9, 79, 31, 101}, {9, 149, 31, 171}}));
    std::vector<Draw> longer = column();
    longer.push_back(fill(300, 10, 20, 20));
    longer.push_back(fill(300, 700, 20, 20));
    EXPECT_EQ(changed(column(), longer), (Boxes{{299, 9, 321, 31}, {299, 699, 321, 721}}));
    // The first draw raised over the others, at its place: matched with the shorter skip, it alone.
    std::vector<Draw> raised(all.begin() + 1, all.end());
    raised.push_back(all[0]);
    EXPECT_EQ(changed(all, raised), (Boxes{{9, 9, 31, 31}}));
}

TEST_F(FrameDiff, ManySmallChangesAreJoinedIntoAtMostTwelveRegionsHoldingEveryOne) {
    // 40 small fills on a grid, far enough apart not to be joined as neighbours.
    auto grid = [](uint32_t rgb) {
        std::vector<Draw> s;
        for (int k = 0; k < 40; ++k) s.push_back(fill(10.0f + 95.0f * (k % 4), 10.0f + 78.0f * (k / 4), 6, 6, rgb));
        return s;
    };
    const Boxes regions = changed(grid(0x111111), grid(0x222222));
    EXPECT_LE(regions.size(), 12u);
    EXPECT_GE(regions.size(), 8u);  // joined as little as the cap needs, not into one or two
    std::vector<PixelBox> got;
    for (const auto& r : regions) got.push_back(PixelBox{std::get<0>(r), std::get<1>(r), std::get<2>(r), std::get<3>(r)});
    for (int k = 0; k < 40; ++k) {
        const int x = 10 + 95 * (k % 4), y = 10 + 78 * (k / 4);
        const std::tuple<int, int, int, int> box{x - 1, y - 1, x + 7, y + 7};
        EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const PixelBox& r) { return inside(r, box); })) << k;
    }
    // Overlapping or nearly touching regions would be drawn twice: they are joined.
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t j = i + 1; j < got.size(); ++j)
            EXPECT_FALSE(got[i].x1 < got[j].x2 + 8 && got[j].x1 < got[i].x2 + 8 && got[i].y1 < got[j].y2 + 8 &&
                         got[j].y1 < got[i].y2 + 8);
}

TEST_F(FrameDiff, ChangesOverMostOfTheCanvasAreDrawnInOnePass) {
    // A fill of the canvas's whole width changing colour, its box `rows` high (a pixel more than
    // the fill each side; the canvas cuts it left and right).
    struct Case {
        int rows;
        bool in_part;
    };
    // 560 rows: 224,000 pixels, 70 % of the canvas, not over it; 561 rows: over.
    for (const Case c : {Case{400, true}, Case{560, true}, Case{561, false}, Case{800, false}}) {
        SCOPED_TRACE(c.rows);
        f.drop();
        frame({fill(0, 1, kW, static_cast<float>(c.rows - 2), 0x101010)});
        const FramePlan p = frame({fill(0, 1, kW, static_cast<float>(c.rows - 2), 0x202020)});
        EXPECT_EQ(p.part, c.in_part);
        EXPECT_EQ(p.in_part, c.in_part);
    }
}

TEST_F(FrameDiff, AScaledCopyReachedByAChangeIsDrawnWholeInsideTheRegion) {
    // A change at (150, 150) under a copy over (100..300, 100..300): scaled, the copy must be drawn
    // whole (clipped, it would be sampled otherwise); at its own size its pixels are the same clipped.
    for (const bool exact : {true, false}) {
        SCOPED_TRACE(exact ? "at its own size" : "scaled");
        f.drop();
        auto scene = [&](uint32_t rgb) {
            return std::vector<Draw>{fill(150, 150, 10, 10, rgb), copy(A, 100, 100, 200, 200, exact),
                                     fill(350, 700, 10, 10)};
        };
        const Boxes want = exact ? Boxes{{149, 149, 161, 161}} : Boxes{{99, 99, 301, 301}};
        EXPECT_EQ(changed(scene(0x0000FF), scene(0x0000FE)), want);
    }
}

TEST_F(FrameDiff, ACopyOfTheScreenCopyIsDrawnAgainEveryFrameThoughListedAlike) {
    Draw backdrop = copy(SCREEN, 0, 0, 200, 100);
    backdrop.vol = true;
    const std::vector<Draw> scene = {fill(0, 0, kW, kH, 0x303030), backdrop, fill(300, 500, 20, 20)};
    frame(scene);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(sorted(frame(scene).regions), (Boxes{{0, 0, 201, 101}})) << n;
}

// A fade: the screen under a translucent cover of the whole canvas, and a button over the cover.
std::vector<Draw> fading(uint8_t cover, uint32_t card = 0xFFFFFF) {
    return {fill(0, 0, kW, kH, 0x204020), fill(50, 50, 60, 90, card), fill(0, 0, kW, kH, 0x000000, cover),
            fill(150, 700, 100, 40, 0xC0C0C0)};
}

TEST_F(FrameDiff, ATranslucentCoverOfMostOfTheCanvasKeepsWhatLiesUnderItApart) {
    frame(still(A));
    // The cover comes: the picture under it is made from the canvas (the last frame in full) and
    // brought up to date, then copied whole under the cover, drawn whole.
    FramePlan p = frame(fading(40));
    EXPECT_EQ(p.split, 2u);
    EXPECT_TRUE(p.under_from_canvas);
    EXPECT_TRUE(p.under_draw);
    EXPECT_EQ(p.from_under, FramePlan::Whole);
    EXPECT_EQ(p.from, 2u);
    EXPECT_FALSE(p.clear);
    EXPECT_TRUE(p.in_part);

    // Only the cover's opacity changes: nothing is drawn under it, the canvas is the picture under
    // it with the cover and the button over it.
    p = frame(fading(80));
    EXPECT_EQ(p.split, 2u);
    EXPECT_FALSE(p.under_from_canvas);
    EXPECT_FALSE(p.under_draw);
    EXPECT_FALSE(p.part);
    EXPECT_EQ(p.from_under, FramePlan::Whole);

    // A card under the cover changes at a still cover: redrawn under it, and there only on the canvas.
    p = frame(fading(80, 0xFFFF00));
    EXPECT_TRUE(p.under_draw);
    EXPECT_TRUE(p.under_part);
    EXPECT_EQ(sorted(p.under_regions), (Boxes{{49, 49, 111, 141}}));
    EXPECT_TRUE(p.part);
    EXPECT_EQ(sorted(p.regions), (Boxes{{49, 49, 111, 141}}));
    EXPECT_EQ(p.from_under, FramePlan::InRegions);

    // The cover goes: the picture under it shows this frame but for the button, which lay over the
    // cover.
    std::vector<Draw> gone = fading(0, 0xFFFF00);
    gone.erase(gone.begin() + 2);
    p = frame(gone);
    EXPECT_EQ(p.split, 0u);
    EXPECT_EQ(p.from_under, FramePlan::Whole);
    EXPECT_TRUE(p.part);
    EXPECT_EQ(sorted(p.regions), (Boxes{{149, 699, 251, 741}}));
    EXPECT_TRUE(p.clear);
    // And the frame after draws from the canvas again.
    p = frame(gone);
    EXPECT_EQ(p.from_under, FramePlan::None);
    EXPECT_TRUE(p.part);
    EXPECT_TRUE(p.regions.empty());
}

TEST_F(FrameDiff, OnlyATranslucentFillOfMostOfTheCanvasAfterTheFirstDrawIsACover) {
    struct Case {
        const char* what;
        std::vector<Draw> scene;
        size_t split;
    };
    const Draw ground = fill(0, 0, kW, kH, 0x204020);
    Draw translucent_copy = copy(A, 0, 0, kW, kH);
    translucent_copy.a = 100;
    const Case cases[] = {
        {"a cover", {ground, fill(0, 0, kW, kH, 0, 100)}, 1},
        {"the last of two covers", {ground, fill(0, 0, kW, kH, 0, 100), fill(0, 0, kW, kH, 0, 50)}, 2},
        {"a cover with a button over it", {ground, fill(0, 0, kW, kH, 0, 100), fill(10, 10, 50, 20)}, 1},
        {"an opaque fill", {ground, fill(0, 0, kW, kH, 0)}, 0},
        {"a translucent fill of half the canvas", {ground, fill(0, 0, kW, 400, 0, 100)}, 0},
        {"a cover as the first draw", {fill(0, 0, kW, kH, 0, 100), ground}, 0},
        {"a translucent copy", {ground, translucent_copy}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.drop();
        f.begin(kW, kH, true);
        for (const Draw& d : c.scene) list(f, d);
        EXPECT_EQ(f.under_split(f.current()), c.split);
        EXPECT_EQ(f.plan(true).split, c.split);
        // No picture can be kept under it: the frame is drawn as one list.
        EXPECT_EQ(f.plan(false).split, 0u);
    }
}

TEST_F(FrameDiff, ARegionIsDrawnFromTheLastUnblendedFillOrCopyThatCoversAllOfIt) {
    Draw opaque = fill(0, 0, 200, 200, 0x000000);
    opaque.blend = plat::kBlendNone;
    Draw blended = fill(0, 0, 200, 200, 0x000000);
    Draw short_of_it = opaque;
    short_of_it.h = 99.5f;  // covers rows 0..98 whole: not the region's last row
    Draw clipped = opaque;
    clipped.clipped = true, clipped.cx = 0, clipped.cy = 0, clipped.cw = 200, clipped.ch = 50;
    // The frozen screen under a menu: an unblended copy at its own size.
    Draw frozen = copy(A, 0, 0, 200, 200);
    frozen.blend = plat::kBlendNone;
    Draw frozen_scaled = frozen;
    frozen_scaled.exact = false;  // its edge pixels are the renderer's to round
    const Draw blended_copy = copy(A, 0, 0, 200, 200);
    struct Case {
        const char* what;
        Draw cover;
        size_t from;
    };
    for (const Case& c : {Case{"an unblended fill", opaque, 2}, Case{"a blended fill", blended, 0},
                          Case{"a fill short of the region", short_of_it, 0}, Case{"a fill clipped short", clipped, 0},
                          Case{"an unblended copy at its own size", frozen, 2},
                          Case{"an unblended scaled copy", frozen_scaled, 0}, Case{"a blended copy", blended_copy, 0}}) {
        SCOPED_TRACE(c.what);
        f.drop();
        f.begin(kW, kH, true);
        for (const Draw& d : {fill(10, 10, 50, 50), fill(20, 20, 30, 30), c.cover, fill(30, 30, 10, 10)}) list(f, d);
        EXPECT_EQ(f.current().first_shown(0, 4, PixelBox{0, 0, 100, 100}), c.from);
        // Never before where the drawing starts, nor after where it ends.
        EXPECT_EQ(f.current().first_shown(3, 4, PixelBox{0, 0, 100, 100}), 3u);
        EXPECT_EQ(f.current().first_shown(0, 2, PixelBox{0, 0, 100, 100}), 0u);
    }
}

// A group is one picture when its first draw replaces every pixel of the others; listed at two
// places a whole number of pixels apart it is the same list, at a part of a pixel apart not.
TEST_F(FrameDiff, AGroupOnAnOpaquePlateIsTheSameListWhereverItIsMovedByWholePixels) {
    Draw plate = fill(0, 0, 300, 200, 0x04070C);
    plate.blend = plat::kBlendNone;
    const auto keys = [&](float dx, float dy) {
        std::vector<Draw> d = {copy(A, 20 + dx, 30 + dy, 64, 32), shape(100 + dx, 50 + dy, 40, 40, 0x4A5261),
                               fill(150.5f + dx, 20 + dy, 30, 30, 0xFFFFFF, 140)};
        return d;
    };
    // The group at (dx, dy), off the canvas below in part: its list, its box and whether it is one.
    const auto group = [&](const Draw& first, float dx, float dy, const std::vector<Draw>& more,
                           plat::DrawList& out, PixelBox& box) {
        f.begin(kW, kH, true);
        list(f, fill(0, 0, kW, kH, 0x202020));
        f.begin_group();
        Draw p = first;
        p.x += dx, p.y += dy;
        list(f, p);
        for (const Draw& d : keys(dx, dy)) list(f, d);
        for (const Draw& d : more) list(f, d);
        DrawCmd clip;
        const bool one = f.group_draws(out, box, clip);
        f.end_group(one);
        return one;
    };
    plat::DrawList at, moved, off;
    PixelBox box{}, moved_box{};
    ASSERT_TRUE(group(plate, 50, 100, {}, at, box));
    EXPECT_EQ(std::make_tuple(box.x1, box.y1, box.x2, box.y2), std::make_tuple(50, 100, 350, 300));
    EXPECT_EQ(at.cmds.size(), 4u);
    EXPECT_EQ(f.current().cmds.size(), 1u) << "taken out of the frame's list";
    // Off the canvas below, by whole pixels: the same list, and nothing of it cut off.
    ASSERT_TRUE(group(plate, 50, 700, {}, moved, moved_box));
    EXPECT_EQ(moved_box.y2, 900);
    EXPECT_TRUE(at.same(moved));
    ASSERT_TRUE(group(plate, 50.5f, 700, {}, off, moved_box));
    EXPECT_FALSE(at.same(off)) << "half a pixel along";

    Draw translucent = plate;
    translucent.blend = plat::kBlendBlend, translucent.a = 200;
    Draw scaled_copy = copy(B, 0, 0, 300, 200, false);
    scaled_copy.blend = plat::kBlendNone;
    Draw other_clip = fill(10, 10, 20, 20);
    other_clip.clipped = true, other_clip.cx = 0, other_clip.cy = 0, other_clip.cw = 200, other_clip.ch = 200;
    struct Case {
        const char* what;
        Draw first;
        std::vector<Draw> more;
    };
    for (const Case& c : {Case{"a translucent plate", translucent, {}}, Case{"a scaled plate", scaled_copy, {}},
                          Case{"a key over the plate's edge", plate, {fill(340, 150, 20, 20)}},
                          Case{"a key under another clip", plate, {other_clip}}}) {
        SCOPED_TRACE(c.what);
        plat::DrawList out;
        EXPECT_FALSE(group(c.first, 50, 100, c.more, out, box));
        // Drawn one by one, cut to the canvas as any draw: the ground and every draw of the group.
        EXPECT_EQ(f.current().cmds.size(), 5 + c.more.size());
        for (const DrawCmd& d : f.current().cmds) EXPECT_LE(d.box().y2, kH);
    }
}

// Under a fade's cover, the rows a later draw replaces across the region's whole width are left out
// of the cover's blend (a keypad's picture over the lower part of the screen).
TEST_F(FrameDiff, TheRowsALaterDrawReplacesAcrossTheRegionAreNotShownBeforeIt) {
    Draw body = fill(0, 500, kW, 300, 0x04070C);
    body.blend = plat::kBlendNone;
    Draw top = fill(0, 0, kW, 120.5f, 0x04070C);
    top.blend = plat::kBlendNone;
    Draw narrow = body;
    narrow.w = kW - 1;
    Draw blended = body;
    blended.blend = plat::kBlendBlend;
    Draw short_of_it = body;
    short_of_it.h = 299;
    Draw middle = fill(0, 300, kW, 100, 0x04070C);
    middle.blend = plat::kBlendNone;
    struct Case {
        const char* what;
        std::vector<Draw> after;
        PixelBox shown;
    };
    for (const Case& c : {Case{"a body at the bottom", {body}, {0, 0, kW, 500}},
                          Case{"and a band at the top, to a part of a pixel", {body, top}, {0, 120, kW, 500}},
                          Case{"short of the region's width", {narrow}, {0, 0, kW, kH}},
                          Case{"a row short of the bottom", {short_of_it}, {0, 0, kW, kH}},
                          Case{"blended", {blended}, {0, 0, kW, kH}},
                          Case{"in the middle", {middle}, {0, 0, kW, kH}},
                          Case{"everything", {fill(0, 0, 10, 10), body, middle, top, [] {
                                                   Draw d = fill(0, 100, kW, 420);
                                                   d.blend = plat::kBlendNone;
                                                   return d;
                                               }()},
                               {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        f.drop();
        f.begin(kW, kH, true);
        list(f, fill(0, 0, kW, kH, 0x000000, 100));
        for (const Draw& d : c.after) list(f, d);
        const PixelBox s = f.current().rows_shown(1, f.current().cmds.size(), PixelBox{0, 0, kW, kH});
        if (c.shown.empty()) {
            EXPECT_TRUE(s.empty());
        } else {
            EXPECT_EQ(std::make_tuple(s.x1, s.y1, s.x2, s.y2),
                      std::make_tuple(c.shown.x1, c.shown.y1, c.shown.x2, c.shown.y2));
        }
        // Not the draws before where it looks from.
        const PixelBox all = f.current().rows_shown(f.current().cmds.size(), f.current().cmds.size(), PixelBox{0, 0, kW, kH});
        EXPECT_EQ(all.area(), static_cast<long long>(kW) * kH);
    }
}

TEST_F(FrameDiff, DrawsOffTheCanvasAreNotListedAndTheirShapesKeepNoVertices) {
    f.begin(kW, kH, true);
    EXPECT_FALSE(list(f, fill(-50, -50, 40, 40)));
    EXPECT_FALSE(list(f, shape(500, 10, 30, 30)));
    Draw outside_its_clip = fill(10, 10, 20, 20);
    outside_its_clip.clipped = true, outside_its_clip.cx = 100, outside_its_clip.cy = 100;
    outside_its_clip.cw = outside_its_clip.ch = 50;
    EXPECT_FALSE(list(f, outside_its_clip));
    EXPECT_TRUE(f.current().cmds.empty());
    EXPECT_TRUE(f.current().verts.empty());
    // At the edge: its box is cut to the canvas.
    EXPECT_TRUE(list(f, shape(390, 790, 30, 30)));
    ASSERT_EQ(f.current().cmds.size(), 1u);
    EXPECT_EQ(f.current().verts.size(), 3u);
    const PixelBox b = f.current().cmds[0].box();
    EXPECT_EQ(std::make_tuple(b.x1, b.y1, b.x2, b.y2), std::make_tuple(388, 788, kW, kH));
}

TEST_F(FrameDiff, ATextureIsInUseWhileEitherListDrawsIt) {
    frame(still(A));
    f.begin(kW, kH, true);
    for (const Draw& d : still(B)) list(f, d);
    EXPECT_TRUE(f.uses(A));  // the canvas shows the last frame, which drew it
    EXPECT_TRUE(f.uses(B));
    f.end_frame(f.plan(true));
    frame(still(B));
    EXPECT_FALSE(f.uses(A));
    f.drop();
    EXPECT_FALSE(f.uses(B));
    // The last frame's list let go (a new screen's large picture made): what it drew is free, and
    // the next frame is drawn in full.
    frame(still(A));
    f.drop_last();
    EXPECT_FALSE(f.uses(A));
    EXPECT_FALSE(frame(still(A)).part);
}

}  // namespace

// A frame drawn only where it changed since the last one shows every change in that very frame, and
// the same pixels as the frame drawn in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"
#include "tests/common/half_scale_canvas.h"

using plat::engine;

namespace {

constexpr uint32_t kGround = 0x404040;

// A square of one colour a frame, 100 units wide.
const plat::Sprite* squares(const std::string& name, std::vector<uint32_t> colours) {
    const int n = static_cast<int>(colours.size());
    return plat::sprite_paint(name, 100, 100, n, 0, 0,
                              [colours](int f) { plat::gfx().rect(0, 0, 100, 100, colours[static_cast<size_t>(f)]); });
}

class Block : public plat::Instance {
    BACCARAT_KIND(Block, plat::Instance)
};

// A label drawn over the blocks, and a picture stretched to a size other than its own.
class Label : public plat::Instance {
    BACCARAT_KIND(Label, plat::Instance)
public:
    std::string text = "12";
    void draw() override {
        plat::TextStyle st;
        st.size = 40;
        st.color = 0xFFFFFF;
        plat::gfx().text(x, y, text, st);
        plat::gfx().sprite_stretched(*plat::sprite_get("fl_blue"), 0, 20, 900, 333, 77);
    }
};

struct Scene {
    Block* a = nullptr;  // red (frame 0) / green (frame 1), at (100, 100)
    Block* b = nullptr;  // blue, at (400, 100)
    Label* label = nullptr;
};

class FrameList : public ::testing::Test {
protected:
    Scene s;
    plat::Harness h;

    void SetUp() override {
        start_half_scale_canvas();
        if (HasFatalFailure()) return;
        squares("fl_two", {0xFF0000, 0x00FF00});
        squares("fl_blue", {0x0000FF});
        engine().add_screen(plat::ScreenDef{"A",
                                            [this] {
                                                s.a = plat::instance_create<Block>(100, 100);
                                                s.a->sprite = plat::sprite_get("fl_two");
                                                s.a->image_speed = 0;
                                                s.b = plat::instance_create<Block>(400, 100);
                                                s.b->sprite = plat::sprite_get("fl_blue");
                                                s.label = plat::instance_create<Label>(300, 600);
                                                s.label->depth = -10;
                                            },
                                            {}, "", 1, kGround});
        engine().start("A");
        plat::gfx().screen_copy_enable(true);
        plat::gfx().verify_partial_frames(true);
        h.frames(3);
    }
    void TearDown() override {
        plat::gfx().verify_partial_frames(false);
        engine().reset();
        plat::gfx().shutdown();
    }
    static uint32_t px(int x, int y) {
        uint32_t rgb = 0;
        EXPECT_TRUE(plat::gfx().frame_pixel(x, y, rgb));
        return rgb;
    }
    static std::vector<uint32_t> picture() {
        int w = 0, hh = 0;
        std::vector<uint32_t> p;
        EXPECT_TRUE(plat::gfx().frame_pixels(w, hh, p));
        return p;
    }
};

TEST_F(FrameList, AFrameWithNothingChangedDrawsNothing) {
    const std::vector<uint32_t> before = picture();
    h.frame();
    EXPECT_EQ(plat::gfx().redrawn_pixels(), 0);
    EXPECT_EQ(picture(), before);
}

struct Change {
    const char* name;
    std::function<void(Scene&)> prepare;  // before the frames that settle the scene
    std::function<void(Scene&)> make;
    int x, y;       // a pixel that shows the change
    uint32_t want;  // what it shows in the next frame
};

TEST_F(FrameList, EveryChangeShowsInTheNextFrameAsIfDrawnInFull) {
    const auto none = [](Scene&) {};
    // The blue one over the red one: created later at the same depth.
    const auto overlap = [](Scene& s) { s.b->x = 150, s.b->y = 150; };
    const Change changes[] = {
        {"changes frame", none, [](Scene& s) { s.a->image_index = 1; }, 75, 75, 0x00FF00},
        {"moves away", none, [](Scene& s) { s.a->x = 100, s.a->y = 400; }, 75, 75, kGround},
        {"moves in", none, [](Scene& s) { s.a->x = 100, s.a->y = 400; }, 75, 225, 0xFF0000},
        {"appears", none, [](Scene&) { plat::instance_create<Block>(100, 700)->sprite = plat::sprite_get("fl_blue"); },
         75, 375, 0x0000FF},
        {"disappears", none, [](Scene& s) { plat::instance_destroy(s.a); }, 75, 75, kGround},
        {"is hidden", none, [](Scene& s) { s.a->visible = false; }, 75, 75, kGround},
        {"comes above", overlap, [](Scene& s) { s.a->depth = -1; }, 90, 90, 0xFF0000},
        {"goes below", overlap, [](Scene& s) { s.b->depth = 1; }, 90, 90, 0xFF0000},
        {"is painted anew under its name", none,
         [](Scene& s) { s.a->sprite = squares("fl_two", {0xFFFF00, 0x00FFFF}); }, 75, 75, 0xFFFF00},
        {"is turned", none, [](Scene& s) { s.a->image_angle = 45; }, 52, 75, kGround},
        {"is tinted", none, [](Scene& s) { s.a->image_blend = 0x000000; }, 75, 75, 0x000000},
        {"its text changes", none, [](Scene& s) { s.label->text = "IIIII"; }, 0, 0, kGround},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare(s);
        h.frames(2);
        const std::vector<uint32_t> before = picture();
        c.make(s);
        h.frame();
        EXPECT_EQ(px(c.x, c.y), c.want);
        const long long drawn = plat::gfx().redrawn_pixels();
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, 360LL * 640 / 2) << "drawn only where it changed";
        const std::vector<uint32_t> partial = picture();
        EXPECT_NE(partial, before);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        // The same state drawn in full.
        plat::gfx().redraw_all();
        h.frame();
        EXPECT_EQ(plat::gfx().redrawn_pixels(), 360LL * 640);
        EXPECT_TRUE(picture() == partial) << "the partial frame differs from the full one";
        TearDown();
    }
}

TEST_F(FrameList, FadingTextAndAGrowingPictureMatchTheFullFrameEachFrame) {
    // Changes over many frames in a row, among them a scaled copy reached by a change beside it.
    const std::vector<uint32_t> start = picture();
    for (int f = 1; f <= 30; ++f) {
        s.label->text = std::to_string(12 + f % 4);
        s.a->image_alpha = 1.0 - f / 40.0;
        s.b->image_xscale = 1 + f / 30.0;
        s.b->x = 400 - f;
        h.frame();
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << f;
    }
    EXPECT_NE(picture(), start);
}

TEST_F(FrameList, AStillTurnedPictureCrossedByAMovingOneMatchesTheFullFrame) {
    // A turned and scaled copy that stays, partly reached by a change each frame: the part drawn
    // again joins the rest of it without a seam.
    s.b->image_angle = 30;
    s.b->image_xscale = 1.37;
    s.b->image_yscale = 0.83;
    h.frames(2);
    for (int f = 1; f <= 20; ++f) {
        s.a->x = 360 + f * 7;
        s.a->y = 60 + f * 3;
        s.a->image_xscale = s.a->image_yscale = 0.3;
        h.frame();
        ASSERT_LT(plat::gfx().redrawn_pixels(), 360LL * 640 / 4);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << f;
    }
}

// More texts in one frame than the text cache keeps: the oldest are dropped from it while the frame
// still has to draw them.
class ManyTexts : public plat::Instance {
    BACCARAT_KIND(ManyTexts, plat::Instance)
public:
    void draw() override {
        plat::TextStyle st;
        st.size = 12;
        st.color = 0xFFFFFF;
        for (int n = 0; n < 700; ++n) plat::gfx().text(10 + (n % 10) * 70, 20 + (n / 10) * 17, "t" + std::to_string(n), st);
    }
};

TEST_F(FrameList, TextsDroppedFromTheCacheMidFrameAreStillDrawn) {
    plat::instance_create<ManyTexts>(0, 0);
    h.frame();
    // The first text, "t0", at (10, 20) units: some of its pixels are white.
    const std::vector<uint32_t> p = picture();
    int white = 0;
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 20; ++x) white += (p[static_cast<size_t>(y * 360 + x)] & 0xFF) > 0xC0;
    EXPECT_GT(white, 3);
    h.frame();
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    EXPECT_TRUE(picture() == p);
}

TEST_F(FrameList, TheScreenCopyIsTheRoomLayerOfAFrameDrawnInPart) {
    s.a->image_index = 1;
    h.frame();
    ASSERT_LT(plat::gfx().redrawn_pixels(), 360LL * 640);
    std::vector<uint32_t> shown = picture();
    int w = 0, hh = 0;
    std::vector<uint32_t> got;
    const std::string path = testing::TempDir() + "frame-list-copy.png";
    ASSERT_TRUE(plat::gfx().screen_copy_save_png(path, 0, 0, 720, 1280));
    ASSERT_TRUE(plat::Gfx::png_pixels(path, w, hh, got));
    EXPECT_EQ(got, shown) << "no GUI layer here: the copy is the frame";
    EXPECT_EQ(got[static_cast<size_t>(75 * w + 75)], 0x00FF00u);
}

}  // namespace

namespace {

// A rectangle of one colour at an opacity: by default a cover of the whole canvas, as a fade draws
// it over everything under it.
class Cover : public plat::Instance {
    BACCARAT_KIND(Cover, plat::Instance)
public:
    double opacity = 0.2;
    uint32_t colour = 0x05070A;
    double x1 = 0, y1 = 0, x2 = 720, y2 = 1280;
    void draw() override { plat::gfx().rect(x1, y1, x2, y2, colour, opacity); }
};

TEST_F(FrameList, AFadingCoverIsLaidOverTheScreenKeptUnderItAndMatchesTheFullFrameEachFrame) {
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    h.frame();
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    EXPECT_TRUE(plat::gfx().keeps_under_cover());
    // Only the cover changes: nothing under it is drawn again.
    for (int f = 1; f <= 4; ++f) {
        cover->opacity = 0.2 + 0.15 * f;
        h.frame();
        EXPECT_EQ(plat::gfx().redrawn_under_pixels(), 0) << "frame " << f;
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << f;
    }
    // Under it, a block changes its frame while the cover fades on: the kept screen is drawn again
    // there alone, and the frame still shows it.
    s.a->image_index = 1;
    cover->opacity = 0.5;
    h.frame();
    const long long under = plat::gfx().redrawn_under_pixels();
    EXPECT_GT(under, 0);
    EXPECT_LT(under, 360LL * 640 / 4);
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    // The cover goes: the frame is the screen as it stands, as if drawn in full.
    plat::instance_destroy(cover);
    h.frame();
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    EXPECT_EQ(px(75, 75), 0x00FF00u);
    const std::vector<uint32_t> after = picture();
    plat::gfx().redraw_all();
    h.frame();
    EXPECT_TRUE(picture() == after);
    EXPECT_GT(plat::gfx().partial_frames_checked(), 5);
}

TEST_F(FrameList, WhatChangesUnderAnOpaqueCoverShowsOnceTheCoverFades) {
    // A loading screen: an opaque cover while the page under it changes, then fading out.
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    cover->opacity = 1;
    h.frame();
    EXPECT_EQ(px(75, 75), 0x05070Au);
    s.a->image_index = 1;
    h.frame();
    EXPECT_EQ(px(75, 75), 0x05070Au);
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    for (int f = 1; f <= 10; ++f) {
        cover->opacity = 1 - f / 10.0;
        h.frame();
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << f;
    }
    // Green under a cover of opacity 0 (still drawn): the change made under the opaque one.
    EXPECT_EQ(px(75, 75), 0x00FF00u);
}

// Expected colours from the blend's formula, per channel: under * (1 - a) + over * a.
uint32_t blended(uint32_t under, uint32_t over, double a) {
    uint32_t out = 0;
    for (int sh : {16, 8, 0}) {
        const double u = (under >> sh) & 0xFF, o = (over >> sh) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(u * (1 - a) + o * a)) << sh;
    }
    return out;
}

// The most levels any channel of two colours lies apart.
int levels_apart(uint32_t got, uint32_t want) {
    int most = 0;
    for (int sh : {16, 8, 0})
        most = std::max(most, std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)));
    return most;
}

TEST_F(FrameList, ATranslucentFillBlendsItsColourOverEveryPixelOfItsRectangleAndNoOther) {
    struct Case {
        uint32_t colour;
        double alpha;
    };
    const auto near = [](uint32_t got, uint32_t want) { return levels_apart(got, want) <= 2; };
    for (const Case c : {Case{0xFFFFFF, 0.5}, Case{0x000000, 0.2}, Case{0xC03020, 0.9}, Case{0x05070A, 0.05}}) {
        SCOPED_TRACE(c.alpha);
        SetUp();
        // A translucent band across the canvas: 75 rows (not a whole number of the fill's bands)
        // from row 400, columns 20 to 339.
        Cover* b = plat::instance_create<Cover>(0, 0);
        b->x1 = 40, b->y1 = 800, b->x2 = 680, b->y2 = 950;
        b->colour = c.colour;
        b->opacity = c.alpha;
        h.frame();
        const uint32_t want = blended(kGround, c.colour, c.alpha);
        for (const auto& [x, y] : {std::pair{20, 400}, std::pair{339, 400}, std::pair{250, 474}, std::pair{339, 474}})
            EXPECT_TRUE(near(px(x, y), want)) << x << "," << y << ": " << std::hex << px(x, y) << " for " << want;
        for (const auto& [x, y] : {std::pair{19, 420}, std::pair{340, 420}, std::pair{250, 399}, std::pair{250, 475}})
            EXPECT_EQ(px(x, y), kGround) << x << "," << y;
        // A block under the band changes: drawn again within the band alone, still under it.
        s.a->y = 820;
        h.frame();
        s.a->image_index = 1;
        h.frame();
        EXPECT_TRUE(near(px(75, 435), blended(0x00FF00, c.colour, c.alpha))) << std::hex << px(75, 435);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        TearDown();
    }
}

}  // namespace

// A picture drawn at a size other than its own is painted at that size once, in its first frame,
// and copied afterwards; sizes that change every frame are painted each frame, as they come.
class Stretched : public plat::Instance {
    BACCARAT_KIND(Stretched, plat::Instance)
public:
    double w = 333;
    void draw() override { plat::gfx().sprite_stretched(*plat::sprite_get("fl_counted"), 0, 20, 300, w, 77); }
};

TEST_F(FrameList, APictureAtANewSizeIsPaintedOnceForItsFrames) {
    static int paints = 0;
    paints = 0;
    plat::sprite_paint("fl_counted", 100, 100, 1, 0, 0, [](int) {
        ++paints;
        plat::gfx().rect(0, 0, 100, 100, 0xFF00FF);
    });
    auto* st = plat::instance_create<Stretched>(0, 0);
    h.frame();
    const int first = paints;  // its own size, maybe, and the drawn one
    EXPECT_GE(first, 1);
    h.frames(4);
    EXPECT_EQ(paints, first) << "painted again at the size it was drawn at in its first frame";
    EXPECT_EQ(px(60, 170), 0xFF00FFu);
    // Growing every frame: each size painted once, in its frame.
    for (int n = 1; n <= 3; ++n) {
        st->w = 333 + 40 * n;
        h.frame();
        EXPECT_EQ(paints, first + n);
    }
}

// A picture cycling through its frames at a size other than its own, one frame of it a frame (a
// spinner, a blinking light): each of its frames painted once at that size, however often the cycle
// comes round.
class Cycling : public plat::Instance {
    BACCARAT_KIND(Cycling, plat::Instance)
public:
    int shown = 0;
    void draw() override {
        plat::gfx().sprite_stretched(*plat::sprite_get("fl_cycled"), shown++, 20, 300, 333, 77);
    }
};

TEST_F(FrameList, APictureCyclingThroughItsFramesAtANewSizePaintsEachFrameOnce) {
    static std::vector<int> paints;
    paints.assign(3, 0);
    const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    plat::sprite_paint("fl_cycled", 100, 100, 3, 0, 0, [colours](int f) {
        ++paints[static_cast<size_t>(f)];
        plat::gfx().rect(0, 0, 100, 100, colours[f]);
    });
    auto* c = plat::instance_create<Cycling>(0, 0);
    h.frames(3);  // one round: each frame painted at the drawn size (and perhaps its own)
    const std::vector<int> first = paints;
    for (int round = 1; round <= 4; ++round)
        for (int f = 0; f < 3; ++f) {
            const int showing = c->shown % 3;
            h.frame();
            EXPECT_EQ(paints, first) << "round " << round << ", frame " << showing << " painted again";
            EXPECT_EQ(px(60, 170), colours[showing]) << "round " << round;
            EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        }
}

// A picture in motion, stretched by the renderer: painted at its own size only, however its size
// changes from frame to frame, and each frame the same pixels as the frame drawn in full.
class Moving : public plat::Instance {
    BACCARAT_KIND(Moving, plat::Instance)
public:
    double w = 100;
    void draw() override {
        plat::gfx().sprite_moving(*plat::sprite_get("fl_moved"), 0, 20, 300, w, 0.77 * w, 0.5 + w / 1000);
    }
};

TEST_F(FrameList, APictureInMotionIsPaintedOnceAndStretched) {
    static int paints = 0;
    paints = 0;
    plat::sprite_paint("fl_moved", 100, 100, 1, 0, 0, [](int) {
        ++paints;
        plat::gfx().rect(0, 0, 100, 100, 0xFF00FF);
    });
    auto* m = plat::instance_create<Moving>(0, 0);
    h.frame();
    EXPECT_EQ(paints, 1);
    for (int n = 1; n <= 8; ++n) {
        m->w = 100 + 37 * n;
        h.frame();
        EXPECT_EQ(paints, 1) << "frame " << n;
        EXPECT_EQ(plat::gfx().painted_pixels(), 0) << "frame " << n;
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << n;
    }
    // Stretched over its whole rectangle: magenta over the ground at 0.5 + w / 1000.
    uint32_t c = px(10 + static_cast<int>(m->w / 4), 150 + static_cast<int>(0.77 * m->w / 4));
    EXPECT_NE(c, kGround);
    EXPECT_GT((c >> 16) & 0xFF, (c >> 8) & 0xFF);
}

// A picture over the whole canvas drawn with or without blending (the frozen screen's copy under a
// menu or a dialog is drawn without), over a block that changes under it: each frame shows what the
// frame drawn in full shows, the change hidden by the unblended copy and seen through the blended one.
class WholeCanvasPicture : public plat::Instance {
    BACCARAT_KIND(WholeCanvasPicture, plat::Instance)
public:
    const plat::Sprite* pic = nullptr;
    double alpha = 1;
    void draw() override { plat::gfx().sprite_stretched(*pic, 0, 0, 0, 720, 1280, 0xFFFFFF, alpha); }
};

TEST_F(FrameList, AnUnblendedCopyOverTheCanvasHidesWhatChangesUnderItAndABlendedOneDoesNot) {
    struct Case {
        const char* what;
        bool frozen_copy;  // the screen copy (unblended), else a painted picture (blended)
        double alpha;
        bool change_seen;
    };
    const Case cases[] = {
        {"the frozen screen's copy", true, 1, false},
        {"a translucent picture", false, 0.5, true},
        {"an opaque picture with blending", false, 1, false},
    };
    plat::sprite_paint("fl_whole", 720, 1280, 1, 0, 0, [](int) { plat::gfx().rect(0, 0, 720, 1280, 0x2040A0); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        s.a->image_index = 0;
        h.frames(2);
        std::unique_ptr<plat::Sprite> copy = plat::gfx().screen_copy_picture();
        ASSERT_NE(copy, nullptr);
        auto* p = plat::instance_create<WholeCanvasPicture>(0, 0);
        p->depth = -50;
        p->pic = k.frozen_copy ? copy.get() : plat::sprite_get("fl_whole");
        p->alpha = k.alpha;
        // A label over the picture changes too, as a menu's rows do.
        h.frame();
        const uint32_t before = px(75, 75);
        s.a->image_index = 1;  // red to green, under the picture
        s.label->text = "34";
        h.frame();
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        EXPECT_EQ(px(75, 75) != before, k.change_seen) << std::hex << before << " " << px(75, 75);
        if (k.frozen_copy) {
            EXPECT_EQ(px(75, 75), 0xFF0000u) << "the copy shows the block as it was";
        }
        plat::instance_destroy(p);
        s.label->text = "12";
        h.frames(2);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    }
}

// A gradient band drawn over the blocks (half-scale canvas: a unit is half a pixel).
class Band : public plat::Instance {
    BACCARAT_KIND(Band, plat::Instance)
public:
    double x1 = 60, y1 = 60, x2 = 260, y2 = 260, radius = 0;
    void draw() override { plat::gfx().gradient_rect(x1, y1, x2, y2, 0xC08020, 0xC08020, 1, radius); }
};

// A shape painted without a translucent pixel is copied without blending, and hides what changes
// under it; one with translucent pixels (rounded corners, a part pixel at its edge) still blends
// them, so the ground shows there, never a hole.
TEST_F(FrameList, AnOpaqueShapeHidesWhatChangesUnderItAndItsEdgesStillBlend) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2, radius;
        int edge_x, edge_y;  // a pixel at its corner or edge: the block's red (under it) or a blend, not black
    };
    const Case cases[] = {
        {"square, whole pixels", 60, 60, 260, 260, 0, 30, 30},
        {"rounded corners", 60, 60, 260, 260, 40, 31, 31},
        {"a part pixel at its right edge", 60, 60, 259, 260, 0, 129, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        s.a->image_index = 0;  // red block at units 100..200, pixels 50..100
        auto* b = plat::instance_create<Band>(0, 0);
        b->depth = -5;
        b->x1 = k.x1, b->y1 = k.y1, b->x2 = k.x2, b->y2 = k.y2, b->radius = k.radius;
        h.frames(2);
        EXPECT_EQ(px(75, 75), 0xC08020u) << "the band over the block";
        s.a->image_index = 1;  // green, under the band
        h.frame();
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        EXPECT_EQ(px(75, 75), 0xC08020u);
        const uint32_t edge = px(k.edge_x, k.edge_y);
        EXPECT_NE(edge, 0x000000u) << "a hole at the band's edge";
        plat::instance_destroy(b);
        h.frames(2);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    }
}

namespace {

// A dialog as it fades: a cover of the whole canvas, and over it a box (a picture painted in code,
// its rounded edges translucent) at the dialog's opacity.
class Fader : public plat::Instance {
    BACCARAT_KIND(Fader, plat::Instance)
public:
    double opacity = 0.1, shown = 0.1;
    uint32_t colour = 0x000000;
    double box_x = 160;
    void draw() override {
        plat::gfx().rect(-10, -10, 730, 1290, colour, opacity);
        const plat::Sprite* box = plat::sprite_paint("fl_box", 400, 300, 1, 0, 0, [](int) {
            plat::gfx().round_rect(0, 0, 400, 300, 40, 0x2060C0, 1);
        });
        plat::gfx().sprite(*box, 0, box_x, 500, 1, 1, 0, 0xFFFFFF, shown);
    }
};

TEST_F(FrameList, AFadeFrameIsTheCoverBlendedOverTheKeptScreenWithTheBoxOverItAsTheRendererDrawsIt) {
    struct Case {
        uint32_t colour;
        double opacity;
    };
    // Two frames alike but for the pixels more than two levels apart.
    const auto apart = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        long n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += levels_apart(a[i], b[i]) > 2;
        return n + static_cast<long>(a.size() != b.size());
    };
    for (const Case c : {Case{0x000000, 0.66}, Case{0x000000, 0.05}, Case{0x05070A, 0.85}, Case{0xC03020, 0.4},
                         Case{0xFFFFFF, 1.0 / 255}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << std::dec << " at " << c.opacity);
        SetUp();
        Fader* f = plat::instance_create<Fader>(0, 0);
        f->depth = -100;
        f->colour = c.colour;
        h.frame();
        ASSERT_TRUE(plat::gfx().keeps_under_cover());
        // A frame of the fade: the kept screen is not drawn again, the cover and the box change.
        f->opacity = c.opacity;
        f->shown = 0.7;
        h.frame();
        EXPECT_EQ(plat::gfx().redrawn_under_pixels(), 0);
        const std::vector<uint32_t> fading = picture();
        EXPECT_LE(levels_apart(px(300, 500), blended(kGround, c.colour, c.opacity)), 2) << std::hex << px(300, 500);
        EXPECT_LE(levels_apart(px(75, 75), blended(0xFF0000, c.colour, c.opacity)), 2) << std::hex << px(75, 75);
        EXPECT_LE(levels_apart(px(200, 380), blended(blended(kGround, c.colour, c.opacity), 0x2060C0, 0.7)), 3)
            << "the box over the cover: " << std::hex << px(200, 380);
        // The same frame drawn in full, the cover blended by the renderer itself.
        plat::gfx().own_blends(false);
        plat::gfx().redraw_all();
        h.frame();
        EXPECT_EQ(apart(fading, picture()), 0);
        // The box alone moves over a still cover, to half a pixel and partly off the canvas: the
        // canvas is drawn again where it was and where it is.
        plat::gfx().own_blends(true);
        f->box_x = 501;
        h.frame();
        EXPECT_LT(plat::gfx().redrawn_pixels(), 360LL * 640 / 2);
        const std::vector<uint32_t> moved = picture();
        EXPECT_LE(levels_apart(px(85, 325), blended(kGround, c.colour, c.opacity)), 2) << "where the box was";
        plat::gfx().own_blends(false);
        plat::gfx().redraw_all();
        h.frame();
        EXPECT_EQ(apart(moved, picture()), 0);
        plat::gfx().own_blends(true);
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        TearDown();
    }
}

// The pictures kept for the screen: a fade's picture while the fade runs, each picture at the sizes
// it is drawn at, and only while a screen draws it.
TEST_F(FrameList, TheFadesKeptPictureIsGivenBackOnceTheCoverHasGone) {
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    for (int f = 0; f < 3; ++f) {
        cover->opacity = 0.2 + 0.2 * f;
        h.frame();
        EXPECT_TRUE(plat::gfx().keeps_under_cover()) << "frame " << f;
    }
    plat::instance_destroy(cover);
    h.frames(3);
    EXPECT_FALSE(plat::gfx().keeps_under_cover()) << "a second full-screen picture is held after the fade";
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// A fade's first frame keeps the canvas, which shows the last frame whole, as the picture under its
// cover and blends the cover from it onto the other picture, and its last frame takes that picture
// back as the canvas: no frame of a fade copies the whole canvas, and every one shows what the frame
// drawn in full shows. (A GPU lays the cover over a copy of the kept picture each frame, which costs
// it next to nothing: one copy a frame, none more.)
TEST_F(FrameList, NoFrameOfAFadeCopiesTheWholeCanvas) {
    const long long per_frame = std::getenv("BACCARAT_RENDERER") ? 1 : 0;
    struct Case {
        const char* name;
        bool change_under;  // a block under the cover changes in the fade's first frame
        bool box_over;      // a translucent box is drawn over the cover
    };
    for (const Case c : {Case{"over a still screen", false, false}, Case{"with a change under it", true, false},
                         Case{"with a box over it", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const long long before = plat::gfx().whole_canvas_copies();
        if (c.change_under) s.a->image_index = 1;
        Cover* cover = nullptr;
        Fader* fader = nullptr;
        const auto set_opacity = [&](double o) { cover ? cover->opacity = o : fader->opacity = o; };
        if (c.box_over) fader = plat::instance_create<Fader>(0, 0);
        else cover = plat::instance_create<Cover>(0, 0);
        (cover ? static_cast<plat::Instance*>(cover) : fader)->depth = -100;
        for (int f = 0; f < 4; ++f) {
            set_opacity(0.2 + 0.2 * f);
            h.frame();
            ASSERT_TRUE(plat::gfx().keeps_under_cover()) << "frame " << f;
            EXPECT_EQ(plat::gfx().whole_canvas_copies(), before + per_frame * (f + 1)) << "frame " << f;
            EXPECT_EQ(plat::gfx().partial_frame_failures(), 0) << "frame " << f;
        }
        plat::instance_destroy(cover ? static_cast<plat::Instance*>(cover) : fader);
        h.frames(3);
        EXPECT_EQ(plat::gfx().whole_canvas_copies(), before + per_frame * 4) << "the fade's end";
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        EXPECT_FALSE(plat::gfx().keeps_under_cover());
        EXPECT_EQ(px(75, 75), c.change_under ? 0x00FF00u : 0xFF0000u);
        const std::vector<uint32_t> after = picture();
        plat::gfx().redraw_all();
        h.frame();
        EXPECT_TRUE(picture() == after);
        TearDown();
    }
}

// A tall translucent plate, as a page's backdrop is drawn over its ground: its picture is copied at
// full opacity, its own alpha blended.
class Plate : public plat::Instance {
    BACCARAT_KIND(Plate, plat::Instance)
public:
    uint32_t colour = 0;
    double opacity = 0.9;
    void draw() override { plat::gfx().round_rect(20, 37.5, 700, 1270, 24, colour, opacity); }
};

// Stripes of 64 colours whose channels run through their values at unlike steps, under a cover:
// every rounding of the blend shows in some stripe.
class Ramp : public plat::Instance {
    BACCARAT_KIND(Ramp, plat::Instance)
public:
    void draw() override {
        for (int i = 0; i < 64; ++i) {
            const uint32_t c = static_cast<uint32_t>(i * 4 + 3) << 16 | static_cast<uint32_t>(255 - i * 4) << 8 |
                               static_cast<uint32_t>(i * 37 % 256);
            plat::gfx().rect(0, 20 * i, 720, 20 * i + 20, c);
        }
    }
};

// The software renderer's cover, translucent fills and pictures copied at an opacity, blended in our
// own loops in the canvas's own pixels, are the renderer's blend to the last bit: a whole-screen
// cover (a fade, from the picture kept under it), a fill of part of it whose edges fall inside the
// loop's blocks of pixels, a painted box with translucent edges over the cover, at an opacity and
// whole, and a tall translucent plate (a page's backdrop) copied whole.
TEST_F(FrameList, OurBlendOfACoverOrAFillIsTheRenderersToTheBit) {
    struct Case {
        uint32_t colour;
        double opacity;
        double x1, y1, x2, y2;
        double box = 0;  // a painted box over the cover at this opacity (a dialog as it fades)
        bool plate = false;  // the plate, of the colour at the opacity, in place of the cover
    };
    const Case cases[] = {
        {0x05070A, 0.2, 0, 0, 720, 1280},       {0x05070A, 0.9, -10, -10, 730, 1290},
        {0xFFFFFF, 1.0 / 255, 0, 0, 720, 1280}, {0xC03020, 0.5, 0, 0, 720, 1280},
        {0x000000, 0.66, 6, 101, 703, 1001},    {0x7F80FF, 0.35, 2, 3, 31, 1279},
        {0x05070A, 0.5, 0, 0, 720, 1280, 0.7},  {0x05070A, 0.3, 0, 0, 720, 1280, 0.05},
        {0x05070A, 0.4, 0, 0, 720, 1280, 1},    {0x12203F, 0.9, 0, 0, 0, 0, 0, true},
        {0xE8C15A, 0.37, 0, 0, 0, 0, 0, true},
    };
    const auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        long n = static_cast<long>(a.size() != b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << std::dec << " at " << c.opacity << " over "
                                        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        SetUp();
        plat::instance_create<Ramp>(0, 0)->depth = 50;
        h.frame();
        Cover* cover = nullptr;
        Fader* fader = nullptr;
        Plate* plate = nullptr;
        if (c.plate) {
            plate = plat::instance_create<Plate>(0, 0);
            plate->depth = -100;
            plate->colour = c.colour;
        } else if (c.box > 0) {
            fader = plat::instance_create<Fader>(0, 0);
            fader->depth = -100;
            fader->colour = c.colour;
            fader->shown = c.box;
            fader->box_x = 101;  // to half a pixel
        } else {
            cover = plat::instance_create<Cover>(0, 0);
            cover->depth = -100;
            cover->colour = c.colour;
            cover->x1 = c.x1, cover->y1 = c.y1, cover->x2 = c.x2, cover->y2 = c.y2;
        }
        std::vector<uint32_t> ours;
        // Its first frame, and one with the cover changed and a block under it too.
        for (int f = 0; f < 2; ++f) {
            (plate ? plate->opacity : cover ? cover->opacity : fader->opacity) = c.opacity + 0.01 * f;
            s.a->image_index = f;
            plat::gfx().own_blends(true);
            h.frame();
            ours = picture();
            plat::gfx().own_blends(false);
            plat::gfx().redraw_all();
            h.frame();
            EXPECT_EQ(differing(ours, picture()), 0) << "frame " << f;
            plat::gfx().own_blends(true);
            plat::gfx().redraw_all();
            h.frame();
        }
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        TearDown();
    }
}

// On the software renderer a fade's cover and a translucent fill are blended where the pixels
// are: no frame of a fade, its first included, passes the screen through a band of memory.
TEST_F(FrameList, AFadesFramesBlendInTheCanvasOwnPixels) {
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    Cover* band = plat::instance_create<Cover>(0, 0);
    band->depth = 10;  // under the cover, over the blocks
    band->x1 = 40, band->y1 = 800, band->x2 = 680, band->y2 = 950;
    band->opacity = 0.5;
    const long long before = plat::gfx().banded_pixels();
    for (int f = 0; f < 4; ++f) {
        cover->opacity = 0.2 + 0.2 * f;
        band->opacity = 0.5 - 0.1 * f;
        h.frame();
        ASSERT_TRUE(plat::gfx().keeps_under_cover()) << "frame " << f;
        EXPECT_EQ(plat::gfx().banded_pixels(), before) << "frame " << f;
    }
    plat::instance_destroy(cover);
    h.frames(3);
    EXPECT_EQ(plat::gfx().banded_pixels(), before) << "the fade's end";
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// On the software renderer: a leave path begun, the frames before its fade make ready the picture
// the fade's first frame takes, so that frame makes no canvas-sized texture (a fresh one is the
// whole screen's page faults in it: 15-20 ms at 1440 x 3200 where large pages are short). A fade
// with no leave path before it still makes its own.
TEST_F(FrameList, AFadeAfterALeavePathBegunTakesAPictureMadeReadyAhead) {
    if (std::getenv("BACCARAT_RENDERER")) GTEST_SKIP() << "a texture on the GPU is made without page faults";
    engine().add_screen(plat::ScreenDef{"B", [] {}, {}, "", 1, kGround});
    engine().set_spare_until(std::chrono::hours(1));
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "after a leave path began" : "with none");
        ASSERT_FALSE(plat::gfx().holds_spare_copy());
        if (leave) {
            engine().foresee_screen("B");
            // (Mapped on another thread: a frame's spare time makes the texture once it is.)
            for (int f = 0; f < 500 && !plat::gfx().holds_spare_copy(); ++f) {
                h.frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(plat::gfx().holds_spare_copy());
        }
        const long long made = plat::gfx().cover_pictures_made();
        Cover* cover = plat::instance_create<Cover>(0, 0);
        cover->depth = -100;
        for (int f = 0; f < 3; ++f) {
            cover->opacity = 0.2 + 0.2 * f;
            h.frame();
            ASSERT_TRUE(plat::gfx().keeps_under_cover());
        }
        EXPECT_EQ(plat::gfx().cover_pictures_made(), made + (leave ? 0 : 1));
        EXPECT_FALSE(plat::gfx().holds_spare_copy());
        plat::instance_destroy(cover);
        h.frames(3);
        EXPECT_FALSE(plat::gfx().keeps_under_cover());
    }
    // A leave path whose fade begins in the same frame (a tap's release): its first frame makes its
    // own picture, and none is made spare afterwards for a fade that has been (its frames have no
    // time to spare).
    engine().set_spare_until(std::chrono::milliseconds(0));
    const long long mapped = plat::texture_memory_mapped_ahead();
    engine().foresee_screen("B");
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    h.frame();
    // Nor is memory mapped for it beside the fade's frames (a mapping faulted in slows them).
    EXPECT_EQ(plat::texture_memory_mapped_ahead(), mapped);
    for (int f = 0; f < 4; ++f) {
        h.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    plat::instance_destroy(cover);
    h.frames(3);
    engine().set_spare_until(std::chrono::hours(1));
    for (int f = 0; f < 50; ++f) {
        h.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(plat::gfx().holds_spare_copy()) << "a full-screen picture made for a fade that has come and gone";

    // A tap: pressed (the leave path begins, and its frame's end starts the mapping), released in
    // the next frame with the fade. That frame takes the memory being mapped, waiting for the rest
    // of it if need be, not a fresh mapping made beside it.
    engine().set_spare_until(std::chrono::milliseconds(0));
    const long long taken = plat::pixel_memory_taken(), made = plat::gfx().cover_pictures_made();
    engine().foresee_screen("B");
    h.frame();
    EXPECT_EQ(plat::texture_memory_mapped_ahead(), mapped + 1) << "mapped from the press frame's end";
    cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    h.frame();
    ASSERT_TRUE(plat::gfx().keeps_under_cover());
    EXPECT_EQ(plat::gfx().cover_pictures_made(), made + 1);
    EXPECT_EQ(plat::pixel_memory_taken(), taken + 1) << "the fade's picture took the memory mapped for it";
    plat::instance_destroy(cover);
    h.frames(3);
    engine().set_spare_until(std::chrono::hours(1));
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// A picture drawn at 1.8 times its size.
class Enlarged : public plat::Instance {
    BACCARAT_KIND(Enlarged, plat::Instance)
public:
    const plat::Sprite* pic = nullptr;
    void draw() override { plat::gfx().sprite(*pic, 0, x, y, 1.8, 1.8); }
};

TEST_F(FrameList, APictureIsKeptOnlyAtTheSizesDrawnAndOnlyWhileAScreenDrawsIt) {
    int paints = 0;
    const plat::Sprite* big = plat::sprite_paint("fl_enlarged", 300, 300, 1, 0, 0, [&paints](int) {
        ++paints;
        plat::gfx().rect(0, 0, 300, 300, 0xC08020);
    });
    // Screen B draws the enlarged picture alone; A (where the test starts) the blocks.
    engine().add_screen(plat::ScreenDef{"B", [big] { plat::instance_create<Enlarged>(100, 700)->pic = big; }, {}, "", 1, kGround});
    ASSERT_TRUE(plat::sprite_get("fl_blue")->has_texture_at(0.5));
    engine().goto_screen("B");
    h.frames(3);
    // Painted once, at the size drawn (270 pixels here), never at its own 150; and the blocks of the
    // screen left are let go within the new one's first frames.
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(big->has_texture_at(0.5)) << "kept at its own size, which is never drawn";
    EXPECT_EQ(px(50 + 135, 350 + 135), 0xC08020u);
    EXPECT_FALSE(plat::sprite_get("fl_blue")->has_texture_at(0.5)) << "the picture outlived its screen";

    engine().goto_screen("A");
    h.frames(3);
    EXPECT_TRUE(plat::sprite_get("fl_blue")->has_texture_at(0.5));
    engine().goto_screen("B");
    h.frames(3);
    EXPECT_EQ(paints, 2) << "the enlarged copy outlived its screen";
    EXPECT_EQ(px(50 + 135, 350 + 135), 0xC08020u) << "the picture made again is not drawn";
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// A badge every screen has, drawn over the room in the GUI layer (as the app bar is), at a scale.
class Badge : public plat::Instance {
    BACCARAT_KIND(Badge, plat::Instance)
public:
    void draw_gui() override { plat::gfx().sprite(*plat::sprite_get("fl_badge"), 0, 300, 20, 1.5, 1.5); }
};

// A new screen's first frame makes many pictures, none of them large: the pictures of the screen
// left are let go as soon as what it makes comes to a quarter of the canvas, not a frame later when
// both screens' pictures have stood side by side. What both screens draw stays: in the room layer
// drawn before that point, and in the GUI layer, which comes after the room's.
TEST_F(FrameList, ANewScreensFirstFrameLetsTheLastScreensPicturesGoBeforeItsOwnPileUp) {
    static int shared_paints = 0, badge_paints = 0;
    shared_paints = badge_paints = 0;
    const plat::Sprite* shared = plat::sprite_paint("fl_shared", 200, 100, 1, 0, 0, [](int) {
        ++shared_paints;
        plat::gfx().rect(0, 0, 200, 100, 0x20C0C0);
    });
    plat::sprite_paint("fl_badge", 40, 40, 1, 0, 0, [](int) {
        ++badge_paints;
        plat::gfx().rect(0, 0, 40, 40, 0xE0A000);
    });
    // Three tiles of 150 x 150 pixels: each under a quarter of the 360 x 640 canvas, together over.
    const uint32_t tile_colours[3] = {0xC02020, 0x20C020, 0x2020C0};
    std::vector<const plat::Sprite*> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.push_back(plat::sprite_paint("fl_tile" + std::to_string(i), 300, 300, 1, 0, 0, [c = tile_colours[i]](int) {
            plat::gfx().rect(0, 0, 300, 300, c);
        }));
    auto place = [](const plat::Sprite* sp, double x, double y, int depth) {
        Block* b = plat::instance_create<Block>(x, y);
        b->sprite = sp;
        b->depth = depth;
    };
    place(shared, 400, 1100, 100);  // on screen A too, drawn first on both
    plat::instance_create<Badge>(0, 0);
    engine().add_screen(plat::ScreenDef{"Tiles",
                                        [&] {
                                            place(shared, 400, 1100, 100);
                                            plat::instance_create<Badge>(0, 0);
                                            for (int i = 0; i < 3; ++i) place(tiles[static_cast<size_t>(i)], 20 + 340 * (i % 2), 100 + 340 * i, 0);
                                        },
                                        {}, "", 1, kGround});
    h.frame();
    ASSERT_EQ(shared_paints, 1);
    ASSERT_EQ(badge_paints, 1);
    ASSERT_TRUE(plat::sprite_get("fl_blue")->has_texture_at(0.5));
    ASSERT_TRUE(plat::sprite_get("fl_two")->has_texture_at(0.5));
    engine().goto_screen("Tiles");
    h.frame();  // the screen changes at the end of this frame
    ASSERT_EQ(engine().screen_name(), "Tiles");
    h.frame();  // its first
    EXPECT_FALSE(plat::sprite_get("fl_blue")->has_texture_at(0.5)) << "kept beside the new screen's pictures";
    EXPECT_FALSE(plat::sprite_get("fl_two")->has_texture_at(0.5)) << "kept beside the new screen's pictures";
    EXPECT_TRUE(shared->has_texture_at(0.5));
    EXPECT_EQ(shared_paints, 1) << "a picture both screens draw was let go and painted again";
    EXPECT_EQ(badge_paints, 1) << "the GUI layer's picture both screens draw was let go and painted again";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tiles[static_cast<size_t>(i)]->has_texture_at(0.5)) << "tile " << i;
    const long long held = plat::gfx().picture_pixels_held();
    h.frames(2);
    EXPECT_EQ(plat::gfx().picture_pixels_held(), held) << "the new screen's first frame held more than it keeps";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(px(10 + 170 * (i % 2) + 75, 50 + 170 * i + 75), tile_colours[i]) << "tile " << i;
    EXPECT_EQ(px(200 + 50, 550 + 25), 0x20C0C0u);
    EXPECT_EQ(px(300 + 15, 20 + 15), 0xE0A000u);
    EXPECT_EQ(badge_paints, 1);
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// The GUI layer over the room: a bar along the top and a translucent square over the red block
// (canvas pixels).
class GuiOver : public plat::Instance {
    BACCARAT_KIND(GuiOver, plat::Instance)
public:
    void draw_gui() override {
        plat::gfx().rect(0, 0, 360, 30, 0x102030);
        plat::gfx().rect(40, 40, 120, 120, 0xFFFFFF, 0.5);
    }
};

// A frozen copy of the screen (what a dialog, menu or page shows behind itself) is the room layer
// alone. From a canvas that shows the last frame it is that canvas with the room layer drawn again
// only where the GUI layer lay; from a canvas drawn over since, the whole room layer is drawn.
TEST_F(FrameList, AFrozenCopyIsTheRoomLayerDrawnAgainOnlyWhereTheGuiLayerLay) {
    struct Case {
        const char* what;
        bool canvas_lost;
        long long most_redrawn, least_redrawn;
    };
    const long long canvas = 360LL * 640, gui = 360LL * 30 + 80LL * 80;
    const Case cases[] = {
        {"the canvas shows the last frame", false, 2 * gui, gui},
        {"the canvas was drawn over", true, canvas, canvas},
    };
    auto* over = plat::instance_create<GuiOver>(0, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        over->visible = false;
        h.frames(2);
        const std::vector<uint32_t> room = picture();
        over->visible = true;
        h.frames(2);
        ASSERT_NE(picture(), room);
        if (k.canvas_lost) plat::gfx().redraw_all();
        std::unique_ptr<plat::Sprite> copy = plat::gfx().screen_copy_picture();
        ASSERT_NE(copy, nullptr);
        EXPECT_LE(plat::gfx().copy_redrawn_pixels(), k.most_redrawn);
        EXPECT_GE(plat::gfx().copy_redrawn_pixels(), k.least_redrawn);
        // Shown unblended over everything, with the GUI layer gone: the room layer as it was.
        over->visible = false;
        auto* p = plat::instance_create<WholeCanvasPicture>(0, 0);
        p->depth = -50;
        p->pic = copy.get();
        h.frame();
        EXPECT_EQ(picture(), room);
        plat::instance_destroy(p);
        h.frame();
    }
}

// A frozen copy let go leaves its texture for the next one (a texture of the canvas's size is
// costly to make), which shows the screen as it then stands; a spare left unused goes after a while.
TEST_F(FrameList, AFrozenCopyLetGoLeavesItsTextureToTheNextForAWhile) {
    auto show = [&](const plat::Sprite* pic) {
        auto* p = plat::instance_create<WholeCanvasPicture>(0, 0);
        p->depth = -50;
        p->pic = pic;
        h.frame();
        const uint32_t seen = px(75, 75);
        plat::instance_destroy(p);
        return seen;
    };
    std::unique_ptr<plat::Sprite> first = plat::gfx().screen_copy_picture();
    ASSERT_NE(first, nullptr);
    const long long made = plat::gfx().copy_textures_made();
    EXPECT_EQ(show(first.get()), 0xFF0000u);
    first.reset();  // drawn by the last frame's list: kept until no list draws it
    h.frames(2);
    EXPECT_TRUE(plat::gfx().holds_spare_copy());
    s.a->image_index = 1;  // red to green
    h.frames(2);
    std::unique_ptr<plat::Sprite> second = plat::gfx().screen_copy_picture();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(plat::gfx().copy_textures_made(), made) << "the spare is used";
    EXPECT_FALSE(plat::gfx().holds_spare_copy());
    EXPECT_EQ(show(second.get()), 0x00FF00u) << "it shows the screen as it now stands";
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
    second.reset();
    h.frames(2);
    ASSERT_TRUE(plat::gfx().holds_spare_copy());
    h.frames(static_cast<int>(plat::Gfx::kSpareCopyFrames));
    EXPECT_FALSE(plat::gfx().holds_spare_copy()) << "let go once unused for a while";
}

// A frozen copy let go leaves its texture to the picture the next fade keeps under its cover,
// which shows what it should whatever the texture held before; the fade over, no spare is kept
// (a full-screen picture more after every fade).
TEST_F(FrameList, AFrozenCopyLetGoIsThePictureTheNextFadeKeepsUnderItsCover) {
    std::unique_ptr<plat::Sprite> copy = plat::gfx().screen_copy_picture();
    ASSERT_NE(copy, nullptr);
    auto* p = plat::instance_create<WholeCanvasPicture>(0, 0);
    p->depth = -50;
    p->pic = copy.get();
    h.frame();
    plat::instance_destroy(p);
    copy.reset();
    h.frames(2);
    ASSERT_TRUE(plat::gfx().holds_spare_copy());
    s.a->image_index = 1;  // red to green, under the fade
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    for (int f = 0; f < 3; ++f) {
        cover->opacity = 0.2 + 0.2 * f;
        h.frame();  // checked against the frame drawn in full
        EXPECT_TRUE(plat::gfx().keeps_under_cover());
        EXPECT_FALSE(plat::gfx().holds_spare_copy()) << "the fade took it";
    }
    plat::instance_destroy(cover);
    h.frames(3);
    EXPECT_EQ(px(75, 75), 0x00FF00u);
    EXPECT_FALSE(plat::gfx().keeps_under_cover());
    EXPECT_FALSE(plat::gfx().holds_spare_copy());
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

// A cover laid over the frozen screen's copy (a dialog's) keeps no picture of its own: it is
// blended from the copy, and each frame is the one drawn in full. What changes under the copy
// shows nowhere, and a cover standing still draws nothing.
TEST_F(FrameList, ACoverOverTheFrozenCopyIsBlendedFromTheCopyAndKeepsNoPictureOfItsOwn) {
    std::unique_ptr<plat::Sprite> copy = plat::gfx().screen_copy_picture();
    ASSERT_NE(copy, nullptr);
    auto* p = plat::instance_create<WholeCanvasPicture>(0, 0);
    p->depth = -50;
    p->pic = copy.get();
    Cover* cover = plat::instance_create<Cover>(0, 0);
    cover->depth = -100;
    cover->colour = 0x000000;
    for (int f = 0; f < 4; ++f) {
        cover->opacity = 0.1 + 0.15 * f;
        if (f == 2) s.a->image_index = 1;  // red to green, under the copy
        h.frame();  // checked against the frame drawn in full
        EXPECT_FALSE(plat::gfx().keeps_under_cover()) << "frame " << f;
        EXPECT_EQ(plat::gfx().redrawn_under_pixels(), 0) << "frame " << f;
        EXPECT_LE(levels_apart(px(75, 75), blended(0xFF0000, 0x000000, cover->opacity)), 2)
            << "frame " << f << ": " << std::hex << px(75, 75);
    }
    h.frame();
    EXPECT_EQ(plat::gfx().redrawn_pixels(), 0) << "the cover standing still";
    plat::instance_destroy(cover);
    h.frame();
    EXPECT_EQ(px(75, 75), 0xFF0000u) << "the copy as it was taken";
    EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
}

}  // namespace

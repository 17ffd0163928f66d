// A picture painted in code that a screen names ahead is painted in its spare time in bands of rows,
// and is drawn from what was painted: not painted again in the frame that draws it. Drawn before it
// was made ahead, it is painted whole there, once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"
#include "tests/common/half_scale_canvas.h"

namespace {

constexpr double kW = 400, kH = 300, kScale = 2;  // 800 x 600 pixels
int g_paints = 0;

// Names the picture ahead when it comes; draws it from the frame `draw_from` of its screen.
class Namer : public plat::Instance {
    BACCARAT_KIND(Namer, plat::Instance)
public:
    int draw_from = 0, frames = 0;
    void create() override { plat::gfx().foresee_picture("test_banded", 0, 1, 1); }
    void draw() override {
        if (++frames >= draw_from) plat::gfx().sprite(*plat::sprite_find("test_banded"), 0, 10, 10);
    }
};

struct Case {
    const char* what;
    std::chrono::microseconds spare;
    int draw_from;       // the frame of the screen that first draws it
    int paints_ahead;    // painter runs before that frame
    int paints_drawing;  // painter runs in it
};

TEST(BandedPainting, APictureNamedAheadIsPaintedInBandsAndDrawnFromThem) {
    const int bands = (static_cast<int>(kH * kScale) + plat::Gfx::band_rows(800) - 1) / plat::Gfx::band_rows(800);
    ASSERT_GT(bands, 1) << "the picture is meant to take more than one band";
    const Case cases[] = {
        // All its bands fit the spare time of the screen's second frame (its first has its own work).
        {"made ahead in bands", std::chrono::seconds(10), 4, bands, 0},
        // No spare time: painted whole by the frame that draws it.
        {"no spare time", std::chrono::microseconds(0), 4, 0, 1},
        // Drawn in the screen's first frame, before any band: painted whole there, and not again.
        {"drawn at once", std::chrono::seconds(10), 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_canvas(720, 1280, kScale);
        if (HasFatalFailure()) return;
        g_paints = 0;
        plat::sprite_paint("test_banded", kW, kH, 1, 0, 0, [](int) {
            ++g_paints;
            plat::Gfx& g = plat::gfx();
            g.gradient_rect(0, 0, kW, kH, 0x203040, 0x80A0C0, 1);
            g.round_rect(20, 20, kW - 20, kH - 20, 30, 0xF0E0A0, 0.8);
            g.round_rect(20, 20, kW - 20, kH - 20, 30, 0x102030, 1, true, 3);
        });
        Namer* n = nullptr;
        plat::engine().add_screen(plat::ScreenDef{"A", [&] { n = plat::instance_create<Namer>(0, 0); }, {}, "", 1, 0});
        plat::engine().set_spare_until(c.spare);
        plat::engine().start("A");
        n->draw_from = c.draw_from;
        plat::Harness h;
        const long long unforeseen = plat::gfx().pictures_made_unforeseen();
        for (int f = 1; f < c.draw_from; ++f) h.frame();
        EXPECT_EQ(g_paints, c.paints_ahead);
        h.frame();
        EXPECT_EQ(g_paints, c.paints_ahead + c.paints_drawing);
        EXPECT_EQ(plat::gfx().pictures_made_unforeseen() - unforeseen, c.paints_drawing);
        // Kept: later frames draw it without painting.
        h.frames(3);
        EXPECT_EQ(g_paints, c.paints_ahead + c.paints_drawing);
        plat::engine().set_spare_until(plat::Engine::kSpareUntil);
        plat::engine().reset();
        plat::gfx().shutdown();
    }
}

// Bands painted frames apart: what the first band made for the whole picture (a translucent rounded
// ground painted once at its size and copied) stays for the bands after it, however many frames come
// between, and is not made again for each. (An opaque one is shaded straight into each band's rows.)
TEST(BandedPainting, WhatTheFirstBandMadeStaysForTheBandsFramesLater) {
    start_canvas(720, 1280, kScale);
    if (HasFatalFailure()) return;
    g_paints = 0;
    plat::sprite_paint("test_banded_apart", kW, kH, 1, 0, 0, [](int) {
        // The first band outlasts its frame's spare time: the others wait for later frames.
        if (++g_paints == 1) std::this_thread::sleep_for(std::chrono::milliseconds(80));
        plat::Gfx& g = plat::gfx();
        g.gradient_rect(0, 0, kW, kH, 0x203040, 0x80A0C0, 0.9, 30);
        g.round_rect(20, 20, kW - 20, kH - 20, 30, 0xF0E0A0, 0.8);
        // In the last band: made there, not in the first.
        plat::TextStyle st;
        st.size = 20;
        g.text(40, kH - 30, "the last band's", st);
    });
    class Apart : public plat::Instance {
        BACCARAT_KIND(Apart, plat::Instance)
    public:
        void create() override { plat::gfx().foresee_picture("test_banded_apart", 0, 1, 1); }
    };
    plat::engine().add_screen(plat::ScreenDef{"A", [] { plat::instance_create<Apart>(0, 0); }, {}, "", 1, 0});
    plat::engine().set_spare_until(std::chrono::milliseconds(40));
    plat::engine().start("A");
    plat::Harness h;
    const long long texts = plat::gfx().texts_made();
    for (int f = 0; f < 3 && g_paints == 0; ++f) h.frame();
    ASSERT_EQ(g_paints, 1) << "the first band alone";
    EXPECT_EQ(plat::gfx().texts_made(), texts) << "a text outside the first band was made in it";
    const long long shaded = plat::gfx().shaded_triangles();
    plat::engine().set_spare_until(std::chrono::microseconds(0));
    h.frames(4);
    EXPECT_EQ(g_paints, 1);
    plat::engine().set_spare_until(std::chrono::seconds(10));
    h.frame();
    EXPECT_GT(g_paints, 2) << "the other bands";
    EXPECT_EQ(plat::gfx().shaded_triangles(), shaded) << "the rounded ground was painted again";
    EXPECT_EQ(plat::gfx().texts_made(), texts + 1);
    plat::engine().set_spare_until(plat::Engine::kSpareUntil);
    plat::engine().reset();
    plat::gfx().shutdown();
}

// Three pictures of several bands named one after the other, each band longer than what a frame's
// spare time leaves after one: the first named gets a band in every frame until it is done, and is
// not held back behind those begun after it (the page a row opens at once, painted while the app
// menu eases open, was not done when the row was lifted).
TEST(BandedPainting, ThePictureNamedFirstGetsABandInEveryFrameUntilItIsDone) {
    start_canvas(720, 1280, kScale);
    if (HasFatalFailure()) return;
    static int paints[3];
    paints[0] = paints[1] = paints[2] = 0;
    const auto painter = [](int which) {
        return [which](int) {
            ++paints[which];
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            plat::gfx().round_rect(20, 20, kW - 20, kH - 20, 30, 0xF0E0A0, 0.8);
        };
    };
    const char* const names[3] = {"test_banded_first", "test_banded_second", "test_banded_third"};
    for (int k = 0; k < 3; ++k) plat::sprite_paint(names[k], kW, kH, 1, 0, 0, painter(k));
    class Three : public plat::Instance {
        BACCARAT_KIND(Three, plat::Instance)
    public:
        void create() override {
            for (const char* n : {"test_banded_first", "test_banded_second", "test_banded_third"})
                plat::gfx().foresee_picture(n, 0, 1, 1);
        }
    };
    const int bands = (static_cast<int>(kH * kScale) + plat::Gfx::band_rows(800) - 1) / plat::Gfx::band_rows(800);
    ASSERT_GT(bands, 2);
    plat::engine().add_screen(plat::ScreenDef{"A", [] { plat::instance_create<Three>(0, 0); }, {}, "", 1, 0});
    plat::engine().set_spare_until(std::chrono::milliseconds(40));
    plat::engine().start("A");
    plat::Harness h;
    for (int f = 0; f < 10 && paints[0] == 0; ++f) h.frame();
    ASSERT_EQ(paints[0], 1) << "the first band of the first";
    for (int band = 2; band <= bands; ++band) {
        h.frame();
        EXPECT_EQ(paints[0], band) << "the frame after the first's band " << band - 1;
    }
    for (int f = 0; f < 6 * bands && plat::gfx().named_ahead() > 0; ++f) h.frame();
    EXPECT_EQ(paints[1], bands);
    EXPECT_EQ(paints[2], bands);
    plat::engine().set_spare_until(plat::Engine::kSpareUntil);
    plat::engine().reset();
    plat::gfx().shutdown();
}

// Each band outlasts the spare time any frame has left: the picture is still painted ahead, a band
// after a few frames' wait, and the frame that draws it later copies it (waiting for time enough
// for good, it was painted whole inside that frame).
TEST(BandedPainting, BandsLongerThanTheSpareTimeAreStillPaintedAhead) {
    start_canvas(720, 1280, kScale);
    if (HasFatalFailure()) return;
    g_paints = 0;
    plat::sprite_paint("test_banded_slow", kW, kH, 1, 0, 0, [](int) {
        ++g_paints;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        plat::gfx().round_rect(20, 20, kW - 20, kH - 20, 30, 0xF0E0A0, 0.8);
    });
    class Slow : public plat::Instance {
        BACCARAT_KIND(Slow, plat::Instance)
    public:
        bool shown = false;
        void create() override { plat::gfx().foresee_picture("test_banded_slow", 0, 1, 1); }
        void draw() override {
            if (shown) plat::gfx().sprite(*plat::sprite_find("test_banded_slow"), 0, 10, 10);
        }
    };
    Slow* s = nullptr;
    plat::engine().add_screen(plat::ScreenDef{"A", [&] { s = plat::instance_create<Slow>(0, 0); }, {}, "", 1, 0});
    plat::engine().set_spare_until(std::chrono::milliseconds(30));
    plat::engine().start("A");
    plat::Harness h;
    const int bands = (static_cast<int>(kH * kScale) + plat::Gfx::band_rows(800) - 1) / plat::Gfx::band_rows(800);
    h.frames(12 * bands);
    EXPECT_EQ(g_paints, bands) << "bands painted ahead";
    EXPECT_EQ(plat::gfx().named_ahead(), 0u) << "the picture is not yet made";
    const long long unforeseen = plat::gfx().pictures_made_unforeseen();
    s->shown = true;
    h.frame();
    EXPECT_EQ(plat::gfx().pictures_made_unforeseen(), unforeseen) << "painted in the frame that drew it";
    EXPECT_EQ(g_paints, bands);
    plat::engine().set_spare_until(plat::Engine::kSpareUntil);
    plat::engine().reset();
    plat::gfx().shutdown();
}

}  // namespace

// A label fitted to its plate stays on it wherever the picture it is painted into is first drawn:
// in the room or in the GUI layer, on the window and on the phone displays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"
#include "shell/look.h"

using plat::engine;

namespace {

struct FitCase {
    const char* label;
    plat::Face face;
    double size;     // points of the room
    double plate_w;  // the room units the label must keep to
};
// Labels of the app's plates, each wider at its size than the room it is given.
const FitCase kFitCases[] = {
    {"EXCHANGE", plat::Face::SansBold, 13, 74},
    {"EXCHANGE", plat::Face::SansBold, 15, 60},
    {"RESUME", plat::Face::SansBold, 17, 58},
    {"RESUME", plat::Face::SansBold, 16, 50},
    {"FOUR BONFIRES", plat::Face::SansBold, 16, 150},
    {"SHOE TRACKER", plat::Face::Sans, 16, 120},
    {"PELLA RUON", plat::Face::SerifBold, 19, 130},
    {"HOUSE TALLY", plat::Face::SansBold, 14, 88},
    {"CLEAR BETS", plat::Face::SansBold, 16, 77},
    {"the called bonfire is complete", plat::Face::Sans, 15, 190},
};

struct Display {
    int w, h;
};
const Display kDisplays[] = {{480, 854}, {1080, 2400}, {1200, 1600}};

// Draws one painted picture in the room or in the GUI layer; the picture is painted where it is
// first drawn.
class PlateDrawer : public plat::Instance {
    BACCARAT_KIND(PlateDrawer, plat::Instance)
public:
    const plat::Sprite* pic = nullptr;
    bool in_gui = false;
    void draw() override {
        if (!in_gui && pic) plat::gfx().sprite(*pic, 0, 100, 100);
    }
    void draw_gui() override {
        if (in_gui && pic) plat::gfx().sprite(*pic, 0, 100, 100);
    }
};

TEST(TextFitting, AFittedLabelKeepsToItsPlateAtEveryDisplayInEitherLayer) {
    static bool sdl = plat::init_platform_headless();
    ASSERT_TRUE(sdl);
    int n = 0;
    for (const Display& d : kDisplays) {
        engine().reset();
        engine().raster = true;
        const double k = d.w / 720.0;
        engine().views[0] = plat::View{true, 0, 0, 720, d.h / k, 0, 0, 720, d.h / k};
        std::string err;
        plat::gfx().shutdown();
        ASSERT_TRUE(plat::gfx().init_headless(d.w, d.h, err)) << err;
        plat::gfx().set_raster_scale(k);
        engine().window_w = d.w;
        engine().window_h = d.h;
        PlateDrawer* drawer = nullptr;
        engine().add_screen(plat::ScreenDef{"A", [&] { drawer = plat::instance_create<PlateDrawer>(0, 0); }, {}, "", 1, 0});
        engine().start("A");
        plat::Harness h;
        for (const FitCase& c : kFitCases)
            for (bool gui : {false, true}) {
                char name[64];
                std::snprintf(name, sizeof name, "spr_fit_case_%d", n++);
                const double pw = c.plate_w + 20, ph = 50;
                const FitCase fc = c;
                drawer->pic = plat::sprite_paint(name, pw, ph, 1, 0, 0, [fc, pw, ph](int) {
                    plat::Gfx& gx = plat::gfx();
                    const plat::TextStyle st = look::text(fc.face, fc.size, 0xFFFFFF);
                    gx.text(pw / 2, ph / 2, fc.label, look::fitted(fc.label, st, fc.plate_w));
                });
                drawer->in_gui = gui;
                plat::gfx().record_draws(true);
                h.frame();
                const auto& painted = plat::gfx().painted_records();
                char where[160];
                std::snprintf(where, sizeof where, "%s at %g pt in %g units, %dx%d, %s", c.label, c.size, c.plate_w,
                              d.w, d.h, gui ? "first drawn in the GUI layer" : "in the room");
                ASSERT_EQ(painted.size(), 1u) << where;
                const double drawn_px = painted[0].x2 - painted[0].x1;
                // The label was too wide at its size: it is shrunk to the plate, and not far below it.
                EXPECT_LE(drawn_px, c.plate_w * k + 0.01) << where;
                EXPECT_GE(drawn_px, 0.85 * c.plate_w * k) << where;
                plat::gfx().record_draws(false);
            }
    }
    engine().reset();
    plat::gfx().shutdown();
}

}  // namespace

// The screen copy holds the room layer of the last frame, whatever the GUI layer drew over it:
// overlapping GUI shapes, a picture, text, a fill of the whole window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "tests/common/half_scale_canvas.h"

using plat::engine;

namespace {

// Room: a blue field with a red band; GUI: shapes over the band and the field.
class Painter : public plat::Instance {
    BACCARAT_KIND(Painter, plat::Instance)
public:
    int gui = 0;
    void draw() override {
        plat::gfx().rect(0, 0, 720, 1280, 0x0000FF);
        plat::gfx().rect(0, 300, 720, 500, 0xFF0000);
    }
    void draw_gui() override {
        plat::Gfx& g = plat::gfx();
        if (gui >= 1) g.rect(10, 10, 200, 120, 0x00FF00);
        if (gui >= 2) g.rect(100, 60, 300, 200, 0xFFFF00, 0.5);  // overlaps the first
        if (gui >= 3) g.round_rect(50, 100, 400, 260, 20, 0x00FFFF);
        if (gui >= 4) g.circle(150, 150, 60, 0xFFFFFF);
        if (gui >= 5) g.rect(0, 0, g.width(), g.height(), 0x000000, 0.3);  // the whole window
    }
};

TEST(ScreenCopy, HoldsTheRoomLayerUnderOverlappingGuiDrawing) {
    start_half_scale_canvas();
    if (HasFatalFailure()) return;
    Painter* p = nullptr;
    engine().add_screen(plat::ScreenDef{"A", [&] { p = plat::instance_create<Painter>(0, 0); }, {}, "", 1, 0});
    engine().start("A");
    plat::gfx().screen_copy_enable(true);
    const std::string path = (std::filesystem::temp_directory_path() / "baccarat-screen-copy.png").string();
    plat::Harness h;
    for (int gui = 0; gui <= 5; ++gui) {
        p->gui = gui;
        h.frame();
        ASSERT_TRUE(plat::gfx().screen_copy_valid());
        ASSERT_TRUE(plat::gfx().screen_copy_save_png(path, 0, 0, 720, 1280));
        int w = 0, hh = 0;
        std::vector<uint32_t> px;
        ASSERT_TRUE(plat::Gfx::png_pixels(path, w, hh, px));
        ASSERT_EQ(w, 360);
        long wrong = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t want = y >= 150 && y < 250 ? 0xFF0000 : 0x0000FF;
                wrong += px[static_cast<size_t>(y * w + x)] != want;
            }
        EXPECT_EQ(wrong, 0) << "with " << gui << " GUI shapes";
        std::vector<uint32_t> shown;
        ASSERT_TRUE(plat::gfx().frame_pixels(w, hh, shown));
        if (gui >= 1 && gui < 5) { EXPECT_EQ(shown[static_cast<size_t>(20 * w + 20)], 0x00FF00u) << "the frame shows the GUI"; }
    }
    std::filesystem::remove(path);
    engine().reset();
    plat::gfx().shutdown();
}

}  // namespace

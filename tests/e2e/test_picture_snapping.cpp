// What a user sees stays the picture it was before pictures were copied at whole pixels and cached:
// the tracker with a board of entries and the practice table with a hand dealt, at 480 x 854 (where a
// room unit is two thirds of a pixel), against stored pictures (picture_check.h).
#include <functional>
#include <string>
#include <vector>

#include "picture_check.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "tables/mats.h"
#include "tables/table_buttons.h"
#include "test_tracker_fixture.h"

namespace {

class PictureSnapping : public TrackerTest {};

TEST_F(PictureSnapping, TrackerWithABoardOfEntries) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    enter("BBPBPPBTBPPBBPBPBBPPPBPBTBBPBP");
    h.frames(40);
    EXPECT_TRUE(matches_reference(h, "snapping_tracker_480x854"));
}

TEST_F(PictureSnapping, PracticeTableWithAHandDealt) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::mode = "Advisory_Play";
    plat::engine().goto_screen("AdvisoryPlay");
    for (int i = 0; i < 900 && !(plat::instance_exists<tables::obj_deal_button>() &&
                                 plat::engine().kind_by_name("obj_1K") &&
                                 plat::engine().first_of(plat::engine().kind_by_name("obj_1K")));
         ++i)
        h.frame();
    h.frames(2);
    ASSERT_TRUE(h.tap_on("obj_1K"));
    h.tap(330, g::y0 + tables::kStackAnchors[0].y_rel - 5);
    h.frames(2);
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    for (int i = 0; i < 900 && !plat::instance_exists<tables::obj_clear_button>(); ++i) h.frame();
    ASSERT_TRUE(plat::instance_exists<tables::obj_clear_button>());
    h.frames(40);
    EXPECT_TRUE(matches_reference(h, "snapping_practice_480x854"));
}

// The screen copy (what snapshots and strips are cut from) is the room layer of the last frame:
// under the app bar and the banner, which the GUI layer draws over it, it holds the room's picture;
// everywhere else it is the frame as shown.
TEST_F(PictureSnapping, TheScreenCopyIsTheRoomLayerUnderTheGuiLayer) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    enter("BBPBPPBTBP");
    h.frames(3);
    ASSERT_TRUE(plat::gfx().screen_copy_valid());
    const std::string path = out_path("screen_copy.png");
    const plat::View& v = plat::engine().views[0];
    ASSERT_TRUE(plat::gfx().screen_copy_save_png(path, 0, 0, v.w, v.h));
    int w = 0, h2 = 0, cw = 0, ch = 0;
    std::vector<uint32_t> frame, copy;
    ASSERT_TRUE(plat::gfx().frame_pixels(w, h2, frame));
    ASSERT_TRUE(plat::Gfx::png_pixels(path, cw, ch, copy));
    ASSERT_EQ(cw, w);
    ASSERT_EQ(ch, h2);
    // Rows of the bar (the top tenth), of the banner (the bottom tenth) and of the room between.
    auto differing = [&](int y1, int y2) {
        long n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < w; ++x) n += frame[static_cast<size_t>(y * w + x)] != copy[static_cast<size_t>(y * w + x)];
        return n;
    };
    EXPECT_EQ(differing(h2 / 5, h2 * 3 / 4), 0) << "the room between bar and banner is the frame";
    EXPECT_GT(differing(0, h2 / 20), w) << "the bar is not in the copy";
    EXPECT_GT(differing(h2 * 19 / 20, h2), w) << "the banner is not in the copy";
}

// A region read for later encoding (the ultra run's strip, encoded by the storage's writer) holds
// the pixels of the frame it was read in, byte for byte the PNG an encoding then would have made,
// however the screen changes before it is encoded.
TEST_F(PictureSnapping, ARegionEncodedLaterHoldsTheFrameItWasReadIn) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    enter("BBPBPPBTBP");
    h.frames(3);
    const plat::View& v = plat::engine().views[0];
    std::string then;
    ASSERT_TRUE(plat::gfx().screen_copy_encode_png(v.x, g::y0 + 300, v.w, 210, then));
    auto later = plat::gfx().screen_copy_png_later(v.x, g::y0 + 300, v.w, 210);
    ASSERT_TRUE(later);
    enter("PPBBPBTBPBBPPB");
    h.frames(3);
    std::string now;
    ASSERT_TRUE(plat::gfx().screen_copy_encode_png(v.x, g::y0 + 300, v.w, 210, now));
    ASSERT_NE(now, then) << "the region did not change: the test shows nothing";
    EXPECT_EQ(later(), then);
}

// Regions read for later encoding, one a shoe of the ultra run, are encoded as they are read and
// their pixels let go: however long the writer leaves the functions uncalled, no region's pixels
// (2.4 MB a strip at 1440 wide) stay held, and each function still gives its own frame's bytes.
TEST_F(PictureSnapping, RegionsReadForLaterLetTheirPixelsGoOnceEncoded) {
    Start s;
    s.raster = true;
    open_tracker(0, s);
    const plat::View& v = plat::engine().views[0];
    std::vector<std::string> then;
    std::vector<std::function<std::string()>> later;
    for (const char* entries : {"BBPBPPBTBP", "PPBBPB", "TBPBBPPB"}) {
        enter(entries);
        h.frames(3);
        std::string bytes;
        ASSERT_TRUE(plat::gfx().screen_copy_encode_png(v.x, g::y0 + 300, v.w, 210, bytes));
        then.push_back(bytes);
        later.push_back(plat::gfx().screen_copy_png_later(v.x, g::y0 + 300, v.w, 210));
        ASSERT_TRUE(later.back());
    }
    ASSERT_NE(then[0], then[1]);
    ASSERT_NE(then[1], then[2]);
    plat::Gfx::wait_copy_encodes();
    EXPECT_EQ(plat::Gfx::copy_pixels_held(), 0u) << "pixels wait for the writer to call the function";
    for (size_t i = 0; i < later.size(); ++i) EXPECT_EQ(later[i](), then[i]) << "region " << i;
}

// A region read before the screen copy is made paints only that region: byte for byte the region of
// the whole copy made afterwards, at a phone size and away from the canvas's corner (a part drawn
// off by its place, or cut by the region's clip, differs).
TEST_F(PictureSnapping, ARegionPaintedAloneIsTheRegionOfTheWholeCopy) {
    Start s;
    s.raster = true;
    s.system = plat::SystemType::Android;
    open_tracker(0, s);
    enter("BBPBPPBTBP");
    h.frames(3);
    const plat::View& v = plat::engine().views[0];
    struct Part {
        double x, y, w, h;
    };
    for (const Part p : {Part{v.x, g::y0 + 300, v.w, 210}, Part{v.x + 37.3, g::y0 + 111.6, 301.5, 97.2}}) {
        h.frames(1);  // a new frame: its copy is not made yet
        std::string alone, whole;
        ASSERT_TRUE(plat::gfx().screen_copy_encode_png(p.x, p.y, p.w, p.h, alone));
        ASSERT_TRUE(plat::gfx().screen_copy_picture());  // the whole copy, made now
        ASSERT_TRUE(plat::gfx().screen_copy_encode_png(p.x, p.y, p.w, p.h, whole));
        EXPECT_EQ(alone, whole) << p.x << "," << p.y;
    }
}

}  // namespace

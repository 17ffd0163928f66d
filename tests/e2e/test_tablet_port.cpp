// A display shorter than 16:9 (a 1200 x 1600 tablet, 4:3) shows the app in a centred 16:9 port:
// 900 x 1600 pixels, 150 pixels from the display's left edge, 1.25 pixels a view unit. Touches in
// the port act where they land, touches in the bands either side do nothing, the tables' statistics
// board stands above the ad banner, the bands are shaded felt, and a stored scoreboard strip is the
// board.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"
#include "platform/engine/picture_file.h"
#include "platform/storage.h"
#include "screen_tour.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/routines.h"
#include "shell/start_menu.h"
#include "simulators/record.h"
#include "simulators/shoe_sim.h"
#include "simulators/ultra.h"

using plat::engine;

namespace {

// The port of a 1200 x 1600 display, worked out by hand: 1600 x 9 / 16 = 900 pixels wide, centred.
constexpr double kLeft = 150, kPortW = 900, kScale = 900.0 / 720, kDisplayW = 1200, kDisplayH = 1600;
// The ad banner at the port's width: 320 x 50 of a 360-pixel-wide display, scaled to 900.
constexpr double kBannerTop = kDisplayH - 125;

class TabletPort : public ScreenTour {
protected:
    void boot_tablet() {
        Start s;
        s.system = plat::SystemType::Android;
        s.display_w = static_cast<int>(kDisplayW);
        s.display_h = static_cast<int>(kDisplayH);
        boot_to_start_menu(s);
    }
    // A finger down and up at a display pixel, as the platform reports it.
    void display_tap(double dx, double dy) {
        engine().input_touch_down(dx, dy);
        h.frame();
        engine().input_touch_up(dx, dy);
        h.frame();
    }
    static double display_x(double room_x) { return kLeft + room_x * kScale; }
    static double display_y(double room_y) { return room_y * kScale; }
};

TEST_F(TabletPort, AStartMenuEntryActsOnATapInThePortAndNotOnOneInTheBands) {
    boot_tablet();
    ASSERT_EQ(g::y0, 120);
    h.frames(25);
    auto* entry = plat::instance_first<shell::obj_menu_tracker_text>();
    ASSERT_NE(entry, nullptr);
    // The entry answers a lift anywhere across its row: only the bands beside the port may not.
    const double row = display_y(entry->y + entry->band_height() / 2);
    for (double band_x : {5.0, kLeft - 1, kLeft + kPortW, kDisplayW - 5}) {
        display_tap(band_x, row);
        h.frames(10);
        EXPECT_EQ(engine().screen_name(), "StartMenu") << "a tap at x " << band_x << " in a band acted";
        EXPECT_FALSE(plat::instance_exists<shell::ob_fadein>()) << band_x;
    }
    // A finger that goes down in a band and slides into the port is still no tap.
    engine().input_touch_down(40, row);
    h.frame();
    engine().input_touch_move(display_x(360), row);
    h.frame();
    engine().input_touch_up(display_x(360), row);
    h.frames(10);
    EXPECT_EQ(engine().screen_name(), "StartMenu") << "a touch that began in a band acted";
    // The same row inside the port, at its left edge and at its middle: it opens the tracker.
    display_tap(display_x(2), row);
    EXPECT_TRUE(plat::instance_exists<shell::ob_fadein>()) << "a tap just inside the port did not act";
    EXPECT_TRUE(run_until_screen("Tracker", 40));
}

TEST_F(TabletPort, TheAppBarSpansThePortAndItsMenuButtonAnswersThereOnly) {
    boot_tablet();
    h.frames(5);
    EXPECT_EQ(engine().gui_w(), kPortW);
    EXPECT_EQ(engine().gui_h(), kDisplayH);
    double zx, zy, zw, zh;
    shell::ob_bar::menu_zone(zx, zy, zw, zh);
    EXPECT_NEAR(zx + zw, kPortW, 1e-9) << "the menu button is not at the port's right edge";
    // Right of the button, in the band: nothing opens (held to the port's edge it would).
    display_tap(kLeft + kPortW + 2, zh / 2);
    h.frames(3);
    EXPECT_FALSE(plat::instance_exists<shell::ob_submenu>());
    display_tap(kLeft + zx + zw / 2, zh / 2);
    h.frames(3);
    EXPECT_TRUE(plat::instance_exists<shell::ob_submenu>()) << "the menu button did not answer in the port";
}

TEST_F(TabletPort, ATablesStatisticsBoardStandsAboveTheBannerAndTheBandsAreShadedFelt) {
    std::string why;
    ASSERT_TRUE(reach("casino_staked", kTourSizes[2], why)) << why;
    ASSERT_TRUE(plat::gfx().banner_shown);
    // Every line the statistics board draws is inside the port and above the banner.
    int lines = 0;
    for (const plat::DrawRecord& r : plat::gfx().draw_records()) {
        if (r.by != "obj_info_board" || r.kind != plat::DrawRecord::Text) continue;
        ++lines;
        EXPECT_GE(r.x1, 0) << r.what;
        EXPECT_LE(r.x2, kPortW) << r.what;
        EXPECT_LE(r.y2, kBannerTop) << r.what << " under the banner";
    }
    EXPECT_GE(lines, 9) << "the board's title and its eight counts";
    // The display's picture: the port is the canvas, placed 150 pixels in, the bands beside it.
    int w = 0, hh = 0;
    std::vector<uint32_t> shown;
    ASSERT_TRUE(plat::gfx().frame_pixels(w, hh, shown));
    ASSERT_EQ(w, kDisplayW);
    ASSERT_EQ(hh, kDisplayH);
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; };
    for (int y = 0; y < hh; y += 97)
        for (int x = 0; x < static_cast<int>(kPortW); x += 61) {
            uint32_t c = 0;
            ASSERT_TRUE(plat::gfx().frame_pixel(x, y, c));
            ASSERT_EQ(at(static_cast<int>(kLeft) + x, y), c) << "port pixel " << x << "," << y;
        }
    // The bands: dark felt, green above red and blue, never black, each column one colour from top
    // to bottom (nothing of an earlier frame or of the app left in them).
    auto ch = [](uint32_t c, int s) { return static_cast<int>((c >> s) & 0xFF); };
    for (int x : {0, 40, 100, 149, 1050, 1100, 1199}) {
        const uint32_t top = at(x, 0);
        EXPECT_NE(top, 0x000000u) << "black band at column " << x;
        EXPECT_GT(ch(top, 8), ch(top, 16)) << x;
        EXPECT_GT(ch(top, 8), ch(top, 0)) << x;
        EXPECT_LT(ch(top, 8), 0x30) << x;
        for (int y = 1; y < hh; y += 13) ASSERT_EQ(at(x, y), top) << "band column " << x << " row " << y;
    }
    // Outermost columns share the band's colour; the port's edges cast a darker shade.
    EXPECT_EQ(at(0, 0), at(static_cast<int>(kDisplayW) - 1, 0));
    EXPECT_LT(ch(at(static_cast<int>(kLeft) - 1, 0), 8), ch(at(0, 0), 8));
}

TEST_F(TabletPort, ADialogsFrozenBackdropIsThePortsPictureInItsPlace) {
    std::string why;
    ASSERT_TRUE(reach("casino_staked", kTourSizes[2], why)) << why;
    h.frames(2);
    int w = 0, hh = 0;
    std::vector<uint32_t> before, during;
    ASSERT_TRUE(plat::gfx().frame_pixels(w, hh, before));
    shell::show_message_async_new("A table frozen behind a message");
    auto* box = plat::instance_first<shell::ob_message>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->bg_pause, nullptr) << "no frozen backdrop";
    // The picture is the view's: 720 x 1280 units, however wide the display.
    EXPECT_EQ(box->bg_pause->width, 720);
    EXPECT_EQ(box->bg_pause->height, 1280);
    h.frames(20);
    ASSERT_TRUE(plat::gfx().frame_pixels(w, hh, during));
    // Above and below the box (and below the bar, above the banner) the frozen table is the live
    // one dimmed: each pixel's brightness a fixed blend of the one that stood there. A copy taken
    // with the bands, or drawn over the whole display, would be shifted or squeezed and break the
    // fit. The bands are as they were.
    auto lum = [](uint32_t c) { return static_cast<double>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); };
    std::vector<std::pair<double, double>> pairs;
    for (int y = 130; y < static_cast<int>(kBannerTop); y += 11) {
        if (y > 560 && y < 1000) continue;  // the box
        for (int x = static_cast<int>(kLeft); x < static_cast<int>(kLeft + kPortW); x += 13)
            pairs.emplace_back(lum(before[static_cast<size_t>(y) * w + x]), lum(during[static_cast<size_t>(y) * w + x]));
    }
    double sb = 0, sd = 0, sbb = 0, sbd = 0;
    for (auto [b, d] : pairs) sb += b, sd += d, sbb += b * b, sbd += b * d;
    const double n = static_cast<double>(pairs.size());
    const double a = (n * sbd - sb * sd) / (n * sbb - sb * sb), c = (sd - a * sb) / n;
    EXPECT_GT(a, 0.2) << "the backdrop does not follow the table";
    int off = 0;
    for (auto [b, d] : pairs) off += std::abs(a * b + c - d) > 24 ? 1 : 0;
    EXPECT_LT(off, static_cast<int>(n) / 100) << "of " << n << " pixels, " << off << " are not the table dimmed";
    for (int y : {0, 800, 1599})
        for (int x : {0, 100, 149, 1050, 1199})
            EXPECT_EQ(before[static_cast<size_t>(y) * w + x], during[static_cast<size_t>(y) * w + x]) << x << "," << y;
}

TEST_F(TabletPort, AScoreboardStripStoredOnATabletIsTheBoardNotTheBand) {
    boot_tablet();
    g::mode = "Brixel";
    engine().goto_screen("BrixelUltraSIM");
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 40));
    for (int f = 0; f < 20 && !plat::instance_exists<simulators::obj_select_cycle>(); ++f) h.frame();
    h.tap(80, g::y0 + 100);  // a run of one shoe
    for (int f = 0; f < 600 && !plat::instance_exists<simulators::obj_pause_button>(); ++f) h.frame();
    ASSERT_TRUE(plat::instance_exists<simulators::obj_pause_button>());
    engine().raster = true;
    h.frames(5);
    auto* ctrl = plat::instance_first<simulators::obj_bvuhss_ctrl>();
    ASSERT_NE(ctrl, nullptr);
    ctrl->alarm(11);
    for (int f = 0; f < 10 && !plat::file_exists(g::img_filename); ++f) h.frame();
    ASSERT_TRUE(plat::file_exists(g::img_filename)) << "no strip was stored";
    plat::PixelPicture strip;
    plat::drain_writes();
    ASSERT_TRUE(plat::picture_load_png(storage + "/" + g::img_filename, strip));
    // The view's width at the port's scale, 210 units high.
    EXPECT_EQ(strip.w, kPortW);
    EXPECT_NEAR(strip.h, 210 * kScale, 1);
    // The board's ivory grid fills most of it, from its left edge to its right: no dark band at a
    // side.
    auto light = [](uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 180; };
    int lit = 0;
    for (uint32_t c : strip.rgb) lit += light(c) ? 1 : 0;
    EXPECT_GT(lit, static_cast<int>(strip.rgb.size()) / 3) << "the strip is not the scoreboard";
    for (int x : {20, strip.w / 2, strip.w - 20}) {
        int column = 0;
        for (int y = 0; y < strip.h; ++y) column += light(strip.at(x, y)) ? 1 : 0;
        EXPECT_GT(column, strip.h / 3) << "column " << x << " of the strip is not the board";
    }
}

}  // namespace

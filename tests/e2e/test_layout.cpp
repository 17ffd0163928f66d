// Every screen legible at every display size: the tour's stops at the desktop window, five phone
// displays and two tablets, each judged by the layout check (texts off the screen, past their plate
// or across another's picture, any cover of their letters, too small or too faint to read) and by
// the buttons each stop must show whole.
//
// BACCARAT_LAYOUT_REPORT=FILE appends every finding (expected or not) to FILE, one a line;
// BACCARAT_LAYOUT_SHOTS=DIR saves a picture of each stop there, to look at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "layout_check.h"
#include "platform/engine/gfx.h"
#include "screen_tour.h"

namespace {

// What the app places off the screen on purpose.
struct Allowance {
    const char* stop;   // "*": every stop
    const char* rule;
    const char* by;     // the kind that draws the text (or the picture it is painted into)
    const char* other;  // a part of the finding's detail ("" : any)
    const char* why;
};
const Allowance kAllowed[] = {
    // The options, about and legal pages scroll: their lines (and those of the pictures they show)
    // run on under the ad banner and up under the app bar, and a drag brings each into view.
    {"*", "covered", "ob_draw_options", "by banner", "a scrolling page runs on under the banner"},
    {"*", "covered", "ob_draw_options", "by spr_bar of ob_bar", "a scrolled page passes under the app bar"},
    {"*", "off screen", "ob_draw_options", "", "a scrolling page's line at the window's edge"},
    {"*", "crosses", "ob_draw_options", "bg_main", "a scrolled page's line passes the edge of the page's ground"},
    // The table's own dialog (out of chips) lies over the table, which it dims, until it is answered.
    {"*", "covered", "", "of ob_dialog", "a modal dialog over the table"},
    // A message or question box is modal: its frame lies over the screen it asks about (a list kept
    // awake under it, as the history list is), which its cover dims, until it is answered.
    {"*", "covered", "", "by dialog_box_frame of ob_", "a modal box over the screen it asks about"},
    // The splash's art is the ground the app's name and the disclaimer's box are laid on.
    {"disclaimer", "crosses", "", "spr_splash1 of obj_splash1", "the splash art is the disclaimer's ground"},
    // The start menu's title art is two groups of cards and chips at the corners of a wide clear
    // picture: the first row's name lies in its clear middle.
    {"start_menu", "crosses", "obj_menu_tracker_text", "spr_title_icon", "the title art's clear middle"},
    // The units prompt stands over the mat it asks about until it is answered or closed.
    {"eights_units_prompt", "covered", "obj_mat_L", "of obj_tambel_prompt", "a prompt over the mat while it asks"},
    // The tie count fills its scoreboard cell by design: written over the slash and inside the ring
    // at the legible minimum, with a pale rim, it has no plate of its own to keep off.
    {"*", "touches plate", "obj_tie_icon", "spr_board_tie", "the tie count fills its cell"},
};

bool allowed(const std::string& stop, const layout::Finding& f) {
    for (const Allowance& a : kAllowed)
        if ((std::string(a.stop) == "*" || stop == a.stop) && f.rule == a.rule && f.by.rfind(a.by, 0) == 0 &&
            f.other.find(a.other) != std::string::npos)
            return true;
    return false;
}

// ---------------- the check itself ----------------

plat::DrawRecord text_at(const char* s, double x1, double y1, double w, double px, uint64_t inst = 1) {
    plat::DrawRecord r;
    r.kind = plat::DrawRecord::Text;
    r.what = s;
    r.by = "obj_label";
    r.instance = inst;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x1 + w;
    r.y2 = y1 + px * 1.17;
    r.text_px = px;
    r.color = 0xFFFFFF;
    r.clip_x2 = 480;
    r.clip_y2 = 854;
    return r;
}
plat::DrawRecord picture_at(const char* s, double x1, double y1, double x2, double y2, uint64_t inst = 2,
                            double alpha = 1) {
    plat::DrawRecord r;
    r.kind = plat::DrawRecord::Picture;
    r.what = s;
    r.by = "obj_button";
    r.instance = inst;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.alpha = alpha;
    r.clip_x2 = 480;
    r.clip_y2 = 854;
    return r;
}

plat::DrawRecord disc_at(double cx, double cy, double r, uint64_t inst) {
    plat::DrawRecord d = picture_at("disc", cx - r, cy - r, cx + r, cy + r, inst);
    d.round = true;
    return d;
}

// A rounded outline (a notice's frame) of `line` pixels.
plat::DrawRecord frame_at(double x1, double y1, double x2, double y2, double line, uint64_t inst) {
    plat::DrawRecord f = picture_at("frame", x1, y1, x2, y2, inst);
    f.kind = plat::DrawRecord::Frame;
    f.line = line;
    return f;
}

// A text of the side panel's view (its port the right half of the window).
plat::DrawRecord panel_text(const char* s, double x1, double y1, double w, double px) {
    plat::DrawRecord r = text_at(s, x1, y1, w, px, 9);
    r.clip_x1 = 60;
    return r;
}

// The same record, drawn as the frozen screen a dialog redraws under itself.
plat::DrawRecord backdrop(plat::DrawRecord r) {
    r.backdrop = true;
    return r;
}

TEST(LayoutCheck, FindsEachKindOfUnreadableText) {
    const layout::Limits lim = layout::limits_for(480.0 / 720.0);
    struct Case {
        const char* name;
        std::vector<plat::DrawRecord> recs;
        const char* rule;  // "" : nothing to find
    };
    const Case cases[] = {
        {"clear", {picture_at("plate", 90, 90, 300, 140, 1), text_at("UNDO", 100, 100, 80, 20)}, ""},
        {"past the plate's right edge",
         {picture_at("plate", 90, 90, 160, 140, 1), text_at("RESUME", 100, 100, 80, 20)}, "past plate"},
        {"a plate cut off by the window's edge: the line leaves the screen, not its plate",
         {picture_at("notice", 20, 700, 460, 1200, 1), text_at("distributed, in whole", 40, 838, 300, 24)},
         "off screen"},
        {"a plate of another instance is not its plate: the letters cross that picture's edge",
         {picture_at("plate", 90, 90, 160, 140, 7), text_at("RESUME", 100, 100, 80, 20)}, "crosses"},
        {"covered by a picture drawn later",
         {text_at("Total Bets", 100, 100, 80, 20), picture_at("CLEAR BETS", 150, 90, 300, 140)}, "covered"},
        {"a picture drawn earlier is underneath",
         {picture_at("CLEAR BETS", 90, 90, 300, 140), text_at("Total Bets", 100, 100, 80, 20)}, ""},
        {"a faint picture does not hide", {text_at("A", 100, 100, 80, 20), picture_at("glow", 0, 0, 480, 854, 2, 0.3)},
         ""},
        {"a corner of a picture over the letters hides them",
         {text_at("Total Bets", 100, 100, 100, 20), picture_at("chip", 190, 90, 230, 140)}, "covered"},
        {"a picture over a fifth of the letters' height hides them",
         {text_at("END OF SHOE", 100, 100, 200, 40), picture_at("ribbon", 80, 136, 320, 170)}, "covered"},
        {"a picture touching the letters by a pixel does not",
         {text_at("Total Bets", 100, 100, 100, 20), picture_at("chip", 199, 90, 230, 140)}, ""},
        {"a text half on a board of another instance crosses its edge",
         {picture_at("shoe", 150, 110, 300, 300, 3), text_at("BACCARAT PLAYER TRAINING", 100, 100, 200, 20)},
         "crosses"},
        {"a text wholly on a board of another instance is on it",
         {picture_at("board", 50, 50, 400, 300, 3), text_at("SHOE WON", 100, 100, 80, 20)}, ""},
        {"a translucent shade under a text has no edge to cross",
         {picture_at("shade", 150, 110, 300, 300, 3, 0.5), text_at("SHOE WON", 100, 100, 80, 20)}, ""},
        {"off the left edge", {text_at("Cycles selected:", -30, 100, 120, 20)}, "off screen"},
        {"under the bottom edge", {text_at("last line", 10, 840, 120, 20)}, "off screen"},
        {"wholly outside: drawn for another view", {text_at("RATE", 600, 100, 60, 20)}, ""},
        {"too small", {text_at("tie digits", 10, 100, 30, 6)}, "too small"},
        {"nine pixels are enough", {text_at("caption", 10, 100, 30, 9)}, ""},
        {"a label pressed against its plate's right edge",
         {picture_at("plate", 90, 90, 300, 140, 1), text_at("Total Bets", 100, 100, 199.5, 20)}, "touches plate"},
        {"a label pressed against its plate's top edge",
         {picture_at("plate", 90, 90, 300, 140, 1), text_at("Total Bets", 100, 86.5, 100, 20)}, "touches plate"},
        {"a label a margin inside its plate", {picture_at("plate", 90, 90, 300, 140, 1), text_at("UNDO", 100, 100, 195, 20)},
         ""},
        {"a chip's label inside its rim but pressed against it",
         {disc_at(200, 120, 30, 1), text_at("100K", 171, 110, 58, 16)}, "touches plate"},
        {"a notice's line against the inside of its frame",
         {frame_at(20, 100, 460, 200, 2, 1), text_at("simulations.", 321.5, 120, 136, 20)}, "touches plate"},
        {"a notice's first line against the frame's top",
         {frame_at(20, 100, 460, 200, 2, 1), text_at("You have chosen", 100, 98.5, 136, 20)}, "touches plate"},
        {"a notice's line a margin inside its frame",
         {frame_at(20, 100, 460, 200, 2, 1), text_at("simulations.", 300, 120, 136, 20)}, ""},
        {"another instance's frame is not the text's", {frame_at(20, 100, 460, 200, 2, 7), text_at("A", 440, 120, 20, 20)},
         ""},
        {"a faint frame is a glow, not a line", [] {
             plat::DrawRecord f = frame_at(20, 100, 460, 200, 2, 1);
             f.alpha = 0.3;
             return std::vector<plat::DrawRecord>{f, text_at("A", 440, 120, 20, 20)};
         }(), ""},
        {"a chip's label within its disc", {disc_at(200, 120, 30, 1), text_at("1K", 185, 108, 30, 20)}, ""},
        {"a chip's label wider than its disc",
         {disc_at(200, 120, 30, 1), text_at("8,888", 167, 108, 66, 20)}, "past plate"},
        {"a label inside the disc's square but past its rim",
         {disc_at(200, 120, 30, 1), text_at("100K", 174, 96, 52, 16)}, "past plate"},
        {"a total's badge with the shoe's mouth over its rim",
         {disc_at(200, 120, 24, 1), text_at("5", 194, 106, 12, 20), picture_at("mouth", 216, 90, 260, 150, 8)},
         "plate covered"},
        {"a badge clear of the shoe", {disc_at(200, 120, 16, 1), text_at("5", 194, 106, 12, 20),
                                       picture_at("mouth", 217, 90, 260, 150, 8)},
         ""},
        {"a disc drawn later over a text covers it",
         {text_at("pays 7 to 1", 100, 100, 100, 20), disc_at(190, 110, 15, 4)}, "covered"},
        {"two columns run into each other",
         {text_at("Number of Shoes = 7", 10, 100, 150, 20), text_at("1st Opportunity", 100, 102, 120, 20)},
         "overlapped"},
        {"columns that touch", {text_at("1 Player", 10, 100, 100, 20), text_at("7th", 107, 100, 40, 20)}, "overlapped"},
        {"columns a pixel apart", {text_at("1 Player", 10, 100, 100, 20), text_at("7th", 111, 100, 40, 20)}, ""},
        {"a shadow under its text", {text_at("GAME", 10, 100, 50, 20), text_at("GAME", 11, 101, 50, 20)}, ""},
        {"lines one under the other", {text_at("one", 10, 100, 50, 20), text_at("two", 10, 123, 50, 20)}, ""},
        {"the frozen screen under a dialog is judged where it was drawn, not under the dialog",
         {backdrop(text_at("Total Bets", 100, 100, 80, 6)), backdrop(text_at("BANKER", 120, 102, 80, 20)),
          picture_at("keypad", 90, 90, 300, 140)},
         ""},
        {"the frozen screen's pictures hide nothing", {text_at("A", 100, 100, 80, 20), backdrop(picture_at("mat", 0, 0, 480, 854))},
         ""},
        {"a text of a panel view over a hidden text of the table's view", {text_at("BANKER 8", 100, 100, 80, 20), panel_text("SHOE TRACKER", 110, 102, 80, 20)},
         ""},
        {"the dialog's own text over it still is", {backdrop(picture_at("mat", 0, 0, 480, 854)), text_at("7", 10, 100, 30, 6)},
         "too small"},
    };
    for (const Case& c : cases) {
        const auto found = layout::check(c.recs, {}, 480, 854, lim);
        if (!*c.rule) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0].describe());
        } else {
            ASSERT_EQ(found.size(), 1u) << c.name;
            EXPECT_EQ(found[0].rule, c.rule) << c.name;
        }
    }
    // The text's view: a text of the side panel's port past that port is off the screen.
    plat::DrawRecord panel = text_at("RATE", 400, 100, 60, 20);
    panel.clip_x1 = 300;
    panel.clip_x2 = 440;
    EXPECT_EQ(layout::check({panel}, {}, 480, 854, lim).size(), 1u);
    // A picture of another view does not cover a text; one of the GUI layer does.
    plat::DrawRecord felt = text_at("$25000", 100, 100, 80, 20);
    plat::DrawRecord other = picture_at("panel", 0, 0, 480, 854);
    other.clip_x1 = 10;
    EXPECT_TRUE(layout::check({felt, other}, {}, 480, 854, lim).empty());
    other.gui = true;
    EXPECT_EQ(layout::check({felt, other}, {}, 480, 854, lim).size(), 1u);

    // A text painted into a picture is judged where the picture is drawn, at the picture's scale,
    // for the frame it was painted in.
    plat::DrawRecord label = text_at("EXCHANGE", 10, 10, 110, 17);
    label.by = "spr_exchange";
    label.clip_x1 = label.clip_y1 = 0;
    label.clip_x2 = 104;
    label.clip_y2 = 46;
    label.frame = 1;
    plat::DrawRecord button = picture_at("spr_exchange", 100, 100, 204, 146, 5);
    EXPECT_TRUE(layout::check({button}, {label}, 480, 854, lim).empty()) << "frame 0 has no such text";
    button.frame = 1;
    auto found = layout::check({button}, {label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "past plate");
    EXPECT_TRUE(found[0].painted);
    EXPECT_EQ(found[0].by, "obj_button, picture spr_exchange");
    // The face of the plate painted into the picture is narrower than the picture: the label must fit
    // the face.
    plat::DrawRecord face = picture_at("face", 4, 4, 100, 42, 0);
    face.by = "spr_exchange";
    face.frame = 1;
    label.x2 = 102;
    found = layout::check({button}, {face, label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "past plate");
    EXPECT_NE(found[0].other.find("plate face"), std::string::npos);
    label.x2 = 90;  // fits now, but a chip drawn later lies on it; drawn at a third of its size it is too small
    plat::DrawRecord chip = picture_at("chip", 110, 105, 160, 140, 6);
    found = layout::check({button, chip}, {label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "covered");
    button.x2 = 135;
    button.y2 = 116;
    found = layout::check({button}, {label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "too small");
    // A chip painted in code: its disc is the face its value must fit.
    plat::DrawRecord chip_face = disc_at(27, 27, 20, 0);
    chip_face.what = "face";
    chip_face.by = "spr_chip";
    plat::DrawRecord value = text_at("8,888", 5, 16, 44, 16);
    value.by = "spr_chip";
    value.clip_x1 = value.clip_y1 = 0;
    value.clip_x2 = value.clip_y2 = 54;
    plat::DrawRecord selector = picture_at("spr_chip", 100, 100, 154, 154, 5);
    selector.by = "obj_8888";
    found = layout::check({selector}, {chip_face, value}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "past plate");
    value.x1 = 12, value.x2 = 42;
    EXPECT_TRUE(layout::check({selector}, {chip_face, value}, 480, 854, lim).empty());

    // A frame painted into a picture (the mat's gold line) holds in the picture's place, at its
    // scale: a text its instance draws over the picture keeps off the line; another's does not.
    plat::DrawRecord mat_frame = frame_at(10, 10, 350, 150, 2, 0);
    mat_frame.by = "spr_mat";
    mat_frame.clip_x1 = mat_frame.clip_y1 = 0;
    mat_frame.clip_x2 = 360;
    mat_frame.clip_y2 = 160;
    plat::DrawRecord mat = picture_at("spr_mat", 0, 400, 480, 613, 5);  // drawn at 4/3 of its size
    mat.by = "obj_mat";
    plat::DrawRecord total = text_at("Total Bets:", 16.5, 420, 120, 20, 5);  // half a pixel from the line's inside
    found = layout::check({mat, total}, {mat_frame}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "touches plate");
    EXPECT_NE(found[0].other.find("frame 16.0..464.0"), std::string::npos) << found[0].other;
    total.x1 = 30, total.x2 = 150;
    EXPECT_TRUE(layout::check({mat, total}, {mat_frame}, 480, 854, lim).empty());
}

// A text's colour against the pixels behind it: painted letters (every other column of the letters'
// box) on a ground of one colour.
TEST(LayoutCheck, FindsATextThatDoesNotStandOutFromWhatIsBehindIt) {
    const layout::Limits lim = layout::limits_for(480.0 / 720.0);
    struct Case {
        const char* name;
        uint32_t text, ground;
        double alpha;
        bool low;
    };
    const Case cases[] = {
        {"white on navy", 0xFFFFFF, 0x12203F, 1, false},
        {"a label recoloured to its ground", 0x12203F, 0x12203F, 1, true},
        {"dark blue on blue", 0x1A3C8C, 0x2E6FD8, 1, true},
        {"red on the felt", 0xC0392B, 0x267A4F, 1, true},
        {"gold on a dark felt", 0xF5D77A, 0x154E3B, 1, false},
        {"gold faded to a third on a dark felt", 0xF5D77A, 0x154E3B, 0.3, true},
        {"black on cream", 0x000000, 0xF3F0E8, 1, false},
    };
    for (const Case& c : cases) {
        plat::DrawRecord t = text_at("DEAL", 100, 100, 80, 20);
        t.color = c.text;
        t.alpha = c.alpha;
        layout::Pixels px;
        px.w = 480, px.h = 854;
        px.rgb.assign(static_cast<size_t>(px.w) * px.h, c.ground);
        const uint32_t ink = [&] {
            uint32_t out = 0;
            for (int s : {0, 8, 16}) {
                const double v = c.alpha * ((c.text >> s) & 0xFF) + (1 - c.alpha) * ((c.ground >> s) & 0xFF);
                out |= static_cast<uint32_t>(v + 0.5) << s;
            }
            return out;
        }();
        for (int y = 104; y < 120; ++y)
            for (int x = 100; x < 180; x += 2) px.rgb[static_cast<size_t>(y) * px.w + x] = ink;
        const auto found = layout::check({t}, {}, 480, 854, lim, px);
        EXPECT_EQ(found.size(), c.low ? 1u : 0u) << c.name;
        if (c.low && !found.empty()) {
            EXPECT_EQ(found[0].rule, "low contrast") << c.name;
        }
    }
    // Dark digits drawn on a pale rim of themselves (the tie count over a red ring) read against the
    // rim, not the ring.
    {
        plat::DrawRecord rim = text_at("2", 100, 100, 14, 20), digit = rim;
        rim.color = 0xFBF7EC;
        digit.color = 0x0E5A2C;
        digit.x1 += 0.7, digit.x2 += 0.7;
        layout::Pixels px;
        px.w = 480, px.h = 854;
        px.rgb.assign(static_cast<size_t>(px.w) * px.h, 0xC0392B);
        EXPECT_TRUE(layout::check({rim, digit}, {}, 480, 854, lim, px).empty());
        EXPECT_EQ(layout::check({digit}, {}, 480, 854, lim, px).size(), 1u) << "without its rim it is lost on the ring";
    }
    EXPECT_NEAR(layout::contrast(0xFFFFFF, 0x000000), 21, 0.01);
    EXPECT_NEAR(layout::contrast(0x777777, 0xFFFFFF), 4.48, 0.02);
}

// The legible minimum is a size in millimetres: a text of the app's smallest size (ten points of the
// room) passes at every display width, one of nine points fails at every one; no width in between
// flips either.
TEST(LayoutCheck, TheLegibleMinimumHoldsAtEveryDisplayWidth) {
    const double ten_points = 10.0 * 4.0 / 3.0, nine_points = 9.0 * 4.0 / 3.0;  // room units
    for (int w = 480; w <= 1600; w += 1) {
        const double scale = w / 720.0;
        const layout::Limits lim = layout::limits_for(scale);
        // Sizes as a fitted or a scaled text comes to: a hair under the exact figure.
        const auto at = [&](double units) { return std::floor(units * scale * 10) / 10; };
        EXPECT_TRUE(layout::check({text_at("caption", 10, 100, 30, at(ten_points))}, {}, 2000, 4000, lim).empty()) << w;
        EXPECT_FALSE(layout::check({text_at("caption", 10, 100, 30, at(nine_points))}, {}, 2000, 4000, lim).empty())
            << w;
    }
    EXPECT_NEAR(layout::limits_for(1.5).min_text_px, layout::kMinTextMm * 1080 / layout::kRoomWidthMm, 1e-9);
}

// The buttons a screen must show: drawn, whole on the screen, and not under another instance's
// picture or text drawn after them.
TEST(LayoutCheck, FindsAButtonThatIsMissingCoveredOrOffTheScreen) {
    const layout::Limits lim = layout::limits_for(480.0 / 720.0);
    plat::DrawRecord pause = picture_at("spr_sim_pause", 380, 100, 460, 140, 4);
    plat::DrawRecord menu = picture_at("spr_bar_menu", 400, 10, 470, 60, 5);
    menu.gui = true;
    plat::DrawRecord own_label = text_at("PAUSE", 390, 110, 60, 20, 4);
    struct Case {
        const char* name;
        std::vector<plat::DrawRecord> recs;
        const char* rule;  // "" : nothing to find
    };
    plat::DrawRecord pushed = pause;
    pushed.x1 = 440, pushed.x2 = 520;
    plat::DrawRecord faint = picture_at("glow", 300, 90, 480, 150, 9, 0.3);
    const Case cases[] = {
        {"both whole", {pause, own_label, menu}, ""},
        {"PAUSE not drawn", {own_label, menu}, "missing"},
        {"the menu button not drawn", {pause, own_label}, "missing"},
        {"a badge drawn over PAUSE's corner", {pause, menu, picture_at("badge", 200, 60, 390, 110, 7)}, "button covered"},
        {"another instance's text over PAUSE", {pause, menu, text_at("SHOE TRACKER", 300, 110, 100, 20, 7)},
         "button covered"},
        {"a dialog of the GUI layer over PAUSE", {pause, menu, [] {
                                                      plat::DrawRecord d = picture_at("dialog", 0, 80, 480, 400, 8);
                                                      d.gui = true;
                                                      return d;
                                                  }()},
         "button covered"},
        {"a faint glow over it hides nothing", {pause, menu, faint}, ""},
        {"PAUSE past the window's edge", {pushed, menu}, "button off screen"},
    };
    for (const Case& c : cases) {
        const auto found = layout::check_buttons(c.recs, {}, {"spr_sim_pause", "spr_bar_menu"}, 480, 854, lim);
        if (!*c.rule) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0].describe());
        } else {
            ASSERT_EQ(found.size(), 1u) << c.name;
            EXPECT_EQ(found[0].rule, c.rule) << c.name;
        }
    }
}

// ---------------- the tour ----------------

class Layout : public ScreenTour, public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

// The frame as shown, in the canvas's pixels (on a tablet, the port's).
layout::Pixels frame_pixels() {
    layout::Pixels px;
    int w = 0, h = 0;
    std::vector<uint32_t> all;
    if (!plat::gfx().frame_pixels(w, h, all)) return px;
    px.w = plat::gfx().width();
    px.h = std::min(h, plat::gfx().height());
    const int left = plat::gfx().port_left();
    px.rgb.resize(static_cast<size_t>(px.w) * px.h);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x)
            px.rgb[static_cast<size_t>(y) * px.w + x] = x + left < w ? all[static_cast<size_t>(y) * w + x + left] : 0;
    return px;
}

TEST_P(Layout, EveryTextCanBeRead) {
    const std::string stop = std::get<0>(GetParam());
    const TourSize& size = kTourSizes[std::get<1>(GetParam())];
    std::string why;
    ASSERT_TRUE(reach(stop, size, why)) << stop << " at " << size.name << ": " << why;
    const auto& recs = plat::gfx().draw_records();
    int texts = 0;
    for (const auto& r : recs) texts += r.kind == plat::DrawRecord::Text;
    ASSERT_GT(texts, 0) << "nothing was recorded";
    const layout::Limits lim = layout::limits_for(plat::gfx().raster_scale());
    auto found = layout::check(recs, plat::gfx().painted_records(), plat::gfx().width(), plat::gfx().height(), lim,
                               frame_pixels());
    for (auto& f : layout::check_buttons(recs, plat::gfx().painted_records(), ScreenTour::buttons(stop), plat::gfx().width(), plat::gfx().height(), lim))
        found.push_back(f);
    if (std::getenv("LC_PICS")) { std::set<std::string> n; for (auto& r : recs) if (r.kind == plat::DrawRecord::Picture && !r.backdrop && r.what.rfind("spr_",0)==0) n.insert(r.what); std::string l; for (auto& x : n) l += x + " "; std::fprintf(stderr, "PICS %s: %s\n", stop.c_str(), l.c_str()); }
    if (const char* dir = std::getenv("BACCARAT_LAYOUT_SHOTS"))
        h.shot(std::string(dir) + "/" + stop + "_" + size.name + ".png");
    std::ofstream report;
    if (const char* f = std::getenv("BACCARAT_LAYOUT_REPORT")) report.open(f, std::ios::app);
    for (size_t i = 0; i < found.size(); ++i) {
        const layout::Finding& f = found[i];
        if (allowed(stop, f)) continue;
        if (report) report << stop << "|" << size.name << "|" << f.key() << "\t" << f.describe() << "\n";
        ADD_FAILURE() << stop << " at " << size.name << ": " << f.describe();
    }
}

std::vector<std::tuple<std::string, int>> all_cases() {
    std::vector<std::tuple<std::string, int>> out;
    for (const std::string& s : ScreenTour::stops())
        for (int z = 0; z < static_cast<int>(std::size(kTourSizes)); ++z) out.emplace_back(s, z);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tour, Layout, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& i) {
                             return std::get<0>(i.param) + "_" + kTourSizes[std::get<1>(i.param)].name;
                         });

}  // namespace

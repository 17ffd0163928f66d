// Every screen legible at every display size: the tour's stops at the desktop window and two phone
// displays, each judged by the layout check (texts off the screen or past their plate, texts under
// an opaque picture drawn over them, texts too small to read).
//
// BACCARAT_LAYOUT_REPORT=FILE appends every finding (expected or not) to FILE, one a line;
// BACCARAT_LAYOUT_SHOTS=DIR saves a picture of each stop there, to look at.
#include <cstdlib>
#include <fstream>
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
    // The table's own dialog (out of chips) lies over the table, which it dims, until it is answered.
    {"*", "covered", "", "of ob_dialog", "a modal dialog over the table"},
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
    EXPECT_NEAR(lim.min_text_px, 8.89, 0.01);
    EXPECT_DOUBLE_EQ(layout::limits_for(1.5).min_text_px, 20);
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
        {"a plate of another instance does not count",
         {picture_at("plate", 90, 90, 160, 140, 7), text_at("RESUME", 100, 100, 80, 20)}, ""},
        {"covered by a picture drawn later",
         {text_at("Total Bets", 100, 100, 80, 20), picture_at("CLEAR BETS", 150, 90, 300, 140)}, "covered"},
        {"a picture drawn earlier is underneath",
         {picture_at("CLEAR BETS", 150, 90, 300, 140), text_at("Total Bets", 100, 100, 80, 20)}, ""},
        {"a faint picture does not hide", {text_at("A", 100, 100, 80, 20), picture_at("glow", 0, 0, 480, 854, 2, 0.3)},
         ""},
        {"a corner of a picture does not hide",
         {text_at("Total Bets", 100, 100, 100, 20), picture_at("chip", 190, 90, 230, 140)}, ""},
        {"off the left edge", {text_at("Cycles selected:", -30, 100, 120, 20)}, "off screen"},
        {"under the bottom edge", {text_at("last line", 10, 840, 120, 20)}, "off screen"},
        {"wholly outside: drawn for another view", {text_at("RATE", 600, 100, 60, 20)}, ""},
        {"too small", {text_at("tie digits", 10, 100, 30, 6)}, "too small"},
        {"nine pixels are enough", {text_at("caption", 10, 100, 30, 9)}, ""},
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
    label.x2 = 90;  // fits now, but a chip drawn later lies on it; drawn at half size it is too small
    plat::DrawRecord chip = picture_at("chip", 110, 105, 160, 140, 6);
    found = layout::check({button, chip}, {label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "covered");
    button.x2 = 152;
    button.y2 = 123;
    found = layout::check({button}, {label}, 480, 854, lim);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "too small");
}

// ---------------- the tour ----------------

class Layout : public ScreenTour, public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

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
    const auto found =
        layout::check(recs, plat::gfx().painted_records(), plat::gfx().width(), plat::gfx().height(), lim);
    if (const char* dir = std::getenv("BACCARAT_LAYOUT_SHOTS"))
        h.shot(std::string(dir) + "/" + stop + "_" + size.name + ".png");
    std::ofstream report;
    if (const char* f = std::getenv("BACCARAT_LAYOUT_REPORT")) report.open(f, std::ios::app);
    for (size_t i = 0; i < found.size(); ++i) {
        const layout::Finding& f = found[i];
        if (allowed(stop, f)) continue;
        // A picture painted in code looks the same on every screen that shows it: what is wrong within
        // it is listed once, under the stop "*".
        const bool of_picture = f.painted && (f.rule == "too small" || f.rule == "past plate");
        const std::string key = (of_picture ? std::string("*") : stop) + "|" + size.name + "|" + f.key();
        if (report) report << key << "\t" << f.describe() << "\n";
        ADD_FAILURE() << stop << " at " << size.name << ": " << f.describe();
    }
}

std::vector<std::tuple<std::string, int>> all_cases() {
    std::vector<std::tuple<std::string, int>> out;
    for (const std::string& s : ScreenTour::stops())
        for (int z = 0; z < 3; ++z) out.emplace_back(s, z);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tour, Layout, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& i) {
                             return std::get<0>(i.param) + "_" + kTourSizes[std::get<1>(i.param)].name;
                         });

}  // namespace

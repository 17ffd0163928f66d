// The words of several screens read the same on every renderer, at the desktop window and at two
// phone displays: the ultra-high-speed simulator's notice, the tracker's shrunk end-of-shoe
// message, the practice table's advice panel and the start menu. Each is drawn on the software
// renderer and, when the run draws with another (BACCARAT_RENDERER=opengl under Xvfb), on that one
// too, and both are compared with the same reference picture (picture_check.h) and pixel by pixel
// with each other. A text copied at a fractional place, or painted into a picture that is then
// shrunk, loses and doubles columns of its glyphs and fails.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "picture_check.h"
#include "screen_tour.h"

namespace {

const TourSize kSizes[] = {
    {"480x854", plat::SystemType::Desktop, 1080, 2400},
    {"1080x2400", plat::SystemType::Android, 1080, 2400},
    {"1440x3200", plat::SystemType::Android, 1440, 3200},
};

class Renderers : public ScreenTour, public ::testing::WithParamInterface<std::tuple<std::string, int>> {
protected:
    void TearDown() override {
        set_renderer(run_renderer_);
        ScreenTour::TearDown();
    }
    static void set_renderer(const std::string& r) {
        if (r.empty()) unsetenv("BACCARAT_RENDERER");
        else setenv("BACCARAT_RENDERER", r.c_str(), 1);
    }
    // The stop drawn afresh (its own storage) on a renderer, and its frame.
    bool draw_on(const std::string& renderer, const std::string& stop, const TourSize& size, plat::PixelPicture& out,
                 std::string& why) {
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        set_renderer(renderer);
        if (!reach(stop, size, why)) return false;
        if (!frame_picture(out)) return why = "no picture", false;
        return true;
    }
    const std::string run_renderer_ = std::getenv("BACCARAT_RENDERER") ? std::getenv("BACCARAT_RENDERER") : "";
};

TEST_P(Renderers, DrawTheWordsAlike) {
    const std::string stop = std::get<0>(GetParam());
    const TourSize& size = kSizes[std::get<1>(GetParam())];
    const std::string name = "words_" + stop + "_" + size.name;
    std::string why;
    plat::PixelPicture soft;
    ASSERT_TRUE(draw_on("software", stop, size, soft, why)) << why;
    EXPECT_TRUE(matches_reference(h, name)) << "software renderer";
    if (run_renderer_.empty() || run_renderer_ == "software") return;
    plat::PixelPicture other;
    ASSERT_TRUE(draw_on(run_renderer_, stop, size, other, why)) << run_renderer_ << ": " << why;
    EXPECT_TRUE(matches_reference(h, name)) << run_renderer_ << " renderer";
    const PictureDiff d = compare_pictures(other, soft);
    EXPECT_TRUE(d.within_budget()) << run_renderer_ << " and software differ at " << d.unmatched << " pixels, the first at ("
                                   << d.first_x << ", " << d.first_y << ")";
}

std::vector<std::tuple<std::string, int>> cases() {
    std::vector<std::tuple<std::string, int>> out;
    for (const char* s : {"ultra_picker", "tracker_eos_advice", "practice_advice_panel", "start_menu"})
        for (int z : {0, 1, 2}) out.emplace_back(s, z);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, Renderers, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& i) {
                             return std::get<0>(i.param) + "_" + kSizes[std::get<1>(i.param)].name;
                         });

}  // namespace

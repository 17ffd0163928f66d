// The screens as they look, compared with stored reference pictures (tests/pictures/), at the
// desktop window and a tall phone display: the start menu, the app menu open over the tracker, the
// disclaimer, the tracker with a full board, each table settled, the eights exchange page, the shoe
// simulator's end of shoe and a run page of the history.
//
// Re-record the references after a change meant to show, in one command from the build folder:
//     BACCARAT_UPDATE_PICTURES=1 ctest -j6 -L renderer
// (see picture_check.h for the comparison and the diff pictures a mismatch leaves).
#include <string>
#include <tuple>

#include "picture_check.h"
#include "screen_tour.h"

namespace {

class Pictures : public ScreenTour, public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(Pictures, LookAsRecorded) {
    const std::string stop = std::get<0>(GetParam());
    const TourSize& size = kTourSizes[std::get<1>(GetParam())];
    std::string why;
    ASSERT_TRUE(reach(stop, size, why)) << stop << " at " << size.name << ": " << why;
    EXPECT_TRUE(matches_reference(h, stop + "_" + size.name));
}

std::vector<std::tuple<std::string, int>> cases() {
    std::vector<std::tuple<std::string, int>> out;
    for (const char* s : {"start_menu", "app_menu", "disclaimer", "tracker_full_board", "practice_settled", "casino_settled",
                          "junket_settled", "eights_settled", "eights_exchange", "shoe_sim_end_of_shoe",
                          "history_run_page"})
        for (int z : {0, 1}) out.emplace_back(s, z);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, Pictures, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& i) {
                             return std::get<0>(i.param) + "_" + kTourSizes[std::get<1>(i.param)].name;
                         });

}  // namespace

// The tracker after many entries: one calling marker and one prompt stand at a time; and closing a
// page over the tracker, whose removal leaves a fade behind, at every count of instances around the
// instance lists' growth steps.
#include "core/method_markers.h"
#include "core/tracker.h"
#include "shell/app_bar.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "test_tracker_fixture.h"

namespace {

class TrackerMarkers : public TrackerTest {
protected:
    // 80 entries after which the shoe is still open, found by the pure rules.
    static std::string open_shoe(size_t entries) {
        std::string s;
        uint32_t r = 12345;
        while (s.size() < entries) {
            r = r * 1103515245u + 12345u;
            const char first = (r >> 16) % 9 == 0 ? 'T' : ((r >> 16) & 1) ? 'B' : 'P';
            bool placed = false;
            for (char c : {first, first == 'P' ? 'B' : 'P', 'T'})
                if (!Shoe(s + c).fires.game_over) {
                    s += c;
                    placed = true;
                    break;
                }
            if (!placed) s.erase(s.size() > 8 ? s.size() - 8 : 0);
        }
        return s;
    }
    void tap_gui(double gx, double gy) {
        double rx, ry;
        plat::engine().gui_to_room(gx, gy, rx, ry);
        h.tap(rx, ry);
    }
};

TEST_F(TrackerMarkers, AfterEightyEntriesOneCallingMarkerAndOnePromptStand) {
    open_tracker();
    const std::string letters = open_shoe(80);
    int called = 0;
    for (size_t n = 0; n < letters.size(); ++n) {
        enter(letters.substr(n, 1));
        ASSERT_LE(plat::instance_number<core::calling_marker>(), 1) << "after entry " << n + 1;
        ASSERT_LE(plat::instance_number<core::obj_prompt>(), 1) << "after entry " << n + 1;
        called += plat::instance_number<core::calling_marker>();
    }
    EXPECT_EQ(plat::instance_number<core::calling_marker>(), plat::instance_number<core::obj_prompt>());
    EXPECT_GT(called, 20) << "a bonfire was called through most of the shoe";
    EXPECT_FALSE(Shoe(letters).fires.game_over);
    EXPECT_EQ(plat::instance_number<core::calling_marker>(), 1) << "the last call stands";
}

// Tap Player k times, open Legal Notice from the app menu, wait, press Back: the page's close removes
// its controls, and the removal of its close button adds a fade-out (five taps once made the
// instance list exactly full there).
TEST_F(TrackerMarkers, LegalNoticeClosedByBackAtEveryCountOfEntries) {
    for (int taps = 0; taps <= 12; ++taps) {
        open_tracker();
        enter(std::string(static_cast<size_t>(taps), 'P'));
        const int entered = icons();
        double zx, zy, zw, zh;
        shell::ob_bar::menu_zone(zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + zh / 2);
        h.frames(10);
        shell::ob_submenu::row_zone(3, zx, zy, zw, zh);
        tap_gui(zx + zw / 2, zy + 48 * g::sc_mu);
        h.frames(60);  // the page's own fade is over: the close makes a new one
        ASSERT_TRUE(plat::instance_exists<shell::ob_draw_options>()) << taps;
        ASSERT_FALSE(shell::kind_present("ob_fadeout")) << taps;
        h.back();
        h.frames(10);
        EXPECT_FALSE(plat::instance_exists<shell::ob_draw_options>()) << taps;
        EXPECT_TRUE(plat::instance_exists<core::obj_undo_button>()) << "the tracker is awake again, " << taps;
        EXPECT_EQ(icons(), entered) << "the board keeps its entries, " << taps;
        plat::engine().reset();
    }
}

}  // namespace

// Where the markers stand and how long they last, per mode: the ultra-high-speed simulator's lost
// marker goes sooner, the practice table removes its advice markers by kind, not by a probed point.
TEST(MethodPlaces, LifetimesProbesAndEndOfShoePlaces) {
    using core::places_for;
    using core::track_mode;
    EXPECT_EQ(places_for(track_mode::ultra_simulator, 0).marker_frames, 50);
    EXPECT_EQ(places_for(track_mode::tracker, 0).marker_frames, 80);
    EXPECT_FALSE(places_for(track_mode::practice, 0).by_probe);
    // The end-of-shoe win's message stands apart from a won opportunity's only in the tracker.
    const auto tracker = places_for(track_mode::tracker, 100);
    EXPECT_DOUBLE_EQ(tracker.eos_won_message.x, 18);
    EXPECT_DOUBLE_EQ(tracker.eos_won_message.y, 567);
    EXPECT_DOUBLE_EQ(tracker.won_message.x, 21);
    // The end-of-shoe loss puts its lost marker 8 units above the probed advice point.
    for (track_mode m : {track_mode::tracker, track_mode::shoe_simulator, track_mode::ultra_simulator}) {
        const auto p = places_for(m, 100);
        EXPECT_DOUBLE_EQ(p.lost_marker.y, p.advice_probe.y - 8);
    }
}

// Every marker place moves with the room's y0, except in the practice table's side area (seen
// through view 2, which has room coordinates of its own); the practice table's rejection message
// stands on the table itself, under the board, and moves with y0 there too.
TEST(MethodPlaces, PlacesMoveWithY0SaveThePracticeSideArea) {
    using core::board_point;
    using core::method_places;
    using core::track_mode;
    struct Named {
        const char* name;
        board_point method_places::*at;
    };
    const Named points[] = {{"calling_marker", &method_places::calling_marker},
                            {"prompt", &method_places::prompt},
                            {"advice_marker", &method_places::advice_marker},
                            {"won_marker", &method_places::won_marker},
                            {"won_message", &method_places::won_message},
                            {"lost_marker", &method_places::lost_marker},
                            {"next_bet_message", &method_places::next_bet_message},
                            {"rejection_message", &method_places::rejection_message},
                            {"eos_won_message", &method_places::eos_won_message}};
    constexpr double kShift = 137;
    for (track_mode m : {track_mode::tracker, track_mode::practice, track_mode::shoe_simulator,
                         track_mode::ultra_simulator}) {
        const method_places low = core::places_for(m, 0), high = core::places_for(m, kShift);
        for (const Named& n : points) {
            const bool side_area = m == track_mode::practice && n.at != &method_places::rejection_message;
            SCOPED_TRACE(std::string(n.name) + " in mode " + std::to_string(static_cast<int>(m)));
            EXPECT_DOUBLE_EQ((high.*n.at).x, (low.*n.at).x);
            EXPECT_DOUBLE_EQ((high.*n.at).y - (low.*n.at).y, side_area ? 0 : kShift);
            // Every marker stands inside the room (the side area lies right of the 720-unit table).
            EXPECT_GT((low.*n.at).x, 0);
            EXPECT_GT((low.*n.at).y, 0);
        }
        if (m != track_mode::practice) {
            EXPECT_DOUBLE_EQ(high.advice_probe.y - low.advice_probe.y, kShift) << static_cast<int>(m);
        }
    }
}

// The phone's lifecycle, by the events the system sends through SDL: in the background no frame
// runs, nothing is drawn, no sound starts, the clock stands and the queued writes are on disk; back
// in the foreground the next frame is drawn in full and the game goes on where it was.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "tables/table_buttons.h"

namespace {

using plat::AppEvent;

// Phones send either event of a pair, or both: each way is handled alike.
const std::vector<std::vector<AppEvent>> kToBackground = {
    {AppEvent::WillEnterBackground}, {AppEvent::DidEnterBackground},
    {AppEvent::WillEnterBackground, AppEvent::DidEnterBackground}};
const std::vector<std::vector<AppEvent>> kToForeground = {
    {AppEvent::WillEnterForeground}, {AppEvent::DidEnterForeground},
    {AppEvent::WillEnterForeground, AppEvent::DidEnterForeground}};

class Lifecycle : public GameTest {
protected:
    // A practice table with a hand being dealt: every few frames a card comes with its sound.
    void deal_under_way() {
        Start s;
        s.raster = true;
        boot_to_start_menu(s);
        g::sound_on = 1;
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = "Advisory_Play";
        plat::engine().goto_screen("AdvisoryPlay");
        for (int i = 0; i < 900 && !plat::instance_exists<tables::obj_deal_button>(); ++i) h.frame();
        ASSERT_TRUE(plat::instance_exists<tables::obj_deal_button>()) << "the table was not built";
        h.frames(2);
        ASSERT_TRUE(h.tap_on("obj_deal_button"));
        h.frames(3);
    }
    void send(const std::vector<AppEvent>& events) {
        for (AppEvent e : events) plat::push_app_event(e);
    }
};

TEST_F(Lifecycle, InTheBackgroundNothingRunsDrawsOrPlaysAndTheQueueIsOnDisk) {
    for (const auto& events : kToBackground) {
        SCOPED_TRACE(events.size() == 2 ? "both events" : events[0] == AppEvent::WillEnterBackground ? "will" : "did");
        deal_under_way();
        // Writes wait in the queue until something writes it out.
        plat::set_background_writes(true);
        plat::hold_background_writer_for_tests(true);
        const std::string queued = "Queued_" + std::to_string(events.size()) + "_" + std::to_string(static_cast<int>(events[0])) + ".txt";
        ASSERT_TRUE(plat::file_write(queued, "queued\n"));
        ASSERT_EQ(read_storage(queued), "");
        const uint64_t frame = plat::engine().frame();
        const double clock = plat::date_now();
        const size_t sounds = plat::sound_log().size();
        plat::gfx().record_draws(true);

        send(events);
        h.frames(1);
        EXPECT_TRUE(plat::in_background());
        EXPECT_EQ(read_storage(queued), "queued\n") << "the queue is on disk as the app leaves";
        // Two seconds in the background: a card would have come every few frames.
        h.frames(120);
        EXPECT_EQ(plat::engine().frame(), frame);
        EXPECT_EQ(plat::date_now(), clock);
        EXPECT_EQ(plat::sound_log().size(), sounds);
        EXPECT_TRUE(plat::gfx().draw_records().empty()) << "a frame was drawn in the background";
        EXPECT_FALSE(plat::instance_exists<tables::obj_clear_button>());

        send(kToForeground[2]);
        h.frames(1);
        plat::gfx().record_draws(false);
        plat::hold_background_writer_for_tests(false);
        plat::set_background_writes(false);
    }
}

TEST_F(Lifecycle, BackInTheForegroundTheFrameIsDrawnInFullAndTheDealGoesOn) {
    for (const auto& events : kToForeground) {
        SCOPED_TRACE(events.size() == 2 ? "both events" : events[0] == AppEvent::WillEnterForeground ? "will" : "did");
        deal_under_way();
        int w = 0, hh = 0;
        std::vector<uint32_t> px;
        ASSERT_TRUE(plat::gfx().frame_pixels(w, hh, px));
        const uint64_t frame = plat::engine().frame();
        send(kToBackground[2]);
        h.frames(30);
        ASSERT_EQ(plat::engine().frame(), frame);
        const size_t sounds = plat::sound_log().size();

        send(events);
        h.frames(1);
        EXPECT_FALSE(plat::in_background());
        EXPECT_EQ(plat::engine().frame(), frame + 1);
        EXPECT_EQ(plat::gfx().redrawn_pixels(), static_cast<long long>(w) * hh) << "the first frame back is drawn in full";
        h.frames(1);
        EXPECT_LT(plat::gfx().redrawn_pixels(), static_cast<long long>(w) * hh) << "and the next only where it changed";
        for (int i = 0; i < 600 && !plat::instance_exists<tables::obj_clear_button>(); ++i) h.frame();
        EXPECT_TRUE(plat::instance_exists<tables::obj_clear_button>()) << "the hand was not dealt to its end";
        EXPECT_GT(plat::sound_log().size(), sounds) << "the cards dealt after coming back have their sounds";
    }
}

}  // namespace

// The tracker's last round: the declaration from the fourth run on, the end-of-shoe advice shown the
// frame after, the final entry judged by the app bar, END OF SHOE, the restart rules and the undo
// out of it.
#include <optional>
#include <string>
#include <vector>

#include "core/method_markers.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "shell/routines.h"
#include "test_tracker_fixture.h"

using plat::engine;

namespace {

class TrackerEndOfShoe : public TrackerTest {
protected:
    static char letter_for(const std::string& bet) { return bet == "Blue" ? 'P' : bet == "Red" ? 'B' : 'T'; }

    void press_on(const char* kind) {
        const plat::Kind* k = engine().kind_by_name(kind);
        ASSERT_NE(k, nullptr);
        plat::Instance* i = engine().first_of(k);
        ASSERT_NE(i, nullptr);
        double l, t, r, b;
        ASSERT_TRUE(i->bounds(l, t, r, b));
        h.press((l + r) / 2, (t + b) / 2);
    }
    static int eos_messages() {
        return count("obj_EOS_0_msg") + count("obj_EOS_1_msg") + count("obj_EOS_2_msg") + count("obj_EOS_3_msg");
    }
    static int advice_markers() {
        return count("obj_bet_player") + count("obj_bet_banker") + count("obj_bet_tie1");
    }
};

TEST_F(TrackerEndOfShoe, TheLastRoundIsDeclaredFromTheFourthRunAndItsAdviceShowsAFrameLater) {
    open_tracker();
    enter("PBP");
    ASSERT_EQ(g::board.curr_col, 3);
    ASSERT_TRUE(h.tap_on("obj_last_round_button"));
    EXPECT_EQ(count("obj_last_round_button"), 1);
    EXPECT_EQ(g::last_round_alert, 0);
    enter("B");
    plat::sound_log_clear();
    press_on("obj_last_round_button");
    EXPECT_EQ(g::last_round_alert, 1);
    EXPECT_EQ(count("obj_last_round_button"), 0);
    EXPECT_EQ(eos_messages(), 0);
    EXPECT_EQ(sounds_named("advice"), 0);
    h.release(0, 0);
    EXPECT_EQ(eos_messages(), 1);
    EXPECT_EQ(g::EOS_placed, 1);
    EXPECT_EQ(sounds_named("advice"), 1);
    h.frames(5);
    EXPECT_EQ(eos_messages(), 1);  // once per shoe
}

// Every advice size, with the final entry matching an advised bet or none.
TEST_F(TrackerEndOfShoe, TheFinalEntryIsJudgedAgainstTheAdviceAndEndsTheShoe) {
    struct Case {
        int bets;
        bool win;
        bool final_tie;  // the winning entry is the advised Tie
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{1, false, false}, Case{2, true, false},
                         Case{2, true, true}, Case{2, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(std::to_string(c.bets) + (c.win ? " won" : " lost") + (c.final_tie ? " by a tie" : ""));
        const std::string shoe = shoe_with_advice(c.bets);
        ASSERT_FALSE(shoe.empty());
        open_tracker();
        enter(shoe);
        h.tap_on("obj_last_round_button");
        h.frame();
        ASSERT_EQ(eos_messages(), 1);
        const std::vector<std::string> bets = core::advised_bets(g::eos);
        ASSERT_EQ(static_cast<int>(bets.size()), c.bets);
        EXPECT_EQ(advice_markers(), c.bets);
        const double expected_hints = c.bets >= 2 ? 1 : 0;
        EXPECT_EQ(plat::instance_first<core::obj_tracker_ctrl>()->draw_last, expected_hints);

        char final_letter = 0;
        if (c.win) {
            final_letter = c.final_tie ? 'T' : letter_for(bets.front());
        } else {
            for (char l : {'P', 'B', 'T'}) {
                bool advised = false;
                for (const auto& b : bets) advised = advised || letter_for(b) == l;
                if (!advised) final_letter = l;
            }
        }
        ASSERT_NE(final_letter, 0);
        const int seq_before = g::board.seq_count;
        const auto fires_before = g::fires;
        enter(std::string(1, final_letter));
        // The final entry is not tracked; the bar judged it in the same frame.
        EXPECT_EQ(g::board.seq_count, seq_before + 1);
        EXPECT_EQ(g::display_end_shoe_msg, 1);
        EXPECT_EQ(g::EOS_to_read, 1);
        EXPECT_EQ(g::eos.EOS_won, c.win ? 1 : 0);
        EXPECT_EQ(g::eos.EOS_not_completed, c.win ? 0 : 1);
        EXPECT_EQ(count("obj_won"), c.win ? 1 : 0);
        // The won message names the end-of-shoe bet as what won, not the called bonfire.
        if (c.win) {
            EXPECT_EQ(frame_of("obj_won_msg"), 1);
        }
        EXPECT_EQ(count("obj_lost"), c.win ? 0 : 1);
        EXPECT_EQ(g::success, c.win ? 1 : 0);
        EXPECT_EQ(g::fires.frozen_count, fires_before.frozen_count);
        // END OF SHOE: the advice goes, the entries are locked.
        EXPECT_EQ(advice_markers(), 0);
        EXPECT_EQ(eos_messages(), 0);
        EXPECT_EQ(count("obj_bet_ox") + count("obj_bet_sheep") + count("obj_bet_goat") + count("obj_bet_bird"), 0);
        // A win stops the hints; after a loss they are hidden by the judged outcome.
        EXPECT_EQ(plat::instance_first<core::obj_tracker_ctrl>()->draw_last, c.win ? 0 : expected_hints);
        EXPECT_EQ(frame_of("obj_player_button"), 2);
        enter("PBT");
        EXPECT_EQ(g::board.seq_count, seq_before + 1);
        // Judged once: the outcome does not change in later frames.
        h.frames(10);
        EXPECT_EQ(count("obj_won") + (c.win ? 0 : 1), 1);
    }
}

TEST_F(TrackerEndOfShoe, EndOfShoeStaysUntilTheNewShoeButtonWithTheOptionOffAndRestartsWithItOn) {
    const std::string shoe = shoe_with_advice(1);
    ASSERT_FALSE(shoe.empty());
    for (double option : {0.0, 1.0}) {
        SCOPED_TRACE(option);
        open_tracker(option);
        enter(shoe);
        h.tap_on("obj_last_round_button");
        h.frame();
        enter("T");
        if (option == 1) {
            EXPECT_EQ(frames_until_restart(200), 95);
            EXPECT_EQ(g::display_end_shoe_msg, 0);
            EXPECT_EQ(g::board.seq_count, 0);
            EXPECT_EQ(count("obj_last_round_button"), 1);
        } else {
            EXPECT_EQ(frames_until_restart(200), 201);
            EXPECT_EQ(g::display_end_shoe_msg, 1);
            // The new-shoe button asks first (the board still holds the shoe's entries); Yes starts
            // the next shoe.
            ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
            EXPECT_EQ(tracker_starts(), 1);
            h.frames(12);
            h.tap(plat::engine().views[0].x + plat::engine().views[0].w / 2 - 100,
                  plat::engine().views[0].y + plat::engine().views[0].h / 2 + 64);
            EXPECT_EQ(frames_until_restart(30) <= 30, true);
            EXPECT_EQ(tracker_starts(), 2);
            EXPECT_EQ(g::display_end_shoe_msg, 0);
            EXPECT_EQ(g::EOS_to_read, 0);
            EXPECT_EQ(g::eos.EOS_won + g::eos.EOS_not_completed, 0);
            EXPECT_EQ(g::board.seq_count, 0);
        }
    }
}

TEST_F(TrackerEndOfShoe, UndoAfterTheFinalEntryReopensTheShoeBeforeIt) {
    const std::string shoe = shoe_with_advice(2);
    ASSERT_FALSE(shoe.empty());
    open_tracker();
    enter(shoe);
    h.tap_on("obj_last_round_button");
    h.frame();
    enter("P");
    ASSERT_EQ(g::display_end_shoe_msg, 1);
    ASSERT_TRUE(h.tap_on("obj_undo_button"));
    h.frame();
    EXPECT_EQ(g::board.sequence, shoe);
    EXPECT_EQ(g::last_round_alert, 0);
    EXPECT_EQ(g::display_end_shoe_msg, 0);
    EXPECT_EQ(g::EOS_placed, 0);
    EXPECT_EQ(g::EOS_to_read, 0);
    EXPECT_EQ(g::eos.EOS_won + g::eos.EOS_not_completed, 0);
    EXPECT_EQ(count("obj_last_round_button"), 1);
    EXPECT_EQ(frame_of("obj_player_button"), 0);
    EXPECT_EQ(eos_messages(), 0);
    EXPECT_EQ(count("obj_won") + count("obj_lost"), 0);
    // The shoe goes on as before the declaration, and the last round can be declared again (the
    // entry is not the advised one, so the shoe stays open).
    enter(g::fires.recommended == "B" ? "P" : "B");
    ASSERT_EQ(g::fires.game_over, 0);
    EXPECT_EQ(g::board.seq_count, static_cast<int>(shoe.size()) + 1);
    h.tap_on("obj_last_round_button");
    h.frame();
    EXPECT_EQ(eos_messages(), 1);
}

}  // namespace

namespace {

// The spare last-round control: from the first run on, and with no advice computed.
TEST_F(TrackerEndOfShoe, TheSpareLastRoundControlDeclaresWithoutAdvice) {
    open_tracker();
    auto* spare = plat::instance_create<core::obj_last_round_activate>(100, g::y0 + 600);
    const plat::Handle<> hs(spare);
    press_on("obj_last_round_activate");
    h.release(0, 0);
    EXPECT_TRUE(hs.get());
    EXPECT_EQ(g::last_round_alert, 0);
    enter("P");
    press_on("obj_last_round_activate");
    EXPECT_FALSE(hs.get());
    EXPECT_EQ(g::last_round_alert, 1);
    EXPECT_EQ(g::eos.EOS_solutions, 0);
    EXPECT_EQ(g::eos.EOS1, "N");
}

}  // namespace

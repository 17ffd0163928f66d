// The bonfire tracking, the end-of-shoe outcomes and the record on screen: which markers stand
// where, what they lock, which sounds play, which controller alarms fire and what the dump holds.
#include <algorithm>
#include <cmath>

#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "test_method_bench.h"

using namespace method_bench;
using namespace core;

namespace {

// A shoe in which Ox, Bird and Goat light (and freeze) and Sheep is called; its last two runs are
// single, so the tracking advises Player after the final Banker.
constexpr const char* kSheepCalled = "BPPBBPBBPB";

// Stand-ins for the dealt modes' controllers, recording their alarms.
class obj_sim_ctrl_new : public plat::Instance {
    BACCARAT_KIND(obj_sim_ctrl_new, plat::Instance)
public:
    void alarm(int n) override { fired.push_back({100 + n, plat::engine().screen_frame()}); }
};
class obj_bvuhss_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_bvuhss_ctrl, plat::Instance)
public:
    void alarm(int n) override { fired.push_back({200 + n, plat::engine().screen_frame()}); }
};
class obj_advisory_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_advisory_ctrl, plat::Instance)
public:
    void alarm(int n) override { fired.push_back({300 + n, plat::engine().screen_frame()}); }
};

template <class T>
T* only() {
    EXPECT_EQ(plat::instance_number<T>(), 1) << T::static_kind()->name;
    return plat::instance_first<T>();
}

void expect_at(const plat::Instance* i, double x, double y) {
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->x, x);
    EXPECT_EQ(i->y, y);
}

bool fired_at(int alarm, uint64_t frame) {
    return std::any_of(fired.begin(), fired.end(), [&](const fired_alarm& f) { return f.alarm == alarm && f.frame == frame; });
}

class MethodTracking : public MethodTest {
protected:
    int buttons_frame(const char* kind) {
        const plat::Instance* b = plat::engine().first_of(plat::engine().kind_by_name(kind));
        return b ? static_cast<int>(b->image_index) : -1;
    }
};

// The call and its advice, a tie that keeps it, and the decision that wins the shoe.
TEST_F(MethodTracking, CalledBonfireAdvisesATieKeepsItAndTheAdvisedDecisionWins) {
    open_tracker();
    const double y0 = g::y0;
    enter(kSheepCalled);
    expect_at(plat::instance_first<obj_bet_sheep>(), 20, y0 + 470);
    expect_at(plat::instance_first<obj_prompt>(), 128, y0 + 470);
    expect_at(only<obj_bet_player>(), 344, y0 + 465);
    EXPECT_EQ(plat::vars().text("recommended"), "P");
    EXPECT_EQ(plat::vars().text("last_bonfire"), "SHEEP");
    const auto heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "advice"), 1);
    // Goat matched last: it is the one animating, and the advice marker pulses with it.
    EXPECT_EQ(only<obj_goat>()->image_speed, 0.1);
    EXPECT_EQ(only<obj_bet_player>()->image_speed, 0.1);

    enter("T");  // the tracker does not track a tie: the advice stands
    EXPECT_EQ(plat::instance_number<obj_bet_player>(), 1);
    EXPECT_EQ(plat::vars().text("recommended"), "P");

    plat::sound_log_clear();
    const uint64_t won_at = enter("P");
    EXPECT_EQ(sounds(), std::vector<std::string>{"won"});
    expect_at(only<obj_won>(), 344, y0 + 466);
    expect_at(only<obj_won_msg>(), 21, y0 + 469);
    EXPECT_EQ(only<obj_won_msg>()->image_index, 0);  // won by the called bonfire
    EXPECT_EQ(plat::instance_number<obj_prompt>() + plat::instance_number<calling_marker>() +
                  plat::instance_number<advice_marker>(),
              0);
    EXPECT_EQ(g::success, 1);
    EXPECT_NE(plat::vars().dump().find("\nsuccess=1\n"), std::string::npos);
    EXPECT_EQ(g::fires.game_over, 1);
    EXPECT_EQ(only<obj_tracker_ctrl>()->draw_last, 0);
    EXPECT_EQ(buttons_frame("obj_player_button"), 2);
    EXPECT_EQ(buttons_frame("obj_tie_button"), 2);
    EXPECT_EQ(buttons_frame("obj_last_round_button"), 1);
    // The called Sheep animates from frame 0; the fourth bonfire never lights.
    EXPECT_EQ(only<obj_sheep>()->image_speed, 0.1);
    EXPECT_EQ(g::fires.sheep_lit, 0);
    // (Restarted in the entry's frame, then animated once at its end.)
    plat::with_all<bonfire_animal>([](bonfire_animal& a) { EXPECT_LE(a.image_index, 0.1 + 1e-9); });
    h.frames(91);
    EXPECT_TRUE(fired_at(0, won_at + 90));
}

// A lost opportunity in every tracked mode: the advice marker goes, the lost marker and the
// next-bet message stand at the mode's places for the mode's lifetime; the count and sound come once.
TEST_F(MethodTracking, ALostOpportunityShowsItsMarkersForTheModesLifetime) {
    struct Case {
        const char* mode;
        double lost_x, lost_dy, next_x, next_dy;  // y relative to y0 (absolute for the practice table)
        bool absolute;
        int lifetime;
    };
    const Case cases[] = {
        {"Tracker", 344, 458, 21, 546, false, 80},
        {"Simulator", 344, 525, 21, 615, false, 80},
        {"Brixel", 344, 522, 21, 610, false, 50},
        {"Advisory_Play", 1180, 430, 857, 515, true, 80},
    };
    open_tracker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        plat::engine().restart_screen();
        h.frame();
        g::mode = c.mode;
        reset_dealt_shoe(true);
        g::record.BVUHSS_FaliedAttempts = 0;
        enter(kSheepCalled);
        ASSERT_EQ(plat::instance_number<obj_bet_player>(), 1);
        plat::sound_log_clear();
        // The losing Banker also matches Ox, which sends the animals back to frame 0: the lost
        // marker and the message take the Ox's frame as it stood before that.
        plat::instance_first<obj_ox>()->image_index = 3;
        enter("B");
        // (Each has animated by 0.1 at the end of the frame.)
        EXPECT_NEAR(only<obj_lost>()->image_index, 3.1, 1e-9);
        EXPECT_NEAR(only<obj_msg_nextbet>()->image_index, 3.1, 1e-9);
        EXPECT_LT(only<obj_ox>()->image_index, 0.5);
        const double base = c.absolute ? 0 : g::y0;
        EXPECT_EQ(plat::instance_number<obj_bet_player>(), 0);
        expect_at(only<obj_lost>(), c.lost_x, base + c.lost_dy);
        expect_at(only<obj_msg_nextbet>(), c.next_x, base + c.next_dy);
        EXPECT_TRUE(only<obj_msg_nextbet>()->visible);
        EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"lost"});
        EXPECT_EQ(plat::vars().text("recommended"), "");
        h.frames(c.lifetime - 1);
        EXPECT_EQ(plat::instance_number<obj_lost>(), 1);
        h.frame();
        EXPECT_EQ(plat::instance_number<obj_lost>() + plat::instance_number<obj_msg_nextbet>(), 0);
        EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 1);
    }
}

// The next-bet message takes away only the advice that stood when it was made: a new advice given
// while it is shown stays after it expires, and that advice clears the lost marker at once.
TEST_F(MethodTracking, TheNextBetMessageSparesAnAdviceGivenAfterIt) {
    open_tracker();
    enter(kSheepCalled);
    enter("B");  // lost
    ASSERT_EQ(plat::instance_number<obj_msg_nextbet>(), 1);
    h.frames(10);
    enter("PB");  // single, single: Player advised again
    ASSERT_EQ(plat::instance_number<obj_bet_player>(), 1);
    EXPECT_EQ(plat::instance_number<obj_lost>(), 0);
    h.frames(75);
    EXPECT_EQ(plat::instance_number<obj_msg_nextbet>(), 0);
    EXPECT_EQ(plat::instance_number<obj_bet_player>(), 1);
    EXPECT_EQ(plat::vars().text("recommended"), "P");
}

// A rejected shoe: the message stands under the board and locks the entries; the tracker
// restarts after 120 frames only with its option on; in a dealt mode a tie can be the 25th decision.
TEST_F(MethodTracking, RejectionLocksTheEntriesAndArmsTheModesRestart) {
    std::string alternating;
    for (int i = 0; i < 12; ++i) alternating += "PB";
    for (int option : {1, 0}) {
        SCOPED_TRACE(option);
        open_tracker();
        g::can_restart_tracker = option;
        enter(alternating);
        EXPECT_EQ(plat::instance_number<obj_SRA25>(), 0);
        const uint64_t at = enter("P");  // decision 25, nothing frozen
        EXPECT_EQ(plat::vars().text("BVUHSS_SRA"), "Yes");
        EXPECT_EQ(g::fires.game_over, 1);
        EXPECT_EQ(g::success, 0);
        const auto heard = sounds();
        EXPECT_NE(std::find(heard.begin(), heard.end(), "rejected"), heard.end());
        EXPECT_EQ(buttons_frame("obj_banker_button"), 2);
        EXPECT_EQ(buttons_frame("obj_last_round_button"), 1);
        h.frame();
        expect_at(only<obj_SRA25>(), 120, g::y0 + 566);  // under the board, where no advice comes now
        h.frames(120);
        EXPECT_EQ(fired_at(1, at + 120), option == 1);
    }

    // The shoe simulator tracks ties: a tie as the 25th decision rejects the shoe there, makes the
    // new-shoe button and arms the simulator's next shoe.
    open_tracker();
    plat::engine().set_screen_content("Simulator_new", [] { plat::instance_create<obj_sim_ctrl_new>(17, 0); });
    g::mode = "Simulator";
    plat::engine().goto_screen("Simulator_new");
    ASSERT_TRUE(run_until_screen("Simulator_new", 5));
    reset_dealt_shoe(true);
    std::vector<std::pair<double, double>> buttons_made;
    make_new_shoe_button = [&](double x, double y) {
        buttons_made.emplace_back(x, y);
        return nullptr;
    };
    g::stop_simulator = 1;
    const uint64_t at = act([&] {
        for (char c : alternating) {
            c == 'P' ? script_player_clicked() : script_banker_clicked();
            script_bonfires_light();
        }
        script_tie_clicked();
        script_bonfires_light();
    });
    EXPECT_EQ(plat::instance_number<obj_SRA25>(), 1);
    EXPECT_EQ(buttons_made, (std::vector<std::pair<double, double>>{{kSimNewShoeX, g::y0 + kSimNewShoeYRel}}));
    h.frames(120);
    EXPECT_TRUE(fired_at(111, at + 120));
    EXPECT_EQ(plat::engine().screen_name(), "Simulator_new");
    make_new_shoe_button = nullptr;
}

// The method's sounds are asked for only while sound_on is 1.
TEST_F(MethodTracking, SoundsWaitForTheSoundFlag) {
    open_tracker();
    g::sound_on = 0;
    enter(kSheepCalled);
    enter("B");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(plat::instance_number<obj_lost>(), 1);  // the display itself still shows
}

// The end-of-shoe advice is read from the board, and the final decision's outcome is shown: a
// matching Tie wins the shoe; a Banker loses it, taking the pending advice marker and, when the
// hidden next-bet message expires, the end-of-shoe Player marker too.
TEST_F(MethodTracking, EndOfShoeAdviceAndBothOutcomes) {
    for (const char* final_entry : {"T", "B"}) {
        SCOPED_TRACE(final_entry);
        open_tracker();
        const double y0 = g::y0;
        enter(kSheepCalled);  // last four runs S L S S, Sheep calling, Banker's run
        script_EOS();
        EXPECT_EQ(plat::vars().text("EOS_solutions"), "2");
        EXPECT_EQ(plat::vars().text("EOS1"), "Blue");
        EXPECT_EQ(plat::vars().text("EOS2"), "Tie");
        EXPECT_EQ(plat::vars().text("EOS3"), "N");
        // What the tracker shows for it.
        plat::instance_create<obj_EOS_2_msg>(21, y0 + 545);
        auto* eos_player = plat::instance_create<obj_bet_player>(21, y0 + 641);
        plat::instance_create<obj_bet_tie1>(236, y0 + 641);
        plat::Handle<> eos_player_h(eos_player);
        plat::sound_log_clear();
        // The final entry is not tracked; the app bar judges it in the same frame.
        eos_verdict v = eos_verdict::not_judged;
        const uint64_t at = act([&] {
            final_entry[0] == 'T' ? script_tie_clicked() : script_banker_clicked();
            v = judge_final_decision(g::eos, g::board.curr_win);
            v == eos_verdict::won ? script_EOS_won() : script_EOS_lost();
        });
        if (v == eos_verdict::won) {
            ASSERT_EQ(final_entry[0], 'T');
            EXPECT_EQ(sounds(), std::vector<std::string>{"won"});
            expect_at(only<obj_won>(), 344, y0 + 466);
            expect_at(only<obj_won_msg>(), 18, y0 + 467);
            EXPECT_EQ(only<obj_won_msg>()->image_index, 1);  // won by the end-of-shoe bet
            EXPECT_EQ(plat::instance_number<eos_message>() + plat::instance_number<obj_bet_tie1>() +
                          plat::instance_number<advice_marker>(),
                      0);
            EXPECT_EQ(g::success, 1);
            EXPECT_EQ(g::eos.EOS_won, 1);
            EXPECT_EQ(g::eos.EOS_not_completed, 0);
            h.frames(90);
            EXPECT_TRUE(fired_at(0, at + 90));
        } else {
            ASSERT_EQ(final_entry[0], 'B');
            EXPECT_EQ(sounds(), std::vector<std::string>{"lost"});
            expect_at(only<obj_lost>(), 344, y0 + 458);
            expect_at(only<obj_msg_nextbet>(), 21, y0 + 546);
            EXPECT_FALSE(only<obj_msg_nextbet>()->visible);
            EXPECT_EQ(plat::instance_number<obj_bet_player>(), 1);  // the pending advice went, the end-of-shoe one stays
            EXPECT_EQ(g::record.BVUHSS_FaliedAttempts, 1);
            EXPECT_EQ(g::eos.EOS_not_completed, 1);
            EXPECT_EQ(g::success, 0);
            h.frames(80);
            EXPECT_EQ(eos_player_h.get(), nullptr);
            EXPECT_EQ(plat::instance_number<obj_bet_tie1>(), 1);
            EXPECT_EQ(plat::instance_number<obj_lost>(), 0);
        }
    }
}

// The record fills as the bonfires light and freeze, and script_initializer puts it back.
TEST_F(MethodTracking, TheRecordFillsAndTheInitializerResetsIt) {
    open_tracker();
    enter(kSheepCalled);
    const std::string dump = plat::vars().dump();
    for (const char* line : {"BVUHSS_1stBonfire=Ox\n", "BVUHSS_2ndBonfire=Bird\n", "BVUHSS_3rdBonfire=Goat\n",
                             "BVUHSS_CallingBonfire=Sheep\n", "BVUHSS_ColBonfireFrozen=7\n",
                             "BVUHSS_HandBonfireFrozen=10\n", "frozen_count=3\n", "bet_on=1\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    script_initializer();
    EXPECT_EQ(g::record, shoe_record{});
    EXPECT_NE(plat::vars().dump().find("current_bonfire=none\n"), std::string::npos);
}

}  // namespace

namespace {

// With fewer than four runs no end-of-shoe shape exists (the oldest run reads as none), so the
// advice stays as the shoe began; from four runs on it is read.
TEST_F(MethodTracking, EndOfShoeAdviceNeedsFourRuns) {
    open_tracker();
    enter("PPBP");  // three runs
    script_EOS();
    EXPECT_EQ(g::eos, eos_state{});
    enter("BB");  // runs L S S L: no calling bonfire, nothing advised
    script_EOS();
    EXPECT_EQ(g::eos.EOS_solutions, 0);
    EXPECT_EQ(g::eos.EOS1, "N");
}

// The statistics board takes its picture by screen, a new dealt shoe zeroes its counts, and the
// dispenser with its overlay outlive a region clear.
TEST_F(MethodTracking, StatisticsBoardAndDispenser) {
    open_tracker();
    plat::engine().set_screen_content("Simulator_new", [] {
        const double y0 = g::y0;
        plat::instance_create<obj_shoe_dispenser>(700, y0 + 100);
        plat::instance_create<obj_dispenser_overlay>(700, y0 + 100);
        plat::instance_create<obj_info_board>(20, y0 + 803);
    });
    g::mode = "Simulator";
    plat::engine().goto_screen("Simulator_new");
    ASSERT_TRUE(run_until_screen("Simulator_new", 5));
    h.frame();
    EXPECT_EQ(only<obj_info_board>()->sprite->name, "spr_info_board");
    g::P_wins_count = 3;
    g::B8_count = 2;
    enter("PBT");
    reset_dealt_shoe(true);
    EXPECT_EQ(g::P_wins_count + g::B8_count + g::board.seq_count + g::board.tie_count, 0);
    shell::instance_destroy_region(0, 0, 832, 2000, 0, nullptr);
    EXPECT_EQ(plat::instance_number<obj_shoe_dispenser>() + plat::instance_number<obj_dispenser_overlay>(), 2);
    EXPECT_EQ(plat::instance_number<obj_info_board>(), 0);

    plat::engine().set_screen_content("BrixelUltraSIM", [] { plat::instance_create<obj_info_board>(578, g::y0 + 517); });
    g::mode = "Brixel";
    plat::engine().goto_screen("BrixelUltraSIM");
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 5));
    h.frame();
    EXPECT_EQ(only<obj_info_board>()->sprite->name, "spr_old_info_board");
}

}  // namespace

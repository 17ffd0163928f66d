// The shoe simulator's controls and its controller's own steps: speed selector, pause and resume,
// the end-of-shoe advice display, the end of a rejected shoe, and the test key L.
#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "simulators/shoe_sim.h"
#include "test_dealing_support.h"

namespace {

class ShoeSimControls : public DealingGame {
protected:
    // The simulator's table, standing, before the start press.
    void open_table(double stop = 1) {
        SimOptions o;
        o.stop = stop;
        open_sim(o);
        ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 40));
    }
    simulators::obj_sim_ctrl_new* ctrl() { return plat::instance_first<simulators::obj_sim_ctrl_new>(); }
};

TEST_F(ShoeSimControls, TheSpeedSelectorActsByZoneAndStoresTheSpeedAfterEveryPress) {
    open_table();
    auto* sel = plat::instance_first<simulators::obj_speed_button>();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->image_index, 3) << "the stored speed is applied at creation";
    struct Row {
        double x;
        double speed, card_speed, time_delay;
    };
    // Strict bounds: an edge or a gap changes nothing.
    const Row rows[] = {{440, 1, 55, 20}, {494, 1, 55, 20},  {495.5, 1, 55, 20}, {498, 2, 80, 7},
                        {572, 2, 80, 7},  {577, 2, 80, 7},   {600, 3, 120, 3},   {626, 3, 120, 3},
                        {630, 3, 120, 3}, {480, 1, 55, 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        write_storage("Bug.ini", "[Settings]\nAgreement = 1\n");
        h.tap(r.x, sel->y);
        EXPECT_EQ(g::speed_sim, r.speed);
        EXPECT_EQ(g::card_speed, r.card_speed);
        EXPECT_EQ(g::time_delay, r.time_delay);
        EXPECT_EQ(sel->image_index, r.speed);
        EXPECT_NE(read_storage("Bug.ini").find("Speed"), std::string::npos) << "written after every press";
        EXPECT_EQ(shell::load_setting(shell::key::Speed), r.speed);
    }
    // The fourth zone saves the speed and leaves for the ultra-high-speed simulator after the fade.
    write_storage("Bug.ini", "[Settings]\nAgreement = 1\n");
    h.tap(650, sel->y);
    EXPECT_EQ(shell::load_setting(shell::key::Speed), 1);
    h.frames(2);  // the press was two frames ago (a tap is a press frame and a release frame)
    EXPECT_EQ(plat::engine().screen_name(), "Simulator_new");
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 3));
    EXPECT_EQ(g::mode, "Brixel");
}

TEST_F(ShoeSimControls, PauseFreezesTheDealingUnderThePausedPageAndResumeGoesOn) {
    open_table();
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_pause_button>(); }, 20));
    h.frames(3);
    ASSERT_TRUE(h.tap_on("obj_pause_button"));
    h.frame();
    ASSERT_TRUE(plat::instance_exists<shell::ob_draw_options>());
    EXPECT_EQ(g::pause_sim, 1);
    const double cards = g::curr_card_num;
    const size_t hands = dealt.size();
    auto* pause = plat::instance_first<simulators::obj_pause_button>();
    ASSERT_NE(pause, nullptr) << "the pause button stays awake over its page";
    EXPECT_TRUE(pause->resume_look);
    std::vector<double> looks;
    for (int i = 0; i < 4; ++i) {
        h.frames(15);
        looks.push_back(pause->image_index);
    }
    EXPECT_EQ(g::curr_card_num, cards) << "no card moves while paused";
    EXPECT_EQ(dealt.size(), hands);
    EXPECT_NE(looks[0], looks[1]) << "the resume look blinks every 15 frames";
    EXPECT_EQ(looks[0], looks[2]);
    EXPECT_FALSE(plat::instance_exists<simulators::obj_sim_ctrl_new>()) << "the controller is frozen";

    ASSERT_TRUE(h.tap_on("obj_pause_button"));
    h.frame();
    EXPECT_FALSE(plat::instance_exists<shell::ob_draw_options>());
    EXPECT_EQ(g::pause_sim, 0);
    EXPECT_FALSE(pause->resume_look);
    EXPECT_TRUE(run_until([&] { return g::curr_card_num > cards; }, 120)) << "the dealing goes on";

    // Closed another way (the Back key, the app menu): every instance wakes, the button keeps its
    // resume look, and its next release opens the page again.
    ASSERT_TRUE(h.tap_on("obj_pause_button"));
    h.frame();
    plat::engine().activate_all();
    shell::instance_destroy_object<shell::ob_draw_options>();
    h.frame();
    EXPECT_TRUE(pause->resume_look);
    const double later = g::curr_card_num;
    EXPECT_TRUE(run_until([&] { return g::curr_card_num > later; }, 120)) << "dealing goes on";
    ASSERT_TRUE(h.tap_on("obj_pause_button"));
    h.frame();
    EXPECT_TRUE(plat::instance_exists<shell::ob_draw_options>());
}

TEST_F(ShoeSimControls, TheEndOfShoeAdviceShowsItsMessageAndMarkersByTheNumberOfBets) {
    open_table();
    struct Row {
        int solutions;
        const char* first;
        const char* message;
        std::vector<std::pair<const char*, double>> markers;  // kind, x
        double draw_last;
    };
    const Row rows[] = {
        {0, "N", "obj_EOS_0_msg", {}, 0},
        {1, "Red", "obj_EOS_1_msg", {{"obj_bet_banker", 21}}, 0},
        {2, "Blue", "obj_EOS_2_msg", {{"obj_bet_player", 21}, {"obj_bet_tie1", 247}}, 1},
        {3, "Red", "obj_EOS_3_msg", {{"obj_bet_banker", 21}, {"obj_bet_player", 146}, {"obj_bet_tie1", 372}}, 1},
        {3, "Blue", "obj_EOS_3_msg", {{"obj_bet_player", 21}, {"obj_bet_banker", 146}, {"obj_bet_tie1", 372}}, 1},
    };
    auto instances = [](const char* kind) {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        return k ? plat::engine().of_kind(k) : std::vector<plat::Instance*>{};
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.solutions);
        for (const char* k : {"obj_EOS_0_msg", "obj_EOS_1_msg", "obj_EOS_2_msg", "obj_EOS_3_msg", "obj_bet_player",
                              "obj_bet_banker", "obj_bet_tie1"})
            for (plat::Instance* i : instances(k)) plat::instance_destroy(i);
        ctrl()->draw_last = 0;
        // A left-over calling prompt goes when the advice shows.
        plat::instance_create<core::obj_prompt>(100, g::y0 + 600);
        g::fires.game_over = 0;
        g::eos.EOS_solutions = r.solutions;
        g::eos.EOS1 = r.first;
        ctrl()->alarm(2);
        EXPECT_EQ(count<core::obj_prompt>(), 0);
        EXPECT_EQ(instances(r.message).size(), 1u);
        size_t markers = instances("obj_bet_player").size() + instances("obj_bet_banker").size() +
                         instances("obj_bet_tie1").size();
        EXPECT_EQ(markers, r.markers.size());
        for (const auto& [kind, x] : r.markers) {
            const auto found = instances(kind);
            ASSERT_EQ(found.size(), 1u) << kind;
            EXPECT_EQ(found[0]->x, x) << kind;
            EXPECT_EQ(found[0]->y, g::y0 + 740) << kind;  // under the message, under the speed selector
        }
        EXPECT_EQ(ctrl()->draw_last, r.draw_last);
    }
    // A shoe the method has already ended shows no advice.
    for (plat::Instance* i : instances("obj_EOS_3_msg")) plat::instance_destroy(i);
    g::fires.game_over = 1;
    ctrl()->alarm(2);
    EXPECT_TRUE(instances("obj_EOS_3_msg").empty());
}

// A rejection makes the shoe's new-shoe button at once and, going on by itself, restarts 120 frames
// later; the controller's end of shoe comes too. Neither a second button nor a second restart.
TEST_F(ShoeSimControls, ARejectedShoeEndsWithOneButtonOrOneRestart) {
    open_table(1);
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    h.frames(15);
    plat::instance_create<core::obj_SRA25>(239, g::y0 + 300);
    ctrl()->alarm_set(11, 120);
    EXPECT_EQ(count<core::obj_new_shoe_button>(), 1);
    h.frames(130);
    EXPECT_EQ(count<core::obj_new_shoe_button>(), 1) << "stop after every shoe: one button";

    TearDown();
    SetUp();
    open_table(0);
    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
    h.frames(15);
    const int restarts = restarts_of("Simulator_new");
    plat::instance_create<core::obj_SRA25>(239, g::y0 + 300);  // restarts 120 frames later
    ctrl()->alarm_set(11, 100);                                // the controller's end, earlier
    h.frames(300);
    EXPECT_EQ(restarts_of("Simulator_new"), restarts + 1) << "one restart for the rejected shoe";
}

TEST_F(ShoeSimControls, KeyLBringsTheCutCardNearFromTheFourthRunOnly) {
    open_table();
    struct Row {
        double curr_col, card, expected;
    };
    for (const Row& r : {Row{3, 100, 100}, Row{4, 100, 401}, Row{4, 400, 401}, Row{4, 401, 401}, Row{6, 405, 405}}) {
        SCOPED_TRACE(r.curr_col * 1000 + r.card);
        g::board.curr_col = static_cast<int>(r.curr_col);
        g::curr_card_num = r.card;
        h.key(plat::KeyEvent{plat::Key::Char, 'L'});
        h.frame();
        EXPECT_EQ(g::curr_card_num, r.expected);
    }
}

}  // namespace

// The casino table: the set-up step of every shoe (wallet from Bug.ini, three-day top-up, limits),
// the controller's reset and table build, the side bets closing near the end of the shoe, the honor
// levels and the wallet kept across visits.
#include <string>
#include <vector>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/scoreboard_panel.h"
#include "core/shoe_prep.h"
#include "core/tracking.h"
#include "game_fixture.h"
#include "platform/datetime.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "tables/casino.h"
#include "tables/chips.h"
#include "tables/honor.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace {

namespace key = shell::key;

// The fixture's clock at boot (it moves on by a frame's time every frame).
const double kNow = plat::date_create(2026, 12, 27, 12, 0, 0);

double days_from_now(double d) { return plat::date_add_days(kNow, d); }

std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

class CasinoTable : public GameTest {
protected:
    // Boots to the start menu with the ceremony hidden and the cut at random, stores `casino_keys`
    // (lines of section Balance and Refresh) and opens the casino screen.
    void open_casino(const std::string& ini_extra = "") {
        boot_to_start_menu();
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        write_storage("Bug.ini", "[Settings]\nAgreement = 1\n" + ini_extra);
        g::mode = "Normal_Play";
        plat::engine().goto_screen("NormalPlay");
        h.frame();
        ASSERT_EQ(plat::engine().screen_name(), "NormalPlay");
    }

    static tables::obj_min_bet_selection* setup_step() {
        return plat::instance_first<tables::obj_min_bet_selection>();
    }
    static shell::ob_message* message() {
        for (plat::Instance* i : plat::engine().all())
            if (i->alive() && i->is_a(shell::ob_message::static_kind())) return static_cast<shell::ob_message*>(i);
        return nullptr;
    }
    // Runs until the set-up step has gone (true) or max frames.
    bool run_setup(int max_frames = 10) {
        for (int i = 0; i < max_frames && plat::instance_exists<tables::obj_min_bet_selection>(); ++i) h.frame();
        return !plat::instance_exists<tables::obj_min_bet_selection>();
    }
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }
    // Presses Ok once the message box is fully shown, and waits for it to fade away.
    void close_message() {
        run_until([&] { return message() && message()->shown >= 1; }, 30);
        const plat::View& v = plat::engine().views[0];
        h.tap(v.x + v.w / 2, v.y + v.h / 2 + 64);
        run_until([&] { return message() == nullptr; }, 60);
    }
    // Runs the whole start of a shoe until the table is laid out.
    bool run_to_table(int max_frames = 200) {
        return run_until([] { return plat::instance_exists<tables::ob_level_normal>(); }, max_frames);
    }
    // Taps the middle of an instance's picture.
    void tap_middle(const plat::Instance* i) {
        double l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(i && i->bounds(l, t, r, b));
        h.tap((l + r) / 2, (t + b) / 2);
    }
    // A stored date-time within two seconds of the clock now (the harness clock moves a frame at a
    // time) plus `days`.
    static bool near_now(double stored_value, double days = 0) {
        const auto span = plat::date_second_span(plat::date_add_days(plat::date_now(), days), stored_value);
        return span >= -2 && span <= 2;
    }
    static double stored(const shell::SettingKey& k) { return shell::load_setting(k); }
    static bool stored_has(const shell::SettingKey& k) {
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        return ini.has_key(std::string(k.section), std::string(k.key));
    }
};

// ---------------- the set-up step ----------------

TEST_F(CasinoTable, TheSetUpLoadsOverThreeFramesAndHandsOverToTheCeremony) {
    open_casino("[Balance]\nNormal_Play = 345000\n[Refresh]\nActual_normal = " + real(days_from_now(-1)) +
                "\nNext_normal = " + real(days_from_now(2)) + "\n");
    ASSERT_NE(setup_step(), nullptr) << "the shoe preparation makes the set-up step in place of its ceremony";
    EXPECT_FALSE(plat::instance_exists<core::obj_shoe_rotate>());
    EXPECT_EQ(g::balance, 0);
    EXPECT_EQ(g::min_bet, 0);
    EXPECT_EQ(g::max_bet, 0);
    ASSERT_TRUE(run_until([] { return g::balance != 0; }, 3));  // load
    EXPECT_EQ(g::balance, 345000);
    EXPECT_FALSE(plat::instance_first<core::ob_scoreboard>()->visible) << "hidden while the wallet loads";
    EXPECT_EQ(g::max_bet, 0);
    ASSERT_NE(setup_step(), nullptr);
    h.frame();  // top-up check and hand-over, one frame after the load
    EXPECT_EQ(setup_step(), nullptr);
    EXPECT_EQ(g::min_bet, 1000);
    EXPECT_EQ(g::max_bet, 1000000);
    EXPECT_EQ(g::balance, 345000) << "not due: nothing granted";
    const auto* board = plat::instance_first<core::ob_scoreboard>();
    EXPECT_TRUE(board->visible);
    EXPECT_EQ(board->y, g::y0 + 300);
    EXPECT_TRUE(plat::instance_exists<core::obj_shoe_rotate>());
    EXPECT_EQ(plat::instance_first<core::obj_cut_lace_burn_ctrl>()->alarm_get(0), 1) << "shuffle off: one frame";
    EXPECT_EQ(message(), nullptr);
}

TEST_F(CasinoTable, AFirstVisitStartsWithAMillionStoresTheDatesAndGrantsNothing) {
    open_casino();
    ASSERT_TRUE(run_setup());
    EXPECT_EQ(g::balance, 1000000);
    EXPECT_EQ(message(), nullptr);
    EXPECT_TRUE(near_now(stored(key::Actual_normal)));
    EXPECT_TRUE(near_now(stored(key::Next_normal), 3));
    EXPECT_TRUE(stored_has(key::Auto_normal)) << "the amount is stored with its default";
    EXPECT_EQ(stored(key::Auto_normal), 1000000);
    EXPECT_FALSE(stored_has(key::Normal_Play)) << "the wallet is written only by a grant or a save";
}

// The top-up as the user sees it, from what Bug.ini holds when the shoe starts.
TEST_F(CasinoTable, TheThreeDayTopUpByStoredWalletAndDates) {
    struct Case {
        const char* what;
        std::string ini;
        double balance;      // after the set-up
        bool message;        // the top-up message opened
        bool dates_move;     // the dates became now and now + 3 days
    };
    const std::string due = "Actual_normal = " + real(days_from_now(-4)) + "\nNext_normal = " + real(days_from_now(-1)) + "\n";
    const std::vector<Case> cases = {
        {"four days on, wallet 200,000", "[Balance]\nNormal_Play = 200000\n[Refresh]\n" + due, 1000000, true, true},
        {"wallet exactly 1,000,000: granted all the same", "[Balance]\nNormal_Play = 1000000\n[Refresh]\n" + due, 1000000,
         true, true},
        {"wallet 2,000,000: kept, dates move on", "[Balance]\nNormal_Play = 2000000\n[Refresh]\n" + due, 2000000, false, true},
        {"ten days on: one grant", "[Balance]\nNormal_Play = 5000\n[Refresh]\nActual_normal = " + real(days_from_now(-10)) +
                                       "\nNext_normal = " + real(days_from_now(-7)) + "\n",
         1000000, true, true},
        {"a stored top-up amount", "[Balance]\nNormal_Play = 5000\nAuto_normal = 250000\n[Refresh]\n" + due, 250000, true, true},
        {"due tomorrow", "[Balance]\nNormal_Play = 5000\n[Refresh]\nActual_normal = " + real(days_from_now(-2)) +
                             "\nNext_normal = " + real(days_from_now(1)) + "\n",
         5000, false, false},
        {"due years ahead (clock set back): deferred", "[Balance]\nNormal_Play = 5000\n[Refresh]\nActual_normal = " +
                                                           real(days_from_now(-1)) + "\nNext_normal = " +
                                                           real(days_from_now(2000)) + "\n",
         5000, false, false},
        {"garbled dates: a first visit", "[Balance]\nNormal_Play = 5000\n[Refresh]\nActual_normal = soon\nNext_normal = x\n",
         5000, false, true},
        {"Next_normal 0 with Actual_normal stored: a first visit",
         "[Balance]\nNormal_Play = 5000\n[Refresh]\nActual_normal = " + real(days_from_now(-9)) + "\nNext_normal = 0\n", 5000,
         false, true},
        {"garbled wallet: the default", "[Balance]\nNormal_Play = lots\n[Refresh]\n" + due, 1000000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_casino(c.ini);
        ASSERT_TRUE(run_setup());
        EXPECT_EQ(g::balance, c.balance);
        shell::ob_message* m = message();
        ASSERT_EQ(m != nullptr, c.message);
        if (m) {
            EXPECT_EQ(m->text, "$" + real(c.balance) + " replenishment! Next replenishment in 3 days.");
            EXPECT_EQ(stored(key::Normal_Play), c.balance) << "a grant is saved at once";
        }
        EXPECT_EQ(near_now(stored(key::Actual_normal)), c.dates_move);
        if (c.dates_move) { EXPECT_TRUE(near_now(stored(key::Next_normal), 3)); }
        EXPECT_EQ(g::max_bet, 1000000) << "the limits are set before any message";
    }
}

TEST_F(CasinoTable, TheTopUpMessageHoldsTheCeremonyUntilItIsClosed) {
    open_casino("[Balance]\nNormal_Play = 0\n[Refresh]\nActual_normal = 1\nNext_normal = 2\n");
    ASSERT_TRUE(run_setup());
    ASSERT_NE(message(), nullptr);
    h.frames(30);
    EXPECT_FALSE(plat::instance_exists<core::obj_cut_card>());
    EXPECT_FALSE(plat::instance_exists<tables::obj_normal_ctrl>());
    close_message();
    ASSERT_EQ(message(), nullptr);
    EXPECT_TRUE(run_to_table()) << "the ceremony goes on once the message is closed";
    EXPECT_EQ(g::balance, 1000000);
}

// ---------------- controller and table ----------------

TEST_F(CasinoTable, TheControllerResetsTheShoeAndLaysOutTheTableFiveFramesLater) {
    open_casino();
    ASSERT_TRUE(run_setup());
    money_set_by_hand();  // left-over stakes are set by hand
    // Left-overs of an earlier shoe that the controller must clear.
    g::bet_player = 5000;
    g::bet_total = 5000;
    g::banker_total = 9;
    g::clear_win_bets = 1;
    g::naturals_disable = 1;
    g::last_round_alert = 1;
    g::chip_selected_status = 1;
    g::show_place_bet_msg = 0;
    g::board.sequence = "PBB";
    g::board.seq_count = 3;
    const double wallet = g::balance;
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_normal_ctrl>(); }, 200));
    EXPECT_EQ(g::bet_player, 0);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(g::banker_total, 0);
    EXPECT_EQ(g::clear_win_bets, 0);
    EXPECT_EQ(g::naturals_disable, 0);
    EXPECT_EQ(g::last_round_alert, 0);
    EXPECT_EQ(g::chip_selected_status, 0);
    EXPECT_EQ(g::show_place_bet_msg, 1);
    EXPECT_EQ(g::board.sequence, "");
    EXPECT_EQ(g::board.seq_count, 0);
    EXPECT_EQ(g::card_speed, 70);
    EXPECT_EQ(g::time_delay, 4);
    EXPECT_EQ(g::balance, wallet) << "the wallet is not the controller's";
    EXPECT_EQ(g::max_bet, 1000000);
    EXPECT_FALSE(plat::instance_exists<tables::ob_level_normal>());
    h.frames(4);
    EXPECT_FALSE(plat::instance_exists<tables::ob_level_normal>());
    h.frame();
    ASSERT_TRUE(plat::instance_exists<tables::ob_level_normal>());
    const auto* badge = plat::instance_first<tables::ob_level_normal>();
    EXPECT_EQ(badge->x, 150);
    EXPECT_EQ(badge->y, g::y0 + 334);
    EXPECT_EQ(plat::instance_first<core::ob_scoreboard>()->y, g::y0 + 230) << "the board moves up by 70";
    EXPECT_EQ(g::chips_created, 1);
    // The rack: six chips shown, 1,000 to 1,000,000 from left to right; no 500.
    const std::vector<std::pair<int, double>> slots = {{1, 631}, {3, 245}, {4, 309}, {5, 373}, {6, 452}, {7, 541}};
    for (auto [slot, x] : slots) {
        const plat::Instance* c = g::chip[static_cast<size_t>(slot)].get();
        ASSERT_NE(c, nullptr) << slot;
        EXPECT_EQ(c->x, x) << slot;
        EXPECT_TRUE(c->visible) << slot;
    }
    ASSERT_NE(g::chip[2].get(), nullptr);
    EXPECT_FALSE(g::chip[2].get()->visible) << "the 500 selector is hidden at this table";
    for (const char* kind : {"obj_mat_normal", "obj_deal_button", "ob_clear_bets", "obj_new_shoe_button", "obj_info_board",
                             "obj_scores", "obj_synchro", "obj_show_stats", "obj_shoe_dispenser"}) {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        EXPECT_TRUE(k && plat::engine().first_of(k)) << kind;
    }
}

TEST_F(CasinoTable, SideBetsCloseFromCard358ToTheEndOfTheShoe) {
    open_casino();
    ASSERT_TRUE(run_to_table());
    struct Step {
        double card;
        double closed;
    };
    // 359 straight after 357: two cards between two frames still close them.
    for (const Step& s : {Step{300, 0}, Step{357, 0}, Step{358, 1}, Step{359, 1}, Step{416, 1}}) {
        g::curr_card_num = s.card;
        h.frame();
        EXPECT_EQ(g::naturals_disable, s.closed) << s.card;
    }
    plat::engine().restart_screen();
    h.frame();
    g::curr_card_num = 0;
    ASSERT_TRUE(run_to_table());
    EXPECT_EQ(g::naturals_disable, 0) << "open again with the next shoe";
    g::naturals_disable = 0;
    g::curr_card_num = 357;
    h.frame();
    g::curr_card_num = 359;
    h.frame();
    EXPECT_EQ(g::naturals_disable, 1);
}

// The limits the set-up sets are what the rack and the mat honour: 1,000 up to 1,000,000 for the sum
// of a hand's stakes.
TEST_F(CasinoTable, StakesAreCappedAtAMillionForTheWholeHand) {
    open_casino("[Balance]\nNormal_Play = 5000000\n");
    ASSERT_TRUE(run_to_table());
    h.frames(2);
    const plat::Instance* big = g::chip[1].get();  // 1,000,000
    ASSERT_NE(big, nullptr);
    tap_middle(big);
    ASSERT_EQ(g::current_amt, 1000000);
    h.tap(410 + 60, g::y0 + 637 + 5);  // Player
    EXPECT_EQ(g::bet_player, 1000000);
    EXPECT_EQ(g::bet_total, 1000000);
    EXPECT_EQ(g::balance, 4000000);
    h.frame();
    const plat::Instance* small = g::chip[3].get();  // 1,000
    tap_middle(small);
    h.tap(410 + 60, g::y0 + 694 + 5);  // Banker
    EXPECT_EQ(g::bet_banker, 0) << "the hand's stakes may not pass 1,000,000";
    EXPECT_EQ(g::bet_total, 1000000);
    EXPECT_EQ(g::balance, 4000000);
}

// ---------------- honor levels ----------------

TEST_F(CasinoTable, HonorLevelRisesWithTheWinningsOnceTheTableStands) {
    open_casino();
    g::normal_level = 1;
    g::balance_max = 1000000;
    // During the ceremony (no badge yet) winnings are kept from going below 0 but raise nothing.
    ASSERT_TRUE(run_setup());
    // The winnings are the casino ledger's (never below 0); the test sets them there.
    auto set_won = [](double won) {
        tables::ledger().won = won;
        tables::mirror_money();
    };
    set_wallet(9000000);
    set_won(8000000);
    h.frame();
    EXPECT_EQ(g::normal_level, 1);
    set_wallet(1000000);  // at balance_max: the badge's arrival raises nothing
    ASSERT_TRUE(run_to_table());
    h.frame();
    EXPECT_EQ(g::normal_level, 1);
    set_wallet(9000000);
    h.frame();
    EXPECT_EQ(g::normal_level, 3) << "1 to 3 in one frame";
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->text, "You have just reached the Wushi honor level! ");
    EXPECT_EQ(stored(key::Normal_Max), 8000000);
    EXPECT_EQ(stored(key::Normal_Level), 3);
    EXPECT_EQ(g::balance_max, 1000000) << "not changed in memory";
    close_message();
    h.frame();
    EXPECT_EQ(plat::instance_first<tables::ob_level_normal>()->image_index, 3);
    // No second message while the level stands; a wallet at balance_max holds the next rise back.
    set_won(13000000);
    set_wallet(1000000);
    h.frames(3);
    EXPECT_EQ(g::normal_level, 3);
    EXPECT_EQ(message(), nullptr);
    set_wallet(1000001);
    h.frame();
    EXPECT_EQ(g::normal_level, 4);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->text, "You have just reached the Xianxiang honor level! ");
}

TEST_F(CasinoTable, TheHonorRuleDoesNothingOutsideTheCasinoMode) {
    open_casino();
    ASSERT_TRUE(run_to_table());
    g::mode = "Tracker";
    plat::engine().goto_screen("Tracker");
    h.frame();
    ASSERT_EQ(plat::engine().screen_name(), "Tracker");
    g::balance_won = -100000;
    g::balance = 5e7;  // no table on screen
    g::normal_level = 1;
    h.frames(3);
    EXPECT_EQ(g::balance_won, -100000);
    EXPECT_EQ(g::normal_level, 1);
    EXPECT_EQ(message(), nullptr);
    // Back on the start menu in the casino mode the clamp runs, but no level without the badge.
    g::mode = "Normal_Play";
    g::balance_won = 3e7;
    plat::engine().goto_screen("StartMenu");
    h.frames(3);
    EXPECT_EQ(g::normal_level, 1);
    // Net winnings read below 0 (as the start menu reads them) stand at 0.
    core::ledger_show_won(tables::ledger(), -5);
    tables::mirror_money();
    h.frame();
    EXPECT_EQ(g::balance_won, 0);
}

TEST_F(CasinoTable, TheBadgeShowsEachLevel) {
    open_casino();
    ASSERT_TRUE(run_to_table());
    set_wallet(0);  // no rise while the test sets the level
    for (int level = 1; level <= 6; ++level) {
        g::normal_level = level;
        h.frame();
        EXPECT_EQ(plat::instance_first<tables::ob_level_normal>()->image_index, level);
    }
}

// ---------------- the wallet across visits ----------------

TEST_F(CasinoTable, TheWalletIsSavedWhenTheTableIsLeftAndRestoredOnTheNextVisit) {
    open_casino("[Balance]\nNormal_Play = 750000\n");
    ASSERT_TRUE(run_to_table());
    h.frames(2);
    EXPECT_EQ(g::balance, 750000);
    const plat::Instance* chip = g::chip[5].get();  // 25,000
    tap_middle(chip);
    h.tap(410 + 60, g::y0 + 637 + 5);  // Player
    ASSERT_EQ(g::bet_player, 25000);
    ASSERT_EQ(g::balance, 725000);
    // Leave with the stake open: it comes back and the wallet is stored.
    plat::engine().goto_screen("StartMenu");
    h.frame();
    ASSERT_EQ(plat::engine().screen_name(), "StartMenu");
    EXPECT_EQ(stored(key::Normal_Play), 750000);
    // A second visit loads it (after the start menu reset the wallet for the other modes).
    set_wallet(123);
    g::mode = "Normal_Play";
    plat::engine().goto_screen("NormalPlay");
    h.frame();
    ASSERT_TRUE(run_setup());
    EXPECT_EQ(g::balance, 750000);
}

}  // namespace

namespace {

// A wallet that buys no chip, with nothing staked: DEAL is grey from the table's first frame and
// deals nothing, and the notice under the statistics board says when the next free top-up comes.
// A wallet with a chip's worth deals as before and shows no notice.
TEST_F(CasinoTable, OutOfChipsDealIsGreyAndTheNextTopUpIsTold) {
    struct Case {
        double wallet;
        bool out;
    };
    for (const Case c : {Case{0, true}, Case{999, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.wallet);
        open_casino("[Balance]\nNormal_Play = " + real(c.wallet) + "\n[Refresh]\nActual_normal = " +
                    real(days_from_now(-1)) + "\nNext_normal = " + real(days_from_now(2)) + "\n");
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>(); }, 200));
        auto* deal = plat::instance_first<tables::obj_deal_button>();
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(deal->image_index, c.out ? 2 : 0) << "frame " << f;
            h.frame();
        }
        EXPECT_EQ(tables::casino_out_of_chips(), c.out);
        ASSERT_TRUE(h.tap_on("obj_deal_button"));
        h.frames(60);
        EXPECT_EQ(plat::instance_exists<core::obj_P1>(), !c.out) << "a hand is dealt";
        if (!c.out) continue;
        EXPECT_EQ(deal->image_index, 2);
        auto* notice = plat::instance_first<tables::obj_topup_notice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->line(), "Next free top-up in 1 day 23 hours");
        // Once the top-up is due it waits for the next shoe, which grants it: DEAL is ready again.
        plat::advance_clock_override(2 * 86400);
        h.frame();
        EXPECT_EQ(notice->line(), "Free top-up due: start a new shoe to collect it");
        const int starts = static_cast<int>(screens.size());
        ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
        ASSERT_TRUE(run_until([&] { return static_cast<int>(screens.size()) > starts; }, 60));
        ASSERT_TRUE(run_setup());
        close_message();
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>(); }, 300));
        EXPECT_EQ(g::balance, 1000000);
        EXPECT_FALSE(tables::casino_out_of_chips());
        h.frame();
        EXPECT_EQ(plat::instance_first<tables::obj_deal_button>()->image_index, 0);
    }
}

// A new shoe at the table: the open stake goes back, the wallet is saved, and the next shoe's set-up
// loads what was saved (the top-up check runs again with it).
TEST_F(CasinoTable, TheNewShoeButtonCarriesTheWalletIntoTheNextShoe) {
    open_casino("[Balance]\nNormal_Play = 640000\n");
    ASSERT_TRUE(run_to_table());
    h.frames(2);
    tap_middle(g::chip[4].get());  // 5,000
    h.tap(410 + 60, g::y0 + 694 + 5);  // Banker
    ASSERT_EQ(g::bet_banker, 5000);
    ASSERT_EQ(g::balance, 635000);
    const int starts = static_cast<int>(screens.size());
    ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
    ASSERT_TRUE(run_until([&] { return static_cast<int>(screens.size()) > starts; }, 60)) << "the screen restarts";
    EXPECT_EQ(screens.back().first, "NormalPlay");
    EXPECT_EQ(stored(key::Normal_Play), 640000);
    ASSERT_NE(setup_step(), nullptr);
    ASSERT_TRUE(run_setup());
    EXPECT_EQ(g::balance, 640000);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_TRUE(run_to_table());
}

}  // namespace

// The practice table end to end: staking with the rack and the mat, the dealt hand's settlement, the
// Clear press and its payout into the wallet, CLEAR BETS, the wallet of a visit, the out-of-funds
// dialog and the leave-table settlement of the casino table.
#include <functional>
#include <string>

#include "picture_check.h"
#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/new_shoe_button.h"
#include "core/rules/settlement.h"
#include "core/tracking.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "shell/start_menu.h"
#include "tables/chips.h"
#include "tables/leave_table.h"
#include "tables/mats.h"
#include "tables/practice.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace {

using core::bet_spot;

class PracticeTable : public GameTest {
protected:
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }

    // From the start menu to a built practice table, ceremony off.
    void open_table() {
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = "Advisory_Play";
        plat::engine().goto_screen("AdvisoryPlay");
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>() &&
                                          plat::instance_exists<tables::obj_1K>(); },
                              900))
            << "the table was not built";
        h.frames(2);
    }
    void boot_table() {
        boot_to_start_menu();
        open_table();
    }

    // A chip of the rack, then a press in the middle of a spot.
    void stake(const char* selector, bet_spot s) {
        ASSERT_TRUE(h.tap_on(selector));
        const tables::anchor a = tables::kStackAnchors[static_cast<size_t>(s)];
        // A point well inside each spot's hit zone.
        const double px[] = {330, 540, 330, 540, 600, 600, 600};
        h.tap(px[static_cast<int>(s)], g::y0 + a.y_rel - 5);
    }

    void deal_to_clear() {
        ASSERT_TRUE(h.tap_on("obj_deal_button"));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_clear_button>(); }, 600))
            << "the hand was not settled";
    }
    void clear_to_next_deal() {
        ASSERT_TRUE(h.tap_on("obj_clear_button"));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>() ||
                                          g::display_end_shoe_msg == 1; },
                              200));
    }
};

TEST_F(PracticeTable, StakeDealSettleAndPayOutIntoTheWallet) {
    boot_table();
    EXPECT_EQ(g::balance, tables::kPracticeWallet);
    EXPECT_EQ(g::min_bet, 1000);
    EXPECT_EQ(g::max_bet, 1000000000);

    stake("obj_25K", bet_spot::player);
    stake("obj_5K", bet_spot::banker);
    h.tap_on("obj_1K");
    h.tap(600, g::y0 + 580);  // Tie, same chip again
    h.tap(600, g::y0 + 580);
    EXPECT_EQ(g::bet_player, 25000);
    EXPECT_EQ(g::bet_banker, 5000);
    EXPECT_EQ(g::bet_tie, 2000);
    EXPECT_EQ(g::bet_total, 32000);
    EXPECT_EQ(g::balance, 1000000 - 32000);
    EXPECT_EQ(plat::instance_number<tables::obj_p_chip>(), 1);
    EXPECT_EQ(plat::instance_number<tables::obj_tie_chip>(), 2);
    EXPECT_EQ(g::bet_tie_str, "$2,000");

    deal_to_clear();
    const int p = static_cast<int>(g::P_total), b = static_cast<int>(g::B_total);
    const double expect_return = core::settle_spot(bet_spot::player, 25000, p, b).ret +
                                 core::settle_spot(bet_spot::banker, 5000, p, b).ret +
                                 core::settle_spot(bet_spot::tie, 2000, p, b).ret;
    EXPECT_EQ(g::player_total + g::banker_total + g::tie_total, expect_return);
    EXPECT_EQ(g::hand_finished, 1);
    // Three staked spots, three markers; nothing credited yet.
    EXPECT_EQ(plat::instance_number<tables::outcome_marker>(), 3);
    EXPECT_EQ(g::balance, 1000000 - 32000);

    clear_to_next_deal();
    EXPECT_EQ(g::balance, 1000000 - 32000 + expect_return);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(g::player_total + g::banker_total + g::tie_total, 0);
    EXPECT_EQ(plat::instance_number<tables::outcome_marker>(), 0);
    EXPECT_EQ(plat::instance_number<core::obj_P1>(), 0);
    EXPECT_EQ(g::current_game, 2);
}

TEST_F(PracticeTable, MatRefusesWhatTheWalletOrTheDealCannotCover) {
    boot_table();
    // A press with no chip selected only plays the prompt.
    h.tap(600, g::y0 + 640);
    EXPECT_EQ(g::bet_total, 0);
    // A stake of the whole wallet is taken and leaves 0; the next is refused silently.
    stake("obj_1H", bet_spot::banker);
    EXPECT_EQ(g::balance, 0);
    EXPECT_EQ(g::bet_banker, 1000000);
    g::current_amt = 1000000;
    g::chip_selected_status = 1;
    h.tap(600, g::y0 + 690);
    EXPECT_EQ(g::bet_banker, 1000000);
    // The rack greys every chip the wallet cannot pay.
    h.frame();
    EXPECT_EQ(plat::instance_first<tables::obj_1K>()->image_index, 1);
    // CLEAR BETS gives it all back.
    ASSERT_TRUE(h.tap_on("ob_clear_bets"));
    EXPECT_EQ(g::balance, 1000000);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(plat::instance_number<tables::spot_chip>(), 0);
    EXPECT_EQ(g::chip_selected_status, 0);
    // No stake is taken while the hand is dealt.
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    ASSERT_TRUE(run_until([] { return !plat::instance_exists<tables::obj_deal_button>(); }, 120));
    h.tap_on("obj_5K");
    h.tap(600, g::y0 + 640);
    EXPECT_EQ(g::bet_total, 0);
    // Closed side bets refuse the natural spots but not the others.
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_clear_button>(); }, 600));
    clear_to_next_deal();
    g::naturals_disable = 1;
    stake("obj_5K", bet_spot::p9);
    EXPECT_EQ(g::bet_player9, 0);
    stake("obj_5K", bet_spot::tie);
    EXPECT_EQ(g::bet_tie, 5000);
}

TEST_F(PracticeTable, SettlementOfAllSevenSpotsOnTheTable) {
    boot_table();
    struct Case {
        const char* name;
        int p, b;
        int wins, loses, pushes, nulls;
        double returns;  // all seven staked at 1,000
    };
    const Case cases[] = {
        {"both natural 8", 8, 8, 3, 2, 2, 0, 8000 + 8000 + 9000 + 1000 + 1000},
        {"player natural 9", 9, 3, 2, 5, 0, 0, 8000 + 2000},
        {"banker 6 over 5", 5, 6, 1, 6, 0, 0, 1950},
    };
    core::table_ledger& l = tables::ledger();
    for (const Case& c : cases) {
        tables::destroy_outcome_markers();
        core::ledger_load(l, 1000000);
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(core::ledger_stake(l, static_cast<bet_spot>(i), 1000, 0, 1e9), core::stake_result::taken);
        core::ledger_deal(l);
        g::P_total = c.p;
        g::B_total = c.b;
        tables::script_process_naturals();
        tables::script_process_other_bets();
        EXPECT_EQ(plat::instance_number<tables::obj_bet_win>(), c.wins) << c.name;
        EXPECT_EQ(plat::instance_number<tables::obj_bet_lose>(), c.loses) << c.name;
        EXPECT_EQ(plat::instance_number<tables::obj_bet_tie>(), c.pushes) << c.name;
        double r = 0;
        for (int i = 0; i < 7; ++i) r += tables::spot_return(static_cast<bet_spot>(i));
        EXPECT_EQ(r, c.returns) << c.name;
    }
    // No stakes: three placeholders and no marker, while the naturals still count.
    tables::destroy_outcome_markers();
    core::ledger_load(l, 1000000);
    core::ledger_deal(l);
    const int nulls = plat::instance_number<tables::obj_null>();
    const double p9 = g::P9_count;
    g::P_total = 9;
    g::B_total = 9;
    tables::script_process_naturals();
    tables::script_process_other_bets();
    EXPECT_EQ(plat::instance_number<tables::outcome_marker>(), 0);
    EXPECT_EQ(plat::instance_number<tables::obj_null>(), nulls + 3);
    EXPECT_EQ(g::P9_count, p9 + 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tables::spot_return(static_cast<bet_spot>(i)), 0);
}

TEST_F(PracticeTable, SettlementFlagsTheChipsOfEachSpot) {
    boot_table();
    stake("obj_5K", bet_spot::p9);
    stake("obj_5K", bet_spot::p8);
    stake("obj_5K", bet_spot::player);
    g::P_total = 9;
    g::B_total = 2;
    tables::script_process_naturals();
    tables::script_process_other_bets();
    for (tables::spot_chip* c : {static_cast<tables::spot_chip*>(plat::instance_first<tables::obj_p9_chip>()),
                                 static_cast<tables::spot_chip*>(plat::instance_first<tables::obj_p_chip>())})
        EXPECT_EQ(c->move_win, 1);
    EXPECT_EQ(plat::instance_first<tables::obj_p8_chip>()->move_lose, 1);
    // The lost natural chips leave at once (the side-bet flag is up), the won ones wait.
    h.frames(30);
    EXPECT_EQ(plat::instance_number<tables::obj_p8_chip>(), 0);
    EXPECT_EQ(plat::instance_number<tables::obj_p9_chip>(), 1);
}

TEST_F(PracticeTable, WalletRestartsEachVisitAndCarriesToTheNextShoe) {
    boot_table();
    stake("obj_25K", bet_spot::player);
    // A new shoe gives the open stake back and carries the wallet.
    ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
    const auto restarts = screens.size();
    ASSERT_TRUE(run_until([&] { return screens.size() > restarts; }, 30));
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_1K>(); }, 900));
    EXPECT_EQ(g::balance, 1000000);
    EXPECT_EQ(g::bet_total, 0);
    // A carried 600,000 starts the next shoe; the start menu drops it.
    g::balance_continue = 1;
    g::balance_carried_fwd = 600000;
    plat::engine().restart_screen();
    h.frame();
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_advisory_ctrl>(); }, 900));
    EXPECT_EQ(g::balance, 600000);
    plat::engine().goto_screen("StartMenu");
    ASSERT_TRUE(run_until_screen("StartMenu"));
    h.frames(2);
    open_table();
    EXPECT_EQ(g::balance, 1000000);
    // Nothing of the practice wallet is ever stored.
    EXPECT_EQ(read_storage("Bug.ini").find("Normal_Play"), std::string::npos);
}

TEST_F(PracticeTable, OutOfFundsDialogRefillsAndContinues) {
    boot_table();
    set_wallet(400);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::ob_dialog>(); }, 40));
    h.frames(2);
    EXPECT_EQ(plat::instance_number<tables::obj_deal_button>(), 0);
    EXPECT_EQ(g::refilled, 0);
    h.frames(20);
    // The centre button: refill and continue.
    const tables::ob_dialog* d = plat::instance_first<tables::ob_dialog>();
    double x, y, w, hh;
    d->button_rect(0, x, y, w, hh);
    double rx, ry;
    plat::engine().gui_to_room(x + w / 2, y + hh / 2, rx, ry);
    h.tap(rx, ry);
    ASSERT_TRUE(run_until([] { return !plat::instance_exists<tables::ob_dialog>(); }, 10));
    EXPECT_EQ(g::balance, 1000000);
    EXPECT_EQ(g::refilled, 1);
    EXPECT_EQ(plat::instance_number<tables::obj_deal_button>(), 1);
    // The table is awake again: a stake is taken.
    stake("obj_5K", bet_spot::tie);
    EXPECT_EQ(g::bet_tie, 5000);
}

TEST_F(PracticeTable, LeavingTheCasinoTableRefundsOrBanksAndStores) {
    boot_to_start_menu();
    g::mode = "Normal_Play";
    plat::engine().goto_screen("NormalPlay");
    ASSERT_TRUE(run_until_screen("NormalPlay"));
    auto stored = [] {
        plat::IniFile ini;
        EXPECT_TRUE(ini.open("Bug.ini"));
        const double v = shell::read_setting(ini, shell::key::Normal_Play);
        const double won = shell::read_setting(ini, shell::key::Balance_Won);
        ini.close();
        return std::pair<double, double>(v, won);
    };
    // Open stakes go back in what is stored; the table itself is left as it stands.
    core::table_ledger& l = tables::ledger();
    core::ledger_load_casino(l, 100000, 0);
    ASSERT_EQ(core::ledger_stake(l, bet_spot::player, 5000, 0, 1e9), core::stake_result::taken);
    tables::script_game_end();
    EXPECT_EQ(stored(), std::make_pair(100000.0, 5000.0));
    EXPECT_EQ(l.stake[static_cast<size_t>(bet_spot::player)], 5000);
    // A settled hand is banked; a second call stores the same.
    core::ledger_deal(l);
    core::ledger_settle(l, bet_spot::player, 7, 3);  // Player 7 over 3: 5,000 won
    tables::script_game_end();
    tables::script_game_end();
    EXPECT_EQ(stored(), std::make_pair(105000.0, 10000.0));
    // The practice table's wallet is never stored.
    g::mode = "Advisory_Play";
    core::ledger_credit(l);
    core::ledger_set_wallet(l, 1);
    tables::script_game_end();
    EXPECT_EQ(stored().first, 105000);
}

}  // namespace

namespace {

// Pictures of the table for a person to look at: staked and settled, and the out-of-funds dialog.
TEST_F(PracticeTable, PicturesOfTheTable) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    open_table();
    stake("obj_25K", bet_spot::player);
    stake("obj_100K", bet_spot::banker);
    stake("obj_5K", bet_spot::tie);
    stake("obj_1K", bet_spot::p9);
    h.frames(2);
    EXPECT_TRUE(matches_reference(h, "practice_staked"));
    deal_to_clear();
    h.frames(20);
    EXPECT_TRUE(matches_reference(h, "practice_settled"));
    h.press(560, g::y0 + 360);  // hold the show-advice button
    h.frames(3);
    EXPECT_TRUE(matches_reference(h, "practice_panel"));
    h.release(560, g::y0 + 360);
    clear_to_next_deal();
    set_wallet(0);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::ob_dialog>(); }, 40));
    h.frames(25);
    EXPECT_TRUE(matches_reference(h, "practice_out_of_funds"));
}

}  // namespace

// The mat's money texts (the wallet it draws, each spot's stake and the total it mirrors for the
// dump) are made again only when their amounts change: in every frame, from the chip's press
// through the clearing, the deal and the settling, each still reads its amount of that very frame,
// and a mirror written over between frames is put right in the next.
TEST_F(PracticeTable, MoneyTextsReadTheirAmountsInEveryFrame) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    open_table();
    plat::gfx().record_draws(true);
    int frames = 0;
    auto check = [&frames](const char* when) {
        ++frames;
        SCOPED_TRACE(when);
        const auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
        EXPECT_EQ(g::bp_str, "$" + whole(g::bet_player));
        EXPECT_EQ(g::bb_str, "$" + whole(g::bet_banker));
        EXPECT_EQ(g::btot_str, "$" + whole(g::bet_total));
        int wallets = 0;
        for (const plat::DrawRecord& r : plat::gfx().draw_records())
            if (r.by == "obj_mat" && r.what.rfind("$ ", 0) == 0) {
                ++wallets;
                EXPECT_EQ(r.what, "$ " + whole(g::balance));
            }
        EXPECT_EQ(wallets, 1) << "the wallet is drawn once a frame";
    };
    auto step = [&](const char* when, int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.frame();
            check(when);
        }
    };
    auto centre = [](const char* kind, double& x, double& y) {
        plat::Instance* i = plat::engine().first_of(plat::engine().kind_by_name(kind));
        double l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(i && i->bounds(l, t, r, b)) << kind;
        x = (l + r) / 2;
        y = (t + b) / 2;
    };
    const double wallet = g::balance;
    ASSERT_EQ(wallet, tables::kPracticeWallet);
    double x = 0, y = 0;
    centre("obj_1K", x, y);
    h.press(x, y);
    check("chip pressed");
    h.release(x, y);
    check("chip released");
    // The press on the spot lays the stake in its own frame.
    const double py = g::y0 + tables::kStackAnchors[static_cast<size_t>(bet_spot::player)].y_rel - 5;
    h.press(600, py);
    check("spot pressed");
    EXPECT_EQ(g::bet_player, 1000);
    EXPECT_EQ(g::balance, wallet - 1000);
    h.release(600, py);
    check("spot released");
    g::bp_str = "overwritten";
    g::btot_str.clear();
    step("after the mirrors were written over");
    // Cleared: back to amounts the texts were made from before.
    centre("ob_clear_bets", x, y);
    h.press(x, y);
    check("clear pressed");
    h.release(x, y);
    check("clear released");
    step("cleared", 2);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(g::balance, wallet);
    // Staked again on Banker, dealt and settled.
    centre("obj_5K", x, y);
    h.tap(x, y);
    const double by = g::y0 + tables::kStackAnchors[static_cast<size_t>(bet_spot::banker)].y_rel - 5;
    h.press(600, by);
    check("banker pressed");
    EXPECT_EQ(g::bet_banker, 5000);
    h.release(600, by);
    check("banker released");
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    for (int i = 0; i < 600 && !plat::instance_exists<tables::obj_clear_button>(); ++i) step("dealing");
    ASSERT_TRUE(plat::instance_exists<tables::obj_clear_button>());
    centre("obj_clear_button", x, y);
    h.press(x, y);
    check("settle pressed");
    h.release(x, y);
    check("settle released");
    for (int i = 0; i < 200 && !plat::instance_exists<tables::obj_deal_button>(); ++i) step("settling");
    step("the next hand", 5);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_GT(frames, 20);
}

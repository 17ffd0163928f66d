// Junket hands: the rate through the keypad, the junket stakes, the Clear payout with its file
// writes, the CLEAR BETS refund, the chip rack and the balances carried from shoe to shoe.
#include <utility>

#include "picture_check.h"
#include "platform/engine/sound.h"
#include "test_junket_fixture.h"

#include "core/new_shoe_button.h"
#include "core/rules/junket_rules.h"
#include "tables/settlement.h"

namespace {

using tables::kFundFile;
using tables::kWalletFile;

class JunketPlay : public JunketGame {
protected:
    // A later visit with the given balances and the refresh not due.
    void open_table(const std::string& wallet = "2600000", const std::string& fund = "1000000000",
                    bool raster = false) {
        Start s;
        s.raster = raster;
        boot_to_start_menu(s);
        store_refresh(177, now() + 2);
        store_balances(wallet, fund);
        enter_junket();
        ASSERT_TRUE(plat::instance_exists<tables::obj_deal_button>());
    }
    // Deals the hand and runs until its Clear button stands.
    void deal_until_clear() {
        ASSERT_TRUE(h.tap_on("obj_deal_button"));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_clear_button_J>(); }, 1500))
            << "the hand never ended";
        h.frames(2);
    }
    double returns() const {
        return g::p9_total + g::b9_total + g::p8_total + g::b8_total + g::tie_total + g::player_total +
               g::banker_total;
    }
};

TEST_F(JunketPlay, RateWithoutStakesOpensNoKeypad) {
    open_table();
    tap_rate_board();
    h.frames(3);
    EXPECT_EQ(keypad(), nullptr);
    ASSERT_TRUE(message_open());
    EXPECT_EQ(message_text(), "You must bet some chips on the board before you can select a Junket Rate.");
}

TEST_F(JunketPlay, RateThroughTheKeypadTakesTheJunketStakesFromTheFund) {
    open_table();
    stake_player("obj_J_disp_100K");
    ASSERT_EQ(g::bet_player, 100000);
    enter_rate("10");
    EXPECT_EQ(g::multiplier, 10);
    EXPECT_EQ(g::J_bet_player, 1000000);
    EXPECT_EQ(g::J_bet_total, 1000000);
    EXPECT_EQ(g::J_bet_player_str, "$1,000,000");
    EXPECT_EQ(g::junket_balance, 999000000);
    // Re-rating at 20: 1,000,000 comes back, 2,000,000 goes.
    enter_rate("20");
    EXPECT_EQ(g::J_bet_total, 2000000);
    EXPECT_EQ(g::junket_balance, 998000000);
    // Rate 0 is accepted and gives everything back.
    enter_rate("0");
    EXPECT_EQ(g::multiplier, 0);
    EXPECT_EQ(g::multiplier_used, 1);
    EXPECT_EQ(g::J_bet_total, 0);
    EXPECT_EQ(g::junket_balance, 1000000000);
}

TEST_F(JunketPlay, KeypadRefusesRatesAbove38) {
    open_table();
    stake_player("obj_J_disp_1K");
    tap_rate_board();
    ASSERT_TRUE(run_until([this] { return keypad() && keypad()->dir == shell::ob_keyboard::Dir::open; }, 120));
    for (int d : {3, 9}) {
        const auto r = keypad()->key_rect(d);
        h.tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        h.frames(2);
    }
    EXPECT_FALSE(keypad()->valid) << "39 is out of range";
    const auto go = keypad()->key_rect(11);
    h.tap((go.x1 + go.x2) / 2, (go.y1 + go.y2) / 2);
    h.frames(5);
    ASSERT_NE(keypad(), nullptr) << "Go is dead above 38";
    h.back();  // cancelled: no answer
    ASSERT_TRUE(run_until([this] { return keypad() == nullptr; }, 200));
    h.frames(4);
    EXPECT_EQ(g::multiplier, 0);
    EXPECT_EQ(g::J_bet_total, 0);
    enter_rate("38");
    EXPECT_EQ(g::multiplier, 38);
    EXPECT_EQ(g::J_bet_total, 38000);
}

TEST_F(JunketPlay, RateTheFundCannotCoverIsRefusedAndEarlierStakesComeBack) {
    open_table("2600000", "10000000");
    stake_player("obj_J_disp_1KK");
    ASSERT_EQ(g::bet_total, 1000000);
    enter_rate("5");
    ASSERT_EQ(g::junket_balance, 5000000);
    enter_rate("11");
    ASSERT_TRUE(run_until([this] { return message_open(); }, 10));
    EXPECT_NE(message_text().find("the maximum rate is 10"), std::string::npos) << message_text();
    press_message_ok();
    ASSERT_EQ(plat::engine().screen_name(), "JunketPlay");
    EXPECT_EQ(g::multiplier, 0);
    EXPECT_EQ(g::J_bet_total, 0);
    EXPECT_EQ(g::J_bet_player_str, "$0");
    EXPECT_EQ(g::junket_balance, 10000000) << "the junket stakes of rate 5 are back in the fund";
}

// A stake whose junket part (the stake times the rate in force) is more than the fund holds is
// refused, as a rate the fund cannot cover is: said in a message, with the rejection sound.
TEST_F(JunketPlay, AStakeTheFundCannotCoverIsRefusedWithAMessage) {
    open_table("2600000", "10000");
    stake_player("obj_J_disp_1K");
    enter_rate("10");
    ASSERT_EQ(g::junket_balance, 0);  // 1,000 x 10 takes the whole fund
    if (g::show_junket == 1) {
        ASSERT_TRUE(h.tap_on("obj_show_junket"));  // the panel closed: the rack takes presses again
        h.frame();
    }
    const size_t sounds = plat::sound_log().size();
    stake_player("obj_J_disp_1K");
    EXPECT_EQ(g::bet_player, 1000) << "the stake was taken";
    EXPECT_EQ(g::balance, 2599000);
    EXPECT_EQ(g::J_bet_total, 10000);
    ASSERT_TRUE(run_until([this] { return message_open(); }, 10)) << "refused without a word";
    EXPECT_EQ(message_text(),
              "Your bet of $1,000  X  rate of 10, exceeds your available junket balance funds.#     Please choose a "
              "smaller chip or a lower rate.");
    bool alert = false;
    for (size_t i = sounds; i < plat::sound_log().size(); ++i) alert = alert || plat::sound_log()[i].name == "alert";
    EXPECT_TRUE(alert) << "no rejection sound";
    press_message_ok();
    EXPECT_EQ(g::bet_total, 1000);
}

TEST_F(JunketPlay, HandWithTheMultiplierPaysWalletAndFundAndSavesBoth) {
    open_table();
    stake_player("obj_J_disp_5K", 2);  // 10,000 on Player
    ASSERT_EQ(g::bet_player, 10000);
    ASSERT_EQ(g::balance, 2590000);
    enter_rate("5");
    ASSERT_EQ(g::junket_balance, 999950000);
    deal_until_clear();
    EXPECT_EQ(g::hand_finished, 1);
    EXPECT_EQ(g::multp_enabled, 0) << "the clear button locks the RATE board";
    const double ret = returns();
    EXPECT_TRUE(ret == 0 || ret == 10000 || ret == 20000) << ret;
    ASSERT_TRUE(h.tap_on("obj_clear_button_J"));
    h.frames(11);  // the payout comes 10 frames after the press
    EXPECT_EQ(g::balance, 2590000 + ret);
    EXPECT_EQ(g::junket_balance, 999950000 + ret * 5);
    EXPECT_EQ(read_storage(kWalletFile), core::balance_file_text(2590000 + ret));
    EXPECT_EQ(read_storage(kFundFile), core::balance_file_text(999950000 + ret * 5));
    EXPECT_EQ(g::multiplier, 0);
    EXPECT_EQ(g::J_bet_total, 0);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(g::multp_enabled, 1);
    EXPECT_EQ(g::show_junket, 0) << "the payout closes the panel";
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>(); }, 20));
    EXPECT_FALSE(plat::instance_exists<tables::obj_clear_button_J>());
    EXPECT_EQ(g::hand_finished, 0);
}

TEST_F(JunketPlay, HandWithoutStakesStillRewritesBothFiles) {
    open_table("777", "888");
    deal_until_clear();
    ASSERT_TRUE(h.tap_on("obj_clear_button_J"));
    ASSERT_TRUE(h.tap_on("obj_clear_button_J"));  // a second press does not move the payout
    h.frames(5);
    EXPECT_EQ(g::balance, 777);
    EXPECT_EQ(read_storage(kWalletFile), "777");
    EXPECT_EQ(read_storage(kFundFile), "888");
}

TEST_F(JunketPlay, ClearBetsRefundsTableAndJunketStakes) {
    open_table();
    stake_player("obj_J_disp_25K");
    stake_player("obj_J_disp_5K");
    ASSERT_EQ(g::bet_total, 30000);
    enter_rate("4");
    ASSERT_EQ(g::junket_balance, 1000000000 - 120000);
    ASSERT_GT(plat::instance_number<tables::obj_J_chip_parent>(), 0);
    // The panel covers CLEAR BETS: close it first.
    ASSERT_TRUE(h.tap_on("obj_show_junket"));
    h.frame();
    ASSERT_TRUE(h.tap_on("ob_clear_bets_J"));
    h.frames(2);
    EXPECT_EQ(g::balance, 2600000);
    EXPECT_EQ(g::junket_balance, 1000000000);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(g::multiplier, 0);
    EXPECT_EQ(g::J_bet_total_str, "$0");
    EXPECT_EQ(g::bet_player_str, "$0");
    EXPECT_EQ(plat::instance_number<tables::obj_J_chip_parent>(), 0);
    EXPECT_EQ(g::chip_selected_status, 0) << "the chip must be chosen again";
    // Banker may now be staked first.
    stake_banker("obj_J_disp_1K");
    EXPECT_EQ(g::bet_banker, 1000);
    EXPECT_EQ(read_storage(kWalletFile), "2600000") << "a refund writes no file";
}

TEST_F(JunketPlay, RackGreysByTheWalletAndTakesNoChoiceOutsideBetting) {
    open_table("30000");
    h.frames(2);
    const double expect[] = {0, 0, 0, 1, 1, 1};
    for (size_t i = 1; i <= 6; ++i) {
        plat::Instance* s = g::chip[i].get();
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->image_index, expect[i - 1]) << "slot " << i;
    }
    // Three 1,000 stakes from a wallet of 3,000 empty it; the selector greys but stays chosen.
    open_table("3000");
    stake_player("obj_J_disp_1K", 4);
    EXPECT_EQ(g::bet_player, 3000);
    EXPECT_EQ(g::balance, 0);
    EXPECT_EQ(g::chip[1].get()->image_index, 1);
    EXPECT_EQ(g::current_amt, 1000);
    // While the hand is dealt no selector can be chosen.
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    ASSERT_TRUE(run_until([] { return !plat::instance_exists<tables::obj_deal_button>(); }, 100));
    set_wallet(5000);
    ASSERT_TRUE(h.tap_on("obj_J_disp_5K"));
    EXPECT_NE(g::current_amt, 5000);
}

TEST_F(JunketPlay, BalancesCarryIntoTheNextShoe) {
    open_table("1500000", "400000000");
    stake_banker("obj_J_disp_100K");
    enter_rate("3");
    deal_until_clear();
    ASSERT_TRUE(h.tap_on("obj_clear_button_J"));
    h.frames(12);
    const double wallet = g::balance, fund = g::junket_balance;
    // The next shoe reads what the payout wrote.
    plat::engine().restart_screen();
    h.frame();
    ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>(); }, 2000));
    EXPECT_EQ(g::balance, wallet);
    EXPECT_EQ(g::junket_balance, fund);
}

TEST_F(JunketPlay, KeysMoveTheCardCounterAndCard358ClosesTheSideBets) {
    open_table();
    h.key(plat::KeyEvent{plat::Key::Char, 'X'});
    h.frame();
    EXPECT_EQ(g::curr_card_num, 350);
    g::curr_card_num = 358;
    h.frame();
    EXPECT_EQ(g::naturals_disable, 1);
    h.key(plat::KeyEvent{plat::Key::Char, 'Z'});
    h.frame();
    EXPECT_EQ(g::curr_card_num, 400);
}

TEST_F(JunketPlay, LostSideBetChipsLeaveBeforeTheClearWonOnesWait) {
    open_table();
    stake("obj_J_disp_5K", 300, 471);  // Player natural 9
    stake("obj_J_disp_5K", 500, 526);  // Banker natural 8
    ASSERT_EQ(g::bet_player9, 5000);
    ASSERT_EQ(g::bet_banker8, 5000);
    deal_until_clear();
    h.frames(30);
    auto chips_in = [](core::bet_spot s) {
        int n = 0;
        plat::with_all<tables::obj_J_chip_parent>([&](tables::obj_J_chip_parent& c) {
            if (tables::in_junket_spot(s, c.x, c.y - g::y0)) ++n;
        });
        return n;
    };
    for (auto [spot, ret] : {std::pair{core::bet_spot::p9, g::p9_total}, std::pair{core::bet_spot::b8, g::b8_total}}) {
        if (ret == 0) EXPECT_EQ(chips_in(spot), 0) << "a lost side bet's chips are gone before the Clear press";
        else EXPECT_GT(chips_in(spot), 0) << "a won side bet waits for the payout";
    }
}

TEST_F(JunketPlay, LastHandOfTheShoeMakesNoDealButtonAndShowsEndOfShoe) {
    open_table();
    h.key(plat::KeyEvent{plat::Key::Char, 'Z'});
    h.frame();
    // Card 402 comes out in this hand; the next one is the last.
    for (int hand = 0; hand < 2; ++hand) {
        deal_until_clear();
        ASSERT_TRUE(h.tap_on("obj_clear_button_J"));
        h.frames(6);
        if (g::last_round == 1) break;
        ASSERT_TRUE(run_until([] { return plat::instance_exists<tables::obj_deal_button>(); }, 30));
    }
    ASSERT_EQ(g::last_round, 1);
    h.frames(20);
    EXPECT_EQ(g::display_end_shoe_msg, 1);
    EXPECT_FALSE(plat::instance_exists<tables::obj_deal_button>());
    auto* ns = plat::instance_first<core::obj_new_shoe_button>();
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->image_index, core::obj_new_shoe_button::kReady);
}

// The panel shows the room magnified, but the fund board's backdrop covers all of it: the table's
// background is drawn once, in the table's view, and never at the panel's scale (there it was a
// picture larger than the screen, made in the frame the panel opened).
TEST_F(JunketPlay, ThePanelDrawsNoBackgroundUnderItsBackdrop) {
    open_table("2600000", "1000000000", true);
    open_panel();
    ASSERT_NE(plat::engine().screen_def(), nullptr);
    const std::string bg = plat::engine().screen_def()->background;
    ASSERT_FALSE(bg.empty());
    plat::gfx().record_draws(true);
    h.frame();
    int drawn = 0;
    bool panel_seen = false;
    for (const plat::DrawRecord& r : plat::gfx().draw_records()) {
        drawn += r.kind == plat::DrawRecord::Picture && r.what == bg;
        panel_seen = panel_seen || r.by == "obj_junket_board";
    }
    plat::gfx().record_draws(false);
    EXPECT_TRUE(panel_seen);
    EXPECT_EQ(drawn, 1) << "the table's view only";
}

TEST_F(JunketPlay, PicturesOfTheTableAndThePanel) {
    open_table("2600000", "1000000000", true);
    stake_player("obj_J_disp_25K", 2);
    stake_tie("obj_J_disp_5K");
    enter_rate("12");
    h.frames(2);
    EXPECT_TRUE(matches_reference(h, "junket_panel"));
    ASSERT_TRUE(h.tap_on("obj_show_junket"));
    h.frames(2);
    EXPECT_TRUE(matches_reference(h, "junket_table"));
}

}  // namespace

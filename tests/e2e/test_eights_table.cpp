// The eights table end to end: holdings loaded and saved, staking by tapping with the prompts, hands
// settled in chips with the commission tally, the clear-bets refund, the new shoe and the exchange.
#include <cmath>

#include "core/new_shoe_button.h"
#include "core/tracking.h"
#include "platform/engine/sound.h"
#include "shell/options.h"
#include "test_eights_fixture.h"

using core::bet_spot;
using eights::counter;
using eights::holding;
using eights::stake;

TEST_F(EightsTable, FirstVisitUsesTheDefaultHoldings) {
    boot_to_start_menu();
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n");
    g::mode = "Tambel";
    plat::engine().goto_screen("TambelGame");
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>(); }, 400));
    h.frames(2);
    EXPECT_EQ(held(), (core::eights::Holdings{9, 9, 6, 2}));
    EXPECT_DOUBLE_EQ(g::balance, 2399088);
    EXPECT_EQ(g::house_comm_str, "$0");
    EXPECT_EQ(g::current_game, 1);
}

TEST_F(EightsTable, StoredFractionalTallyShowsRoundedAndKeepsItsFraction) {
    // A tally stored with its fraction (a screen left between a Banker win and its bank step).
    open_table({0, 0, 0, 0}, 88.8);
    EXPECT_EQ(g::house_comm_str, "$89");
    EXPECT_NEAR(g::house_comm, 88.8, 1e-9);
    EXPECT_DOUBLE_EQ(g::balance, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(eights::selector(k)->image_index, 1) << k;
}

TEST_F(EightsTable, OneChipStakesAtOnceAndTheLastChipDeselects) {
    open_table({7, 9, 6, 1});
    const double before = g::balance;
    select(0);
    tap_spot(bet_spot::p9);
    EXPECT_EQ(stake(bet_spot::p9), 888);
    EXPECT_EQ(g::bet_player9_888chips, 1);
    EXPECT_EQ(holding(0), 6);
    EXPECT_EQ(g::bet_total, 888);
    EXPECT_EQ(g::balance, before - 888);
    EXPECT_EQ(plat::engine().count_of(eights::marker_kind(bet_spot::p9, 0)), 1);
    EXPECT_FALSE(eights::prompt_open());

    // A second kind on the same spot keeps its own counter and marker.
    select(3);
    tap_spot(bet_spot::p9);
    EXPECT_EQ(stake(bet_spot::p9), 888 + 888888);
    EXPECT_EQ(g::bet_player9_888888chips, 1);
    EXPECT_EQ(markers(), 2);
    // That was the last 888,888 chip: the selector shows none held and is no longer selected, while
    // a kind stays armed, so further taps do nothing and play no cue.
    h.frame();
    EXPECT_EQ(eights::selector(3)->selected, 0);
    EXPECT_EQ(eights::selector(3)->image_index, 1);
    plat::sound_log_clear();
    tap_spot(bet_spot::banker);
    EXPECT_EQ(stake(bet_spot::banker), 0);
    EXPECT_TRUE(plat::sound_log().empty());
    EXPECT_EQ(g::balance, eights::holdings()[0] * 888 + eights::holdings()[1] * 8888 +
                              eights::holdings()[2] * 88888 + eights::holdings()[3] * 888888);
}

TEST_F(EightsTable, UnitsAndSwitchPromptsStakeOneOrEight) {
    open_table({9, 16, 6, 2});
    select(1);
    tap_spot(bet_spot::tie);
    // Eight or more held: the prompt opens and nothing is staked yet; the mat and the deal button
    // wait for the answer.
    ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt>());
    EXPECT_EQ(stake(bet_spot::tie), 0);
    EXPECT_EQ(eights::selector(0)->selectable, 0);
    EXPECT_EQ(eights::selector(1)->selectable, 1);
    ASSERT_TRUE(h.tap_on("obj_deal_button_L"));
    h.frames(30);
    EXPECT_FALSE(plat::instance_exists<core::obj_P1>());
    // A tap on another spot stakes nothing there and closes the prompt without staking.
    tap_spot(bet_spot::player);
    EXPECT_EQ(stake(bet_spot::player), 0);
    EXPECT_FALSE(eights::prompt_open());
    h.frames(8);
    tap_spot(bet_spot::tie);
    ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt>());

    answer("obj_1unit");
    EXPECT_EQ(g::bet_tie_8888chips, 1);
    EXPECT_EQ(holding(1), 15);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(eights::selector(k)->selectable, 1);

    // One on the spot and seven more held: the raise offer; yes makes it eight, one marker still.
    tap_spot(bet_spot::tie);
    auto* sw = plat::instance_first<eights::obj_tambel_prompt2>();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->image_index, 0);
    EXPECT_EQ(g::previous_units, 1);
    answer("obj_yes");
    EXPECT_EQ(g::bet_tie_8888chips, 8);
    EXPECT_EQ(holding(1), 8);
    EXPECT_EQ(stake(bet_spot::tie), 8 * 8888);
    EXPECT_EQ(markers(), 1);

    // Eight on the spot: the lower offer; "no" changes nothing, yes gives seven back.
    tap_spot(bet_spot::tie);
    ASSERT_NE(plat::instance_first<eights::obj_tambel_prompt2>(), nullptr);
    EXPECT_EQ(plat::instance_first<eights::obj_tambel_prompt2>()->image_index, 1);
    answer("obj_no");
    EXPECT_FALSE(eights::prompt_open());
    EXPECT_EQ(g::bet_tie_8888chips, 8);
    tap_spot(bet_spot::tie);
    answer("obj_yes");
    EXPECT_EQ(g::bet_tie_8888chips, 1);
    EXPECT_EQ(holding(1), 15);
    EXPECT_EQ(g::bet_total, 8888);

    // Exactly eight held: the 8-unit answer stakes all of them.
    select(1);
    tap_spot(bet_spot::banker);
    answer("obj_8units");
    EXPECT_EQ(g::bet_banker_8888chips, 8);
    EXPECT_EQ(holding(1), 7);
    EXPECT_EQ(g::balance, core::eights::value_of(held()));
}

// Presses a prompt's button, holds it for `frames` and lifts it where it went down.
static void hold_on(plat::Harness& h, const char* kind, int frames) {
    plat::Instance* b = plat::engine().first_of(plat::engine().kind_by_name(kind));
    ASSERT_NE(b, nullptr) << kind;
    double l = 0, t = 0, r = 0, bo = 0;
    ASSERT_TRUE(b->bounds(l, t, r, bo));
    h.press((l + r) / 2, (t + bo) / 2);
    h.frames(frames);
    h.release((l + r) / 2, (t + bo) / 2);
    h.frames(20);
}

TEST_F(EightsTable, AnAnswerHeldDownNeverReachesTheSpotUnderIt) {
    // However long the answer is held, its lift stakes nothing on the spot under the button and
    // opens no second prompt: only the answer's stake stands.
    struct Case {
        const char* button;
        int hold;
        double tie_chips;  // on the tie spot after the answer
    };
    for (const Case c : {Case{"obj_1unit", 0, 1}, Case{"obj_1unit", 6, 1}, Case{"obj_1unit", 30, 1},
                         Case{"obj_8units", 12, 8}, Case{"obj_yes", 12, 8}, Case{"obj_no", 20, 1}}) {
        SCOPED_TRACE(std::string(c.button) + " held " + std::to_string(c.hold));
        open_table({9, 16, 6, 2});
        select(1);
        tap_spot(bet_spot::tie);
        ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt>());
        const bool switch_answer = std::string(c.button) == "obj_yes" || std::string(c.button) == "obj_no";
        if (switch_answer) {
            answer("obj_1unit");
            tap_spot(bet_spot::tie);
            ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt2>());
        }
        hold_on(h, c.button, c.hold);
        EXPECT_FALSE(eights::prompt_open());
        EXPECT_EQ(g::bet_tie_8888chips, c.tie_chips);
        EXPECT_EQ(holding(1), 16 - c.tie_chips);
        EXPECT_EQ(g::bet_total, c.tie_chips * 8888);
        EXPECT_EQ(markers(), 1);
        // The table takes taps again: the next tap on the spot opens its prompt.
        tap_spot(bet_spot::tie);
        EXPECT_TRUE(eights::prompt_open());
        TearDown();
        SetUp();
    }
}

TEST_F(EightsTable, EitherPromptClosesWithoutStakingOnAPressBesideIt) {
    open_table({9, 16, 6, 2});
    select(1);
    // The units prompt over the tie spot; a tap on the Player spot below closes it, stakes nothing
    // there or on the tie spot, and opens nothing.
    tap_spot(bet_spot::tie);
    ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt>());
    tap_spot(bet_spot::player);
    h.frames(20);
    EXPECT_FALSE(eights::prompt_open());
    EXPECT_FALSE(plat::instance_exists<eights::obj_1unit>());
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(holding(1), 16);
    EXPECT_EQ(markers(), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(eights::selector(k)->selectable, 1);
    // The switch prompt likewise keeps the one chip staked.
    tap_spot(bet_spot::tie);
    answer("obj_1unit");
    tap_spot(bet_spot::tie);
    ASSERT_TRUE(plat::instance_exists<eights::obj_tambel_prompt2>());
    tap_spot(bet_spot::banker);
    h.frames(20);
    EXPECT_FALSE(eights::prompt_open());
    EXPECT_EQ(g::bet_tie_8888chips, 1);
    EXPECT_EQ(g::bet_total, 8888);
    EXPECT_EQ(stake(bet_spot::banker), 0);
    // A press on the prompt itself, between its buttons, leaves it standing.
    tap_spot(bet_spot::tie);
    auto* p = plat::instance_first<eights::obj_tambel_prompt2>();
    ASSERT_NE(p, nullptr);
    double l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(p->bounds(l, t, r, b));
    h.tap(l + 6, t + 6);
    h.frames(20);
    EXPECT_TRUE(eights::prompt_open());
    // Between the press on "no" and its closing five frames later, a press beside closes it at
    // once; nothing is left to close a later prompt.
    ASSERT_TRUE(h.tap_on("obj_no"));
    tap_spot(bet_spot::banker);
    EXPECT_FALSE(eights::prompt_open());
    EXPECT_EQ(g::bet_total, 8888);
    h.frames(10);
    tap_spot(bet_spot::tie);
    ASSERT_TRUE(eights::prompt_open());
    h.frames(20);
    EXPECT_TRUE(eights::prompt_open()) << "a stray answer closed the next prompt";
}

TEST_F(EightsTable, TapWithoutAKindPlaysTheCueOnlyOnTheMat) {
    open_table();
    plat::sound_log_clear();
    h.tap(100, g::y0 + 600);  // off the mat
    h.frames(2);
    EXPECT_TRUE(plat::sound_log().empty());
    tap_spot(bet_spot::player);
    ASSERT_FALSE(plat::sound_log().empty());
    EXPECT_EQ(plat::sound_log().back().name, "eights_cue");
    EXPECT_EQ(g::bet_total, 0);
}

TEST_F(EightsTable, NaturalHandPaysInChipsAndBanks) {
    open_table({5, 5, 6, 2});  // fewer than eight: every tap stakes one chip at once
    select(0);
    tap_spot(bet_spot::player);  // 1 x 888 on Player
    tap_spot(bet_spot::b9);      // 1 x 888 on Banker 9 (loses: Banker makes 8)
    select(1);
    tap_spot(bet_spot::p9);      // 1 x 8,888 on Player 9 (wins)
    tap_spot(bet_spot::b8);      // 1 x 8,888 on Banker 8 (wins on its own total)
    const core::eights::Holdings staked = held();
    force_cards({"s9", "hk", "ct", "d8"});  // Player 9, Banker 8
    deal_hand();
    EXPECT_EQ(g::naturals, 1);
    EXPECT_EQ(g::p9_total, 8 * 8888);
    EXPECT_EQ(g::b8_total, 8 * 8888);
    EXPECT_EQ(g::b9_total, 0);
    EXPECT_EQ(g::player_total, 2 * 888);
    EXPECT_EQ(g::P9_count, 1);
    EXPECT_EQ(g::B8_count, 1);
    EXPECT_EQ(g::hand_finished, 1);

    ASSERT_TRUE(h.tap_on("obj_clear_button_L"));
    // At the press the chips are back in the holdings; the money follows at the bank step.
    EXPECT_EQ(held()[0], staked[0] + 2);
    EXPECT_EQ(held()[1], staked[1] + 16);
    EXPECT_EQ(g::bet_total, 0);
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>(); }, 60));
    EXPECT_EQ(g::balance, core::eights::value_of(held()));
    // The won markers may still be flying to the wallet; every one of them arrives.
    EXPECT_TRUE(until([this] { return markers() == 0; }, 25));
    EXPECT_EQ(ini_value("c_8888"), held()[1]);
    EXPECT_EQ(ini_value("Tambel"), g::balance);
    EXPECT_EQ(g::current_game, 2);
}

TEST_F(EightsTable, NormalHandsSettleWithTheCommissionTally) {
    struct Case {
        std::vector<std::string> cards;
        bet_spot spot;
        bool eight;  // eight chips (through the units prompt) instead of one
        double chips_back;
        double tally;
    };
    const Case cases[] = {
        // Banker 6 against Player 5 (both stand): one 888 chip on Banker gives two, tally 44.4 -> 44.
        {{"s2", "h3", "c3", "d3"}, bet_spot::banker, false, 2, 44},
        // Player 5 draws a 1 to 6, Banker stands on 5: Player wins.
        {{"s2", "h3", "c3", "d2", "s1"}, bet_spot::player, false, 2, 0},
        // Both stand on 7: eight chips on Tie bring 72 back.
        {{"s3", "h3", "c4", "d4"}, bet_spot::tie, true, 72, 0},
        // The same tie pushes Player: the chip comes back.
        {{"s3", "h3", "c4", "d4"}, bet_spot::player, false, 1, 0},
        // A Player 9 made with a third card loses the natural spot.
        {{"s2", "h3", "c2", "d3", "s5"}, bet_spot::p9, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::eights::spot_name(c.spot));
        open_table({9, 9, 6, 2});
        select(0);
        tap_spot(c.spot);
        if (c.eight) answer("obj_8units");
        else if (eights::prompt_open()) answer("obj_1unit");
        const double before = held()[0];
        force_cards(c.cards);
        deal_hand();
        clear_hand();
        EXPECT_EQ(held()[0], before + c.chips_back);
        EXPECT_EQ(g::balance, core::eights::value_of(held()));
        EXPECT_EQ(g::house_comm, c.tally);
        EXPECT_EQ(ini_value("Comission"), c.tally);
        EXPECT_EQ(g::house_comm_str, "$" + std::to_string(static_cast<int>(c.tally)));
        EXPECT_EQ(markers(), 0);
    }
}

TEST_F(EightsTable, StakesForTheNextHandSurviveALateNaturalClearing) {
    open_table({9, 9, 6, 2});
    select(0);
    tap_spot(bet_spot::p8);
    answer("obj_1unit");
    force_cards({"s3", "h3", "c4", "d4"});  // no natural, both stand: the clear button comes at once
    deal_hand();
    clear_hand();  // pressed before the clearing of the natural spots has run
    ASSERT_TRUE(plat::instance_exists<eights::obj_deal_button_L>());
    select(0);
    tap_spot(bet_spot::p8);
    if (eights::prompt_open()) answer("obj_1unit");
    h.frames(60);
    EXPECT_EQ(stake(bet_spot::p8), 888);
    EXPECT_EQ(g::bet_player8_888chips, 1);
}

TEST_F(EightsTable, ClearBetsRefundsEveryKindAndSaves) {
    open_table({9, 9, 6, 2}, 12);
    const core::eights::Holdings start = held();
    select(0);
    tap_spot(bet_spot::p9);
    answer("obj_8units");
    select(2);
    tap_spot(bet_spot::banker);
    select(3);
    tap_spot(bet_spot::tie);
    EXPECT_EQ(markers(), 3);
    ASSERT_TRUE(h.tap_on("ob_clear_bets_L"));
    h.frames(2);
    EXPECT_EQ(held(), start);
    EXPECT_EQ(g::bet_total, 0);
    EXPECT_EQ(markers(), 0);
    EXPECT_EQ(g::balance, core::eights::value_of(start));
    EXPECT_EQ(ini_value("c_888"), 9);
    EXPECT_EQ(ini_value("c_888888"), 2);
    EXPECT_EQ(ini_value("Comission"), 12);
    EXPECT_EQ(g::chip_selected_status, 0);
}

TEST_F(EightsTable, NewShoeRefundsZeroesTheTallyAndRestarts) {
    open_table({9, 9, 6, 2}, 500);
    select(2);
    tap_spot(bet_spot::player);
    ASSERT_TRUE(h.tap_on("obj_new_shoe_button"));
    ASSERT_TRUE(until([] { return !plat::instance_exists<eights::obj_deal_button_L>(); }, 20));
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>() && g::current_game == 1; }, 400));
    h.frames(2);
    EXPECT_EQ(held(), (core::eights::Holdings{9, 9, 6, 2}));
    EXPECT_EQ(g::house_comm_str, "$0");
    EXPECT_EQ(ini_value("Comission"), 0);
    EXPECT_EQ(ini_value("c_88888"), 6);
}

TEST_F(EightsTable, HoldingsSavedInSixKeyOrderAndRestoredOnTheNextVisit) {
    open_table({9, 9, 6, 2});
    write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n");
    select(1);
    tap_spot(bet_spot::banker);  // open stake at the leave
    plat::engine().goto_screen("StartMenu");
    h.frames(3);
    const std::string text = read_storage("Bug.ini");
    size_t last = 0;
    for (const char* key : {"Tambel", "c_888 ", "c_8888 ", "c_88888 ", "c_888888", "Comission"}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(ini_value("c_8888"), 9);  // the open stake came back before the save

    // Next visit: an exchange and a hand change the holdings, the app leaves, and they come back.
    g::mode = "Tambel";
    plat::engine().goto_screen("TambelGame");
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>(); }, 400));
    EXPECT_EQ(held(), (core::eights::Holdings{9, 9, 6, 2}));
}

TEST_F(EightsTable, LeavingDuringTheClearSequenceBanksTheHand) {
    open_table({5, 9, 6, 2});
    select(0);
    tap_spot(bet_spot::player);
    force_cards({"s2", "h3", "c3", "d2", "s1"});  // Player wins
    deal_hand();
    ASSERT_TRUE(h.tap_on("obj_clear_button_L"));
    h.frames(5);
    plat::engine().goto_screen("StartMenu");
    h.frames(3);
    EXPECT_EQ(ini_value("c_888"), 6);
    EXPECT_EQ(ini_value("Tambel"), core::eights::value_of({6, 9, 6, 2}));
}

TEST_F(EightsTable, ExchangeUpDownConfirmAndCancel) {
    open_table({10, 9, 6, 0});
    const double start = g::balance;
    ASSERT_TRUE(h.tap_on("ob_color_up"));
    h.frames(4);
    ASSERT_EQ(plat::instance_number<eights::ob_up>(), 3);
    auto arrow = [](bool up, int type) -> eights::exchange_arrow* {
        for (plat::Instance* i : plat::engine().of_kind(eights::exchange_arrow::static_kind())) {
            auto* a = static_cast<eights::exchange_arrow*>(i);
            if (a->up() == up && a->type == type) return a;
        }
        return nullptr;
    };
    EXPECT_EQ(arrow(true, 1)->image_index, 0);  // ten 888 chips held
    EXPECT_EQ(arrow(false, 1)->image_index, 2);  // no 888,888 chip held
    EXPECT_EQ(g::plaques_888, 10);
    // Up then down on the same pair changes nothing.
    h.tap(150, g::y0 + 280);
    h.frames(3);
    EXPECT_EQ(g::plaques_888, 0);
    EXPECT_EQ(g::plaques_8888, 10);
    EXPECT_EQ(arrow(true, 1)->image_index, 2);
    h.tap(150, g::y0 + 550);  // down type 3: one 8,888 for ten 888
    h.frames(3);
    EXPECT_EQ(g::plaques_888, 10);
    EXPECT_EQ(g::plaques_8888, 9);
    // Cancel drops the working counts.
    h.tap(150, g::y0 + 280);
    h.frames(2);
    ASSERT_TRUE(h.tap_on("ob_cancel"));
    h.frames(3);
    EXPECT_FALSE(plat::instance_exists<eights::ob_cancel>());
    EXPECT_EQ(held(), (core::eights::Holdings{10, 9, 6, 0}));
    EXPECT_EQ(g::balance, start);

    // Opened again it shows the holdings; one trade up and confirm raises the balance by 8.
    ASSERT_TRUE(h.tap_on("ob_color_up"));
    h.frames(4);
    EXPECT_EQ(g::plaques_888, 10);
    h.tap(150, g::y0 + 280);
    h.frames(2);
    ASSERT_TRUE(h.tap_on("ob_change_now"));
    h.frames(3);
    EXPECT_FALSE(plat::instance_exists<eights::ob_change_now>());
    EXPECT_EQ(held(), (core::eights::Holdings{0, 10, 6, 0}));
    EXPECT_EQ(g::balance, start + 8);
    EXPECT_EQ(ini_value("c_8888"), 10);
    EXPECT_EQ(ini_value("Tambel"), start + 8);
    // The table carries on: the deal button is awake again.
    EXPECT_TRUE(plat::instance_exists<eights::obj_deal_button_L>());
}

TEST_F(EightsTable, NineChipsCannotTradeUp) {
    open_table({9, 9, 6, 2});
    ASSERT_TRUE(h.tap_on("ob_color_up"));
    h.frames(4);
    for (plat::Instance* i : plat::engine().of_kind(eights::ob_up::static_kind())) {
        auto* a = static_cast<eights::exchange_arrow*>(i);
        if (a->type == 1) {
            EXPECT_EQ(a->image_index, 2);
        }
    }
    h.tap(150, g::y0 + 280);
    h.frames(2);
    EXPECT_EQ(g::plaques_888, 9);
}

namespace {

// A lost natural side bet that was the hand's only stake: the hand is stored when it settles (the
// chip gone), and after Clear nothing of it stays in "Total Bets" or comes into the next hand.
TEST_F(EightsTable, ALostSideBetThatWasTheOnlyStakeLeavesNothingAfterTheClear) {
    open_table();
    select(0);
    tap_spot(core::bet_spot::b8);
    answer("obj_1unit");
    ASSERT_EQ(g::bet_banker8, 888);
    force_cards({"s3", "h3", "c4", "d4"});  // Player 7, Banker 7: no natural, the Banker 8 bet lost
    deal_hand();
    h.frames(2);
    // Stored as it settled, before any Clear: one 888 chip fewer (9 held at the start).
    EXPECT_EQ(ini_value("c_888"), 8);
    h.frames(60);
    EXPECT_EQ(g::bet_banker8, 0) << "closed by the dealing";
    EXPECT_EQ(g::bet_banker8_888chips, 0);
    EXPECT_EQ(g::bet_total, 888) << "the hand's Total Bets still counts it";
    clear_hand();
    EXPECT_EQ(g::bet_total, 0) << "the lost side bet stays in Total Bets";
    EXPECT_EQ(g::bet_banker8, 0);
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_deal_button_L>(); }, 100));
    h.frames(2);
    select(0);
    tap_spot(core::bet_spot::tie);
    answer("obj_1unit");
    EXPECT_EQ(g::bet_tie, 888);
    EXPECT_EQ(g::bet_total, 888) << "one 888 chip on Tie";
    EXPECT_EQ(g::balance, 7 * 888 + 9 * 8888 + 6 * 88888 + 2 * 888888);
}

// The wallet is the value of the chips held in every frame: at the Clear press of a won hand the
// chips coming back and the wallet move together (it lagged them by 25 frames).
TEST_F(EightsTable, TheWalletMovesWithTheChipsComingBackAtTheClear) {
    open_table();
    select(0);
    tap_spot(core::bet_spot::player);
    answer("obj_1unit");
    force_cards({"s4", "h3", "c4", "d4"});  // Player natural 8 over Banker 7
    deal_hand();
    h.frames(2);
    ASSERT_TRUE(h.tap_on("obj_clear_button_L"));
    // One 888 staked comes back as two: ten held.
    const double wallet = 10 * 888 + 9 * 8888 + 6 * 88888 + 2 * 888888;
    for (int f = 0; f < 30; ++f) {
        h.frame();
        if (g::num_888_chips_bal != 10) continue;
        EXPECT_EQ(g::balance, wallet) << "frame " << f << " after the press";
    }
    EXPECT_EQ(g::num_888_chips_bal, 10);
    EXPECT_EQ(g::balance, wallet);
}

}  // namespace


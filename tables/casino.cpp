#include "tables/casino.h"

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "core/rules/casino_rules.h"
#include "core/scoreboard_panel.h"
#include "core/screens.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/screens.h"
#include "tables/chips.h"
#include "tables/honor.h"
#include "tables/mats.h"
#include "tables/screens.h"
#include "tables/table_buttons.h"
#include "tables/table_places.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {
namespace {

namespace key = shell::key;

// When the next free top-up is due, as the set-up step of this shoe left the dates.
double g_next_topup = 0;

void show_scoreboard(bool shown) {
    plat::with_all<core::ob_scoreboard>([shown](core::ob_scoreboard& b) {
        b.visible = shown;
        if (shown) {
            b.x = 10;
            b.y = g::y0 + 300;
        }
    });
}

// The screen's instances: those of every dealt table, then the honor rule, which runs on the
// app-wide object from the first casino visit on (it acts only in the casino mode); hung again at
// every visit in case another check replaced it meanwhile.
void place_casino_table() {
    place_dealt_table();
    register_honor_rule();
}

// What the casino lays after the felt: the honor level, the statistics, CLEAR BETS and the notice
// of a wallet out of chips.
constexpr place kCasinoPlaces[] = {
    {make<ob_level_normal>, 150, 334},
    {make<shell::obj_show_stats>, 622, 15},
    {make<ob_clear_bets>, 120, 756},
    {make<obj_topup_notice>, 0, 912},
};

}  // namespace

// ---------------- set-up step ----------------

void obj_min_bet_selection::create() {
    visible = false;  // it stands for two frames: nothing to show
    g::playing_hand = 0;
    g::hand_finished = 0;
    g::min_bet = 0;
    g::max_bet = 0;
    core::ledger_show_wallet(ledger(), 0);  // $0 until the wallet is read
    mirror_money();
    alarm_set(1, 1);
    alarm_set(3, 2);
}

void obj_min_bet_selection::alarm(int n) {
    const double now = plat::date_now();
    if (n == 1) {
        // Load the wallet; a first visit (or a half-stored pair of dates) starts a period now.
        show_scoreboard(false);
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        // The casino's money: its wallet and the net winnings that set the honor level.
        core::ledger_load_casino(ledger(), shell::read_setting(ini, key::Normal_Play), g::balance_won);
        mirror_money();
        const core::topup_dates stored{shell::read_setting(ini, key::Actual_normal),
                                       shell::read_setting(ini, key::Next_normal)};
        const core::topup_load load = core::topup_on_load(stored, now);
        if (load.rewrite) {
            shell::write_setting(ini, key::Actual_normal, load.dates.actual);
            shell::write_setting(ini, key::Next_normal, load.dates.next);
        }
        ini.close();
        alarm_set(2, 1);
    } else if (n == 2) {
        // The three-day top-up.
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        const core::topup_dates stored{shell::read_setting(ini, key::Actual_normal),
                                       shell::read_setting(ini, key::Next_normal)};
        const double amount = shell::read_setting(ini, key::Auto_normal);
        const core::topup_check c = core::topup_on_check(g::balance, stored, amount, now);
        if (c.granted) {
            core::ledger_set_wallet(ledger(), c.balance);
            mirror_money();
            shell::write_setting(ini, key::Normal_Play, ledger().wallet);
            topped_up_ = true;
            amount_ = amount;
        }
        if (c.period_over) {
            shell::write_setting(ini, key::Actual_normal, c.dates.actual);
            shell::write_setting(ini, key::Next_normal, c.dates.next);
        }
        g_next_topup = c.dates.next;
        // Written back as read, so a missing amount is stored with its default.
        shell::write_setting(ini, key::Auto_normal, amount);
        ini.close();
        if (c.granted) note_stored_money("casino", core::ledger_money_to_store(ledger()));
    } else if (n == 3) {
        // Hand-over to the shoe's ceremony, in whose frames the table's pictures are made.
        foresee_honor_badge();
        g::min_bet = kCasinoMinBet;
        g::max_bet = kCasinoMaxBet;
        show_scoreboard(true);
        if (!plat::instance_exists<core::obj_shoe_rotate>()) plat::instance_create<core::obj_shoe_rotate>(415, 350);
        if (auto* ctrl = plat::instance_first<core::obj_cut_lace_burn_ctrl>())
            ctrl->alarm_set(0, g::can_shuffle == 1 ? 40 : 1);
        // Opened last: the message freezes the screen, the ceremony's timer included, until closed.
        if (topped_up_) shell::show_message_async_new(core::topup_message(amount_));
        plat::instance_destroy(this);
    }
}

// ---------------- out of chips ----------------

bool casino_out_of_chips() {
    return g::mode == "Normal_Play" && plat::engine().screen_name() == "NormalPlay" && g::min_bet > 0 &&
           g::balance < g::min_bet && g::bet_total == 0 && g::playing_hand == 0;
}

void obj_topup_notice::create() { depth = -5; }

void obj_topup_notice::draw() {
    if (!casino_out_of_chips()) return;
    const double now = plat::date_now();
    const int64_t minute = plat::date_second_span(0, now) / 60;
    if (minute != shown_minute_) {
        shown_minute_ = minute;
        line_ = core::topup_wait_text(g_next_topup, now);
    }
    plat::Gfx& gx = plat::gfx();
    const double top = y, bottom = y + 74, left = 60, right = 660;
    gx.round_rect(left, top, right, bottom, 16, look::navy_deep, 0.92);
    gx.round_rect(left, top, right, bottom, 16, look::gold_mid, 1, true, 2);
    gx.text(360, top + 22, "NO CHIPS LEFT TO STAKE", look::text(plat::Face::SansBold, 13, look::gold_light));
    gx.text(360, top + 50, line_, look::fitted(line_, look::text(plat::Face::Sans, 13, look::ivory), right - left - 32));
}

// ---------------- controller ----------------

void obj_normal_ctrl::create() {
    visible = false;
    // Stakes and chip state.
    mirror_money();
    g::chip_selected_status = 0;
    g::chips_created = 0;
    g::show_place_bet_msg = 1;
    // The board, the shoe's counts and the last-round flags (no method tracking at this table).
    core::reset_dealt_shoe(false);
    g::fires.recommended.clear();
    g::card_speed = 70;
    g::naturals_disable = 0;
    g::fires.game_over = 0;
    g::time_delay = 4;
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    g::clear_natural_bets = 0;
    g::eos.EOS_processed = 0;
}

void obj_normal_ctrl::begin_step() {
    // Counted one card at a time, but two cards may be taken between two begin steps: from the
    // closing card on, not only at it.
    if (g::curr_card_num >= kSideBetsCloseAt) g::naturals_disable = 1;
}

void obj_normal_ctrl::alarm(int n) {
    if (n != 0) return;  // timer 8 is armed by the burn card and does nothing
    plat::with_all<core::ob_scoreboard>([](core::ob_scoreboard& b) { b.y -= 70; });
    lay_felt({.mat = make<obj_mat_normal>, .deal = make<obj_deal_button>});
    lay(kCasinoPlaces);
    shell::play_sound(kPlaceBetsSound);
    g::chips_created = 1;
    create_chip_rack(kCasinoRackX);
    // No 500 chip at this table.
    if (plat::Instance* five_hundred = g::chip[2].get()) five_hundred->visible = false;
}

// ---------------- registration ----------------

void register_casino() {
    plat::engine().set_screen_content("NormalPlay", place_casino_table, core::setup_dealing);
    set_first_pictures("NormalPlay");
    // What the table lays once the shoe is prepared (the honor badge once the money is read).
    set_laid_pictures("NormalPlay", [] { foresee_money_table({}); });
    for (const plat::Kind* k :
         {obj_min_bet_selection::static_kind(), obj_normal_ctrl::static_kind(), obj_topup_notice::static_kind()})
        plat::register_kind(k);
    core::make_min_bet_selection = [](double x, double y) { return plat::instance_create<obj_min_bet_selection>(x, y); };
    core::register_mode_controller("Normal_Play", [] { return plat::instance_create<obj_normal_ctrl>(17, 0); });
    register_honor();
}

}  // namespace tables

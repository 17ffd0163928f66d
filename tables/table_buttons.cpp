/*
 * Takes a hand's money from the deal press to the next Deal button. The deal press moves the
 * ledger on and locks the controls; the Clear button stores the casino wallet when it is made and,
 * once pressed, starts a payout whose timers visit the seven spots, credit the ledger, end the
 * hand and usually lay a new Deal button. CLEAR BETS gives stakes back only while the ledger is
 * still betting. The ledger holds the money and the globals are copies, so mirror_money() has to
 * run after a credit, a refund or the end of a hand.
 */
#include "tables/table_buttons.h"

#include <string>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/ini.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "tables/casino.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/practice.h"
#include "tables/settlement.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {
namespace {

using core::bet_spot;

constexpr double kBtnW = 100, kBtnH = 62;
// CLEAR BETS, at full size on the table's top edge: wide enough for its word in legible type.
constexpr double kClearBetsW = 116, kClearBetsH = 44;

bool at_practice() { return plat::engine().screen_name() == "AdvisoryPlay"; }
// The casino needs both the mode and the screen to match, while the other two tables are told by
// their screen alone.
bool at_casino() { return g::mode == "Normal_Play" && plat::engine().screen_name() == "NormalPlay"; }
bool at_junket() { return plat::engine().screen_name() == "JunketPlay"; }

// Gives null when no kind has that name; callers test the result before they use it.
plat::Instance* first_named(const char* name) {
    const plat::Kind* k = plat::engine().kind_by_name(name);
    return k ? plat::engine().first_of(k) : nullptr;
}

// The junket CLEAR BETS ready again for the next hand's stakes.
void unlock_junket_clear_bets() {
    if (plat::Instance* c = first_named("ob_clear_bets_J")) {
        c->image_index = 0;
        // The picture changes on whatever instance the name finds, but the lock is a field of
        // ob_clear_bets_J, so the kind is checked before the cast.
        if (c->is_a(ob_clear_bets_J::static_kind())) static_cast<ob_clear_bets_J*>(c)->inactive = 0;
    }
}

void new_shoe_frame(double f) {
    plat::with_all<core::obj_new_shoe_button>([f](core::obj_new_shoe_button& b) { b.image_index = f; });
}

// Picture and lock are set together because the frame alone blocks nothing: the button's tap
// handlers test inactive, not frame 2.
void clear_bets_state(double frame, double inactive) {
    plat::with_all<ob_clear_bets>([frame, inactive](ob_clear_bets& b) {
        b.image_index = frame;
        b.inactive = inactive;
    });
}

// The table after its hand: the ledger's stakes and returns (empty) copied, no chip amount chosen.
void zero_hand() {
    // Runs after the ledger has refunded or ended the hand; called earlier, it would copy the old
    // stakes back into the globals.
    mirror_money();
    g::current_amt = 0;
    g::clear_win_bets = g::clear_lose_bets = g::clear_tie_bets = 0;
}

// A gold-rimmed pill button with a word; frames: 0 rest, 1 pressed, 2 locked, 3 lit.
void paint_button(int frame, uint32_t top, uint32_t bottom, const char* word, double w, double h) {
    // The shadow is drawn first and stays put while a pressed face moves 2 units down over it.
    // Locked wins over lit in the colour choices. The word gets w - 18 units, so 82 on a button
    // 100 wide, and a width below 110 takes the smaller type.
    plat::Gfx& gx = plat::gfx();
    const bool pressed = frame == 1, off = frame == 2, lit = frame == 3;
    const double dy = pressed ? 2 : 0;
    gx.round_rect(2, 4, w - 1, h - 1, 16, 0x000000, 0.35);
    const uint32_t t = off ? 0x3A4452 : lit ? 0xF5D77A : top, b = off ? 0x262C35 : lit ? 0xD4AF37 : bottom;
    gx.round_rect(1, 1 + dy, w - 3, h - 4 + dy, 15, b);
    gx.gradient_rect(8, 3 + dy, w - 10, h - 8 + dy, t, b);
    gx.round_rect(1, 1 + dy, w - 3, h - 4 + dy, 15, off ? 0x8A8F96 : look::gold_mid, 1, true, 2.5);
    // The word is fitted inside the rim.
    gx.text((w - 2) / 2, (h - 4) / 2 + dy, word,
            look::fitted(word, look::text(plat::Face::SansBold, w < 110 ? 10.5 : 13, off ? 0xB8BDC4 : lit ? look::navy_deep : look::gold_light),
                         w - 18));
}

}  // namespace

void save_casino_wallet() {
    if (!at_casino()) return;
    // The ledger decides whether there is anything to store and which amounts; if the settings
    // file does not open, nothing is written.
    const core::stored_money s = core::ledger_money_to_store(ledger());
    if (!s.write) return;
    plat::IniFile ini;
    if (!ini.open(shell::kSettingsFile)) return;
    shell::write_setting(ini, shell::key::Normal_Play, s.wallet);
    shell::write_setting(ini, shell::key::Balance_Won, s.won);
    ini.close();
}

void refund_open_stakes() {
    // A settled hand is credited (once); open stakes of a hand not yet dealt come back.
    core::table_ledger& l = ledger();
    // The credit comes before the end of the hand, because ending it leaves the ledger's stakes
    // and returns empty.
    if (l.state == core::hand_state::settled) {
        core::ledger_credit(l);
        core::ledger_end_hand(l);
    } else {
        core::ledger_refund(l);
    }
    zero_hand();
    destroy_spot_chips();
}

// ---------------- deal button ----------------

void obj_deal_button::create() {
    sprite = plat::sprite_get("spr_table_deal");
    image_speed = 0;
    image_index = 0;
    depth = -20;
    x = 310;
    y = g::y0 + 338;
    destroy_outcome_markers();
    // Goes up once for each Deal button made, so the number stands for the hand about to be dealt.
    g::current_game += 1;
    // The junket table has its own clear button and a rate to unlock; the other two share the chip
    // rack and ob_clear_bets.
    if (at_junket()) {
        unlock_junket_clear_bets();
        g::multp_enabled = 1;
    } else {
        deselect_rack();
        clear_bets_state(0, 0);
    }
    new_shoe_frame(core::obj_new_shoe_button::kReady);
    g::playing_hand = 0;
    g::hand_finished = 0;
    grey_when_out_of_chips();
}

// Checked again every step, so the button turns grey or ready as soon as the chips change, without
// being told.
void obj_deal_button::begin_step() { grey_when_out_of_chips(); }

void obj_deal_button::grey_when_out_of_chips() {
    // At rest only: the press animation keeps its frames.
    if (image_speed != 0) return;
    // Only frame 2 is turned back to rest, so a frame set for another reason is left alone.
    if (casino_out_of_chips()) image_index = 2;
    else if (image_index == 2) image_index = 0;
}

void obj_deal_button::tap_press() {
    // The grey picture does not stop a tap, so the press tests for chips itself.
    if (casino_out_of_chips()) return;
    image_index = 0;
    // At 0.3 a step the four frames take about 13 steps; animation_end then sets the timer that
    // brings the first card.
    image_speed = 0.3;
    shell::play_sound(shell::snd::click);
    g::show_place_bet_msg = 0;
    g::chip_selected_status = 0;
    deselect_rack();
    // From the deal press to the hand's settlement no money control acts: CLEAR BETS, the new-shoe
    // button and (at the junket table) the rate are locked, and the ledger takes no refund.
    core::ledger_deal(ledger());
    new_shoe_frame(core::obj_new_shoe_button::kDisabled);
    if (!at_junket()) {
        clear_bets_state(2, 1);
        g::playing_hand = 1;
        g::hand_finished = 0;
    } else {
        if (plat::Instance* c = first_named("ob_clear_bets_J")) {
            c->image_index = 2;
            if (c->is_a(ob_clear_bets_J::static_kind())) static_cast<ob_clear_bets_J*>(c)->inactive = 1;
        }
        g::multp_enabled = 0;
    }
}

void obj_deal_button::animation_end() {
    image_index = 0;
    // Speed 0 keeps the animation from starting over and lets the grey check act again.
    image_speed = 0;
    alarm_set(0, 10);
}

void obj_deal_button::alarm(int n) {
    if (n == 0) {
        plat::instance_create<core::obj_P1>(core::kCardEntryX, g::y0 + core::kCardRowY);
        shell::play_sound(shell::snd::click);
        // Last in its branch, because this button is among those destroyed.
        shell::instance_destroy_object<obj_deal_button>();
    } else if (n == 3) {
        // The same unlocking as in create(), but without a new hand number, since after a refund
        // it is still the same hand.
        if (at_junket()) {
            unlock_junket_clear_bets();
        } else {
            deselect_rack();
            clear_bets_state(0, 0);
        }
        new_shoe_frame(core::obj_new_shoe_button::kReady);
    }
}

// ---------------- clear button ----------------

void obj_clear_button::create() {
    sprite = plat::sprite_get("spr_table_clear");
    image_speed = 0;
    image_index = 0;
    depth = -20;
    x = 310;
    y = g::y0 + 338;
    g::playing_hand = 0;
    g::hand_finished = 1;
    flash = 1;
    alarm_set(11, 15);
    // Lowered here so that the chips wait on the table until the press raises all three.
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    // The hand is settled: the casino stores it now, as a departure at this frame would, so that
    // a kill before its payout keeps it; the payout's credit stores nothing new.
    save_casino_wallet();
}

void obj_clear_button::press() {
    image_index = 2;
    shell::play_sound(shell::snd::click);
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 1;
    g::hand_finished = 0;
    // A second press while the timer runs does not restart the wait. With bet_total 0 the payout
    // comes after 5 frames, otherwise after 10.
    if (alarm_idle(0)) {
        alarm_set(0, g::bet_total == 0 ? 5 : 10);
        flash = 0;
    }
}

void obj_clear_button::alarm(int n) {
    switch (n) {
        case 11:
            // Swaps rest and lit every 15 frames; once a press has set flash to 0 the timer is not
            // set again and the picture stays on frame 2.
            if (flash == 1) {
                image_index = image_index == 3 ? 0 : 3;
                alarm_set(11, 15);
            }
            break;
        case 0:
            // An earlier payout goes first, so that two sequences do not run side by side.
            shell::instance_destroy_object<obj_payout>();
            plat::instance_create<obj_payout>(20, 610);
            destroy_outcome_markers();
            // After the last round the payout lays no Deal button, whose creation would otherwise
            // make the new-shoe button ready.
            if (g::last_round == 1) new_shoe_frame(core::obj_new_shoe_button::kReady);
            alarm_set(1, 5);
            break;
        case 1: plat::instance_destroy(this); break;
        default: break;
    }
}

// ---------------- payout ----------------

void obj_payout::create() {
    visible = false;
    alarm_set(0, 5);
}

void obj_payout::alarm(int n) {
    // The timer number is both the step and the spot, so timers 0 to 6 follow the enum order and
    // each sets the next one.
    if (n <= 6) {
        // Spot steps: the chips of the spot head for the wallet; the next step waits longer when
        // there were chips to move.
        const auto s = static_cast<bet_spot>(n);
        bool any = false;
        for (plat::Instance* i : plat::engine().of_kind(spot_chip_kind(s))) {
            static_cast<spot_chip*>(i)->move_to_wallet = 1;
            any = true;
        }
        // Waits in frames after each spot. With the 5 frames set in create(), an empty table
        // reaches the credit after 5 + 14 = 19 frames, and one with chips on every spot after 5 +
        // 50 = 55.
        static constexpr int with[] = {5, 5, 5, 5, 5, 5, 20};
        static constexpr int without[] = {2, 2, 2, 1, 1, 1, 5};
        alarm_set(n + 1, any ? with[n] : without[n]);
        return;
    }
    if (n == 7) {
        g::clear_tie_bets = 1;
        // The ledger credits a settled hand once, however often the sequence runs for it.
        core::ledger_credit(ledger());
        // Brings the credited wallet into g::balance, which step 8 tests.
        mirror_money();
        alarm_set(8, 10);
        return;
    }
    if (n == 8) {
        // Ends the hand before zero_hand() copies the emptied amounts; that call also lowers the
        // clear flags, ready for the next hand's chips.
        core::ledger_end_hand(ledger());
        zero_hand();
        const bool practice = at_practice();
        if (practice && plat::instance_exists<core::obj_won>()) {
            shell::instance_destroy_object<obj_clear_button>();
            new_shoe_frame(core::obj_new_shoe_button::kReady);
        }
        if (practice && g::balance < g::min_bet) open_out_of_funds_dialog();
        // A finished practice game lays no Deal button: the balance is carried over and timer 11
        // follows 90 frames later.
        if (practice && g::fires.game_over == 1) {
            g::balance_continue = 1;
            g::balance_carried_fwd = g::balance;
            alarm_set(11, 90);
        } else if (g::last_round == 0) {
            // With the shoe going on, the scores are hidden and all six card kinds removed before
            // the new Deal button, whose create() opens the table for the next stakes.
            plat::with_all<core::obj_scores>([](core::obj_scores& s) { s.visible = false; });
            if (g::balance > 0) shell::play_sound(kPlaceBetsSound);
            for (const plat::Kind* k : {core::obj_P1::static_kind(), core::obj_P2::static_kind(),
                                        core::obj_P3::static_kind(), core::obj_B1::static_kind(),
                                        core::obj_B2::static_kind(), core::obj_B3::static_kind()})
                shell::instance_destroy_object(k);
            plat::instance_create<obj_deal_button>(310, g::y0 + 425);
        } else {
            // On the last round the cards stay and no Deal button comes; the end-of-shoe message
            // is raised instead.
            g::display_end_shoe_msg = 1;
        }
        g::show_place_bet_msg = 1;
        return;
    }
    if (n == 11) {
        // Without this flag the sequence stops here; otherwise the fade is given timer 10, which
        // restarts the screen.
        if (g::can_restart_advisory == 1) shell::fade_in(this, 10);
        return;
    }
    if (n == 10) plat::engine().restart_screen();
}

// ---------------- clear bets ----------------

void ob_clear_bets::create() {
    sprite = plat::sprite_get("spr_table_clear_bets");
    image_speed = 0;
    image_index = 0;
    inactive = 0;
    depth = -20;
    // Hidden for one frame, until timer 1 has put it in its place.
    visible = false;
    alarm_set(1, 1);
}

void ob_clear_bets::step() {
    // Drops the pressed picture when the finger lifts or slides off. It acts on frame 1 only, so
    // the locked frame 2 stays.
    if (inactive == 0 && image_index == 1 && !(plat::engine().touch_held() && contains_point(plat::engine().mouse_x(), plat::engine().mouse_y())))
        image_index = 0;
}

void ob_clear_bets::tap_hold() {
    if (g::bet_total > 0 && inactive == 0) image_index = 1;
}

void ob_clear_bets::tap_release() {
    if (g::bet_total <= 0 || inactive != 0) return;
    // The ledger's state is tested as well as the lock, so stakes of a dealt hand cannot be given
    // back even if the button is active.
    if (ledger().state != core::hand_state::betting) return;
    core::ledger_refund(ledger());
    zero_hand();
    g::chip_selected_status = 0;
    destroy_spot_chips();
    // The Deal button resets the rack and the controls one frame later through its timer 3; where
    // none stands, that step is left out.
    if (obj_deal_button* d = plat::instance_first<obj_deal_button>()) d->alarm_set(3, 1);
    image_index = 0;
}

void ob_clear_bets::alarm(int n) {
    switch (n) {
        case 1:
            // On the table's top edge, between the total of the stakes and the stake spots, under
            // the row of the deal button.
            x = 196;
            y = g::y0 + 418;
            visible = true;
            break;
        case 11:
            refund_open_stakes();
            image_index = 0;
            shell::fade_in(this, 0);
            break;
        case 0:
            // Timer 0 comes after timer 11's refund, so the balance carried over already includes
            // the stakes given back.
            g::balance_continue = 1;
            g::balance_carried_fwd = g::balance;
            // A standing Clear button stored the settled hand when it was made, so the save is
            // skipped then.
            if (!plat::instance_exists<obj_clear_button>()) save_casino_wallet();
            plat::engine().restart_screen();
            break;
        default: break;
    }
}

void register_table_buttons() {
    plat::sprite_paint("spr_table_deal", kBtnW, kBtnH, 4, 0, 0, [](int f) {
        // The press animation passes through all four frames; drawing frame 3 as rest keeps the
        // button from flashing gold at its end.
        paint_button(f == 3 ? 0 : f, 0x1E8449, 0x0B4A2A, "DEAL", kBtnW, kBtnH);
    });
    plat::sprite_paint("spr_table_clear", kBtnW, kBtnH, 4, 0, 0,
                       [](int f) { paint_button(f, 0x1B3F7A, 0x0C2148, "CLEAR", kBtnW, kBtnH); });
    // Three frames only, as this button is never lit. Its origin is at half its height of 44, so
    // at y0 + 418 it covers y0 + 396 to y0 + 440.
    plat::sprite_paint("spr_table_clear_bets", kClearBetsW, kClearBetsH, 3, 0, kClearBetsH / 2,
                       [](int f) { paint_button(f, 0x7B241C, 0x4A120D, "CLEAR BETS", kClearBetsW, kClearBetsH); });
    plat::sound_define(kPlaceBetsSound, plat::synth({{523, 0, 0.1, 0.28, 0.004, 0.07, 0, 0.3},
                                                      {659, 0, 0.1, 0.28, 0.004, 0.07, 0, 0.3, 0.1},
                                                      {784, 0, 0.18, 0.28, 0.004, 0.12, 0, 0.3, 0.2}}));
    for (const plat::Kind* k : {obj_deal_button::static_kind(), obj_clear_button::static_kind(),
                                obj_payout::static_kind(), ob_clear_bets::static_kind()})
        plat::register_kind(k);
}

}  // namespace tables

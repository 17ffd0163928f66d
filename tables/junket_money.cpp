// The money of a junket hand after the staking: the Clear button with its one-step payout, the
// CLEAR BETS refund, the chip rack and the spot chips in flight.
#include <array>
#include <cmath>
#include <string>

#include "core/card_objects.h"
#include "core/new_shoe_button.h"
#include "core/rules/settlement.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/texts.h"
#include "shell/sounds.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/mats.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {

namespace {

// The wallet point's height is relative to g::y0, so it moves with the table; the off-table point
// below is a fixed room position.
constexpr double kWalletX = 90, kWalletYRel = 755;
constexpr double kOffX = 360, kOffY = -40, kChipSpeed = 35;

void set_new_shoe_frame(double f) {
    plat::with_all<core::obj_new_shoe_button>([f](core::obj_new_shoe_button& b) { b.image_index = f; });
}

// Resets texts only. Both callers have already changed the ledger and mirrored its money, so the
// amounts behind these texts are not decided here.
void clear_table_stake_texts() {
    for (std::string* s : {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str, &g::bet_banker8_str,
                           &g::bet_tie_str, &g::bet_player_str, &g::bet_banker_str, &g::bet_total_str})
        *s = "$0";
}

// The cards are destroyed, but the score display is only hidden, so that object outlives the hand.
void remove_hand_cards() {
    shell::instance_destroy_object<core::obj_P1>();
    shell::instance_destroy_object<core::obj_P2>();
    shell::instance_destroy_object<core::obj_P3>();
    shell::instance_destroy_object<core::obj_B1>();
    shell::instance_destroy_object<core::obj_B2>();
    shell::instance_destroy_object<core::obj_B3>();
    if (core::obj_scores* s = plat::instance_first<core::obj_scores>()) s->visible = false;
}

// Frames a selector by the wallet: 0 when it is covered, 1 (greyed) otherwise.
double wallet_frame(const junket_selector& s) { return g::balance >= s.chip_value() ? 0 : 1; }

bool deal_button_stands() { return plat::instance_exists<obj_deal_button>(); }

// Each threshold is a lower bound: 6,000 gives "5K", and anything under 5,000 gives "1K". The
// label also ends the sprite names, so the chips that look a picture up and the registration that
// paints it must both take it from here.
const char* chip_label(double v) {
    if (v >= 1000000) return "1M";
    if (v >= 250000) return "250K";
    if (v >= 100000) return "100K";
    if (v >= 25000) return "25K";
    if (v >= 5000) return "5K";
    return "1K";
}

// Casino-chip colours of each value: body and the edge inserts.
void chip_colours(double v, uint32_t& body, uint32_t& insert) {
    // The thresholds must stay equal to chip_label's, or a chip would carry the colours of one
    // value and the label of another.
    if (v >= 1000000) body = 0xD4AF37, insert = 0x12203F;
    else if (v >= 250000) body = 0x7D3C98, insert = 0xF6EFD9;
    else if (v >= 100000) body = 0x1B1B1B, insert = 0xE8C15A;
    else if (v >= 25000) body = 0x1E8449, insert = 0xF6EFD9;
    else if (v >= 5000) body = 0xC0392B, insert = 0xF6EFD9;
    else body = 0x2E6FD8, insert = 0xF6EFD9;
}

// Frame 0 is the plain chip, 1 lays a dark veil over it and 2 adds the gold ring of a selected
// chip; wallet_frame and the selectors rely on these numbers.
void paint_chip(double v, double r, int frame) {
    plat::Gfx& gr = plat::gfx();
    uint32_t body = 0, insert = 0;
    chip_colours(v, body, insert);
    // The margin of 2 holds the shadow and the ring of frame 2. For r = 20 the centre is 22, the
    // middle of the 44 by 44 picture, and the shadow ends exactly at 22 + 2 + 20 = 44.
    const double c = r + 2;
    gr.circle(c + 1, c + 2, r, 0x000000, 0.35);
    gr.circle(c, c, r, body);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        // The spots reach from 0.85 r to 0.99 r, so they stay inside the rim and clear of the
        // inner face, which ends at 0.84 r.
        gr.circle(c + std::cos(a) * r * 0.92, c + std::sin(a) * r * 0.92, r * 0.07, insert);
    }
    // The inner face as wide as the rim's spots leave it.
    gr.circle(c, c, r * 0.84, insert, 1);
    // Drawn over the slightly larger insert disc, this leaves a ring of it visible: from 15.6 to
    // 16.8 units for r = 20.
    gr.circle(c, c, r * 0.78, body);
    gr.circle(c, c, r * 0.84, 0xFFFFFF, 0.5, 1);
    // Fitted to the inner face's width at the letters' top and bottom: a label over the insert ring
    // reads "100K" as "·00K·".
    const std::string label = chip_label(v);
    // For r = 20 the width limit is 27.2. The inner face, of radius 15.6, is still that wide about
    // 7.6 units above and below its centre.
    gr.text(c, c, label, look::fitted(label, look::text(plat::Face::SansBold, r * 0.38, insert), r * 1.36));
    if (frame == 1) gr.circle(c, c, r + 1, 0x0A0F18, 0.6);
    if (frame == 2) {
        gr.circle(c, c, r + 1, look::gold_light, 1, 3);
        gr.circle(c, c, r - 3, 0xFFFFFF, 0.18);
    }
}

}  // namespace

// Call it after the ledger has dropped the stakes: while the ledger still holds them, the next
// mirror_junket_stakes would write the old amounts back.
void clear_junket_stakes() {
    for (std::string* s : {&g::J_bet_player9_str, &g::J_bet_banker9_str, &g::J_bet_player8_str,
                           &g::J_bet_banker8_str, &g::J_bet_tie_str, &g::J_bet_player_str, &g::J_bet_banker_str,
                           &g::J_bet_total_str})
        *s = "$0";
    g::multiplier = g::multiplier_used = g::last_multiplier = 0;
}

// ---- Clear button ----

void obj_clear_button_J::create() {
    sprite = plat::sprite_get("spr_junket_clear");
    // The junket lock-down: nothing but the Clear press moves money until the payout.
    plat::with_all<ob_clear_bets_J>([](ob_clear_bets_J& b) {
        // The frame is only the locked look; `inactive` is what makes the hold and release
        // handlers refuse.
        b.image_index = 2;
        b.inactive = 1;
    });
    set_new_shoe_frame(core::obj_new_shoe_button::kDisabled);
    // The RATE board tests this both when pressed and when it applies a rate, so an answer from a
    // keypad already open can no longer move stakes. The payout sets it back to 1.
    g::multp_enabled = 0;
    // Closing the panel also wakes the mat, which sleeps while the panel is shown.
    close_junket_panel();
    junket_rack_release_selected();
    g::playing_hand = 0;
    g::hand_finished = 1;
    x = 310;
    y = g::y0 + 338;
    flash = 1;
    image_index = 0;
    image_speed = 0;
    alarm_set(11, 5);
    // Lowered so that won and lost chips stay on their spots until the Clear press raises the
    // flags again.
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    if (g::last_round == 1) g::display_end_shoe_msg = 1;
    // The hand is settled: both balances are stored now, as a departure at this frame would store
    // them, so that a kill before the Clear press keeps the hand.
    save_junket_balances();
}

// The press moves no money itself; it raises the flight flags and schedules the payout. Won and
// lost chips still wait, because their flight also needs move_to_wallet, which timer 0 sets.
void obj_clear_button_J::press() {
    shell::play_sound(shell::snd::click);
    // An empty std::function throws when called, so the hook is tested first.
    if (junket_hooks().reset_mat_sides) junket_hooks().reset_mat_sides();
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 1;
    // A second press while the payout is pending must not restart the countdown. The wait is 5
    // frames without table stakes and 10 with them.
    if (alarm_idle(0)) alarm_set(0, g::bet_total == 0 ? 5 : 10);
    image_index = 2;
    // Stops timer 11 from toggling the frame, which would replace the pressed picture.
    flash = 0;
    // 15 frames is later than the payout's 10 at most, so the rack is framed by the wallet after
    // the credit.
    if (obj_J_disp_1K* r = plat::instance_first<obj_J_disp_1K>()) r->alarm_set(1, 15);
}

void obj_clear_button_J::alarm(int n) {
    if (n == 11) {
        // Returning without setting the timer again is what ends the flashing.
        if (flash != 1) return;
        image_index = image_index == 3 ? 0 : 3;
        alarm_set(11, 15);
        return;
    }
    if (n == 1) {
        // The flags outlast the marking of the chips by 5 frames, the time in which begin_step can
        // send them off.
        g::clear_lose_bets = 0;
        g::clear_win_bets = 0;
        plat::instance_destroy(this);
        return;
    }
    if (n != 0) return;
    // The payout, in one step.
    for (int i = 0; i < core::kSpotCount; ++i) {
        const auto s = static_cast<core::bet_spot>(i);
        // The chips are marked before the ledger closes the hand, while the stakes that pick out
        // their spots still stand.
        if (spot_stake(s) == 0) continue;
        plat::with_all<obj_J_chip_parent>([s](obj_J_chip_parent& c) {
            // Won and lost chips are marked alike; move_win or move_lose then decides the
            // direction. Subtracting g::y0 turns the room position into one relative to the table.
            if (in_junket_spot(s, c.x, c.y - g::y0)) c.move_to_wallet = 1;
        });
    }
    // The ledger credits the hand once: each return to the wallet, each junket stake's return to the
    // fund (the fund gets back only what its own stakes won).
    // The hand was stored when it settled; the credit stores nothing new.
    const double sum = core::ledger_credit(ledger());
    // The order matters: credit, then close the hand, then mirror. The fund text below is made
    // from g::junket_balance, which would still be the old amount before the mirror.
    core::ledger_end_hand(ledger());
    mirror_money();
    remove_hand_cards();
    g::junket_balance_str = shell::money_text(static_cast<int64_t>(std::llround(g::junket_balance)));
    clear_table_stake_texts();
    clear_junket_stakes();
    close_junket_panel();
    g::multp_enabled = 1;
    g::clear_natural_bets = 0;
    if (g::naturals_disable == 1)
        if (obj_mat_J* m = plat::instance_first<obj_mat_J>()) m->image_index = 1;
    // After the last round the new shoe button comes back instead of a deal button.
    if (g::last_round == 1) set_new_shoe_frame(core::obj_new_shoe_button::kReady);
    alarm_set(1, 5);
    // Seven frames let this button go first, at five. Until a deal button stands the rack refuses
    // presses, so no chip can be selected in between.
    if (g::last_round == 0)
        if (obj_junket_ctrl* c = plat::instance_first<obj_junket_ctrl>()) c->alarm_set(3, 7);
    if (sum > 0) shell::play_sound(shell::snd::coins);
}

// ---- CLEAR BETS ----

void junket_refund() {
    // The ledger gives the stakes back first and the globals are copied from it; the resets below
    // only clear what described those stakes.
    core::ledger_refund(ledger());
    mirror_money();
    if (junket_hooks().reset_mat_sides) junket_hooks().reset_mat_sides();
    clear_junket_stakes();
    clear_table_stake_texts();
    g::current_amt = 0;
    g::clear_win_bets = g::clear_lose_bets = g::clear_tie_bets = 0;
    // The chips vanish at once, with no flight to the wallet. The parent is abstract, so this
    // concerns the chips of each value.
    shell::instance_destroy_object<obj_J_chip_parent>();
}

void ob_clear_bets_J::create() {
    sprite = plat::sprite_get("spr_junket_clear_bets");
    image_speed = 0;
    image_index = 0;
    image_xscale = 1.1;
    y -= 345;
    // Hidden until timer 0 sets the final place and scale one step later; a release is refused
    // while it is hidden.
    visible = false;
    alarm_set(0, 1);
}

void ob_clear_bets_J::alarm(int n) {
    if (n != 0) return;
    // At full size on the table's top edge, right of the total of the stakes (which keeps a line
    // of its own) and left of the stake spots.
    image_xscale = image_yscale = 1;
    x = 182;
    y = g::y0 + 402;
    visible = true;
}

void ob_clear_bets_J::step() {
    plat::Engine& e = plat::engine();
    // Puts the held look back once the finger lifts or slides off the button. Testing for frame 1
    // leaves the locked frame 2 alone.
    if (inactive == 0 && image_index == 1 && !(e.touch_held() && contains_point(e.mouse_x(), e.mouse_y())))
        image_index = 0;
}

void ob_clear_bets_J::tap_hold() {
    if (g::show_junket == 1) return;
    if (g::bet_total > 0 && inactive == 0) image_index = 1;
}

void ob_clear_bets_J::tap_release() {
    // While the panel covers the button a release belongs to the panel.
    if (g::show_junket == 1 || !visible) return;
    if (g::bet_total <= 0 || inactive != 0) return;
    // Stakes can be taken back only while the ledger is still in its betting state, even if the
    // button is not locked yet.
    if (ledger().state != core::hand_state::betting) return;
    shell::play_sound(shell::snd::click);
    junket_refund();
    if (obj_deal_button* d = plat::instance_first<obj_deal_button>()) d->alarm_set(3, 1);
    image_index = 0;
    // Must follow the refund. With 4,000 in the wallet and 5,000 staked, the 5K selector is
    // greyed; after the refund the wallet holds 9,000 and it is ready again.
    junket_rack_refresh();
}

// ---- chip rack ----

void junket_rack_refresh() {
    g::current_amt = 0;
    g::chip_selected_status = 0;
    plat::with_all<junket_selector>([](junket_selector& s) { s.image_index = wallet_frame(s); });
}

// Touches pictures only, and only those in frame 2; unlike the full refresh it leaves
// g::current_amt and the selected status as they are.
void junket_rack_release_selected() {
    plat::with_all<junket_selector>([](junket_selector& s) {
        if (s.image_index == 2) s.image_index = wallet_frame(s);
    });
}

void junket_selector::create() {
    image_speed = 0;
    image_index = 0;
    image_xscale = image_yscale = kRackChipScale;
    depth = -10;
    char name[40];
    // chip_value is virtual, which works here because create runs on the finished object, not in a
    // constructor. The longest name, with "250K", fits the buffer easily.
    std::snprintf(name, sizeof name, "spr_junket_chip_%s", chip_label(chip_value()));
    sprite = plat::sprite_get(name);
}

void junket_selector::tap_press() {
    // While the panel covers the rack a press belongs to the panel.
    if (g::show_junket == 1) return;
    // A wallet equal to the chip's value is enough: 5,000 can select the 5K chip.
    if (!deal_button_stands() || g::balance < chip_value()) return;
    image_index = 2;
    g::current_amt = chip_value();
    g::chip_selected_status = 1;
    // Reframing the others keeps at most one selector in frame 2, matching the single amount in
    // g::current_amt.
    plat::with_all<junket_selector>([this](junket_selector& s) {
        if (&s != this) s.image_index = wallet_frame(s);
    });
    shell::play_sound(shell::snd::click);
}

void junket_selector::draw() { draw_self(); }

void obj_J_disp_1K::create() {
    junket_selector::create();
    // The one-step wait lets the refresh also reach selectors created after this one in the same
    // step.
    alarm_set(0, 1);
}

void obj_J_disp_1K::alarm(int n) {
    // Timer 0 is the refresh after creation, timer 1 the one that the Clear press asks for.
    if (n == 0 || n == 1) junket_rack_refresh();
}

void obj_J_disp_1K::end_step() {
    // Greys even a selected chip: with 30,000 in the wallet, staking 25,000 leaves 5,000 and the
    // 25K selector drops to frame 1. It never makes a chip ready again; that takes a refresh, a
    // release or a press on another selector.
    plat::with_all<junket_selector>([](junket_selector& s) {
        if (s.chip_value() > g::balance) s.image_index = 1;
    });
}

// ---- spot chips ----

void obj_J_chip_parent::create() {
    move_win = move_lose = move_to_wallet = 0;
    image_speed = 0;
    char name[40];
    std::snprintf(name, sizeof name, "spr_junket_spot_%s", chip_label(chip_value()));
    sprite = plat::sprite_get(name);
}

// Each flight needs a table-wide flag and the chip's own marks. The natural flight does without
// move_to_wallet, so it can run before the payout.
void obj_J_chip_parent::begin_step() {
    const double wy = g::y0 + kWalletYRel;
    if (g::clear_lose_bets == 1 && move_lose == 1 && move_to_wallet == 1) move_towards_point(kOffX, kOffY, kChipSpeed);
    if (g::clear_win_bets == 1 && move_win == 1 && move_to_wallet == 1) move_towards_point(kWalletX, wy, kChipSpeed);
    if (g::clear_natural_bets == 1 && natural == 1 && move_lose == 1) move_towards_point(kOffX, kOffY, kChipSpeed);
    // Tested each step, moving or not, so a chip laid within 15 units of the wallet point would
    // disappear at once.
    if (std::hypot(x - kWalletX, y - wy) < 15 || y < g::y0 - 50) plat::instance_destroy(this);
}

void obj_J_chip_parent::draw() { place.draw(*this); }

// Picks the largest chip not above the value: 7,000 gives a 5K chip, and below 1,000 the result is
// null, which callers must expect.
obj_J_chip_parent* make_junket_spot_chip(double value, double x, double y, bool natural, double depth) {
    obj_J_chip_parent* c = nullptr;
    if (value >= 1000000) c = plat::instance_create<obj_J_chip_1KK>(x, y);
    else if (value >= 250000) c = plat::instance_create<obj_J_chip_250K>(x, y);
    else if (value >= 100000) c = plat::instance_create<obj_J_chip_100K>(x, y);
    else if (value >= 25000) c = plat::instance_create<obj_J_chip_25K>(x, y);
    else if (value >= 5000) c = plat::instance_create<obj_J_chip_5K>(x, y);
    else if (value >= 1000) c = plat::instance_create<obj_J_chip_1K>(x, y);
    if (!c) return nullptr;
    c->natural = natural ? 1 : 0;
    // Lasts for all but the 1K chip, whose end_step sets its own depth each frame: at y = 600 that
    // is -1100 + 12 = -1088.
    c->depth = depth;
    return c;
}

// Paints two pictures per chip value, one for the rack and one for the spots, under the names that
// the create methods look up.
void register_junket_chip_art() {
    for (double v : core::kChipValues) {
        const std::string label = chip_label(v);
        plat::sprite_paint("spr_junket_chip_" + label, 44, 44, 3, 22, 22, [v](int f) { paint_chip(v, 20, f); });
        uint32_t body = 0, insert = 0;
        chip_colours(v, body, insert);
        shell::paint_slanted_chip_picture("spr_junket_spot_" + label, {body, insert, insert}, label);
    }
    // Frame 3 is the bright half of the flash and 2 the pressed look; frame 1 is painted like 0,
    // and the button does not use it.
    plat::sprite_paint("spr_junket_clear", 104, 60, 4, 0, 0, [](int f) {
        plat::Gfx& gr = plat::gfx();
        const bool flash = f == 3, pressed = f == 2;
        gr.round_rect(3, 5, 103, 59, 12, 0x000000, 0.35);
        gr.round_rect(0, 0, 100, 54, 12, look::gold_deep);
        gr.gradient_rect(4, 4, 96, 50, flash ? 0xF5D77A : (pressed ? 0x5A2A22 : 0xD9503F),
                         flash ? 0xC79A3A : (pressed ? 0x3A1612 : 0x8E2A1F));
        gr.round_rect(2, 2, 98, 52, 11, look::gold_light, 1, true, 2);
        gr.text(50, 27, "CLEAR", look::text(plat::Face::SansBold, 15, flash ? look::navy_deep : look::ivory));
    });
    // Frames: 0 at rest, 1 held, 2 locked, as the button's handlers and the Clear button set them.
    plat::sprite_paint("spr_junket_clear_bets", 120, 42, 3, 0, 0, [](int f) {
        plat::Gfx& gr = plat::gfx();
        const bool locked = f == 2, held = f == 1;
        gr.round_rect(3, 4, 119, 41, 10, 0x000000, 0.35);
        gr.round_rect(0, 0, 116, 38, 10, locked ? 0x555555 : look::gold_deep);
        gr.gradient_rect(3, 3, 113, 35, locked ? 0x4A4F5A : (held ? 0x0E1A33 : 0x23407A),
                         locked ? 0x2C3038 : look::navy_deep);
        gr.round_rect(2, 2, 114, 36, 9, locked ? 0x888888 : look::gold_light, 1, true, 1.5);
        // The label is fitted inside the rim.
        gr.text(58, 19, "CLEAR BETS",
                look::fitted("CLEAR BETS", look::text(plat::Face::SansBold, 12, locked ? 0x9AA0AA : look::ivory), 102));
    });
}

}  // namespace tables

// The eights table's controller, commission board, mat, chip selectors and its deal, clear and
// clear-bets buttons.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "core/rules/eos.h"
#include "core/scoreboard_panel.h"
#include "core/sequencer.h"
#include "core/tracking.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "shell/app_wide.h"
#include "shell/globals.h"
#include "shell/chip_art.h"
#include "shell/look.h"
#include "shell/number_text.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "tables/chips.h"
#include "tables/mats.h"
#include "tables/table_places.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace eights {
namespace {

using core::eights::kKinds;

constexpr const char* kNextHandSound = "eights_next";
constexpr const char* kCueSound = "eights_cue";
// The prompts reach 100 (units) and 140 (switch) units right of the tap point.
constexpr double kUnitsPromptMaxX = 615, kSwitchPromptMaxX = 575;

obj_tambel_ctrl* controller() { return plat::instance_first<obj_tambel_ctrl>(); }

void deselect_all() {
    for (int k = 0; k < kKinds; ++k)
        if (eights_selector* s = selector(k)) s->selected = 0;
}

void new_shoe_frame(double frame) {
    plat::with_all<core::obj_new_shoe_button>([frame](core::obj_new_shoe_button& b) { b.image_index = frame; });
}

void unlock_clear_bets() {
    plat::with_all<ob_clear_bets_L>([](ob_clear_bets_L& b) {
        b.image_index = 0;
        b.inactive = 0;
    });
}

void hide_scores() {
    plat::with_all<core::obj_scores>([](core::obj_scores& sc) { sc.visible = false; });
}

// Stops the natural clearing of the hand just settled, so stakes laid for the next hand are never
// taken by the previous hand's late closing steps.
void stop_natural_clearing() {
    plat::with_all<core::obj_clear_naturals>([](core::obj_clear_naturals& c) {
        for (int n = 0; n <= 3; ++n) c.alarm_set(n, 0);
    });
}

// Where a spot's outcome badge (64 x 28, its origin at its left end's middle) stands: on the spot's
// lower row, in the corner its chip markers leave free. On a side-bet spot the markers fill the row
// from the left and the badge takes the right end, under the name and the odds; on a long row the
// markers start past the stake and the badge takes the left end, under the stake.
void badge_point(bet_spot s, double& bx, double& by) {
    const spot_zone& z = zone_of(s);
    bx = zone_is_narrow(z) ? z.r - 68 : z.l + 4;
    by = g::y0 + z.b - (zone_is_narrow(z) ? 14 : 15);
}

void make_badge(bet_spot s, core::spot_outcome outcome) {
    double x = 0, y = 0;
    badge_point(s, x, y);
    plat::Instance* b = hooks().make_badge ? hooks().make_badge(outcome, x, y) : nullptr;
    outcome_handle(s) = b;
}

plat::TextStyle style(plat::Face f, double size, uint32_t color, plat::HAlign h = plat::HAlign::Center) {
    return look::text(f, size, color, h);
}

using tables::from;
using tables::make;

// What the eights table lays after the felt (whose DEAL stands left of the house tally): the
// tally, the colour-up, CLEAR BETS and the statistics.
constexpr tables::place kEightsPlaces[] = {
    {make<obj_house_comm>, 576, 338},
    {make<ob_color_up>, 230, 760},
    {make<ob_clear_bets_L>, 120, 756},
    {make<shell::obj_show_stats>, 622, 15},
};
// The selector row, drawn 1.4 times: four chips evenly spaced right of EXCHANGE, their halos clear
// of each other, of the mat above and of the statistics board below (each moves 9 up when made).
constexpr double kSelectorScale = 1.4;
constexpr tables::place kSelectorPlaces[] = {
    {make<obj_888>, 342, 775, from::y0, kSelectorScale},
    {make<obj_8888>, 444, 775, from::y0, kSelectorScale},
    {make<obj_88888>, 546, 775, from::y0, kSelectorScale},
    {make<obj_888888>, 648, 775, from::y0, kSelectorScale},
};

}  // namespace

void outcome_badge_point(bet_spot s, double& x, double& y) { badge_point(s, x, y); }

// ---------------- the money side of a hand's end ----------------

// Natural hands only: the four side spots and the natural counters.
void script_process_naturals_L() {
    const int p = static_cast<int>(g::P_total), b = static_cast<int>(g::B_total);
    for (bet_spot s : {bet_spot::p9, bet_spot::b9, bet_spot::p8, bet_spot::b8}) {
        if (stake(s) == 0) continue;
        const core::eights::spot_settlement r = core::ledger_settle_eights(tables::ledger(), s, p, b, true);
        spot_winnings(s) = r.winnings;
        make_badge(s, r.outcome);
    }
    tables::mirror_money();
    if (p == 9) g::P9_count += 1;
    if (b == 9) g::B9_count += 1;
    if (p == 8) g::P8_count += 1;
    if (b == 8) g::B8_count += 1;
}

// Every hand: Tie, Player and Banker, with the commission of a winning Banker stake.
void script_process_other_bets_L() {
    const int p = static_cast<int>(g::P_total), b = static_cast<int>(g::B_total);
    for (bet_spot s : {bet_spot::tie, bet_spot::player, bet_spot::banker}) {
        const core::eights::spot_settlement r = core::ledger_settle_eights(tables::ledger(), s, p, b, false);
        spot_winnings(s) = r.winnings;
        if (stake(s) == 0) continue;
        make_badge(s, r.outcome);
    }
    tables::mirror_money();
}

// ---------------- controller ----------------

void obj_tambel_ctrl::create() {
    visible = true;
    depth = -3;
    core::reset_dealt_shoe(false);
    for (int s = 0; s < core::kSpotCount; ++s) won_flag(static_cast<bet_spot>(s)) = 0;
    g::chip_selected = "none";
    g::bet_area = "none";
    g::chip_selected_status = 0;
    g::show_place_bet_msg = 1;
    g::naturals = 0;
    g::naturals_disable = 0;
    g::display_end_shoe_msg = 0;
    g::last_round_alert = 0;
    g::last_round = 0;
    g::fires.game_over = 0;
    g::eos.EOS_processed = 0;
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    g::clear_natural_loses = 0;
    g::clear_natural_wins = 0;
    g::card_speed = 70;
    g::time_delay = 4;

    g::house_comm_str = core::eights::tally_text(shell::load_setting(shell::key::Comission));
    if (auto* board = plat::instance_first<core::ob_scoreboard>()) board->y -= 70;

    // The information board stands below the selector row, whose chips reach y0 + 808.
    tables::lay_felt({.mat = make<obj_mat_L>, .deal = make<obj_deal_button_L>, .deal_x = 210, .board_y = 818});
    tables::lay(kEightsPlaces);
    const std::vector<plat::Instance*> sel = tables::lay(kSelectorPlaces);
    for (size_t k = 0; k < sel.size(); ++k) g::chip[k + 1] = sel[k];
    for (int kind : {1, 2, 4}) plat::instance_create<shell::ob_promo>(0, g::y0 + 800)->selec = kind;

    shell::play_sound(kNextHandSound);

    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    const shell::EightsValues v = shell::read_eights(ini);
    ini.close();
    g::balance_tambel = v.tambel;
    // The table's money is the ledger's from here: the chips held, their value and the tally.
    core::ledger_load_eights(tables::ledger(), {v.c_888, v.c_8888, v.c_88888, v.c_888888}, v.comission);
    tables::mirror_money();
}

void obj_tambel_ctrl::begin_step() {
    for (int k = 0; k < kKinds; ++k) {
        eights_selector* s = selector(k);
        if (!s) continue;
        const bool held = holding(k) > 0;
        if (s->selected == 1 && !held) s->selected = 0;
        s->image_index = s->selected == 1 ? 2 : held ? 0 : 1;
    }
}

void obj_tambel_ctrl::alarm(int n) {
    if (n != 4) return;
    shell::play_sound(kNextHandSound);
    if (g::last_round == 1) {
        new_shoe_frame(core::obj_new_shoe_button::kReady);
        shoe_over = 1;
        return;
    }
    plat::instance_create<obj_deal_button_L>(310, g::y0 + 338);
    g::show_place_bet_msg = 1;
}

void obj_tambel_ctrl::draw() {
    const auto* board = plat::instance_first<obj_house_comm>();
    if (!board) return;
    // The figure is fitted to the board's face.
    plat::gfx().text(board->x + (kCommW - 4) / 2, board->y + 37, g::house_comm_str,
                     look::fitted(g::house_comm_str, style(plat::Face::SansBold, 17, 0xFFFF80), kCommW - 16));
    // The shoe is over: say so where the please-bet sign stood.
    if (shoe_over == 1) tables::draw_end_of_shoe();
}

void obj_tambel_ctrl::key_release(const plat::KeyEvent& k) {
    if (k.key == plat::Key::Char && k.ch == 'P') open_exchange();
}

void obj_house_comm::create() {
    x -= 420;
    depth = 2;
    sprite = plat::sprite_get("spr_eights_comm");
}

// ---------------- mat ----------------

void obj_mat_L::create() {
    depth = 10;
    mat_click_enabled = 1;
    sprite = plat::sprite_get("spr_eights_mat");
}

void obj_mat_L::global_release() { alarm_set(1, 1); }

void obj_mat_L::alarm(int n) {
    if (n == 2) {
        mat_click_enabled = 0;
        alarm_set(3, 5);
        return;
    }
    if (n == 3) {
        mat_click_enabled = 1;
        return;
    }
    if (n != 1) return;
    if (mat_click_enabled != 1 || plat::instance_exists<obj_clear_button_L>()) return;
    const double px = plat::engine().mouse_x(), py = plat::engine().mouse_y();
    const double rel = py - g::y0;
    if (core::eights::in_mat(px, rel) && g::chip_selected_status == 0) {
        plat::sound_stop_all();
        shell::play_sound(kCueSound);
        return;
    }
    const std::optional<bet_spot> spot = core::eights::spot_at(px, rel);
    if (!spot) return;
    g::bet_area = core::eights::spot_name(*spot);
    const std::optional<int> kind = core::eights::kind_of(g::chip_selected);
    if (!kind) return;
    const int held = core::eights::chip_count(holding(*kind));
    const double c = counter(*spot, *kind);
    const double v = core::eights::kChipValue[static_cast<size_t>(*kind)];
    switch (core::eights::tap_on_spot(held, core::eights::chip_count(c))) {
        case core::eights::tap_action::nothing: break;
        case core::eights::tap_action::stake_one: {
            if (!core::ledger_stake_chips(tables::ledger(), *spot, *kind, v, 1)) break;
            tables::mirror_money();
            double mx = 0, my = 0;
            marker_point(*spot, *kind, false, mx, my);
            make_marker(*spot, *kind, mx, g::y0 + my);
            break;
        }
        case core::eights::tap_action::open_units: {
            // Near the right edge the prompt moves in so both answers stay on the screen.
            const double tx = std::min(px, kUnitsPromptMaxX);
            plat::instance_create<obj_tambel_prompt>(tx, py);
            plat::instance_create<obj_1unit>(tx - 28, py - 9);
            plat::instance_create<obj_8units>(tx + 28, py - 9);
            mat_click_enabled = 0;
            break;
        }
        case core::eights::tap_action::open_raise:
        case core::eights::tap_action::open_lower: {
            const bool raise = core::eights::tap_on_spot(held, core::eights::chip_count(c)) == core::eights::tap_action::open_raise;
            const double tx = std::min(px, kSwitchPromptMaxX);
            auto* p = plat::instance_create<obj_tambel_prompt2>(tx, py);
            p->image_index = raise ? 0 : 1;
            g::previous_units = raise ? 1 : 8;
            plat::instance_create<obj_yes>(tx + 35, py - 7);
            plat::instance_create<obj_no>(tx + 95, py - 7);
            mat_click_enabled = 0;
            break;
        }
    }
}

void obj_mat_L::draw() {
    plat::Gfx& gx = plat::gfx();
    const double y0 = g::y0;
    if (sprite) gx.sprite(*sprite, 0, x - 300, y);
    auto whole = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
    // Drawn every frame, made only when their amounts change.
    auto dollars = [](double v) { return "$" + std::to_string(static_cast<long long>(std::llround(v))); };
    static shell::number_text wallet_text(
        [](double v) { return "$ " + std::to_string(static_cast<long long>(std::llround(v))); });
    static shell::number_text total_text(whole);
    static shell::number_text stake_texts[core::kSpotCount] = {
        shell::number_text(dollars), shell::number_text(dollars), shell::number_text(dollars),
        shell::number_text(dollars), shell::number_text(dollars), shell::number_text(dollars),
        shell::number_text(dollars)};
    // The wallet is fitted between the left edge and the EXCHANGE button.
    const std::string& wallet = wallet_text.of(g::balance);
    gx.text(90, y0 + 755, wallet, look::fitted(wallet, style(plat::Face::SansBold, 19, 0xFFFFFF), 164));
    const double tx[core::kSpotCount] = {285, 490, 285, 490, 285, 285, 285};
    const double ty[core::kSpotCount] = {447, 447, 502, 502, 559, 614, 669};
    plat::TextStyle st = style(plat::Face::SansBold, 11, 0xFFFFFF, plat::HAlign::Left);
    st.valign = plat::VAlign::Top;
    for (int s = 0; s < core::kSpotCount; ++s)
        gx.text(tx[s], y0 + ty[s], stake_texts[s].of(stake(static_cast<bet_spot>(s))), st);
    plat::TextStyle tot = style(plat::Face::SansBold, 11, look::gold_light, plat::HAlign::Left);
    tot.valign = plat::VAlign::Top;
    // CLEAR BETS stands on the same line: the total keeps left of it.
    double right = 720;
    plat::with_all<ob_clear_bets_L>([&right, y0](ob_clear_bets_L& b) {
        double l = 0, t = 0, r = 0, bo = 0;
        if (b.bounds(l, t, r, bo) && l > 30 && t < y0 + 443 && bo > y0 + 413) right = std::min(right, l);
    });
    tables::draw_total_bets(y0 + 413, right - 6, total_text.of(g::bet_total), tot);
    static const std::string place_bets = "spr_eights_place_bets";  // a name too long to be made every frame
    if (g::show_place_bet_msg == 1 && g::last_round == 0)
        if (const plat::Sprite* pb = plat::sprite_get(place_bets)) gx.sprite(*pb, 0, 335, y0 + 10);
}

// ---------------- selectors ----------------

eights_selector* selector(int kind) {
    if (kind < 0 || kind >= kKinds) return nullptr;
    plat::Instance* i = g::chip[static_cast<size_t>(kind + 1)].get();
    return i && i->is_a(eights_selector::static_kind()) ? static_cast<eights_selector*>(i) : nullptr;
}

void eights_selector::create() {
    y -= 9;
    depth = -1;
    image_speed = 0;
    static const char* names[kKinds] = {"spr_eights_sel_888", "spr_eights_sel_8888", "spr_eights_sel_88888",
                                        "spr_eights_sel_888888"};
    sprite = plat::sprite_get(names[chip_kind()]);
}

void eights_selector::tap_press() {
    if (plat::instance_exists<obj_clear_button_L>() || g::playing_hand != 0 || selectable != 1) return;
    selected = 1;
    if (holding(chip_kind()) <= 0) return;
    image_index = 2;
    g::chip_selected = core::eights::kind_name(chip_kind());
    g::chip_selected_status = 1;
    for (int k = 0; k < kKinds; ++k)
        if (k != chip_kind())
            if (eights_selector* o = selector(k)) o->selected = 0;
}

void eights_selector::draw() {
    draw_self();
    // The count sits on a dark pill so it reads over the chip's lower rim.
    plat::Gfx& gx = plat::gfx();
    const double cy = y + kSelectorR * image_yscale * 0.85;
    gx.round_rect(x - 16, cy - 8, x + 16, cy + 8, 8, look::navy_deep, 0.85);
    gx.text(x, cy, std::to_string(static_cast<long long>(holding(chip_kind()))),
            style(plat::Face::SansBold, 13, 0xFFD700));
}

// ---------------- deal button ----------------

void obj_deal_button_L::create() {
    destroy_badges();
    sprite = plat::sprite_get("spr_eights_deal");
    image_index = 0;
    image_speed = 0;
    depth = -2;
    unlock_clear_bets();
    x = 310;
    y = g::y0 + 338;
    new_shoe_frame(core::obj_new_shoe_button::kReady);
    g::playing_hand = 0;
    g::hand_finished = 0;
    g::current_game += 1;
}

void obj_deal_button_L::tap_press() {
    if (prompt_open()) return;
    image_index = 0;
    image_speed = 0.3;
    shell::play_sound(shell::snd::click);
    g::show_place_bet_msg = 0;
    g::chip_selected_status = 0;
    deselect_all();
    plat::with_all<ob_clear_bets_L>([](ob_clear_bets_L& b) {
        b.image_index = 2;
        b.inactive = 1;
    });
    new_shoe_frame(core::obj_new_shoe_button::kDisabled);
    g::playing_hand = 1;
    g::hand_finished = 0;
    core::ledger_deal(tables::ledger());
}

void obj_deal_button_L::animation_end() {
    image_index = 0;
    image_speed = 0;
    alarm_set(0, 10);
}

void obj_deal_button_L::alarm(int n) {
    if (n == 0) {
        plat::instance_create<core::obj_P1>(core::kCardEntryX, 48);
        shell::play_sound(shell::snd::click);
        shell::instance_destroy_object<obj_deal_button_L>();
    } else if (n == 3) {
        unlock_clear_bets();
        new_shoe_frame(core::obj_new_shoe_button::kReady);
    }
}

// ---------------- clear button ----------------

void obj_clear_button_L::create() {
    g::playing_hand = 0;
    g::hand_finished = 1;
    g::clear_natural_wins = 0;
    // The hand is dealt to its end: the ledger settles it now, whatever runs or freezes later.
    settle_hand_in_ledger();
    x = 310;
    y = g::y0 + 338;
    depth = -2;
    sprite = plat::sprite_get("spr_eights_clear");
    image_index = 0;
    image_speed = 0;
    flash = 1;
    alarm_set(11, 5);
}

void obj_clear_button_L::tap_press() {
    // A second press while the first one's sequence runs changes nothing: that sequence removes
    // the markers and banks the hand.
    if (pressed == 1 || !alarm_idle(2)) return;
    bool staked = false;
    for (int s = 0; s < core::kSpotCount; ++s) staked = staked || stake(static_cast<bet_spot>(s)) != 0;
    if (!staked) {
        alarm_set(2, 1);
        return;
    }
    shell::play_sound(shell::snd::click);
    settle_staked_spots();
    stop_natural_clearing();
    for (int s = 0; s < core::kSpotCount; ++s) spot_winnings(static_cast<bet_spot>(s)) = 0;
    g::clear_natural_loses = 1;
    pressed = 1;
    alarm_set(1, 15);
    image_index = 2;
    flash = 0;
}

void obj_clear_button_L::alarm(int n) {
    switch (n) {
        case 11:
            if (flash != 1) break;
            image_index = image_index == 3 ? 0 : 3;
            alarm_set(11, 15);
            break;
        case 1:
            g::clear_natural_wins = 1;
            for (int s = 0; s < core::kSpotCount; ++s) {
                const auto spot = static_cast<bet_spot>(s);
                if (won_flag(spot) != 1) continue;
                if (plat::Instance* b = outcome_handle(spot).get_any()) plat::instance_destroy(b);
                won_flag(spot) = 0;
            }
            alarm_set(2, 10);
            break;
        case 2: {
            // A hand with nothing staked is credited and ended here (a staked one was at the press);
            // it was stored when it settled, so nothing new is stored.
            core::ledger_credit(tables::ledger());
            core::ledger_end_hand(tables::ledger());
            tables::mirror_money();
            g::P_total = 0;
            g::B_total = 0;
            shell::instance_destroy_object<core::card_object>();
            hide_scores();
            stop_natural_clearing();
            g::house_comm_str = core::eights::tally_text(g::house_comm);
            if (obj_tambel_ctrl* c = controller()) c->alarm_set(4, 1);
            plat::instance_destroy(this);
            break;
        }
        default: break;
    }
}

// ---------------- clear-bets button ----------------

void ob_clear_bets_L::create() {
    sprite = plat::sprite_get("spr_eights_clear_bets");
    image_index = 0;
    image_speed = 0;
    inactive = 0;
    depth = -2;
    x = 205;
    y -= 345;
    visible = false;
    alarm_set(1, 1);
}

void ob_clear_bets_L::step() {
    if (inactive == 1) return;
    if (!plat::engine().touch_held() || !contains_point(plat::engine().mouse_x(), plat::engine().mouse_y()))
        image_index = 0;
}

void ob_clear_bets_L::tap_hold() {
    if (g::bet_total > 0 && inactive == 0) image_index = 1;
}

void ob_clear_bets_L::tap_release() {
    if (g::bet_total <= 0 || inactive != 0) return;
    if (tables::ledger().state != core::hand_state::betting) return;
    refund_stakes();
    g::chip_selected_status = 0;
    if (auto* d = plat::instance_first<obj_deal_button_L>()) d->alarm_set(3, 1);
    eights_save();
    image_index = 0;
    for (int k = 0; k < kKinds; ++k)
        if (eights_selector* s = selector(k)) {
            s->image_index = 0;
            s->selected = 0;
        }
}

void ob_clear_bets_L::alarm(int n) {
    switch (n) {
        case 1:
            // At full size (its label legible), under the house tally's board and clear of it.
            y += 9;
            visible = true;
            break;
        case 11:
            refund_stakes();
            image_index = 0;
            shell::fade_in(this, 0);
            core::ledger_reset_comm(tables::ledger());
            tables::mirror_money();
            eights_save();
            break;
        case 0:
            g::balance_continue = 1;
            g::balance_carried_fwd = g::balance;
            plat::engine().restart_screen();
            break;
        default: break;
    }
}

// ---------------- registration ----------------

void register_eights_laid_pictures() {
    // What the table lays once its shoe is prepared, made in the frames of the preparation.
    tables::set_laid_pictures("TambelGame", [] {
        static constexpr tables::drawn kLaid[] = {
            {"spr_eights_mat"},      {"spr_eights_place_bets"},
            {"spr_eights_comm"},     {"spr_eights_exchange"},
            {"spr_eights_deal"},     {"spr_eights_clear_bets"},
            {"spr_eights_sel_888", 0, kSelectorScale},   {"spr_eights_sel_8888", 0, kSelectorScale},
            {"spr_eights_sel_88888", 0, kSelectorScale}, {"spr_eights_sel_888888", 0, kSelectorScale},
            // The exchange page: its opener pressed, the four chips, the arrows in each of their
            // frames, its two buttons at rest and pressed.
            {"spr_eights_exchange", 1},
            {"spr_plaques_chip", 0},      {"spr_plaques_chip", 1},      {"spr_plaques_chip", 2},
            {"spr_plaques_chip", 3},
            {"spr_eights_arrow_up", 0},   {"spr_eights_arrow_up", 1},   {"spr_eights_arrow_up", 2},
            {"spr_eights_arrow_down", 0}, {"spr_eights_arrow_down", 1}, {"spr_eights_arrow_down", 2},
            {"spr_eights_change_now", 0}, {"spr_eights_change_now", 1},
            {"spr_eights_cancel", 0},     {"spr_eights_cancel", 1},
        };
        tables::foresee_felt(kLaid);
    });
}

void register_eights_sounds() {
    plat::sound_define(kNextHandSound, plat::synth({{660, 0, 0.09, 0.35, 0.004, 0.06, 0, 0.3},
                                                    {990, 0, 0.14, 0.3, 0.004, 0.09, 0, 0.3, 0.08}}));
    plat::sound_define(kCueSound, plat::synth({{520, 380, 0.16, 0.35, 0.004, 0.1, 0, 0.2}}));
}

}  // namespace eights

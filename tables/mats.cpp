#include "tables/mats.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/rules/junket_rules.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/number_text.h"
#include "shell/routines.h"
#include "shell/rules/texts.h"
#include "shell/sounds.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "shell/dialogs.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/junket.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {
namespace {

using core::bet_spot;

constexpr const char* kSelectChipFirst = "snd_sel_chip_first";

std::string& stake_text(bet_spot s) {
    std::string* all[] = {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str, &g::bet_banker8_str,
                          &g::bet_tie_str,     &g::bet_player_str,  &g::bet_banker_str};
    return *all[static_cast<int>(s)];
}
std::string& drawn_text(bet_spot s) {
    std::string* all[] = {&g::bp9_str, &g::bb9_str, &g::bp8_str, &g::bb8_str, &g::bt_str, &g::bp_str, &g::bb_str};
    return *all[static_cast<int>(s)];
}

std::string plain(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// Sets a mirror text only when it differs, so a frame at rest copies nothing.
void mirror_text(std::string& mirror, const std::string& text) {
    if (mirror != text) mirror = text;
}

constexpr double kMatW = 680, kMatH = 320;

// The felt: a navy-rimmed green cloth with the seven spots, Player blue and Banker red, gold trim.
void paint_mat(int frame) {
    plat::Gfx& gx = plat::gfx();
    gx.round_rect(0, 0, kMatW, kMatH, 18, look::navy_deep);
    gx.gradient_rect(6, 6, kMatW - 6, kMatH - 6, 0x137049, 0x0A4A30);
    gx.round_rect(4, 4, kMatW - 4, kMatH - 4, 16, look::gold_mid, 1, true, 3);
    // The table area header (total) and the wallet well on the left.
    gx.round_rect(14, 14, 250, 300, 12, 0x0B3A27, 0.85);
    gx.round_rect(14, 14, 250, 300, 12, look::gold_deep, 0.8, true, 1.5);
    // The pay table in the well.
    gx.text(132, 70, "BACCARAT", look::text(plat::Face::SerifBold, 18, look::gold));
    gx.line(40, 88, 224, 88, 1.5, look::gold_deep);
    const char* rows[][2] = {{"NATURAL 9", "7 : 1"}, {"NATURAL 8", "7 : 1"}, {"TIE", "8 : 1"},
                             {"PLAYER", "1 : 1"},    {"BANKER", "0.95 : 1"}};
    for (int i = 0; i < 5; ++i) {
        const double ry = 118 + i * 34;
        gx.text(36, ry, rows[i][0], look::text(plat::Face::SansBold, 10, 0xF6EFD9, plat::HAlign::Left));
        gx.text(228, ry, rows[i][1], look::text(plat::Face::SansBold, 10, look::gold_light, plat::HAlign::Right));
    }
    gx.text(132, 284, "PLAY MONEY ONLY", look::text(plat::Face::Sans, 10, 0xF6EFD9));
    // Spots, in mat coordinates (the mat stands at x 20, y y0 + 408).
    struct Box {
        double x1, y1, x2, y2;
        uint32_t fill;
        const char* label;
    };
    const Box boxes[] = {
        {257, 32, 461, 89, 0x1B3F7A, "PLAYER 9"},  {462, 32, 659, 89, 0x7B241C, "BANKER 9"},
        {257, 90, 461, 144, 0x1B3F7A, "PLAYER 8"}, {462, 90, 659, 144, 0x7B241C, "BANKER 8"},
        {257, 145, 659, 201, 0x1E6B3E, "TIE  8 : 1"}, {257, 202, 659, 256, look::player_blue, "PLAYER  1 : 1"},
        {257, 257, 659, 307, look::banker_red, "BANKER  0.95 : 1"},
    };
    const bool closed = frame == 1;
    for (int i = 0; i < 7; ++i) {
        const Box& b = boxes[i];
        const uint32_t fill = closed && i < 4 ? 0x3A4452 : b.fill;
        gx.round_rect(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, 8, fill, 0.85);
        gx.round_rect(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, 8, look::gold, 0.9, true, 1.5);
        // On the narrow side-bet spots the name stands in the top right corner, above the chips; on
        // the long rows at the right end, clear of the chips and the outcome marker.
        const bool narrow = i < 4;
        plat::TextStyle t = look::text(plat::Face::SansBold, 10, 0xF6EFD9, plat::HAlign::Right,
                                       narrow ? plat::VAlign::Top : plat::VAlign::Middle);
        t.alpha = 0.75;
        // The name keeps off the spot's gold rim (its inside 3.5 units below the spot's top).
        gx.text(narrow ? b.x2 - 10 : b.x2 - 12, narrow ? b.y1 + 4 : (b.y1 + b.y2) / 2, b.label, t);
    }
}

void paint_please_bet(int) {
    plat::Gfx& gx = plat::gfx();
    gx.round_rect(0, 0, 250, 46, 20, 0x000000, 0.35);
    gx.round_rect(2, 2, 248, 44, 18, look::navy);
    gx.round_rect(2, 2, 248, 44, 18, look::gold, 1, true, 2);
    gx.text(125, 23, "PLACE YOUR BETS", look::text(plat::Face::SansBold, 14, look::gold_light));
}

}  // namespace

// ---------------- the shared mat ----------------

void mat_base::create() {
    sprite = plat::sprite_get("spr_mat_nor");
    image_speed = 0;
    image_index = 0;
    depth = 500;
    g::current_amt = 0;
}

void mat_base::global_press() {
    const plat::Engine& e = plat::engine();
    take_press(e.mouse_x(), e.mouse_y());
}

bool mat_base::spot_open(bet_spot s) const { return !core::is_natural_spot(s) || g::naturals_disable == 0; }

void mat_base::on_stake(bet_spot, double) {}

void mat_base::on_refused(core::stake_result, double) {}

bool mat_base::junket_part(double, double& j) const {
    j = 0;
    return true;
}

bool mat_base::take_press(double px, double py) {
    const auto spot = core::spot_at(px, py - g::y0);
    if (!spot || !plat::instance_exists<obj_deal_button>()) return false;
    if (g::chip_selected_status == 0) {
        // The prompt starts again from its beginning on every such press.
        if (g::sound_on == 1) plat::sound_play(kSelectChipFirst);
        return false;
    }
    const double a = g::current_amt;
    const bet_spot s = *spot;
    double j = 0;
    if (a <= 0 || !spot_open(s) || !junket_part(a, j)) return false;
    // The ledger checks the table limit, the wallet and the fund, and takes the stake.
    const core::stake_result r = core::ledger_stake(ledger(), s, a, j, g::max_bet);
    if (r != core::stake_result::taken) {
        on_refused(r, a);
        return false;
    }
    mirror_money();
    stake_text(s) = shell::money_text(static_cast<int64_t>(spot_stake(s)));
    on_stake(s, a);
    g::bet_total_str = shell::money_text(static_cast<int64_t>(g::bet_total));
    g::amount_str = plain(g::bet_total);
    g::amount_str1 = g::bet_total_str;
    rebuild_stack(s);
    shell::play_sound(shell::snd::chip);
    return true;
}

void mat_base::rebuild_stack(bet_spot s) {
    shell::instance_destroy_object(spot_chip_kind(s));
    shell::activate_objects();
    const anchor a = kStackAnchors[static_cast<size_t>(s)];
    double y = g::y0 + a.y_rel;
    const auto values = core::split_stake(spot_stake(s));
    const int n = static_cast<int>(values.size());
    for (int k = 0; k < n; ++k) {
        spot_chip* c = make_spot_chip(s, values[k], a.x, y);
        place_in_stack(s, k, n, *c, c->place);
        y -= 2;
    }
}

void place_in_stack(bet_spot s, int k, int n, plat::Instance& chip, shell::chip_place& place) {
    // The stack stands on the spot's bottom edge: on the narrow side-bet spots at the right, under the
    // name; on the long rows between the stake and the outcome marker.
    struct Spot {
        double face_x, bottom;
    };
    static constexpr Spot kSpots[] = {{446, 497}, {644, 497}, {446, 552}, {644, 552},
                                      {422, 607}, {422, 662}, {422, 713}};
    const Spot& p = kSpots[static_cast<size_t>(s)];
    place.set(chip, p.face_x, g::y0 + p.bottom - shell::kSlantBelowFace - shell::stack_rise(k, n));
    // Only the top chip shows its value; the chips under it show their faces plain.
    chip.image_index = k == n - 1 ? 0 : 1;
}

// The line of "Total Bets" on the mat (from the room's top).
constexpr double kTotalBetsY = 430;

void mat_base::draw() {
    plat::Gfx& gx = plat::gfx();
    const double y0 = g::y0;
    if (sprite) gx.sprite(*sprite, image_index, x + picture_dx(), y + picture_dy());
    // Drawn every frame, made only when their amounts change.
    const auto dollars = [](double v) { return "$" + plain(v); };
    static shell::number_text wallet([](double v) { return "$ " + plain(v); }), total(dollars), digits(plain);
    static shell::number_text stakes[7] = {shell::number_text(dollars), shell::number_text(dollars),
                                           shell::number_text(dollars), shell::number_text(dollars),
                                           shell::number_text(dollars), shell::number_text(dollars),
                                           shell::number_text(dollars)};
    gx.text(90, y0 + 755, wallet.of(g::balance), look::text(plat::Face::SansBold, 16, 0xFFFFFF));
    const double tx[] = {285, 490, 285, 490, 285, 285, 285};
    // On the narrow side-bet spots the stake stands at the top, leaving the spot's lower left to the
    // outcome marker (the chips and the name take the rest of the row).
    const double ty[] = {443, 443, 502, 502, 568, 623, 678};
    for (int i = 0; i < 7; ++i) {
        const auto s = static_cast<bet_spot>(i);
        mirror_text(drawn_text(s), stakes[i].of(spot_stake(s)));
        const bool grey = i < 4 && g::naturals_disable == 1;
        gx.text(tx[i], y0 + ty[i], drawn_text(s),
                look::text(plat::Face::SansBold, 14, grey ? 0xB0B4BA : 0xFFFFFF, plat::HAlign::Left, plat::VAlign::Top));
    }
    mirror_text(g::btot_str, total.of(g::bet_total));
    const plat::TextStyle tot = look::text(plat::Face::SansBold, 10.5, 0xFFFFFF, plat::HAlign::Left, plat::VAlign::Top);
    // In the wallet well's top, clear of the mat's gold frame and of the well's own rim; left of
    // the CLEAR BETS button where it reaches down to the line.
    draw_total_bets(y0 + kTotalBetsY, std::min(clear_bets_left() - 6, 262.0), digits.of(g::bet_total), tot, 40);
    if (g::show_place_bet_msg == 1 && g::last_round == 0)
        if (const plat::Sprite* p = plat::sprite_get("sprPlease")) gx.sprite(*p, 0, 335, y0 + 10);
    if (g::display_end_shoe_msg == 1) draw_end_of_shoe();
}

double mat_base::clear_bets_left() {
    double left = 720;
    const double y = g::y0 + kTotalBetsY;
    auto beside = [&left, y](plat::Instance& b) {
        double l = 0, t = 0, r = 0, bo = 0;
        if (b.bounds(l, t, r, bo) && l > 30 && t < y + 16 && bo > y) left = std::min(left, l);
    };
    plat::with_all<ob_clear_bets>(beside);
    plat::with_all<ob_clear_bets_J>(beside);
    return left;
}

void draw_total_bets(double y, double right, const std::string& digits, const plat::TextStyle& st, double left) {
    plat::Gfx& gx = plat::gfx();
    const std::string label = "Total Bets: $";
    const double column = left + 100;
    if (left + gx.text_width(label, st) < column && column + gx.text_width(digits, st) <= right) {
        gx.text(left, y, label, st);
        gx.text(column, y, digits, st);
        return;
    }
    static std::string one;  // kept: drawn every frame, made without a new allocation
    one.assign(label).append(digits);
    if (left + gx.text_width(one, st) <= right) {
        gx.text(left, y, one, st);
        return;
    }
    // A button close to the left: the label, and the amount on the line below it.
    const std::string amount = "$" + digits;
    gx.text(left, y, "Total Bets:", look::fitted("Total Bets:", st, right - left));
    gx.text(left, y + gx.text_height(amount, st), amount, look::fitted(amount, st, right - left));
}

void draw_end_of_shoe() {
    // Over the top of the table, where the please-bet sign stands between shoes: the scoreboard
    // panel covers the middle of the screen, the home button and the shoe the right-hand side, the
    // ribbons lie under it. Red letters on the green felt hardly stand out: the sign is the red
    // plate with white letters.
    plat::Gfx& gx = plat::gfx();
    const std::string s = "END OF SHOE";
    const double pad = 24, top = g::y0 + kEndOfShoeYRel;
    const plat::TextStyle st = look::fitted(
        s, look::text(plat::Face::SansBold, 26, 0xFFFFFF, plat::HAlign::Center, plat::VAlign::Middle),
        kEndOfShoeWidth - 2 * pad);
    const double half = gx.text_width(s, st) / 2 + pad;
    gx.round_rect(kEndOfShoeX - half, top, kEndOfShoeX + half, top + kEndOfShoeHeight, 12, look::banker_red);
    gx.round_rect(kEndOfShoeX - half, top, kEndOfShoeX + half, top + kEndOfShoeHeight, 12, look::gold, 1, true, 2);
    gx.text(kEndOfShoeX, top + kEndOfShoeHeight / 2, s, st);
}

// ---------------- junket ----------------

void obj_mat_J::create() {
    mat_base::create();
    player_bet = 0;
    banker_bet = 0;
}

bool obj_mat_J::spot_open(bet_spot s) const {
    if (!mat_base::spot_open(s)) return false;
    if (s == bet_spot::player) return banker_bet != 1;
    if (s == bet_spot::banker) return player_bet != 1;
    return true;
}

void obj_mat_J::on_stake(bet_spot s, double) {
    if (s == bet_spot::player) player_bet = 1;
    if (s == bet_spot::banker) banker_bet = 1;
    mirror_junket_stakes();
}

bool obj_mat_J::junket_part(double amount, double& j) const {
    // A stake laid while a rate is in force takes its junket stake from the fund at that rate, now:
    // refused when the junket limit cannot take it (the ledger refuses one the fund cannot cover).
    const core::table_ledger& l = ledger();
    j = amount * l.rate;
    return core::ledger_open_junket_total(l) + j <= core::kJunketBetLimit;
}

void obj_mat_J::on_refused(core::stake_result r, double amount) {
    // The fund cannot cover the junket stake: said, with the rejection sound, as a refused rate is.
    if (r != core::stake_result::over_fund) return;
    shell::play_sound(shell::snd::alert);
    shell::show_message_async_new(
        core::stake_over_fund_message(shell::money_text(static_cast<int64_t>(amount)), ledger().rate));
}

void obj_mat_J::rebuild_stack(bet_spot s) {
    // The junket chip kinds serve every spot: the old stack goes by place.
    struct R {
        double x, y, w, h;
    };
    const R rects[] = {{281, 441, 194, 51}, {484, 441, 195, 51}, {281, 498, 194, 49}, {484, 498, 194, 49},
                       {280, 553, 399, 48}, {280, 610, 399, 35}, {280, 666, 399, 45}};
    const R& r = rects[static_cast<int>(s)];
    shell::instance_destroy_region(r.x, g::y0 + r.y, r.w, r.h, 1, this);
    // Chips of this spot's stack that stand outside the rectangle (a tall stack) go too.
    if (const plat::Kind* k = junket_chip_kind()) {
        const anchor a = kJunketAnchors[static_cast<size_t>(s)];
        for (plat::Instance* c : plat::engine().of_kind(k))
            if (c->x == a.x && c->y <= g::y0 + a.y_rel && in_junket_spot(s, c->x, a.y_rel)) plat::instance_destroy(c);
    }
    shell::activate_objects();
    if (!make_junket_chip) return;
    const anchor a = kJunketAnchors[static_cast<size_t>(s)];
    const bool natural = core::is_natural_spot(s);
    const double depth = (s == bet_spot::p9 || s == bet_spot::b9 || s == bet_spot::tie) ? -1
                         : s == bet_spot::banker                                       ? -5
                                                                                       : -3;
    double y = g::y0 + a.y_rel;
    const auto values = core::split_stake(spot_stake(s));
    const int n = static_cast<int>(values.size());
    for (int k = 0; k < n; ++k) {
        if (auto* c = dynamic_cast<obj_J_chip_parent*>(make_junket_chip(values[k], a.x, y, natural, depth)))
            place_in_stack(s, k, n, *c, c->place);
        y -= 2;
    }
}

void register_mats() {
    plat::sprite_paint("spr_mat_nor", kMatW, kMatH, 2, 0, 0, paint_mat);
    plat::sprite_paint("sprPlease", 250, 46, 1, 0, 0, paint_please_bet);
    // The select-a-chip-first prompt: two soft falling tones.
    plat::sound_define(kSelectChipFirst, plat::synth({{740, 620, 0.12, 0.3, 0.005, 0.08, 0, 0.25},
                                                       {620, 520, 0.16, 0.3, 0.005, 0.1, 0, 0.25, 0.14}}));
    for (const plat::Kind* k : {mat_base::static_kind(), obj_mat::static_kind(), obj_mat_normal::static_kind(),
                                obj_mat_J::static_kind()})
        plat::register_kind(k);
}

}  // namespace tables

// The junket panel: view 2 shows the room area right of the table, where the fund board and the
// RATE board stand. The RATE board asks for a rate on the keypad, checks it against the junket limit
// and the fund, and moves the junket stakes between the fund and the table.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/rules/junket_rules.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/number_text.h"
#include "shell/routines.h"
#include "shell/rules/texts.h"
#include "shell/sounds.h"
#include "tables/junket.h"
#include "tables/mats.h"
#include "tables/table_places.h"
#include "tables/visit_ledger.h"

namespace tables {

namespace {

constexpr double kPanelRoomH = kPanelRoomW * kPanelPortH / kPanelPortW;
// The panel shows the room magnified: its pictures are drawn there at other sizes than in the room's
// view.
constexpr double kMagnified = kPanelPortW / kPanelRoomW;
constexpr double kBoardW = 520, kBoardH = 136;
constexpr double kRateW = 500, kRateH = 140;

std::string money(double v) { return shell::money_text(static_cast<int64_t>(std::llround(v))); }

std::array<std::string*, 7> junket_texts() {
    return {&g::J_bet_player9_str, &g::J_bet_banker9_str, &g::J_bet_player8_str, &g::J_bet_banker8_str,
            &g::J_bet_tie_str,     &g::J_bet_player_str,  &g::J_bet_banker_str};
}

// The mat lies under the panel: while the panel is shown it is put to sleep, so that a press on
// the panel does not stake a chip on the spot beneath it.
plat::Handle<> sleeping_mat;

void mat_asleep(bool asleep) {
    if (asleep) {
        if (obj_mat_J* m = plat::instance_first<obj_mat_J>()) {
            sleeping_mat = m;
            plat::engine().deactivate(m);
        }
        return;
    }
    if (plat::Instance* m = sleeping_mat.get_any()) plat::engine().activate(m);
    sleeping_mat.reset();
}

// The touch of this frame in the room area that the panel shows, when the panel is up.
bool panel_touch(double& rx, double& ry) {
    plat::Engine& e = plat::engine();
    const plat::View& v0 = e.views[0];
    const plat::View& v2 = e.views[2];
    if (!v2.visible || g::show_junket != 1) return false;
    const double cx = (e.mouse_x() - v0.x) * (v0.port_w / v0.w) + v0.port_x;
    const double cy = (e.mouse_y() - v0.y) * (v0.port_h / v0.h) + v0.port_y;
    if (cx <= v2.port_x || cx >= v2.port_x + v2.port_w || cy <= v2.port_y || cy >= v2.port_y + v2.port_h)
        return false;
    rx = v2.x + (cx - v2.port_x) * v2.w / v2.port_w;
    ry = v2.y + (cy - v2.port_y) * v2.h / v2.port_h;
    return true;
}

void paint_panel_button(int frame) {
    plat::Gfx& gr = plat::gfx();
    const bool open = frame == 1;
    gr.round_rect(3, 5, 131, 61, 12, 0x000000, 0.35);
    gr.round_rect(0, 0, 128, 56, 12, look::gold_deep);
    gr.gradient_rect(4, 4, 124, 52, open ? 0xF5D77A : 0x23407A, open ? 0xC79A3A : look::navy_deep, 1, 10);
    gr.round_rect(2, 2, 126, 54, 11, look::gold_light, 1, true, 2);
    gr.text(64, 20, "JUNKET", look::text(plat::Face::SansBold, 14, open ? look::navy_deep : look::gold_light));
    gr.text(64, 39, open ? "HIDE" : "PANEL", look::text(plat::Face::Sans, 10.5, open ? look::navy : look::ivory));
}

void paint_fund_board() {
    plat::Gfx& gr = plat::gfx();
    gr.round_rect(4, 6, kBoardW + 4, kBoardH + 6, 16, 0x000000, 0.4);
    gr.round_rect(0, 0, kBoardW, kBoardH, 16, look::gold_deep);
    gr.gradient_rect(5, 5, kBoardW - 5, kBoardH - 5, 0x1B2F5C, look::navy_deep, 1, 13);
    gr.round_rect(5, 5, kBoardW - 5, kBoardH - 5, 13, look::gold_light, 1, true, 2);
    // The emblem: a gold medallion with a J.
    gr.circle(58, kBoardH / 2, 40, look::gold_deep);
    gr.circle(58, kBoardH / 2, 36, look::gold);
    gr.circle(58, kBoardH / 2, 30, look::navy, 1, 3);
    gr.text(58, kBoardH / 2, "J", look::text(plat::Face::SerifBold, 32, look::navy_deep));
    gr.round_rect(113, 62, kBoardW - 16, 104, 8, 0xF6EFD9);
}

void paint_rate_board(int frame) {
    plat::Gfx& gr = plat::gfx();
    const bool lit = frame > 0;
    gr.round_rect(4, 6, kRateW + 4, kRateH + 6, 14, 0x000000, 0.4);
    gr.round_rect(0, 0, kRateW, kRateH, 14, look::gold_deep);
    gr.gradient_rect(5, 5, kRateW - 5, kRateH - 5, 0x0E5A3A, 0x073823, 1, 11);
    gr.round_rect(5, 5, kRateW - 5, kRateH - 5, 11, lit ? 0xFFF2B0 : look::gold_light, 1, true, lit ? 3 : 2);
    // The rate window.
    gr.round_rect(12, 12, 118, kRateH - 12, 10, lit ? 0xFFF8D8 : 0xF6EFD9);
    gr.round_rect(12, 12, 118, kRateH - 12, 10, look::gold_mid, 1, true, 2);
    gr.text(65, 30, "RATE", look::text(plat::Face::SansBold, 13, look::navy));
    // Level with the stake table's last stake row: on a short 4:3 view the ad banner takes the
    // board's bottom edge (the totals' row).
    gr.text(65, kRateH - 38, "TAP TO SET", look::text(plat::Face::SansBold, 9, look::navy));
    // Row rules of the stake table.
    for (int r = 0; r <= 8; ++r) gr.rect(128, 21 + r * 13.5, kRateW - 10, 21.5 + r * 13.5, look::gold_deep, 0.5);
}

const char* const kRowNames[7] = {"P natural 9", "P natural 8", "B natural 9", "B natural 8", "Tie", "Player", "Banker"};
// Row order on the board: Player 9, Player 8, Banker 9, Banker 8, Tie, Player, Banker.
constexpr int kRowSpot[7] = {0, 2, 1, 3, 4, 5, 6};

}  // namespace

// ---- panel button ----

void obj_show_junket::create() {
    sprite = plat::sprite_get("spr_junket_panel_button");
    image_speed = 0;
    image_index = 0;
    x -= 420;
    plat::View& v = plat::engine().views[2];
    v = plat::View{};
    v.port_x = 20;
    v.port_y = g::y0 + 408;
    v.port_w = kPanelPortW;
    v.port_h = kPanelPortH;
    v.x = kPanelRoomX;
    v.y = kPanelRoomY;
    v.w = kPanelRoomW;
    v.h = kPanelRoomH;
    // The fund board's backdrop covers the whole panel: the table's background is not drawn there
    // (at the panel's magnified scale it was a picture a quarter larger than the screen, made in the
    // frame the panel opened).
    v.background = false;
    // Only what lies in the panel's part of the room is drawn there, at its scale (see
    // foresee_junket_panel): the rest of the room would be made magnified to show nothing.
    v.cull = true;
}

void obj_show_junket::toggle() {
    plat::View& v = plat::engine().views[2];
    if (g::show_junket == 0) {
        v.visible = true;
        g::show_junket = 1;
        image_index = 1;
        mat_asleep(true);
    } else {
        v.visible = false;
        g::show_junket = 0;
        image_index = 0;
        mat_asleep(false);
        // Ready for the next opening, however long after this one it comes.
        foresee_junket_panel();
    }
}

void close_junket_panel() {
    if (obj_show_junket* b = plat::instance_first<obj_show_junket>()) {
        if (b->image_index != 0 || g::show_junket == 1) {
            if (g::show_junket == 0) g::show_junket = 1;  // a dialog hid it: toggle shuts it for good
            b->toggle();
        }
        b->image_index = 0;
    } else {
        g::show_junket = 0;
        plat::engine().views[2].visible = false;
        mat_asleep(false);
    }
}

// ---- fund board ----

void obj_junket_board::create() {
    sprite = plat::sprite_get("spr_junket_board");
    image_speed = 0;
    depth = 10;  // under the RATE board: its backdrop covers the whole panel
}

namespace {
// The boards stand right of the table, outside the room's view: they show in the panel only.
bool drawn_in_panel() { return plat::engine().current_view() == 2; }
}  // namespace

void obj_junket_board::draw() {
    if (!drawn_in_panel()) return;
    plat::Gfx& gr = plat::gfx();
    // The panel's backdrop: a dark lacquer tray with a gold edge behind both boards.
    const double x1 = kPanelRoomX, y1 = kPanelRoomY, x2 = kPanelRoomX + kPanelRoomW, y2 = kPanelRoomY + kPanelRoomH;
    gr.gradient_rect(x1, y1, x2, y2, 0x0B1630, 0x050A18);
    gr.round_rect(x1 + 3, y1 + 3, x2 - 3, y2 - 3, 10, look::gold_mid, 1, true, 2);
    draw_self();
    texts(drawn_text);
}

void obj_junket_board::texts(const text_sink& put) const {
    put(kPanelRoomX + kPanelRoomW / 2, kPanelRoomY + 13, "VIP JUNKET", look::text(plat::Face::SansBold, 8.5, look::gold_light));
    g::junket_balance_str = money(g::junket_balance);
    put(x + 113, y + 34, "JUNKET FUND", look::text(plat::Face::SansBold, 15, look::gold_light, plat::HAlign::Left));
    put(986, 393, g::junket_balance_str.substr(0, 15),
        look::text(plat::Face::SansBold, 19, look::player_blue, plat::HAlign::Left));
    // The junket total of the hand, in red, under the fund.
    put(x + kBoardW / 2 + 50, y + 121, "JUNKET BET " + g::J_bet_total_str, look::text(plat::Face::SansBold, 10, 0xFF6B5B));
}

// ---- RATE board ----

void obj_junket_multiplier::create() {
    sprite = plat::sprite_get("spr_junket_rate");
    image_speed = 0;
    image_index = 0;
    g::multiplier_used = 0;
}

void obj_junket_multiplier::step() {
    double rx = 0, ry = 0;
    const bool over = panel_touch(rx, ry) && plat::engine().touch_held() && contains_point(rx, ry);
    if (over && g::multp_enabled == 1 && g::bet_total > 0) {
        highlight += 0.15;
        image_index = 1;
    } else {
        highlight = 0;
        image_index = 0;
    }
    // A press reaches the board only through the panel (the board stands outside the table's view).
    if (plat::engine().touch_pressed() && panel_touch(rx, ry) && contains_point(rx, ry)) tap_press();
}

void obj_junket_multiplier::tap_press() {
    if (g::multp_enabled != 1) return;
    if (g::bet_total > 0) {
        image_index = 0;
        shell::open_keyboard(0, this, 1, kRatePrompt);
    } else {
        shell::show_message_async_new(kNoChipsMessage);
    }
}

void obj_junket_multiplier::alarm(int n) {
    if (n == 1) {
        // The keypad's answer.
        if (input_str.empty()) return;
        const bool digits = std::all_of(input_str.begin(), input_str.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits && input_str[0] != '-') return;
        if (input_str[0] == '-') {
            shell::show_message_async_new("RATE cannot be smaller than zero.");
            return;
        }
        const double rate = input_str.size() > 3 ? 1000 : std::stod(input_str);
        if (rate > core::kJunketMaxRate) {
            shell::show_message_async_new("RATE cannot be bigger than 38.");
            return;
        }
        g::multiplier = rate;
        alarm_set(0, 1);
        return;
    }
    if (n != 0) return;
    // Applying the rate.
    g::bet_total_str = money(g::bet_total);
    // The rate acts only while stakes may still be laid and taken back.
    if (ledger().state != core::hand_state::betting || g::multp_enabled != 1) {
        g::multiplier = ledger().rate;
        return;
    }
    // A re-rate first gives the junket stakes in force back, so they count as available fund.
    const double available = ledger().fund + core::ledger_open_junket_total(ledger());
    const core::rate_check_result c = core::check_rate(g::bet_total, g::multiplier, available);
    if (c.verdict == core::rate_verdict::over_limit) {
        shell::show_message_async_new(core::over_limit_message(g::bet_total_str, g::multiplier));
        g::multiplier = 0;
        alarm_set(0, 1);
        return;
    }
    if (c.verdict == core::rate_verdict::over_fund) {
        shell::show_message_async_new(core::over_fund_message(g::bet_total_str, g::multiplier, c.max_rate));
        g::multiplier = 0;
        alarm_set(0, 1);
        return;
    }
    // One step: exactly the junket stakes in force go back, the new ones are taken.
    if (!core::ledger_rate(ledger(), g::multiplier)) return;
    mirror_junket_stakes();
    g::multiplier_used = 1;
    g::last_multiplier = g::multiplier;
}

void mirror_junket_stakes() {
    mirror_money();
    const core::table_ledger& l = ledger();
    const auto jt = junket_texts();
    for (size_t i = 0; i < 7; ++i) *jt[i] = money(l.j_stake[i]);
    g::J_bet_total_str = money(g::J_bet_total);
    g::junket_balance_str = money(l.fund);
}

void obj_junket_multiplier::draw() {
    if (!drawn_in_panel()) return;
    draw_self();
    texts(drawn_text);
}

void obj_junket_multiplier::texts(const text_sink& put) const {
    static shell::number_text rate([](double m) {
        char t[16];
        std::snprintf(t, sizeof t, "%.0fx", m);
        return std::string(t);
    });
    put(x + 65, y + 67, rate.of(g::multiplier), look::text(plat::Face::SansBold, 26, look::player_blue));
    const double col_name = x + 132, col_table = x + 330, col_junket = x + 488;
    // The stake table fills its rows: type as large as 13.5-unit rows allow, values fitted to columns.
    plat::TextStyle head = look::text(plat::Face::SansBold, 8.5, look::gold_light, plat::HAlign::Right);
    put(col_table, y + 14, "TABLE", head);
    put(col_junket, y + 14, "JUNKET", head);
    const std::string* table_texts[7] = {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str,
                                         &g::bet_banker8_str, &g::bet_tie_str,     &g::bet_player_str,
                                         &g::bet_banker_str};
    const auto jt = junket_texts();
    plat::TextStyle name = look::text(plat::Face::SansBold, 10, look::ivory, plat::HAlign::Left);
    plat::TextStyle val = look::text(plat::Face::SansBold, 10.5, 0xFFFFFF, plat::HAlign::Right);
    auto cell = [&put, &val](double x, double y, const std::string& s, double width) {
        put(x, y, s, look::fitted(s, val, width));
    };
    for (int r = 0; r < 7; ++r) {
        const int s = kRowSpot[r];
        const double ry = y + 28 + r * 13.5;
        put(col_name, ry, kRowNames[r], name);
        cell(col_table, ry, table_texts[s]->empty() ? "$0" : *table_texts[s], 110);
        cell(col_junket, ry, jt[static_cast<size_t>(s)]->empty() ? "$0" : *jt[static_cast<size_t>(s)], 150);
    }
    plat::TextStyle tot = look::text(plat::Face::SansBold, 10.5, 0xFFE066, plat::HAlign::Right);
    const double ty = y + 28 + 7 * 13.5 + 2;
    put(col_name, ty, "TOTAL", look::text(plat::Face::SansBold, 10, 0xFFE066, plat::HAlign::Left));
    const std::string& table_total = g::bet_total_str.empty() ? std::string("$0") : g::bet_total_str;
    const std::string& junket_total = g::J_bet_total_str.empty() ? std::string("$0") : g::J_bet_total_str;
    put(col_table, ty, table_total, look::fitted(table_total, tot, 110));
    put(col_junket, ty, junket_total, look::fitted(junket_total, tot, 150));
}

void foresee_junket_panel() {
    const double k = kMagnified;
    // The boards and the panel button lit, as the panel shows them (the RATE board lit shows only
    // while a finger rests on it: not worth its bands ahead).
    static constexpr drawn kPanel[] = {{"spr_junket_board"}, {"spr_junket_rate"}};
    for (const drawn& d : kPanel) plat::gfx().foresee_picture(d.name, d.frame, k, k);
    plat::gfx().foresee_picture("spr_junket_panel_button", 1);
    // The boards' texts, at the panel's scale.
    const text_sink name = [k](double, double, const std::string& s, plat::TextStyle st) {
        st.scale *= k;
        plat::gfx().foresee_text(s, st);
    };
    if (const obj_junket_board* b = plat::instance_first<obj_junket_board>()) b->texts(name);
    if (const obj_junket_multiplier* m = plat::instance_first<obj_junket_multiplier>()) m->texts(name);
    // What a press on the RATE board opens: the keypad, or the box asking for chips first.
    shell::foresee_keypad(obj_junket_multiplier::kRatePrompt);
    shell::foresee_box_text(obj_junket_multiplier::kNoChipsMessage);
}

void register_junket_panel_art() {
    plat::sprite_paint("spr_junket_panel_button", 134, 62, 2, -20, 2, [](int f) { paint_panel_button(f); });
    plat::sprite_paint("spr_junket_board", kBoardW + 8, kBoardH + 8, 1, 0, 0, [](int) { paint_fund_board(); });
    plat::sprite_paint("spr_junket_rate", kRateW + 8, kRateH + 8, 2, 0, 0, [](int f) { paint_rate_board(f); });
}

}  // namespace tables

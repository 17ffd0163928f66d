#include "tables/junket.h"

#include <algorithm>
#include <cmath>

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/new_shoe_button.h"
#include "core/rules/junket_rules.h"
#include "core/scoreboard_panel.h"
#include "core/screens.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/rules/texts.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "tables/chips.h"
#include "tables/mats.h"
#include "tables/screens.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/table_places.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace tables {

// ---- files ----

bool junket_files_present() { return plat::file_exists(kWalletFile) && plat::file_exists(kFundFile); }

double read_junket_file(const char* name) {
    // The number stands at the start of the file: a damaged, huge file is not read whole.
    const auto text = plat::file_read_head(name, 1, 4096);
    return text ? core::parse_balance_text(*text) : 0;
}

namespace {
// The pair the two files stand for once the writes asked so far are done, in a test's write log:
// a stored pair must be one of them. Told where a wallet and a fund are meant to stand together.
void note_junket_pair() {
    const auto wallet = plat::file_read_first_line(kWalletFile), fund = plat::file_read_first_line(kFundFile);
    plat::write_log_note(std::string("junket ") + (wallet ? *wallet : "<none>") + " " + (fund ? *fund : "<none>"));
}
}  // namespace

void write_junket_balances(double fund, double wallet) {
    // One unit: a kill between the two files would store a wallet and a fund that never stood
    // together (the junket's win counted and the table's not).
    (void)plat::file_write_set(
        {{kFundFile, core::balance_file_text(fund)}, {kWalletFile, core::balance_file_text(wallet)}});
    note_junket_pair();
    core::stored_money s;
    s.wallet = wallet;
    s.fund = fund;
    note_stored_money("junket", s);
}

void save_junket_balances() {
    // What the ledger stores; nothing before the table's files were read this visit.
    const core::stored_money s = core::ledger_money_to_store(ledger());
    if (!s.write) return;
    write_junket_balances(s.fund, s.wallet);
}

namespace {

constexpr double kRtnX = 540, kProceedX = 180, kButtonsY = 940;

core::ob_scoreboard* scoreboard() { return plat::instance_first<core::ob_scoreboard>(); }

void show_scoreboard(bool on) {
    if (core::ob_scoreboard* s = scoreboard()) s->visible = on;
}

void reset_stake_texts() {
    for (std::string* s : {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str, &g::bet_banker8_str,
                           &g::bet_tie_str, &g::bet_player_str, &g::bet_banker_str, &g::bet_total_str})
        *s = "$0";
}

// Lost natural side bets leave the table while the hand is dealt: at the junket table the chips lying
// in the closed spot's rectangle are marked lost (the practice and casino chips are the neighbouring
// service's). The wrapper is put in front of whatever service stands when a junket shoe starts.
struct junket_send_off {
    std::function<void(int)> inner;
    void operator()(int spot) const {
        if (g::mode == "Junket") {
            ledger_lose_spot(spot);
            const auto s = static_cast<core::bet_spot>(spot);
            plat::with_all<obj_J_chip_parent>([s](obj_J_chip_parent& c) {
                if (in_junket_spot(s, c.x, c.y - g::y0)) c.move_lose = 1;
            });
            return;
        }
        if (inner) inner(spot);
    }
};

void install_send_off() {
    auto& f = core::tables.send_spot_chips_off;
    if (f && f.target<junket_send_off>()) return;
    f = junket_send_off{f};
}

}  // namespace

// ---- controller ----

void obj_junket_ctrl::create() {
    install_send_off();
    start_text = 0;
    junket_data_exists = 0;
    g::max_bet = core::kJunketMaxBet;
    g::multp_enabled = 1;
    g::multiplier = 0;
    g::multiplier_used = 0;
    g::last_multiplier = 0;
    reset_stake_texts();
    clear_junket_stakes();
    g::junket_balance_str = "$0";
    if (!junket_files_present()) {
        // First visit (or a pair broken since): the explainer stands and the table waits for it.
        plat::engine().debug("/-----/DEBUG/-----/ Junket Explain..");
        start_text = 1;
        plat::instance_create<obj_junket_proceed>(kProceedX, g::y0 + kButtonsY);
        plat::instance_create<obj_junket_rtn>(kRtnX, g::y0 + kButtonsY);
        core::ledger_show_junket(ledger(), core::kJunketWalletStart, core::kJunketFundStart);
    } else {
        junket_data_exists = 1;
        show_scoreboard(true);
        alarm_set(0, 1);
        alarm_set(1, 1);
        core::ledger_load_junket(ledger(), std::round(read_junket_file(kWalletFile)), read_junket_file(kFundFile));
    }
    mirror_money();
    g::chip_selected_status = 0;
    g::current_amt = 0;
    g::show_place_bet_msg = 1;
    // The board, the shoe's counts and the last-round flags; the junket table does not track.
    core::reset_dealt_shoe(false);
    if (start_text == 1) show_scoreboard(false);
    g::card_speed = 70;
    g::naturals_disable = 0;
    g::fires.game_over = 0;
    g::time_delay = 4;
    g::P9_count = g::P8_count = g::B9_count = g::B8_count = 0;
    g::P_wins_count = g::B_wins_count = 0;
    g::clear_lose_bets = g::clear_win_bets = g::clear_tie_bets = 0;
    g::hand_finished = 0;
    g::playing_hand = 0;
    g::last_round_alert = g::last_round = g::display_end_shoe_msg = 0;
    g::clear_natural_bets = 0;
    g::eos.EOS_processed = 0;
}

void obj_junket_ctrl::begin_step() {
    if (g::curr_card_num == 358) g::naturals_disable = 1;
}

void obj_junket_ctrl::alarm(int n) {
    if (n == 0) build_table();
    else if (n == 1) refresh_check();
    else if (n == 3 && junket_hooks().make_deal_button) junket_hooks().make_deal_button(310, g::y0 + 425);
}

namespace {
plat::Instance* junket_mat(double x, double y) {
    return junket_hooks().make_mat ? junket_hooks().make_mat(x, y) : nullptr;
}
plat::Instance* junket_deal_button(double x, double y) {
    return junket_hooks().make_deal_button ? junket_hooks().make_deal_button(x, y) : nullptr;
}

// What the junket lays after the felt: the panel's button, the junket's board and rate (in the
// panel, room coordinates right of the table), CLEAR BETS and the statistics.
constexpr place kJunketPlaces[] = {
    {make<obj_show_junket>, 575, 338},
    {make<obj_junket_board>, 871, 311, from::top},
    {make<obj_junket_multiplier>, 895, 465, from::top},
    {make<ob_clear_bets_J>, 120, 756},
    {make<shell::obj_show_stats>, 622, 15},
};
// The chip rack, 1K to 1KK.
constexpr place kJunketRack[] = {
    {make<obj_J_disp_1K>, 232, 758},   {make<obj_J_disp_5K>, 298, 758},   {make<obj_J_disp_25K>, 365, 758},
    {make<obj_J_disp_100K>, 444, 758}, {make<obj_J_disp_250K>, 533, 758}, {make<obj_J_disp_1KK>, 623, 758},
};
}  // namespace

void obj_junket_ctrl::build_table() {
    if (start_text != 0) return;
    if (core::ob_scoreboard* s = scoreboard()) s->y -= 70;
    lay_felt({.mat = junket_mat, .deal = junket_deal_button, .keep_scores = true});
    lay(kJunketPlaces);
    // What the panel will first show, made in the frames after this one.
    foresee_junket_panel();
    g::show_junket = 0;
    plat::engine().views[2].visible = false;
    if (g::sound_on == 1) shell::play_sound(shell::snd::coins);
    const std::vector<plat::Instance*> rack = lay(kJunketRack);
    for (size_t i = 0; i < rack.size(); ++i) g::chip[i + 1] = rack[i];
}

void obj_junket_ctrl::refresh_check() {
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    const double next = shell::read_setting(ini, shell::key::Next);
    const double now = plat::date_now();
    if (core::refresh_granted(next, now, g::balance)) {
        shell::show_message_async_new("$2.600.000 Junket replenishment awarded!");
        core::ledger_set_wallet(ledger(), core::kJunketWalletStart);
        mirror_money();
        const core::stored_money st = core::ledger_money_to_store(ledger());
        if (st.write) write_junket_balances(st.fund, st.wallet);
        shell::write_setting(ini, shell::key::Actual, now);
        shell::write_setting(ini, shell::key::Next, plat::date_add_days(now, core::kJunketRefreshDays));
    }
    ini.close();
}

void obj_junket_ctrl::draw() {
    if (g::display_end_shoe_msg != 1) return;
    // The mat draws END OF SHOE; without a mat (the table not laid out yet) the controller does.
    if (!plat::instance_exists<obj_mat_J>()) draw_end_of_shoe();
}

void obj_junket_ctrl::key_press(const plat::KeyEvent& k) {
    if (k.key != plat::Key::Char) return;
    if (k.ch == 'Z') g::curr_card_num = 400;
    else if (k.ch == 'X') g::curr_card_num = 350;
}

// ---- explainer ----

namespace {

const char* const kExplainer[] = {
    "Welcome to the VIP Junket Baccarat table!",
    "",
    "You start with $2,600,000 in table chips and plaques for your table bets, and a junket fund of "
    "$1 Billion for your junket bets.",
    "",
    "Your table chips are refreshed to $2,600,000 every three days. The junket fund is never "
    "refreshed, so play it wisely.",
    "",
    "A table bet must be placed before a junket bet. To place a junket bet, open the junket panel with "
    "the JUNKET button and tap RATE to choose a rate between 0 and 38. The rate multiplies every table "
    "bet into a junket bet; the panel shows your table bets and junket bets side by side.",
    "",
    "Subject to your table chips and your junket fund, the table bets of one hand total at most "
    "$2,600,000, which makes junket bets of at most $98,800,000.",
    "",
    "When you leave the junket table your table chips and your junket fund are saved for your next "
    "visit.",
    "",
    "Good luck at the table!",
};

void paint_explainer_button(const char* label, uint32_t top, uint32_t bottom, int frame) {
    plat::Gfx& gr = plat::gfx();
    const double press = frame > 0 ? 2 : 0;
    gr.round_rect(4, 5, 204, 46, 12, 0x000000, 0.35);
    gr.round_rect(0, press, 200, 42 + press, 12, look::gold_deep);
    gr.round_rect(3, 3 + press, 197, 39 + press, 10, top);
    gr.gradient_rect(7, 6 + press, 193, 36 + press, top, bottom);
    gr.round_rect(3, 3 + press, 197, 39 + press, 10, look::gold_light, 1, true, 2);
    gr.text(100, 21 + press, label, look::text(plat::Face::SansBold, 16, look::ivory));
}

// The explainer's lines, each with its distance below the first and its style: every paragraph
// wrapped into lines at most 648 units wide, 20 units apart (within the gold rules, 24 to 696, clear
// of the page's edges), an empty one a gap of 20.
template <class Put>
void explainer_lines(Put&& put) {
    plat::Gfx& gr = plat::gfx();
    const plat::TextStyle st =
        look::text(plat::Face::SansBold, 13.5, 0x111111, plat::HAlign::Center, plat::VAlign::Top);
    double dy = 0;
    for (const char* para : kExplainer) {
        if (!*para) {
            dy += 20;
            continue;
        }
        std::string line, word;
        std::string text = para;
        text += ' ';
        for (char c : text) {
            if (c != ' ') {
                word += c;
                continue;
            }
            const std::string tryline = line.empty() ? word : line + " " + word;
            if (!line.empty() && gr.text_width(tryline, st) > 648) {
                put(dy, line, st);
                dy += 20;
                line = word;
            } else {
                line = tryline;
            }
            word.clear();
        }
        if (!line.empty()) {
            put(dy, line, st);
            dy += 20;
        }
    }
}

// The explainer's page below the app bar, ivory paper: a picture painted in code, so that it is
// named with the explainer's lines and painted during the shoe's preparation, not in the frame the
// explainer first stands (a gradient of the whole view: about 16 ms at 1440 x 3200). Made again
// only for a view of another size.
const plat::Sprite* explainer_page() {
    const plat::View& v = plat::engine().views[0];
    const double w = v.w, h = v.y + v.h - g::y0;
    const plat::Sprite* s = plat::sprite_find("spr_junket_explainer_page");
    if (!s || s->width != w || s->height != h)
        s = plat::sprite_paint("spr_junket_explainer_page", w, h, 1, 0, 0,
                               [w, h](int) { plat::gfx().gradient_rect(0, 0, w, h, 0xFBF6E6, 0xEFE4C4); });
    return s;
}

// What the explainer shows when it stands, named at the table's set-up (it stands once the shoe is
// prepared): its page, its lines, and its two buttons in every frame of their presses.
void foresee_explainer() {
    plat::Gfx& gr = plat::gfx();
    gr.foresee_picture(explainer_page()->name, 0);
    explainer_lines([&gr](double, const std::string& line, const plat::TextStyle& st) { gr.foresee_text(line, st); });
    for (const char* button : {"spr_junket_proceed", "spr_junket_return"})
        for (int f = 0; f < 4; ++f) gr.foresee_picture(button, f);
}

// Draws a button picture of the explainer centred on a point.
void draw_button(const char* sprite, double x, double y, double frame) {
    if (const plat::Sprite* s = plat::sprite_get(sprite)) plat::gfx().sprite(*s, frame, x, y);
}

}  // namespace

double obj_junket_proceed::page_top() const { return g::y0 + scroll; }

void obj_junket_proceed::create() {
    sprite = plat::sprite_get("spr_junket_proceed");
    image_speed = 0;
    image_index = 0;
    depth = -100;
    y += 30;
    if (const plat::Kind* k = plat::engine().kind_by_name("ob_promo"))
        for (plat::Instance* p : plat::engine().of_kind(k)) p->visible = false;
}

void obj_junket_proceed::step() {
    plat::Engine& e = plat::engine();
    const double view_h = e.views[0].h - g::y0;
    if (!shell::menu_open()) {
        if (e.touch_pressed()) last_y = e.mouse_y();
        if (e.touch_held()) {
            drag = e.mouse_y() - last_y;
            bar_alpha = 5;
        } else {
            drag *= 0.85;
            bar_alpha = std::max(0.0, bar_alpha - 0.05);
        }
    }
    scroll += drag;
    last_y = e.mouse_y();
    page_h = g::y0 + 1200;
    scroll = std::min(scroll, 0.0);
    scroll = page_h > view_h ? std::max(scroll, view_h - page_h) : 0;
    // The buttons scroll with the page and are pressed where they are drawn.
    y = page_top() + 22 + 21;
    if (obj_junket_rtn* r = plat::instance_first<obj_junket_rtn>()) r->y = y;
}

void obj_junket_proceed::draw() {
    plat::Gfx& gr = plat::gfx();
    const plat::View& v = plat::engine().views[0];
    const double top = page_top();
    // The page: ivory paper with a gold rule under the buttons.
    gr.sprite(*explainer_page(), 0, v.x, g::y0);
    gr.rect(v.x + 24, top + 10, v.x + v.w - 24, top + 11, look::gold_mid);
    gr.rect(v.x + 24, top + 74, v.x + v.w - 24, top + 75, look::gold_mid);
    explainer_lines([&](double dy, const std::string& line, const plat::TextStyle& st) { gr.text(360, top + 84 + dy, line, st); });
    draw_button("spr_junket_proceed", x, y, image_index);
    // The scroll bar.
    const double view_h = v.h - g::y0;
    const double len = view_h * view_h / page_h;
    const double bar_top = g::y0 + scroll * (-view_h / page_h);
    const double a = std::min(1.0, bar_alpha);
    if (a > 0) gr.round_rect(v.x + v.w - 10, bar_top, v.x + v.w - 4, bar_top + len, 3, 0x808080, a);
}

void obj_junket_proceed::tap_press() {
    if (pressed_) return;
    pressed_ = true;
    image_speed = 0.2;
}

void obj_junket_proceed::animation_end() {
    if (pressed_) proceed();
}

void obj_junket_proceed::proceed() {
    image_speed = 0;
    image_index = 0;
    if (!junket_files_present()) {
        plat::engine().debug("/-----/DEBUG/-----/ Creating Fresh Balances...");
        write_junket_balances(core::kJunketFundStart, core::kJunketWalletStart);
        g::junket_balance_str = shell::money_text(static_cast<int64_t>(g::junket_balance));
    }
    // The table's money is now what its files hold.
    core::ledger_load_junket(ledger(), ledger().wallet, ledger().fund);
    mirror_money();
    {
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        const double actual = shell::read_setting(ini, shell::key::Actual);
        const double next = shell::read_setting(ini, shell::key::Next);
        if (actual == 0 || next == 0) {
            shell::write_setting(ini, shell::key::Actual, 177);
            shell::write_setting(ini, shell::key::Next,
                                 plat::date_add_days(plat::date_now(), core::kJunketRefreshDays));
        }
        ini.close();
    }
    if (obj_junket_ctrl* c = plat::instance_first<obj_junket_ctrl>()) {
        c->alarm_set(1, 1);
        c->alarm_set(0, 1);
        c->start_text = 0;
    }
    shell::instance_destroy_object<obj_junket_rtn>();
    show_scoreboard(true);
    plat::instance_destroy(this);
}

void obj_junket_rtn::create() {
    sprite = plat::sprite_get("spr_junket_return");
    image_speed = 0;
    image_index = 0;
    depth = -100;
}

void obj_junket_rtn::step() {}

void obj_junket_rtn::tap_press() {
    if (pressed_) return;
    pressed_ = true;
    shell::play_sound(shell::snd::click);
    image_speed = 0.2;
    plat::engine().foresee_screen("StartMenu");
}

void obj_junket_rtn::animation_end() {
    if (!pressed_) return;
    image_speed = 0;
    image_index = 0;
    plat::engine().goto_screen("StartMenu");
}

void obj_rtn_to_menu2::create() {
    sprite = plat::sprite_get("spr_junket_return");
    image_speed = 0;
}

void obj_rtn_to_menu2::tap_press() {
    if (pressed_) return;
    pressed_ = true;
    shell::play_sound(shell::snd::click);
    image_speed = 0.3;
    plat::engine().foresee_screen("StartMenu");
    if (g::mode == "Junket") {
        // The pair as one unit: the fund alone would stand beside a wallet of another moment.
        const core::stored_money st = core::ledger_money_to_store(ledger());
        if (st.write) write_junket_balances(st.fund, st.wallet);
    }
}

void obj_rtn_to_menu2::animation_end() {
    if (!pressed_) return;
    image_speed = 0;
    plat::engine().goto_screen("StartMenu");
}

// ---- services and registration ----

junket_services& junket_hooks() {
    static junket_services s;
    return s;
}

void register_junket_panel_art();
void register_junket_chip_art();

void register_junket() {
    plat::VarRegistry& vars = plat::vars();
#define BACCARAT_REG(n) vars.add(#n, &g::n);
    JUNKET_NUMBERS(BACCARAT_REG)
#undef BACCARAT_REG
    for (const plat::Kind* k :
         {obj_junket_ctrl::static_kind(), obj_junket_proceed::static_kind(), obj_junket_rtn::static_kind(),
          obj_rtn_to_menu2::static_kind(), obj_show_junket::static_kind(), obj_junket_board::static_kind(),
          obj_junket_multiplier::static_kind(), obj_clear_button_J::static_kind(), ob_clear_bets_J::static_kind(),
          junket_selector::static_kind(), obj_J_disp_1K::static_kind(), obj_J_disp_5K::static_kind(),
          obj_J_disp_25K::static_kind(), obj_J_disp_100K::static_kind(), obj_J_disp_250K::static_kind(),
          obj_J_disp_1KK::static_kind(), obj_J_chip_parent::static_kind(), obj_J_chip_1K::static_kind(),
          obj_J_chip_5K::static_kind(), obj_J_chip_25K::static_kind(), obj_J_chip_100K::static_kind(),
          obj_J_chip_250K::static_kind(), obj_J_chip_1KK::static_kind()})
        plat::register_kind(k);

    plat::sprite_paint("spr_junket_proceed", 206, 48, 4, 100, 21,
                       [](int f) { paint_explainer_button("PROCEED", 0x1F8A4C, 0x0E5A3A, f); });
    plat::sprite_paint("spr_junket_return", 206, 48, 4, 100, 21,
                       [](int f) { paint_explainer_button("RETURN", 0x203A6E, look::navy_deep, f); });
    register_junket_panel_art();
    register_junket_chip_art();

    junket_services& h = junket_hooks();
    h.make_deal_button = [](double x, double y) -> plat::Instance* {
        return plat::instance_create<obj_deal_button>(x, y);
    };
    h.make_mat = [](double x, double y) -> plat::Instance* { return plat::instance_create<obj_mat_J>(x, y); };
    h.reset_mat_sides = [] {
        plat::with_all<obj_mat_J>([](obj_mat_J& m) {
            m.player_bet = 0;
            m.banker_bet = 0;
        });
    };
    make_junket_chip = [](double value, double x, double y, bool natural, double depth) -> plat::Instance* {
        return make_junket_spot_chip(value, x, y, natural, depth);
    };
    junket_flag_chip = [](plat::Instance& c, bool won) {
        if (!c.is_a(obj_J_chip_parent::static_kind())) return;
        auto& chip = static_cast<obj_J_chip_parent&>(c);
        (won ? chip.move_win : chip.move_lose) = 1;
    };
    core::tables.make_clear_button_J = [] { plat::instance_create<obj_clear_button_J>(310, g::y0 + 425); };
    core::register_mode_controller("Junket", [] { return plat::instance_create<obj_junket_ctrl>(17, 0); });

    plat::engine().set_screen_content("JunketPlay", place_dealt_table, core::setup_dealing);
    set_first_pictures("JunketPlay");
    // What build_table lays, made in the frames of the shoe's preparation.
    set_laid_pictures("JunketPlay", [] {
        // The first visit's explainer stands before the table.
        if (!junket_files_present()) foresee_explainer();
        static constexpr drawn kOwn[] = {
            {"spr_mat_nor"},           {"sprPlease"},           {"spr_table_deal"},
            {"spr_junket_clear_bets"}, {"spr_junket_panel_button"},
            {"spr_junket_chip_1K", 0, kRackChipScale},   {"spr_junket_chip_5K", 0, kRackChipScale},
            {"spr_junket_chip_25K", 0, kRackChipScale},  {"spr_junket_chip_100K", 0, kRackChipScale},
            {"spr_junket_chip_250K", 0, kRackChipScale}, {"spr_junket_chip_1M", 0, kRackChipScale},
        };
        foresee_felt(kOwn);
    });
}

}  // namespace tables

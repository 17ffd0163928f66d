#include "shell/startup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/app_bar.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/kinds.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/start_menu.h"

namespace shell {

const char* const kDisclaimer =
    "Important Information and Disclaimer\n"
    "By running or using this app, the user or users understand, acknowledge and agree to the "
    "following. This app is an entertainment application based on the game of baccarat and on "
    "Morvane Games' own methods of playing baccarat; it is meant for entertainment only, and all "
    "money in it is play money. Except where otherwise permitted, using a mobile phone or any other "
    "device while playing baccarat in a casino is prohibited in every jurisdiction. This app, and any "
    "electronic or other device, must never be used while playing baccarat in a casino. Any other use "
    "of this app or of its methods is entirely at the user's own risk and is not the responsibility "
    "of Morvane Games or of its employees, contractors, advertisers, distributors, affiliates or "
    "anyone else associated with it.";

namespace {
// Right of every view, by a whole power of two: what is drawn there is made at its size (the shapes
// and texts of the cache, which keep no place) and shows nothing.
constexpr double kOffView = 65536;

MoneyReadHooks& money_hooks() {
    static MoneyReadHooks h;
    return h;
}
}  // namespace

void set_money_read_hooks(MoneyReadHooks hooks) { money_hooks() = std::move(hooks); }

StartupHooks& startup_hooks() {
    static StartupHooks h;
    return h;
}

void reset_startup_globals() {
    using namespace g;
    mode = "";
    success = curr_card_num = current_game = naturals = ddcoltie = 0;
    first_simulator = 1;
    firstfile = fowarded = 0;
    playing_hand = hand_finished = chips_created = current_amt = 0;
    clear_win_bets = clear_lose_bets = clear_tie_bets = show_junket = 0;
    chip_selected_status = 1;
    for (std::string* s : {&bet_player9_str, &bet_banker9_str, &bet_player8_str, &bet_banker8_str, &bet_tie_str,
                           &bet_player_str, &bet_banker_str, &bet_total_str})
        *s = "0";
    for (std::string* s : {&J_bet_player9_str, &J_bet_banker9_str, &J_bet_player8_str, &J_bet_banker8_str,
                           &J_bet_tie_str, &J_bet_player_str, &J_bet_banker_str, &J_bet_total_str,
                           &junket_balance_str})
        *s = "0";
    multiplier = last_multiplier = multiplier_used = 0;
    for (auto& stack : chip_stacks) stack.assign(200 * 200, plat::Handle<>());
    amount_str = "0";
    amount_str1 = "0";
}

// ---------------- initialiser ----------------

void ob_verystart_views::create() {
    reset_startup_globals();
    const StartupValues s = load_startup();
    g::agreement = s.agreement;
    g::viewernumber = s.viewernumber;
    g::balance_tambel = s.balance_tambel;
    g::sound_activated = s.sound_activated;

    g::y0 = 0;
    plat::instance_create<ob_views>(0, 0);
    if (plat::engine().screen_name() != "FirstScreen") {
        plat::instance_create<ob_fadeout>(0, 0);
        plat::instance_create<ob_bar>(0, 0);
    }
    ensure_app_wide();

    // The wallet start-up leaves is the value of the eights holdings (whatever Normal_Play holds);
    // stakes, returns and the junket money start at 0: all of it the ledger's copy.
    if (money_hooks().startup) money_hooks().startup({s.c_888, s.c_8888, s.c_88888, s.c_888888}, s.house_comm);
    alarm_set(0, 1);
}

void ob_verystart_views::alarm(int n) {
    if (n == 0 && plat::engine().screen_name() == "SplashScreen" && g::agreement == 1)
        plat::engine().goto_screen("StartMenu");
}

void ob_views::create() {
    x = y = -1000;
    adjust_view_portrait(720, 480, 854);
}

// ---------------- logo ----------------

void ask_ahead_for_the_logo() {
    // The views the logo is drawn through (the initialiser sets them again, to the same), so the
    // raster scale is the one its frame draws at.
    adjust_view_portrait(720, 480, 854);
    const double k = plat::gfx().raster_scale();
    // Stretched over the whole view (see ob_splash::draw).
    plat::rasterise_ahead_at("spr_logo", static_cast<int>(std::lround(720 * k)),
                             static_cast<int>(std::lround(view_height() * k)));
}

void ob_splash::create() {
    alarm_set(0, 60);
    alarm_set(2, 1);  // once the views (and so the raster scale) are set up
    sprite = plat::sprite_get("spr_logo");
}

void ob_splash::alarm(int n) {
    if (n == 0) {
        fade_in(this, 1);
        alarm_set(1, alarm_get(1) + 1);
    } else if (n == 1) {
        plat::engine().goto_screen("SplashScreen");
    } else if (n == 2) {
        // The logo stands for a second: the art of the screens after it is rasterised meanwhile,
        // the splash's (unless it is passed by) and then the start menu's, so neither waits for it.
        // Only what those screens draw, at the sizes they draw it (the backgrounds scaled to the
        // view): pixels made and never taken would only hold memory.
        // The splash stands for a frame, with its first picture, even when it is passed by.
        plat::rasterise_background_ahead("SplashScreen");
        plat::rasterise_ahead({"spr_splash1"});
        if (g::agreement != 1) {
            plat::rasterise_ahead({"spr_splash2", "spr_splash3", "spr_splash4", "spr_disclaimer_box",
                                   "spr_run_app"});
        }
        plat::rasterise_background_ahead("StartMenu");
        plat::rasterise_ahead({"spr_title", "spr_title_icon", "spr_menu_tracker", "spr_menu_practice", "spr_menu_casino",
                               "spr_menu_sim", "spr_menu_eights", "spr_menu_junket", "spr_menu_ultra"});
    }
}

void ob_splash::draw_gui() {
    // The app bar's pictures of the splash and the start menu are made in the logo's idle frames, a
    // part a frame from its third. Not while draws are recorded (nor in the texts below): the layout
    // checks see only what is on the screen.
    if (plat::gfx().recording_draws()) return;
    // The start menu's title is the start menu's: foreseen when it is entered again.
    const int parts = static_cast<int>(plat::engine().screen_frame()) - 2;
    const double dx = kOffView * plat::engine().gui_h() / 1280.0;
    plat::gfx().remember_as("StartMenu");
    make_bar_ahead(dx, std::min(parts, 1));
    plat::gfx().remember_as("");
    make_bar_ahead(dx, parts);
}

void ob_splash::draw() {
    // Then the start menu's texts, a part a frame (the text cache keeps them through the splash).
    if (!plat::gfx().recording_draws()) {
        plat::gfx().remember_as("StartMenu");
        make_start_menu_texts_ahead(kOffView, static_cast<int>(plat::engine().screen_frame()) - 7);
        plat::gfx().remember_as("");
    }
    if (!sprite) return;
    const double vh = view_height();
    plat::gfx().sprite(*sprite, 0, 360, vh / 2, 720 / sprite->width, vh / sprite->height);
}

// ---------------- splash ----------------

void obj_splash_ctrl::create() {
    depth = -100;  // the two lines of text lie over the pictures
    plat::instance_create<obj_splash1>(833, g::y0 + 20);
    alarm_set(0, 30);
    g::sound_on = 1;
    if (startup_hooks().initializer) startup_hooks().initializer();
}

void obj_splash_ctrl::alarm(int n) {
    switch (n) {
        case 0:
            plat::instance_create<obj_splash2>(833, g::y0 + 20);
            alarm_set(1, 30);
            break;
        case 1:
            plat::instance_create<obj_splash3>(833, g::y0 + 20);
            alarm_set(2, 30);
            break;
        case 2:
            // The pictures named here move themselves 250 units down when made.
            plat::instance_create<obj_splash4>(149, splash_places().chip_y - 250);
            plat::instance_create<obj_disclaimer>(360, g::y0 + 312);
            plat::instance_create<obj_disclaimer_box>(360, g::y0 + 180);
            plat::instance_create<obj_run_app>(360, splash_places().run_y - 250);
            disclaimer_shown = true;
            break;
        default: break;
    }
}

namespace {

void draw_splash_names(double dx) {
    plat::TextStyle st;
    st.face = plat::Face::SerifBold;
    st.size = 30;
    st.halign = plat::HAlign::Center;
    st.valign = plat::VAlign::Middle;
    st.color = 0x000000;
    st.alpha = 0.55;
    plat::gfx().text(dx + 362, g::y0 + 83, kAppName, st);  // a soft shadow under the name
    st.color = 0xF5D77A;
    st.alpha = 1;
    plat::gfx().text(dx + 360, g::y0 + 80, kAppName, st);
    st.face = plat::Face::Sans;
    st.size = 13;
    st.color = 0xC9CED6;
    plat::gfx().text(dx + 360, splash_places().maker_y, kMakerName, st);
}

void draw_run_label(double x, double y) {
    // White: dark letters hardly stand out from the button's darker green.
    plat::gfx().text(x, y, "I AGREE - RUN", look::text(plat::Face::SansBold, 22, 0xFFFFFF));
}

// The panel's fill, and its gold frame unless only the fill is asked for.
void draw_disclaimer_panel(double dx, double y, bool framed = true) {
    plat::Gfx& gx = plat::gfx();
    const SplashPlaces p = splash_places();
    gx.round_rect(dx + 22, y - 170, dx + 698, p.panel_bottom, 18, 0x0B1626, 0.86);
    if (framed) gx.round_rect(dx + 22, y - 170, dx + 698, p.panel_bottom, 18, 0xD4AF37, 0.9, true, 2);
}

// The top of the run button, where the disclaimer's text ends; before the button is made, where it
// will stand.
double run_button_top() {
    double l = 0, t = 0, r = 0, b = 0;
    if (const auto* run = plat::instance_first<obj_run_app>())
        if (run->bounds(l, t, r, b)) return t;
    const plat::Sprite* sp = plat::sprite_get("spr_run_app");
    return sp ? splash_places().run_y - sp->origin_y : splash_places().run_y - 40;
}

void draw_disclaimer_text(double dx, double y) {
    plat::Gfx& gx = plat::gfx();
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 16;
    st.color = 0xF2EEE3;
    st.halign = plat::HAlign::Center;
    // The text ends above the run button: smaller type (and closer lines) until it does.
    const double room = run_button_top() - 8 - (y - 84);
    double sep = 27;
    for (int i = 0; i < 30; ++i) {
        const double lines = static_cast<double>(gx.wrap(kDisclaimer, 620, st).size());
        if (sep * (lines - 1) + gx.text_height("Ag", st) <= room) break;
        st.scale *= 0.96;
        sep = 27 * st.scale;
    }
    gx.text_ext(dx + 360, y - 84, kDisclaimer, sep, 620, st);
}

// The disclaimer page's shapes and texts, made in the splash's last idle frames before it shows, a
// part a frame (the panel's fill, its frame, the text, the names and the run button's label), so
// the frame that shows it only copies them. Drawn off the view every frame from then on, as what a
// frame made and the next did not ask for again is let go. (Not while draws are recorded: the
// layout checks see only what is on the screen.)
void make_disclaimer_ahead() {
    if (plat::gfx().recording_draws()) return;
    const long long part = static_cast<long long>(plat::engine().screen_frame()) - 85;
    const double y = g::y0 + 312;  // where obj_splash_ctrl places the disclaimer
    if (part >= 0) draw_disclaimer_panel(kOffView, y, part >= 1);
    if (part >= 2) draw_disclaimer_text(kOffView, y);
    if (part >= 3) {
        draw_splash_names(kOffView);
        draw_run_label(kOffView + 360, splash_places().run_y);
    }
}

}  // namespace

void obj_splash_ctrl::draw() {
    if (!disclaimer_shown) {
        if (g::agreement != 1) make_disclaimer_ahead();
        return;
    }
    draw_splash_names(0);
}

SplashPlaces splash_places() {
    // The ad banner takes the bottom of the view; on a short (4:3) view the maker's name, the chip
    // picture, the disclaimer's panel and its run button move up to stay above it.
    plat::Gfx& gx = plat::gfx();
    const double banner_top = view_height() - gx.banner_h() / gx.raster_scale();
    SplashPlaces p;
    p.maker_y = std::min(g::y0 + 838, banner_top - 16);
    p.chip_y = p.maker_y - 33;
    p.panel_bottom = std::min(g::y0 + 312 + 480, p.maker_y - 22);
    p.run_y = std::min(g::y0 + 730, p.panel_bottom - 62);
    return p;
}

void obj_splash_picture::step() {
    if (x != rest_x || y != rest_y) step_towards(rest_x, rest_y, 20);
}

void obj_splash1::create() {
    sprite = plat::sprite_get("spr_splash1");
    rest_x = 51;
    rest_y = g::y0 + 20;
}
void obj_splash2::create() {
    sprite = plat::sprite_get("spr_splash2");
    rest_x = 191;
    rest_y = g::y0 + 20;
}
void obj_splash3::create() {
    sprite = plat::sprite_get("spr_splash3");
    rest_x = 459;
    rest_y = g::y0 + 20;
}

void obj_splash4::create() {
    sprite = plat::sprite_get("spr_splash4");
    y += 250;
}

void obj_disclaimer::draw() {
    draw_disclaimer_panel(0, y);
    draw_disclaimer_text(0, y);
}

void obj_disclaimer_box::create() {
    sprite = plat::sprite_get("spr_disclaimer_box");
    image_speed = 0.1;
}

void obj_run_app::create() {
    sprite = plat::sprite_get("spr_run_app");
    image_speed = 0.1;
    y += 250;
}

void obj_run_app::tap_release() { fade_in(this, 0); }

void obj_run_app::alarm(int n) {
    if (n != 0) return;
    g::agreement = 1;
    save_setting(key::Agreement, 1);
    plat::engine().goto_next_screen();
}

void obj_run_app::draw() {
    draw_self();
    draw_run_label(x, y);
}

// ---------------- start menu loader ----------------

void ob_start::create() {
    const StartMenuValues m = load_start_menu();
    g::can_cutcards = m.can_cutcards;
    g::can_shuffle = m.can_shuffle;
    g::can_restart = m.can_restart;
    g::can_restart_sim = m.can_restart_sim;
    g::can_autostart_sim = m.can_autostart_sim;
    g::stop_simulator = m.stop_simulator;
    g::speed_sim = m.speed_sim;
    g::can_restart_tracker = m.can_restart_tracker;
    g::can_restart_advisory = m.can_restart_advisory;
    g::can_restart_normal = m.can_restart_normal;
    g::can_restart_junket = m.can_restart_junket;
    g::can_restart_tambel = m.can_restart_tambel;
    g::balance_max = m.balance_max;
    if (money_hooks().start_menu) money_hooks().start_menu(m.balance_won);
    g::normal_level = m.normal_level;
    g::refilled = 0;
}

}  // namespace shell

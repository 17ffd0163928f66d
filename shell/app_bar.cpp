#include "shell/app_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/engine/system.h"
#include "platform/vars.h"
#include "shell/dialogs.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/links.h"
#include "shell/look.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "shell/start_menu.h"

namespace shell {

// ---------------- hooks (filled by the menus, the options screen and the settlement) ----------------

BarHookSet& bar_hook_set() {
    static BarHookSet h;
    return h;
}

namespace bar_hooks {
void open_menu(ob_bar& bar, bool splash) {
    if (bar_hook_set().open_menu) bar_hook_set().open_menu(bar, splash);
}
void close_menus() {
    if (bar_hook_set().close_menus) bar_hook_set().close_menus();
}
void release_menu_snapshots() {
    if (bar_hook_set().release_menu_snapshots) bar_hook_set().release_menu_snapshots();
}
bool on_menu_row(double x, double y) { return bar_hook_set().on_menu_row && bar_hook_set().on_menu_row(x, y); }
std::string options_page_name() {
    if (bar_hook_set().options_page_name) return bar_hook_set().options_page_name();
    return g::pause_sim == 1 ? "Pella Ruon Simulator (PAUSED)" : "Options";
}
void script_game_end() {
    if (bar_hook_set().script_game_end) bar_hook_set().script_game_end();
}
void table_left() {
    if (bar_hook_set().table_left) bar_hook_set().table_left();
}
void screen_reset() {
    if (bar_hook_set().screen_reset) bar_hook_set().screen_reset();
}
void judge_final_hand() {
    if (bar_hook_set().judge_final_hand) bar_hook_set().judge_final_hand();
}
}  // namespace bar_hooks

bool kind_present(const char* name) {
    const plat::Kind* k = plat::engine().kind_by_name(name);
    return k && plat::engine().first_of(k) != nullptr;
}
// The message and question boxes share one base kind, so one lookup finds either. Asked every
// frame: by kind, with no lookup of a name.
bool message_open() { return plat::instance_exists<ob_textbox>(); }
bool keypad_open() { return plat::instance_exists<ob_keyboard>(); }
bool options_open() { return plat::instance_exists<ob_draw_options>(); }
bool menu_open() { return plat::instance_exists<ob_submenu>() || plat::instance_exists<ob_submenu_start>(); }

namespace {

// The bar's pictures, in bar units (1 unit = sc_mu GUI pixels).
constexpr double kBarW = 60, kBarH = 100;
constexpr double kButton = 100;
constexpr double kTitleW = 900, kTitleH = 60;

const plat::Sprite* bar_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_bar", kBarW, kBarH, 1, 0, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.gradient_rect(0, 0, kBarW, kBarH - 6, 0x17305E, 0x0A1733);
        gx.rect(0, 0, kBarW, 2, 0x3A5A94, 0.8);           // a soft highlight on top
        gx.rect(0, kBarH - 6, kBarW, kBarH - 4, 0xF5D77A);  // gold trim
        gx.rect(0, kBarH - 4, kBarW, kBarH - 2.5, 0x9C7A22);
        gx.rect(0, kBarH - 2.5, kBarW, kBarH, 0x000000, 0.35);
    });
    return s;
}

// The icon is drawn at half its picture's size, in the bar's units.
constexpr double kIconScale = 0.5;

const plat::Sprite* icon_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_bar_icon", 100, 100, 1, 0, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.circle(50, 52, 46, 0x000000, 0.35);
        gx.circle(50, 50, 46, 0xD4AF37);
        gx.circle(50, 50, 41, 0x7A5C18);
        gx.circle(50, 50, 38, 0xF5D77A);
        gx.circle(50, 50, 32, 0x0E2340);
        // Eight notches of a chip's edge.
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265358979 / 4;
            gx.circle(50 + 35 * std::cos(a), 50 + 35 * std::sin(a), 4, 0xF8F1E0);
        }
        // A spade over the centre.
        gx.circle(42, 52, 10, 0xF5D77A);
        gx.circle(58, 52, 10, 0xF5D77A);
        gx.triangle(31, 48, 69, 48, 50, 26, 0xF5D77A);
        gx.triangle(50, 52, 43, 70, 57, 70, 0xF5D77A);
    });
    return s;
}

const plat::Sprite* menu_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_bar_menu", kButton, kButton, 2, 0, 0, [](int f) {
        plat::Gfx& gx = plat::gfx();
        const bool held = f == 1;
        gx.round_rect(18, 20, 86, 84, 14, 0x000000, 0.3);
        gx.round_rect(16, 16, 84, 82, 14, held ? 0x0A1733 : 0x1B3F7A);
        gx.round_rect(16, 16, 84, 82, 14, held ? 0xF5D77A : 0xD4AF37, 1, true, 2.5);
        const uint32_t bars = held ? 0xF5D77A : 0xF8F1E0;
        for (int i = 0; i < 3; ++i) gx.round_rect(30, 33 + i * 14, 70, 39 + i * 14, 3, bars);
    });
    return s;
}

// The start menu's wordmark over the bar: the app's name between two gold rules, on no plate, so
// the bar shows through and the menu button stays clear at the right.
const plat::Sprite* title_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_bar_title", kTitleW, kTitleH, 1, 0, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        const plat::TextStyle st = look::text(plat::Face::SerifBold, 27, 0xF5D77A);
        const double cx = 440, cy = kTitleH / 2;
        const double half = gx.text_width(kAppTitle, st) / 2;
        plat::TextStyle shadow = st;
        shadow.color = 0x000000;
        shadow.alpha = 0.5;
        gx.text(cx + 2, cy + 2, kAppTitle, shadow);
        gx.text(cx, cy, kAppTitle, st);
        for (double side : {-1.0, 1.0}) {
            const double x0 = cx + side * (half + 14), x1 = cx + side * (half + 70);
            gx.line(x0, cy, x1, cy, 2, 0xD4AF37, 0.9);
            const double dx = cx + side * (half + 80);
            gx.triangle(dx - 8, cy, dx, cy - 8, dx + 8, cy, 0xF5D77A);
            gx.triangle(dx - 8, cy, dx, cy + 8, dx + 8, cy, 0xB8932E);
        }
    });
    return s;
}

plat::TextStyle bar_text(double scale) {
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 18;  // 24 pixels at scale 1
    st.color = 0xFFFFFF;
    st.scale = scale;
    return st;
}

// A subtitle of the bar starting at GUI x `left`: at least ten room points high (the bar is as
// tall as the display's height allows, which on a short 4:3 view makes its own scale small), and
// shrunk, never cut, to end before the menu button.
plat::TextStyle subtitle_text(const std::string& s, double scale, double left) {
    plat::Gfx& gx = plat::gfx();
    // Pixels per bar-text scale unit: 18 points are 24 pixels; ten room points are 40/3 room units.
    const double legible = 10.0 / 18.0 * gx.raster_scale() * 1.02;
    plat::TextStyle st = bar_text(std::max(scale, legible));
    double zx, zy, zw, zh;
    ob_bar::menu_zone(zx, zy, zw, zh);
    return look::fitted(s, st, zx - left - 8 * g::sc_mu);
}

// The subtitle naming the options screen's page.
plat::TextStyle page_title_text(const std::string& page) { return subtitle_text(page, 0.7 * g::sc_mu, 7 * g::sc_mu); }

void leave_screen(const std::string& from) {
    const std::string to = back_target(from);
    if (to.empty()) return;
    if (from == "ViewerMenu") {
        // The ultra-high-speed simulator opens with its cycle picker and a cleared run.
        g::cycles_selected = 0;
        g::mode = "Brixel";
#define BACCARAT_ZERO(n) g::n = 0;
#define BACCARAT_TEXT(n) g::n = " 0";
        MENU_ATTEMPTS(BACCARAT_ZERO, )
        MENU_ATTEMPTS(BACCARAT_ZERO, B)
        MENU_ATTEMPTS(BACCARAT_ZERO, P)
        MENU_ATTEMPTS(BACCARAT_TEXT, _str)
#undef BACCARAT_ZERO
#undef BACCARAT_TEXT
        if (plat::vars().has("plru_completed")) plat::vars().set("plru_completed", "0");
        g::EOS_reached_count = 0;
    }
    plat::engine().goto_screen(to);
}

}  // namespace

ScreenTitle screen_title(const std::string& screen, double min_bet) {
    if (screen == "Tracker") return {"Track Velto Rask Secret"};
    if (screen == "AdvisoryPlay") return {"Practice Playing Baccarat"};
    if (screen == "NormalPlay") {
        if (min_bet == 100) return {"Morvane Baccarat : $100 / $1,000,000", 53, 0.55};
        if (min_bet == 500) return {"Morvane Baccarat : $500 / $500,000", 53, 0.55};
        if (min_bet == 1000) return {"Morvane Baccarat : $1,000 / $1,000,000", 53, 0.55};
        return {"Morvane Baccarat"};
    }
    if (screen == "Simulator_new") return {"Pella Ruon Simulator"};
    if (screen == "JunketPlay") return {"Morvane Junket Game"};
    if (screen == "TambelGame") return {"Special Tambel Game"};
    if (screen == "BrixelUltraSIM") return {"Velto Rask's Ultra High Speed Simulator"};
    if (screen == "ViewerMenu") return {"UHSS History Viewer"};
    return {};
}

std::string back_target(const std::string& screen) {
    if (screen == "StartMenu" || screen == "FirstScreen" || screen == "SplashScreen") return "";
    if (screen == "ViewerMenu") return "BrixelUltraSIM";
    if (screen == "BrixelViewer") return "ViewerMenu";
    return "StartMenu";
}

void foresee_bar() {
    // As draw_gui draws it, in the GUI layer.
    const double k = kIconScale * g::sc_mu;
    plat::gfx().foresee_picture(icon_sprite()->name, 0, k, k, true);
}

void foresee_page_title(const std::string& page) {
    plat::Gfx& gx = plat::gfx();
    gx.foresee_text(kAppTitle, bar_text(0.85 * g::sc_mu), true);
    gx.foresee_text(page, page_title_text(page), true);
}

void place_app_bar() {
    if (!plat::instance_exists<ob_bar>()) plat::instance_create<ob_bar>(0, 0);
}

void register_app_bar() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    APP_BAR_NUMBERS(BACCARAT_REG)
    APP_BAR_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
    plat::register_kind(ob_bar::static_kind());
    bar_sprite();
    icon_sprite();
    menu_sprite();
    title_sprite();
}

void ob_bar::menu_zone(double& zx, double& zy, double& zw, double& zh) {
    zw = zh = kButton * g::sc_mu;
    zx = plat::engine().gui_w() - zw;
    zy = 0;
}

void ob_bar::create() {
    // Outside every room, so that clearing a region never takes it.
    x = y = -1000;
    depth = -900000;
    g::version = kAppVersion;
    g::build_number = kBuildNumber;
    g::sc_mu = plat::engine().gui_h() / 1280.0;
    // A new screen starts with no won shoe, no last round and no judged final hand.
    g::success = 0;
    bar_hooks::screen_reset();
    g::clear_natural_bets = 0;
    g::multiplier = g::multiplier_used = g::last_multiplier = 0;
    const std::string& s = plat::engine().screen_name();
    title_y = (s == "StartMenu" || s == "SplashScreen") ? 35 : 15;
}

void ob_bar::step() {
    // While a message, question or keypad is open the button does nothing: those dialogs are modal.
    if (message_open() || keypad_open()) return;
    const plat::Engine& e = plat::engine();
    double zx, zy, zw, zh;
    menu_zone(zx, zy, zw, zh);
    if (mouse_over_gui_ext(zx, zy, zw, zh, 0)) {
        button_frame = 1;
        // The menu opens over a frozen copy of the screen: its memory is readied from the press.
        if (e.touch_pressed() && !menu_open()) plat::gfx().ready_spare_ahead();
        if (e.touch_released()) {
            if (!menu_open()) {
                bar_hooks::open_menu(*this, e.screen_name() == "SplashScreen");
            } else {
                bar_hooks::close_menus();
                if (!options_open()) plat::engine().activate_all();
            }
            button_frame = 0;
        }
    } else {
        button_frame = 0;
    }
    const std::string& s = e.screen_name();
    title_y = options_open() ? 15 : (s == "StartMenu" || s == "SplashScreen") ? 35 : 15;
}

void ob_bar::global_release() {
    if (message_open() || keypad_open()) return;
    const plat::Engine& e = plat::engine();
    double zx, zy, zw, zh;
    menu_zone(zx, zy, zw, zh);
    const double tx = e.touch_gui_x(), ty = e.touch_gui_y();
    const bool on_button = zx < tx && tx < zx + zw && zy < ty && ty < zy + zh;
    if (on_button || bar_hooks::on_menu_row(tx, ty)) return;
    // Only a menu that was open froze the screen; with none open there is nothing to wake, and
    // waking everything would undo the freeze of whatever else froze it.
    const bool was_open = menu_open();
    bar_hooks::close_menus();
    if (was_open && !options_open()) plat::engine().activate_all();
    button_frame = 0;
}

void ob_bar::key_press(const plat::KeyEvent& k) {
    if (k.key != plat::Key::Back) return;
    if (keypad_open()) return;  // the keypad cancels itself
    if (options_open()) {
        fade_in(this, 3);
        return;
    }
    const std::string to = back_target(plat::engine().screen_name());
    if (to.empty()) return;
    fade_in(this, 4);
    plat::engine().foresee_screen(to);
}

void ob_bar::alarm(int n) {
    plat::Engine& e = plat::engine();
    switch (n) {
        case 3: {
            if (const plat::Kind* k = e.kind_by_name("ob_draw_options")) instance_destroy_object(k);
            bar_hooks::close_menus();
            bar_hooks::release_menu_snapshots();
            // The page's close button may have started the fade as it went with the page: one fade,
            // not two covers laid over each other (darker, and the whole screen drawn again under
            // the lower one every frame).
            fade_out_once();
            e.activate_all();
            break;
        }
        case 4: leave_screen(e.screen_name()); break;
        case 5:
            if (e.system == plat::SystemType::Ios) plat::open_url(maker_site());
            else e.end_game();
            break;
        default: break;
    }
}

void ob_bar::end_step() {
    g::clear_natural_bets = 1;
    bar_hooks::judge_final_hand();
}

void ob_bar::screen_start() { g::current_game = 0; }
// Only here does the screen really end: the menu rows that leave the app settle ahead of their fade,
// and on iOS "Visit Our Site" the table plays on, so those calls store without applying the departure.
void ob_bar::screen_end() {
    bar_hooks::script_game_end();
    bar_hooks::table_left();
}
void ob_bar::game_end() {
    bar_hooks::script_game_end();
    bar_hooks::table_left();
}

void make_bar_ahead(double dx, int parts) {
    plat::Gfx& gx = plat::gfx();
    // As ob_bar::create sets it.
    const double mu = plat::engine().gui_h() / 1280.0, gw = plat::engine().gui_w();
    if (parts >= 1) gx.sprite(*title_sprite(), 0, dx, 50 * mu, gw / kTitleW, gw / kTitleW);
    if (parts >= 2) gx.sprite(*bar_sprite(), 0, dx, 0, gw / kBarW, mu);
    if (parts >= 3) {
        gx.text(dx + 70 * mu, 35 * mu, kAppTitle, bar_text(0.85 * mu));
        gx.sprite(*icon_sprite(), 0, dx + 10 * mu, 21 * mu, 0.5 * mu, 0.5 * mu);
    }
    if (parts >= 4) gx.sprite(*menu_sprite(), 0, dx, 0, mu, mu);
}

void ob_bar::draw_gui() {
    plat::Gfx& gx = plat::gfx();
    const plat::Engine& e = plat::engine();
    const double mu = g::sc_mu, gw = e.gui_w();
    const std::string& s = e.screen_name();
    // Anchored at the top centre and stretched across the whole width.
    gx.sprite(*bar_sprite(), 0, 0, 0, gw / kBarW, mu);
    const bool options = options_open();
    if (options) {
        gx.text(7 * mu, 15 * mu, kAppTitle, bar_text(0.85 * mu));
        const std::string page = bar_hooks::options_page_name();
        gx.text(7 * mu, 50 * mu, page, page_title_text(page));
    } else if (s == "StartMenu") {
        gx.sprite(*title_sprite(), 0, 0, 50 * mu, gw / kTitleW, gw / kTitleW);
    } else {
        // The start menu's title, made in the logo's frames, is kept through the splash.
        if (s == "SplashScreen" && !gx.recording_draws()) make_bar_ahead(65536 * mu, 1);
        static const std::string title = kAppTitle;
        gx.text(70 * mu, title_y * mu, title, bar_text(0.85 * mu));
        gx.sprite(*icon_sprite(), 0, 10 * mu, 21 * mu, kIconScale * mu, kIconScale * mu);
        // Drawn every frame: the subtitle is made again only when the screen or its table's
        // minimum changes, and the minimum's entry is held once found.
        static const plat::VarRegistry::Entry* min_bet = nullptr;
        if (!min_bet) min_bet = plat::vars().find("min_bet");
        const double min = min_bet ? plat::VarRegistry::number(*min_bet) : 0;
        static std::string made_for;
        static double made_min = 0;
        static ScreenTitle t;
        if (made_for != s || made_min != min) {
            t = screen_title(s, min);
            made_for = s;
            made_min = min;
        }
        if (!t.text.empty()) {
            plat::TextStyle st = subtitle_text(t.text, t.scale * mu, 70 * mu);
            st.face = plat::Face::Sans;
            st.color = 0xF5D77A;
            gx.text(70 * mu, t.y * mu, t.text, st);
        }
    }
    double zx, zy, zw, zh;
    menu_zone(zx, zy, zw, zh);
    gx.sprite(*menu_sprite(), button_frame, zx, zy, mu, mu);
}

}  // namespace shell

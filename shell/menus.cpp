#include "shell/menus.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/system.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/links.h"
#include "shell/look.h"
#include "shell/options.h"
#include "shell/routines.h"

namespace shell {
namespace {

// Under the bar (which stays on top of the GUI layer), over the paused page's picture.
constexpr double kMenuDepth = -850000;

// Row zones in bar units: the app menu's rows from W - 405 to W - 17, the splash menu's from W - 425
// to W - 37; both 96 high from y 100, the app menu's rows 90 apart (so neighbours overlap by 6).
constexpr double kRowLeft = 405, kRowRight = 17, kSplashLeft = 425, kSplashRight = 37;
constexpr double kRowTop = 100, kRowH = 96, kRowStep = 90;
constexpr double kHistoryExtraTop = 550;

// While the menu stands and its pages are not all made, a frame spends up to this on making them
// (it stays well within a frame of 16.7 ms).
constexpr std::chrono::microseconds kPagesSpare{10000};

bool is_ios() { return plat::engine().system == plat::SystemType::Ios; }

void wake(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (const plat::Kind* k = plat::engine().kind_by_name(n)) plat::engine().activate_kind(k);
}

// Every instance of a kind by name, frozen ones too.
void remove_named(const char* name) {
    const plat::Kind* k = plat::engine().kind_by_name(name);
    if (!k) return;
    plat::engine().destroy_all(k, true);
}

// A modal dialog stands over the menu: the menu neither answers nor draws, so the dialog, drawn on
// the room layer, is not hidden under the menu's picture on the GUI layer.
bool dialog_over() { return message_open() || keypad_open(); }

plat::TextStyle row_style(double mu, double alpha) {
    plat::TextStyle st = look::text(plat::Face::SansBold, 15, 0xFFFFFF, plat::HAlign::Left, plat::VAlign::Top);
    st.scale = mu;
    st.alpha = alpha;
    return st;
}

// One row's plate, in GUI pixels: navy with a gold trim, lit gold under a finger, with a chevron.
void draw_plate(double x1, double y1, double x2, double y2, bool lit, double alpha, double mu) {
    plat::Gfx& gx = plat::gfx();
    if (x2 - x1 < 2 || y2 - y1 < 2) return;
    const double r = std::min(14 * mu, (y2 - y1) / 2);
    gx.round_rect(x1 + 3 * mu, y1 + 5 * mu, x2 + 3 * mu, y2 + 5 * mu, r, 0x000000, 0.35 * alpha);
    gx.round_rect(x1, y1, x2, y2, r, lit ? 0x2A4F8F : look::navy, 0.96 * alpha);
    gx.round_rect(x1 + 2 * mu, y1 + 2 * mu, x2 - 2 * mu, y1 + (y2 - y1) * 0.45, r, 0xFFFFFF, 0.06 * alpha);
    gx.round_rect(x1, y1, x2, y2, r, lit ? look::gold_light : look::gold_mid, alpha, true, (lit ? 3 : 2) * mu);
    const double cx = x2 - 32 * mu, cy = (y1 + y2) / 2, s = 7 * mu * std::min(1.0, (y2 - y1) / (kRowH * mu));
    gx.line(cx - s / 2, cy - s, cx + s / 2, cy, 2.5 * mu, look::gold_light, alpha);
    gx.line(cx + s / 2, cy, cx - s / 2, cy + s, 2.5 * mu, look::gold_light, alpha);
}

void draw_snapshot(const plat::Sprite* pic) {
    if (!pic) return;
    const plat::Engine& e = plat::engine();
    plat::gfx().sprite_stretched(*pic, 0, 0, 0, e.gui_w(), e.gui_h());
}

// The eases of the app menu (its plates slide out as its opacity falls) and of the splash menu
// (closing by two fifths of its scale a frame); both open by a third of the way a frame and fade by
// a third of their opacity. An opening
// ends once less than a thousandth is left (about 17 frames from a tenth): the last steps would
// move nothing by a whole pixel.
void ease(ob_menu_base& m, double closing_keep) {
    constexpr double kDone = 0.001;
    const auto towards_one = [](double& v) {
        v += (1 - v) / 3;
        if (1 - v < kDone) v = 1;
    };
    if (m.active == 1) {
        towards_one(m.scale);
        towards_one(m.opacity);
    } else {
        m.scale *= closing_keep;
        m.opacity -= m.opacity / 3;
    }
}

// A plate of w x h GUI pixels (its shadow beyond), lit or not, painted once as a picture of two
// frames: the menus' plates are that picture moved, scaled and faded as they ease, and copied as it
// stands at rest, rather than four rounded rectangles rasterised again for each plate each frame.
class PlatePicture {
public:
    explicit PlatePicture(const char* name) : name_(name) {}
    const plat::Sprite& get(double w, double h, double mu) {
        const double k = plat::gfx().raster_scale();
        if (!sprite_ || w != w_ || h != h_ || mu != mu_ || k != k_) {
            w_ = w, h_ = h, mu_ = mu, k_ = k;
            // Whole pixels, the shadow's reach included; painted in the picture's units.
            const double pw = std::ceil(w + 3 * mu), ph = std::ceil(h + 5 * mu);
            sprite_ = plat::sprite_paint(name_, pw / k, ph / k, 2, 0, 0, [w, h, mu, k](int lit) {
                draw_plate(0, 0, w / k, h / k, lit == 1, 1, mu / k);
            });
        }
        return *sprite_;
    }

private:
    const char* name_;
    const plat::Sprite* sprite_ = nullptr;
    double w_ = 0, h_ = 0, mu_ = 0, k_ = 0;
};

// Plate (x1, y1)-(x2, y2) of a menu whose plates are w x h when open. While the menu eases (moving)
// the picture painted at the open size is stretched to the plate's size of the moment; at rest it
// is copied at its size.
void draw_menu_plate(PlatePicture& pic, double w, double h, double x1, double y1, double x2, double y2, bool lit,
                     double alpha, double mu, bool moving) {
    if (x2 - x1 < 2 || y2 - y1 < 2) return;
    const plat::Sprite& s = pic.get(w, h, mu);
    const double k = plat::gfx().raster_scale();
    const double fx = (x2 - x1) / w, fy = (y2 - y1) / h;
    const double sw = s.width * k * fx, sh = s.height * k * fy;
    if (moving) plat::gfx().sprite_moving(s, lit ? 1 : 0, x1, y1, sw, sh, alpha);
    else plat::gfx().sprite_stretched(s, lit ? 1 : 0, x1, y1, sw, sh, 0xFFFFFF, alpha);
}

// A menu stands still once open at full scale and opacity.
bool easing(const ob_menu_base& m) { return m.active != 1 || m.scale != 1 || m.opacity != 1; }

PlatePicture app_plate("menu_plate"), splash_plate("menu_splash_plate");

}  // namespace

// ---------------- app menu ----------------

int ob_submenu::row_count() { return plat::engine().screen_name() == "ViewerMenu" ? 6 : 5; }

void ob_submenu::row_zone(int k, double& zx, double& zy, double& zw, double& zh) {
    const double mu = g::sc_mu, gw = plat::engine().gui_w();
    zx = gw - kRowLeft * mu;
    zw = (kRowLeft - kRowRight) * mu;
    zy = (k == 5 ? kHistoryExtraTop : kRowTop + kRowStep * k) * mu;
    zh = kRowH * mu;
}

int ob_submenu::row_at(double px, double py) {
    for (int k = 0; k < row_count(); ++k) {
        double zx, zy, zw, zh;
        row_zone(k, zx, zy, zw, zh);
        if (zx < px && px < zx + zw && zy < py && py < zy + zh) return k;
    }
    return -1;
}

std::string ob_submenu::row_text(int k) {
    switch (k) {
        case 0: return "Home";
        case 1: return options_open() ? "Resume" : "Options";
        case 2: return "About App";
        case 3: return "Legal Notice";
        case 4: return is_ios() ? "Visit Our Site" : "Exit";
        default: return "";
    }
}

void ob_submenu::create() {
    depth = kMenuDepth;
    scale = opacity = 0.1;
    if (plat::gfx().screen_copy_valid()) bg_pause = plat::gfx().screen_copy_picture();
    if (!options_open()) {
        plat::engine().deactivate_all({}, this);
        wake({"ob_bar", "ob_iap", "obj_new_shoe_button", "ob_viewer"});
    } else {
        // Over the options screen the page stays running; the screen under it is frozen already.
        wake({"ob_draw_options", "obj_new_shoe_button", "ob_viewer", "ob_iap"});
    }
}

void ob_submenu::destroy() {
    // What the rows' pages named and no page shows goes with the menu.
    const ob_draw_options* o = plat::instance_first<ob_draw_options>();
    ob_draw_options::let_go_pages(o ? o->page() : ob_draw_options::Page::paused);
}

void ob_submenu::step() {
    if (active == 0 && opacity <= 0.1) {
        plat::instance_destroy(this);
        return;
    }
    // The rows' pages are made while the menu eases open and the rows stand under the finger:
    // named a part a frame from the frame after the one the menu opened in (which takes its copy
    // of the screen).
    if (steps++ > 0 && pages_named < ob_draw_options::kPageParts) ob_draw_options::foresee_page(pages_named++);
    // A quick user lifts a row about ten frames after the menu opens: the pages' pictures and texts
    // (some 60 ms of painting at 1440 x 3200) are made by then only with more of each frame's time
    // than the menu's eases leave under the usual bound.
    if (active != 0 && (pages_named < ob_draw_options::kPageParts || plat::gfx().named_ahead() > 0))
        plat::engine().spare_longer_this_frame(kPagesSpare);
    highlight = -1;
    if (dialog_over()) return;
    for (int k = 0; k < row_count(); ++k) {
        double zx, zy, zw, zh;
        row_zone(k, zx, zy, zw, zh);
        if (mouse_over_gui_ext(zx, zy, zw, zh, 0)) {
            highlight = k;
            break;
        }
    }
    // Every row leads to a fade (Home, Options) or a page laid over one: the full-screen picture a
    // fade keeps under its cover is readied from the press.
    if (highlight >= 0 && plat::engine().touch_pressed()) plat::gfx().ready_spare_ahead();
    if (highlight >= 0 && plat::engine().touch_released()) act(highlight);
}

void ob_submenu::act(int row) {
    switch (row) {
        case 0:
            fade_in(this, home);
            plat::engine().foresee_screen("StartMenu");
            break;
        case 1: fade_in(this, options_open() ? resume : options); break;
        case 2:
        case 3:
            ob_draw_options::open_page(row == 2 ? ob_draw_options::Page::about : ob_draw_options::Page::legal);
            plat::instance_destroy(this);
            break;
        case 4:
        case 5: leave_app(); break;
        default: break;
    }
}

void ob_submenu::leave_app() {
    remove_named("ob_viewer");
    bar_hooks::script_game_end();
    if (auto* bar = plat::instance_first<ob_bar>()) bar->alarm_set(5, 10);
}

void ob_submenu::alarm(int n) {
    switch (n) {
        case home:
            remove_named("ob_viewer");
            plat::engine().goto_screen("StartMenu");
            break;
        case options:
            ob_draw_options::open_page(ob_draw_options::Page::options);
            plat::instance_destroy(this);
            break;
        case resume:
            instance_destroy_object<ob_draw_options>();
            release_snapshot();
            fade_out_once();
            active = 0;
            plat::engine().activate_all();
            break;
        default: break;
    }
}

void ob_submenu::draw_gui() {
    if (dialog_over()) return;
    draw_snapshot(bg_pause.get());
    ease(*this, 0.95);
    const double mu = g::sc_mu, gw = plat::engine().gui_w();
    const double w = (kRowLeft - kRowRight) * mu, h = kRowH * mu;
    // The plates slide in from beyond the screen's right edge, opaque and at their open size, and
    // slide back out fading as they go: each frame copies the plates' picture at a whole pixel,
    // unscaled, and the opacity only blends what is left on the screen while the menu leaves.
    const double out = active == 1 ? 1 - scale : 1 - std::clamp(opacity, 0.0, 1.0);
    const double alpha = active == 1 ? 1 : std::clamp(opacity, 0.0, 1.0);
    const double left = std::round(gw - kRowRight * mu - w + out * (w + kRowRight * mu));
    for (int k = 0; k < 5; ++k) {
        const double top = (kRowTop + kRowStep * k) * mu;
        draw_menu_plate(app_plate, w, h, left, top, left + w, top + h, highlight == k, alpha, mu, false);
    }
    if (active != 1 || scale <= 0.9) return;
    for (int k = 0; k < 5; ++k)
        plat::gfx().text(left + (kRowLeft - 395) * mu, (130 + kRowStep * k) * mu, row_text(k), row_style(mu, alpha));
}

// ---------------- splash menu ----------------

void ob_submenu_start::row_zone(double& zx, double& zy, double& zw, double& zh) {
    const double mu = g::sc_mu;
    zx = plat::engine().gui_w() - kSplashLeft * mu;
    zw = (kSplashLeft - kSplashRight) * mu;
    zy = kRowTop * mu;
    zh = kRowH * mu;
}

void ob_submenu_start::create() {
    depth = kMenuDepth;
    scale = opacity = 0;
    // There is no screen copy on the splash screen: the menu shows over what stays awake.
    if (!options_open()) {
        plat::engine().deactivate_all({}, this);
        wake({"ob_bar", "ob_iap"});
    }
}

void ob_submenu_start::step() {
    if (active == 0 && scale <= 0.1) {
        plat::instance_destroy(this);
        return;
    }
    double zx, zy, zw, zh;
    row_zone(zx, zy, zw, zh);
    highlight = mouse_over_gui_ext(zx, zy, zw, zh, 0) ? 0 : -1;
    if (highlight == 0 && plat::engine().touch_released()) fade_in(this, 3);
}

void ob_submenu_start::key_release(const plat::KeyEvent& k) {
    if (k.key == plat::Key::Back) fade_in(this, 3);
}

void ob_submenu_start::alarm(int n) {
    if (n == 3) {
        bar_hooks::script_game_end();
        alarm_set(5, 10);
    } else if (n == 5) {
        if (is_ios()) plat::open_url(maker_site());
        else plat::engine().end_game();
    }
}

void ob_submenu_start::draw_gui() {
    ease(*this, 0.6);
    const double mu = g::sc_mu, gw = plat::engine().gui_w();
    const double alpha = std::clamp(opacity, 0.0, 1.0);
    const double right = gw - kSplashRight * mu;
    const double w = (kSplashLeft - kSplashRight) * mu, h = kRowH * mu;
    draw_menu_plate(splash_plate, w, h, right - w, kRowTop * mu, right, (kRowTop + kRowH * scale) * mu,
                    highlight == 0, alpha, mu, easing(*this));
    if (active != 1 || scale <= 0.9) return;
    plat::gfx().text(gw - (420 * scale - 25) * mu, 130 * mu, is_ios() ? "Visit Our Site" : "Exit",
                     row_style(mu, alpha));
}

// ---------------- what the bar asks ----------------

void close_menus() {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(ob_menu_base::static_kind())) static_cast<ob_menu_base*>(i)->active = 0;
}

namespace {

void open_menu(ob_bar& bar, bool splash) {
    if (splash) {
        if (!plat::instance_exists<ob_submenu_start>()) plat::instance_create<ob_submenu_start>(bar.x, bar.y);
    } else if (!plat::instance_exists<ob_submenu>()) {
        plat::instance_create<ob_submenu>(bar.x, bar.y);
    }
}

void release_menu_snapshots() {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(ob_menu_base::static_kind())) static_cast<ob_menu_base*>(i)->release_snapshot();
}

bool on_menu_row(double px, double py) {
    if (plat::instance_exists<ob_submenu>() && ob_submenu::row_at(px, py) >= 0) return true;
    if (plat::instance_exists<ob_submenu_start>()) {
        double zx, zy, zw, zh;
        ob_submenu_start::row_zone(zx, zy, zw, zh);
        if (zx < px && px < zx + zw && zy < py && py < zy + zh) return true;
    }
    return false;
}

std::string options_page_name() {
    if (const auto* o = plat::instance_first<ob_draw_options>()) return o->page_name();
    return g::pause_sim == 1 ? "Pella Ruon Simulator (PAUSED)" : "Options";
}

}  // namespace

void register_menus() {
    for (const plat::Kind* k : {ob_menu_base::static_kind(), ob_submenu::static_kind(), ob_submenu_start::static_kind()})
        plat::register_kind(k);
    register_options_globals();
    BarHookSet& h = bar_hook_set();
    h.open_menu = open_menu;
    h.close_menus = close_menus;
    h.release_menu_snapshots = release_menu_snapshots;
    h.on_menu_row = on_menu_row;
    h.options_page_name = options_page_name;
}

}  // namespace shell

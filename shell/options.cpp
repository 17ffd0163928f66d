#include "shell/options.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/app_bar.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/menus.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/rules/texts.h"

namespace shell {

const OptionsRow kOptionsLayout[10] = {
    {options_text::global, nullptr, 0, 25},
    {nullptr, "Manually cut cards", 1, 102},
    {nullptr, "Show shuffle/burn routine", 2, 213},
    {nullptr, "Audio/Sound", 3, 324},
    {options_text::tracker, nullptr, 0, 448},
    {nullptr, "Auto clear board on success", 4, 525},
    {options_text::practice, nullptr, 0, 649},
    {nullptr, "Auto clear board on success", 5, 726},
    {options_text::simulator, nullptr, 0, 850},
    {nullptr, "Stop simulator after every shoe", 9, 927},
};

namespace {

// Below the bar, which titles every page, and the pause button's resume look; the page's own
// controls lie over it.
constexpr double kPageDepth = -800000;
constexpr double kControlDepth = -810000;
constexpr double kRowLabelWrap = 520, kRowLabelSep = 25;

std::vector<const plat::Kind*> kinds(std::initializer_list<const char*> names) {
    std::vector<const plat::Kind*> out;
    for (const char* n : names)
        if (const plat::Kind* k = plat::engine().kind_by_name(n)) out.push_back(k);
    return out;
}

// The first freeze keeps the bar, its menu, the fade-out, the new-shoe button and the run page; the
// second, a frame later, also wakes the app-wide object and, on the paused page, the pause button.
void freeze_for_page(bool second, bool paused, const plat::Instance* self) {
    std::vector<const plat::Kind*> keep =
        kinds({"ob_bar", "ob_submenu", "ob_fadeout", "obj_new_shoe_button", "ob_viewer"});
    if (second) {
        const auto more = paused ? kinds({"ob_iap", "obj_pause_button"}) : kinds({"ob_iap"});
        keep.insert(keep.end(), more.begin(), more.end());
    }
    plat::engine().deactivate_all(keep, self);
    for (const plat::Kind* k : keep) plat::engine().activate_kind(k);
}

// Every instance of a kind, frozen ones too (a dialog over the page freezes its controls).
void destroy_all_of(const plat::Kind* k) {
    plat::engine().destroy_all(k, true);
}

ob_draw_options* the_overlay() { return plat::instance_first<ob_draw_options>(); }

bool app_menu_exists() {
    const plat::Kind* k = plat::engine().kind_by_name("ob_submenu");
    return k && plat::engine().first_of(k) != nullptr;
}

// ---------------- pictures ----------------

constexpr double kTickSize = 64;
constexpr double kCloseW = 300, kCloseH = 84;
constexpr double kNoticeW = 680, kNoticeH = 780;
// The exchange page shows the chips 84 units across (room for "888,888" in legible type on the
// inner face); they are painted at that size.
constexpr double kChipD = 84;

const plat::Sprite* tick_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_option_tick", kTickSize, kTickSize, 2, 0, 0, [](int f) {
        plat::Gfx& gx = plat::gfx();
        const bool on = f == 1;
        gx.round_rect(4, 6, 62, 64, 12, 0x000000, 0.4);
        gx.round_rect(2, 2, 60, 60, 12, on ? 0x145C3A : 0x101A2E);
        gx.round_rect(2, 2, 60, 60, 12, on ? look::gold_light : look::gold_deep, 1, true, 3);
        if (on) {
            gx.line(15, 32, 27, 45, 7, look::gold_light);
            gx.line(26, 45, 48, 17, 7, look::gold_light);
            gx.circle(27, 45, 3.5, look::gold_light);
        }
    });
    return s;
}

const plat::Sprite* close_sprite() {
    static const plat::Sprite* s =
        plat::sprite_paint("spr_options_close", kCloseW, kCloseH, 2, kCloseW / 2, kCloseH / 2, [](int f) {
            plat::Gfx& gx = plat::gfx();
            const bool hover = f == 1;
            gx.round_rect(6, 10, kCloseW - 2, kCloseH - 2, 36, 0x000000, 0.4);
            gx.gradient_rect(4, 4, kCloseW - 4, kCloseH - 6, hover ? 0xF5D77A : 0xE8C15A, hover ? 0xB8932E : 0x9C7A22, 1, 36);
            gx.round_rect(4, 4, kCloseW - 4, kCloseH - 6, 36, hover ? 0xFFF1C2 : look::gold_light, 1, true, 3);
            gx.text(kCloseW / 2, kCloseH / 2 - 1, "CLOSE",
                    look::text(plat::Face::SansBold, 22, look::navy_deep));
        });
    return s;
}

// The legal notice in four panels; each keeps 70 units clear at top and bottom, where the panels
// overlap on the page.
const char* const kNoticeTitles[4] = {"COPYRIGHT", "TRADEMARKS", "PATENTS PENDING", "PLAY MONEY ONLY"};
const char* const kNoticeTexts[4] = {
    "Copyright (c) Morvane Games. All rights reserved.\n\nThis app, its program code, artwork, card "
    "designs, sounds, texts and screen layouts are protected by copyright. No part of it may be copied, "
    "modified, published, translated or distributed, in whole or in part, without the prior written "
    "permission of Morvane Games.",
    "Velto Rask, Morvane Baccarat, Pella Ruon Simulator, the four bonfire emblems and the gold chip "
    "device are trademarks of Morvane Games.\n\nAll other names and marks that may appear in this app "
    "belong to their owners and are used only to describe the game.",
    "The method of reading a baccarat shoe shown in this app, which follows the runs of decisions "
    "through four metasequences and their bonfires, and the way the app tracks, calls and judges them, "
    "are the subject of patent applications pending in several countries.",
    "Every amount in this app is play money. Nothing can be bought, won or paid out, and no result in "
    "the app promises any result at a real table.\n\nThe app is meant for entertainment and for "
    "training in the method only.",
};

const plat::Sprite* notice_sprite() {
    static const plat::Sprite* s =
        plat::sprite_paint("spr_legal_notice", kNoticeW, kNoticeH, 4, kNoticeW / 2, 0, [](int f) {
            plat::Gfx& gx = plat::gfx();
            const size_t k = static_cast<size_t>(std::clamp(f, 0, 3));
            gx.circle(kNoticeW / 2, 120, 34, look::gold_mid);
            gx.circle(kNoticeW / 2, 120, 29, look::navy_deep);
            gx.text(kNoticeW / 2, 121, std::to_string(k + 1), look::text(plat::Face::SerifBold, 24, look::gold_light));
            gx.text(kNoticeW / 2, 190, kNoticeTitles[k], look::text(plat::Face::SerifBold, 24, look::gold_light));
            gx.line(kNoticeW / 2 - 120, 225, kNoticeW / 2 + 120, 225, 2, look::gold_mid, 0.8);
            gx.text_ext(40, 265, kNoticeTexts[k], 40, kNoticeW - 80,
                        look::text(plat::Face::Serif, 19, look::ivory, plat::HAlign::Left, plat::VAlign::Top));
        });
    return s;
}

// A gold ornament line with a diamond in its middle (the about page's first title picture, painted
// at the 1.5 times its size that the page shows it at).
const plat::Sprite* ornament_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_about_ornament", 600, 24, 1, 300, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.line(15, 12, 270, 12, 3, look::gold_mid);
        gx.line(330, 12, 585, 12, 3, look::gold_mid);
        gx.triangle(276, 12, 300, 0, 324, 12, look::gold_light);
        gx.triangle(276, 12, 300, 24, 324, 12, look::gold_deep);
        gx.circle(9, 12, 6, look::gold_light);
        gx.circle(591, 12, 6, look::gold_light);
    });
    return s;
}

// The about page's title pictures are drawn at 1.5 times their size; they are painted at that size
// so that they stay sharp.
constexpr double kArt = 1.5;

void paint_flame(double cx, double cy, double k) {
    plat::Gfx& gx = plat::gfx();
    gx.circle(cx, cy + 8 * k, 14 * k, 0xC0392B);
    gx.triangle(cx - 14 * k, cy + 6 * k, cx + 14 * k, cy + 6 * k, cx, cy - 30 * k, 0xC0392B);
    gx.circle(cx, cy + 10 * k, 10 * k, 0xE67E22);
    gx.triangle(cx - 10 * k, cy + 8 * k, cx + 10 * k, cy + 8 * k, cx + 2 * k, cy - 18 * k, 0xE67E22);
    gx.circle(cx, cy + 13 * k, 5.5 * k, 0xF9D56E);
    gx.rect(cx - 20 * k, cy + 22 * k, cx + 20 * k, cy + 27 * k, 0x6B4A2B);
}

// The four metasequences as bead columns, the runs that make each one bright: Ox, one single run;
// Sheep, single runs in a row; Goat, one long run; Bird, long runs in a row.
void paint_beads(double x, double y, int which, double k) {
    plat::Gfx& gx = plat::gfx();
    const std::vector<int> cols = which == 1 ? std::vector<int>{3, 1, 3}
                                  : which == 2 ? std::vector<int>{3, 1, 1, 1, 3}
                                  : which == 3 ? std::vector<int>{1, 4, 1}
                                               : std::vector<int>{1, 3, 4, 2, 1};
    const double step = 22 * k;
    const double left = x - step * (static_cast<double>(cols.size()) - 1) / 2;
    for (size_t c = 0; c < cols.size(); ++c) {
        const uint32_t col = c % 2 ? look::player_blue : look::banker_red;
        const bool part = which <= 2 ? cols[c] == 1 : (cols[c] > 1 && c > 0 && c + 1 < cols.size());
        for (int r = 0; r < cols[c]; ++r) {
            const double bx = left + static_cast<double>(c) * step, by = y + r * step;
            gx.circle(bx, by, 9 * k, col, part ? 1 : 0.35);
            gx.circle(bx, by, 9 * k, 0xFFFFFF, part ? 0.9 : 0.25, 1.5 * k);
        }
    }
}

// The about page's second title picture: the four bonfires with the shape of each metasequence.
const plat::Sprite* about_art_sprite() {
    constexpr double k = kArt, w = 440 * k, h = 760 * k;
    static const plat::Sprite* s = plat::sprite_paint("spr_about_art", w, h, 1, w / 2, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.round_rect(4 * k, 8 * k, w, h, 26 * k, 0x000000, 0.45);
        gx.round_rect(0, 0, w - 4 * k, h - 8 * k, 26 * k, 0x0E5A3A);
        gx.round_rect(0, 0, w - 4 * k, h - 8 * k, 26 * k, look::gold_mid, 1, true, 4 * k);
        gx.round_rect(10 * k, 10 * k, w - 14 * k, h - 18 * k, 20 * k, look::gold_deep, 0.7, true, 1.5 * k);
        gx.text(218 * k, 52 * k, "THE FOUR BONFIRES", look::text(plat::Face::SerifBold, 20 * k, look::gold_light));
        gx.line(110 * k, 78 * k, 326 * k, 78 * k, 1.5 * k, look::gold_mid, 0.8);
        const char* const names[4] = {"OX", "SHEEP", "GOAT", "BIRD"};
        const char* const shapes[4] = {"one single run", "single runs in a row", "one long run",
                                       "long runs in a row"};
        for (int i = 0; i < 4; ++i) {
            const double cx = (i % 2 ? 326 : 110) * k, top = (i < 2 ? 110 : 420) * k;
            gx.round_rect(cx - 95 * k, top, cx + 95 * k, top + 290 * k, 16 * k, 0x06261A, 0.65);
            gx.round_rect(cx - 95 * k, top, cx + 95 * k, top + 290 * k, 16 * k, look::gold_deep, 0.8, true, 1.5 * k);
            paint_flame(cx, top + 62 * k, 1.3 * k);
            gx.text(cx, top + 128 * k, names[i], look::text(plat::Face::SerifBold, 18 * k, look::gold_light));
            paint_beads(cx, top + 165 * k, i + 1, k);
            gx.text(cx, top + 268 * k, shapes[i], look::text(plat::Face::Sans, 10.5 * k, look::ivory));
        }
        gx.text(218 * k, 728 * k, "OX OR SHEEP  -  GOAT OR BIRD  -  OX OR SHEEP",
                look::text(plat::Face::SansBold, 10.5 * k, look::gold_light));
    });
    return s;
}

// The four chip kinds of the eights table, as the exchange page shows them.
const plat::Sprite* chip_sprite() {
    static const plat::Sprite* s = plat::sprite_paint("spr_plaques_chip", kChipD, kChipD, 4, kChipD / 2, kChipD / 2,
                                                      [](int f) {
        plat::Gfx& gx = plat::gfx();
        const uint32_t body[4] = {0xC0392B, 0x2E6FD8, 0x1E8449, 0x7D3C98};
        const char* const face[4] = {"888", "8,888", "88,888", "888,888"};
        const double c = kChipD / 2;
        const size_t k = static_cast<size_t>(std::clamp(f, 0, 3));
        gx.circle(c, c + 2, c - 1, 0x000000, 0.4);
        gx.circle(c, c, c - 1, body[k]);
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265358979 / 4;
            gx.circle(c + (c - 5) * std::cos(a), c + (c - 5) * std::sin(a), 3.8, look::ivory);
        }
        gx.circle(c, c, c - 8, look::gold_mid);
        gx.circle(c, c, c - 10, body[k]);
        // Every value in the same legible type, the longest just inside the inner face (the regular
        // face: the bold one would have to shrink below the legible size for "888,888").
        const plat::TextStyle t = look::text(plat::Face::Sans, 10.5, look::ivory);
        gx.text(c, c, face[k], look::fitted(face[k], t, 2 * (c - 11)));
    });
    return s;
}

}  // namespace

// ---------------- opening and closing ----------------

void fade_out_once() {
    if (auto* f = plat::instance_first<ob_fadeout>()) f->opacity = 1;
    else plat::instance_create<ob_fadeout>(0, 0);
}

OptionsHooks& options_hooks() {
    static OptionsHooks h;
    return h;
}

ob_draw_options* ob_draw_options::open_paused_page(double x, double y) {
    for (plat::Instance* o : plat::engine().of_kind(static_kind())) plat::instance_destroy(o);
    g::pause_sim = 1;
    return plat::instance_create<ob_draw_options>(x, y);
}

ob_draw_options* ob_draw_options::open_page(Page p) {
    instance_destroy_object<ob_draw_options>();
    fade_out_once();
    if (p == Page::paused) g::pause_sim = 1;
    ob_draw_options* o = plat::instance_create<ob_draw_options>(0, 0);
    o->legal = p == Page::legal;
    o->about = p == Page::about;
    o->plaques = p == Page::plaques;
    return o;
}

void ob_draw_options::close(bool fadeout) {
    plat::engine().activate_all();
    instance_destroy_object<ob_draw_options>();
    if (fadeout) fade_out_once();
    close_menus();
}

ob_draw_options::Page ob_draw_options::page() const {
    if (g::pause_sim == 1) return Page::paused;
    if (plaques == 1) return Page::plaques;
    if (legal == 1) return Page::legal;
    if (about == 1) return Page::about;
    return Page::options;
}

std::string ob_draw_options::page_name() const {
    switch (page()) {
        case Page::legal: return "Legal Notice";
        case Page::about: return "About App";
        case Page::paused: return "Pella Ruon Simulator (PAUSED)";
        case Page::plaques: return "Chips and Plaques change";
        case Page::options: break;
    }
    return "Options";
}

double ob_draw_options::content_height(Page p) {
    switch (p) {
        case Page::options: return g::banner_height + 2000;
        case Page::legal: return g::banner_height + 3300;
        case Page::about: return g::banner_height + 3000;
        case Page::paused:
        case Page::plaques: break;
    }
    return 0;
}

double ob_draw_options::yy() const { return g::banner_height + offset; }

void ob_draw_options::create() {
    depth = kPageDepth;
    offset = dragy = sidebar_alpha = height = 0;
    mouse_yprevious = plat::engine().mouse_y();
    g::plaques_888 = g::plaques_8888 = g::plaques_88888 = g::plaques_888888 = 0;
    g::banner_height = g::y0;
    g::opt_y.fill(0);
    freeze_for_page(false, false, this);
    if (const plat::Kind* k = plat::engine().kind_by_name("ob_submenu"))
        for (plat::Instance* m : plat::engine().of_kind(k)) static_cast<ob_menu_base*>(m)->active = 0;
    if (plat::gfx().screen_copy_valid()) bg_pause = plat::gfx().screen_copy_picture();
    alarm_set(0, 1);
}

void ob_draw_options::alarm(int n) {
    if (n != 0) return;
    const Page p = page();
    freeze_for_page(true, p == Page::paused, this);
    plat::Engine& e = plat::engine();
    if (g::mode == "Junket" && e.screen_name() == "JunketPlay") {
        // The junket side panel stays hidden after the page closes; its button shows it off.
        e.views[2].visible = false;
        g::show_junket = 0;
        if (const plat::Kind* k = e.kind_by_name("obj_show_junket"))
            for (plat::Instance* i : e.all())
                if (i->alive() && i->is_a(k)) i->image_index = 0;
    }
    switch (p) {
        case Page::options:
            for (int type : {1, 2, 3, 4, 5, 9}) {
                auto* t = plat::instance_create<ob_tick>(e.views[0].w - 100, 0);
                t->type = t->num = type;
            }
            plat::instance_create<ob_resume_bot>(360, g::banner_height + kResumeBotY);
            break;
        case Page::legal:
        case Page::about: plat::instance_create<ob_resume_legal>(360, yy() + (p == Page::legal ? kResumeLegalY : kResumeAboutY)); break;
        case Page::plaques:
            g::plaques_888 = g::num_888_chips_bal;
            g::plaques_8888 = g::num_8888_chips_bal;
            g::plaques_88888 = g::num_88888_chips_bal;
            g::plaques_888888 = g::num_888888_chips_bal;
            if (options_hooks().plaques_controls) options_hooks().plaques_controls(*this);
            break;
        case Page::paused: break;
    }
}

void ob_draw_options::step() {
    plat::Engine& e = plat::engine();
    height = content_height(page());
    if (!app_menu_exists()) {
        if (e.touch_pressed()) mouse_yprevious = e.mouse_y();
        if (e.touch_held()) {
            dragy = e.mouse_y() - mouse_yprevious;
            sidebar_alpha = 5;
        } else {
            dragy *= 0.85;
            sidebar_alpha = std::max(sidebar_alpha - 0.05, 0.0);
        }
    }
    offset += dragy;
    mouse_yprevious = e.mouse_y();
    offset = std::min(offset, 0.0);
    const double visible = e.views[0].h - g::banner_height;
    if (height > visible) offset = std::max(offset, visible - height);
    else offset = 0;
    // The option rows move with the page; their check boxes, stepping after it, follow them.
    if (page() == Page::options)
        for (const OptionsRow& r : kOptionsLayout)
            if (r.label) g::opt_y[static_cast<size_t>(r.type)] = yy() + r.y;
}

void ob_draw_options::destroy() {
    g::pause_sim = 0;
    // The page's controls go with it; the legal close button's removal wakes the screen.
    for (const char* name : {"ob_tick", "ob_resume_bot", "ob_resume_legal", "ob_up", "ob_down", "ob_cancel",
                             "ob_change_now"})
        if (const plat::Kind* k = plat::engine().kind_by_name(name)) destroy_all_of(k);
    bg_pause.reset();
}

// ---------------- drawing ----------------

void ob_draw_options::draw() {
    if (message_open()) return;
    const Page p = page();
    if (p == Page::paused) return;
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = plat::engine().views[0];
    gx.gradient_rect(v.x, v.y, v.x + v.w, v.y + v.h, 0x0B1322, 0x05080F);
    height = content_height(p);
    switch (p) {
        case Page::options: draw_options_page(); break;
        case Page::legal: draw_legal_page(); break;
        case Page::about: draw_about_page(); break;
        case Page::plaques: draw_plaques_page(); break;
        case Page::paused: break;
    }
    if (p == Page::options || p == Page::legal || p == Page::about) draw_scroll_bar();
}

void ob_draw_options::draw_options_page() {
    plat::Gfx& gx = plat::gfx();
    const double top = yy();
    const plat::TextStyle header =
        look::text(plat::Face::SansBold, 14, look::gold, plat::HAlign::Left, plat::VAlign::Top);
    const plat::TextStyle label =
        look::text(plat::Face::Sans, 18, look::ivory, plat::HAlign::Left, plat::VAlign::Top);
    for (size_t i = 0; i < std::size(kOptionsLayout); ++i) {
        const OptionsRow& r = kOptionsLayout[i];
        const double y = top + r.y;
        if (r.header) {
            gx.rect(0, y - 10, 720, y + 40, 0x12203F, 0.85);
            gx.line(0, y - 10, 720, y - 10, 1.5, look::gold_deep);
            gx.line(0, y + 40, 720, y + 40, 1.5, look::gold_deep);
            gx.text(15, y + 6, r.header, header);
            continue;
        }
        gx.text_ext(15, y, r.label, kRowLabelSep, kRowLabelWrap, label);
        // A thin rule under every row that another row of its section follows.
        if (i + 1 < std::size(kOptionsLayout) && kOptionsLayout[i + 1].label)
            gx.line(15, y + 74, kTickX - 20, y + 74, 1, 0x3A4A6A, 0.8);
    }
    const double ay = top + kAboutHeaderY;
    gx.rect(0, ay - 10, 720, ay + 40, 0x12203F, 0.85);
    gx.line(0, ay - 10, 720, ay - 10, 1.5, look::gold_deep);
    gx.line(0, ay + 40, 720, ay + 40, 1.5, look::gold_deep);
    gx.text(15, ay + 6, options_text::about, header);
    const plat::TextStyle value =
        look::text(plat::Face::SansBold, 18, look::gold_light, plat::HAlign::Left, plat::VAlign::Top);
    gx.text(15, ay + 50, "Version", label);
    gx.text(15, ay + 100, g::version, value);
    gx.text(15, ay + 180, "Build Number", label);
    gx.text(15, ay + 230, g::build_number, value);
}

void ob_draw_options::draw_legal_page() {
    plat::Gfx& gx = plat::gfx();
    const double top = yy();
    gx.text_ext(360, top + 5, "NOTICE OF RIGHTS, TRADEMARKS\nAND PENDING PATENTS", 34, 680,
                look::text(plat::Face::SerifBold, 20, look::gold_light, plat::HAlign::Center, plat::VAlign::Top));
    gx.sprite(*ornament_sprite(), 0, 360, top + 90);
    gx.text_ext(360, top + 140,
                "Please read this notice. By using the app you accept the rights of its maker set out below.", 30,
                600, look::text(plat::Face::Serif, 15, look::ivory, plat::HAlign::Center, plat::VAlign::Top));
    const double offsets[4] = {0, 114, 242, 360};
    const double first = top + 305, last = top + 305 + 3 * kNoticeH - offsets[3] + kNoticeH;
    gx.round_rect(20, first, 700, last, 24, 0x12203F, 0.9);
    gx.round_rect(20, first, 700, last, 24, look::gold_deep, 1, true, 2);
    for (int k = 0; k < 4; ++k)
        gx.sprite(*notice_sprite(), k, 360, top + 305 + k * kNoticeH - offsets[k]);
}

void ob_draw_options::draw_about_page() {
    plat::Gfx& gx = plat::gfx();
    const double top = yy();
    gx.sprite(*ornament_sprite(), 0, 360, top + 45);
    gx.text(360, top + 75, "ABOUT VELTO RASK MORVANE BACCARAT",
            look::text(plat::Face::SerifBold, 19, look::gold_light, plat::HAlign::Center, plat::VAlign::Top));
    gx.sprite(*about_art_sprite(), 0, 360, top + 135);
    static const char* const kAbout =
        "THE VELTO RASK METHOD SOLVES THE GAME OF BACCARAT. ANALYSE THE RUNS OF DECISIONS OF A SHOE TO THE "
        "BOTTOM AND FOUR METASEQUENCES APPEAR: THEY OCCUR EQUALLY OFTEN AND ALMOST SURELY IN EVERY SHOE. SO "
        "YOU WAIT UNTIL THREE OF THEM HAVE OCCURRED, THEN WATCH FOR THE FOURTH, WHICH ALMOST SURELY COMES "
        "BEFORE THE SHOE ENDS.\n\n"
        "THE FOUR METASEQUENCES ARE THE OX, ONE SINGLE RUN (A RUN OF ONE DECISION); THE SHEEP, MORE THAN ONE "
        "SINGLE RUN IN A ROW; THE GOAT, ONE RUN OF MORE THAN ONE DECISION; AND THE BIRD, MORE THAN ONE SUCH "
        "RUN IN A ROW. THEY FOLLOW EACH OTHER THROUGH THE SHOE: OX OR SHEEP, THEN GOAT OR BIRD, THEN OX OR "
        "SHEEP AGAIN.\n\n"
        "TRACK THE FOUR BONFIRES AT A REAL TABLE, TRAIN ON THEM AT THE PRACTICE TABLE, RUN SIMULATIONS AT "
        "SPEEDS OF UP TO SIX HANDS A SECOND, AND PLAY THE CASINO TABLE, THE EIGHTS GAME AND THE JUNKET. GOOD "
        "LUCK AT THE TABLES!\n\nV.104.0.0";
    gx.text_ext(20, top + 1305, kAbout, 30, 680,
                look::text(plat::Face::Sans, 15, look::ivory, plat::HAlign::Left, plat::VAlign::Top));
}

void ob_draw_options::draw_plaques_page() {
    plat::Gfx& gx = plat::gfx();
    const double y0 = g::y0;
    plat::TextStyle heading = look::text(plat::Face::SerifBold, 20, 0xFFE14D);
    heading.scale = 1.3;
    gx.text(360, y0 + 30, "Chips and Plaques change", heading);
    gx.round_rect(8, y0 + 330, 712, y0 + 480, 22, 0x12203F, 0.9);
    gx.round_rect(8, y0 + 330, 712, y0 + 480, 22, look::gold_deep, 1, true, 3);
    const double xs[4] = {60, 260, 460, 660};
    const double counts[4] = {g::plaques_888, g::plaques_8888, g::plaques_88888, g::plaques_888888};
    for (int k = 0; k < 4; ++k) {
        gx.sprite(*chip_sprite(), k, xs[k], y0 + 400);
        gx.text(xs[k], y0 + 455, plat::format_number(counts[k]), look::text(plat::Face::SansBold, 16, look::ivory));
    }
    // What the counts on the page are worth against the balance held, and what a trade costs.
    const double kind_value[4] = {888, 8888, 88888, 888888};
    double value = 0;
    for (int k = 0; k < 4; ++k) value += kind_value[k] * counts[k];
    const plat::TextStyle line = look::text(plat::Face::SansBold, 16, look::ivory);
    const std::string worth = "Value after the trades: " + money_text(static_cast<int64_t>(std::llround(value)));
    const std::string held = "Balance now: " + money_text(static_cast<int64_t>(std::llround(g::balance)));
    gx.text(360, y0 + 120, worth, look::fitted(worth, line, 680));
    gx.text(360, y0 + 160, held, look::fitted(held, line, 680));
    const std::string note = "Each trade down costs 8; each trade up gains 8.";
    gx.text(360, y0 + 620, note, look::fitted(note, look::text(plat::Face::SansBold, 15, look::gold_light), 680));
}

void ob_draw_options::draw_scroll_bar() {
    if (height <= 0 || sidebar_alpha <= 0) return;
    const plat::View& v = plat::engine().views[0];
    const double visible = v.h - g::banner_height;
    const double len = visible * visible / height;
    const double top = v.y + g::banner_height + visible * -offset / height;
    plat::gfx().round_rect(v.x + v.w - 10, top, v.x + v.w - 4, top + len, 3, 0xC8CCD4, std::min(sidebar_alpha, 1.0));
}

void ob_draw_options::draw_gui() {
    if (page() != Page::paused || !bg_pause) return;
    const plat::Engine& e = plat::engine();
    plat::gfx().sprite_stretched(*bg_pause, 0, 0, 0, e.gui_w(), e.gui_h());
}

// ---------------- option check boxes ----------------

double* option_global(int type) {
    switch (type) {
        case 1: return &g::can_cutcards;
        case 2: return &g::can_shuffle;
        case 3: return &g::sound_activated;
        case 4: return &g::can_restart_tracker;
        case 5: return &g::can_restart_advisory;
        case 6: return &g::can_restart_normal;
        case 7: return &g::can_restart_junket;
        case 8: return &g::can_restart_tambel;
        case 9: return &g::stop_simulator;
        default: return nullptr;
    }
}

void ob_tick::create() {
    type = num = 1;
    sprite = tick_sprite();
    image_speed = 0;
    image_index = 0;
    depth = kControlDepth;
    alarm_set(0, 1);
}

void ob_tick::alarm(int n) {
    if (n != 0) return;
    if (const double* v = option_global(static_cast<int>(type))) image_index = *v;
}

void ob_tick::step() {
    if (!the_overlay()) {
        plat::instance_destroy(this);
        return;
    }
    const size_t row = static_cast<size_t>(std::clamp(num, 0.0, 14.0));
    y = g::opt_y[row] + 15;
}

void ob_tick::tap_press() {
    if (app_menu_exists()) return;
    double* v = option_global(static_cast<int>(type));
    if (!v) return;
    // Any stored value other than 0 counts as on, so a press turns it off.
    *v = *v == 0 ? 1 : 0;
    image_index = *v;
    OptionValues o;
    o.cutcards = g::can_cutcards;
    o.shuffle = g::can_shuffle;
    o.restart = g::can_restart;
    o.sound = g::sound_activated;
    o.restart_simulator = g::can_restart_sim;
    o.autostart = g::can_autostart_sim;
    o.stop = g::stop_simulator;
    o.restart_tracker = g::can_restart_tracker;
    o.restart_advisory = g::can_restart_advisory;
    o.restart_normal = g::can_restart_normal;
    o.restart_junket = g::can_restart_junket;
    o.restart_tambel = g::can_restart_tambel;
    save_options(o);
}

// ---------------- close buttons ----------------

namespace {
// Frame 1 while the pointer is over the button, 0 once it leaves.
void hover_frame(plat::Instance& b) {
    const plat::Engine& e = plat::engine();
    if (e.touch_held() || e.touch_pressed()) b.image_index = b.contains_point(e.mouse_x(), e.mouse_y()) ? 1 : 0;
    else if (!e.touch_released()) b.image_index = 0;
}
}  // namespace

void ob_resume_bot::create() {
    sprite = close_sprite();
    image_speed = 0;
    depth = kControlDepth;
}

void ob_resume_bot::step() {
    const ob_draw_options* o = the_overlay();
    if (!o) {
        plat::instance_destroy(this);
        return;
    }
    y = o->yy() + kResumeBotY;
    hover_frame(*this);
}

void ob_resume_bot::tap_release() {
    if (app_menu_exists()) return;
    image_index = 0;
    fade_in(this, 0);
}

void ob_resume_bot::alarm(int n) {
    if (n != 0) return;
    instance_destroy_object<ob_draw_options>();  // removes this button too
    fade_out_once();
    close_menus();
    plat::engine().activate_all();
}

void ob_resume_legal::create() {
    sprite = close_sprite();
    image_speed = 0;
    depth = kControlDepth;
}

void ob_resume_legal::step() { hover_frame(*this); }

void ob_resume_legal::end_step() {
    const ob_draw_options* o = the_overlay();
    if (!o) {
        plat::instance_destroy(this);
        return;
    }
    x = 360;
    y = o->yy() + (o->legal == 1 ? kResumeLegalY : kResumeAboutY);
}

void ob_resume_legal::tap_release() {
    if (app_menu_exists()) return;
    image_index = 0;
    fade_in(this, 0);
}

void ob_resume_legal::alarm(int n) {
    if (n != 0) return;
    plat::engine().activate_all();
    // Removing the overlay removes this button, whose removal finishes the closing.
    instance_destroy_object<ob_draw_options>();
}

void ob_resume_legal::destroy() {
    plat::engine().activate_all();
    instance_destroy_object<ob_draw_options>();
    fade_out_once();
    close_menus();
}

void register_options_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    OPTIONS_NUMBERS(BACCARAT_REG)
#undef BACCARAT_REG
    v.add_view("opt_y", [] {
        std::string s;
        for (size_t i = 0; i < g::opt_y.size(); ++i) s += (i ? "," : "") + plat::format_number(g::opt_y[i]);
        return s;
    });
    for (const plat::Kind* k : {ob_draw_options::static_kind(), ob_tick::static_kind(), ob_resume_bot::static_kind(),
                                ob_resume_legal::static_kind()})
        plat::register_kind(k);
    tick_sprite();
    close_sprite();
    notice_sprite();
    ornament_sprite();
    about_art_sprite();
    chip_sprite();
}

}  // namespace shell

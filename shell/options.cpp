#include "shell/options.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/app_bar.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/options_art.h"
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

// The pages' texts: each drawn as one block (wrapped to `width` when it is above 0, lines `sep`
// apart), at x and at `dy` below the content's top; a page draws them and names them ahead alike.
struct PageText {
    double x, dy;
    std::string text;
    double sep, width;
    plat::TextStyle style;
};

plat::TextStyle header_style() {
    return look::text(plat::Face::SansBold, 14, look::gold, plat::HAlign::Left, plat::VAlign::Top);
}
plat::TextStyle label_style() { return look::text(plat::Face::Sans, 18, look::ivory, plat::HAlign::Left, plat::VAlign::Top); }

std::vector<PageText> options_texts() {
    const plat::TextStyle value =
        look::text(plat::Face::SansBold, 18, look::gold_light, plat::HAlign::Left, plat::VAlign::Top);
    std::vector<PageText> out;
    for (const OptionsRow& r : kOptionsLayout) {
        if (r.header) out.push_back({15, r.y + 6, r.header, -1, -1, header_style()});
        else out.push_back({15, r.y, r.label, kRowLabelSep, kRowLabelWrap, label_style()});
    }
    const double ay = kAboutHeaderY;
    out.push_back({15, ay + 6, options_text::about, -1, -1, header_style()});
    out.push_back({15, ay + 50, "Version", -1, -1, label_style()});
    out.push_back({15, ay + 100, g::version, -1, -1, value});
    out.push_back({15, ay + 180, "Build Number", -1, -1, label_style()});
    out.push_back({15, ay + 230, g::build_number, -1, -1, value});
    return out;
}

const std::vector<PageText>& legal_texts() {
    static const std::vector<PageText> texts = {
        {360, 5, "NOTICE OF RIGHTS, TRADEMARKS\nAND PENDING PATENTS", 34, 680,
         look::text(plat::Face::SerifBold, 20, look::gold_light, plat::HAlign::Center, plat::VAlign::Top)},
        {360, 140, "Please read this notice. By using the app you accept the rights of its maker set out below.", 30,
         600, look::text(plat::Face::Serif, 15, look::ivory, plat::HAlign::Center, plat::VAlign::Top)},
    };
    return texts;
}

const std::vector<PageText>& about_texts() {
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
    static const std::vector<PageText> texts = {
        {360, 75, "ABOUT VELTO RASK MORVANE BACCARAT", -1, -1,
         look::text(plat::Face::SerifBold, 19, look::gold_light, plat::HAlign::Center, plat::VAlign::Top)},
        {20, 1305, kAbout, 30, 680, look::text(plat::Face::Sans, 15, look::ivory, plat::HAlign::Left, plat::VAlign::Top)},
    };
    return texts;
}

void draw_text(const PageText& t, double top) { plat::gfx().text_ext(t.x, top + t.dy, t.text, t.sep, t.width, t.style); }

void foresee_texts(const std::vector<PageText>& texts) {
    plat::Gfx& gx = plat::gfx();
    for (const PageText& t : texts)
        for (const std::string& line : gx.wrap(t.text, t.width, t.style)) gx.foresee_text(line, t.style);
}

// The legal notice's panels, each overlapping the one before by these units.
constexpr double kNoticeOverlap[4] = {0, 114, 242, 360};
double notice_dy(int k) { return 305 + k * kNoticeH - kNoticeOverlap[k]; }

bool app_menu_exists() {
    const plat::Kind* k = plat::engine().kind_by_name("ob_submenu");
    return k && plat::engine().first_of(k) != nullptr;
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

std::string ob_draw_options::page_name() const { return name_of(page()); }

std::string ob_draw_options::name_of(Page p) {
    switch (p) {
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
    // Only the paused page shows the frozen screen; every other page lays its own ground over all
    // of it. (A copy is a screen-sized picture: a fresh one cost a page's first frame 15-20 ms at
    // 1440 x 3200, and kept another one from a dialog opened over the page.)
    if (g::pause_sim == 1 && plat::gfx().screen_copy_valid()) bg_pause = plat::gfx().screen_copy_picture();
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
    // Its pictures go with it, unless the app menu replaces it with another page (the menu lets go
    // of what that page does not draw).
    if (!app_menu_exists()) let_go_pages(Page::paused);
    g::pause_sim = 0;
    // The page's controls go with it; the legal close button's removal wakes the screen.
    for (const char* name : {"ob_tick", "ob_resume_bot", "ob_resume_legal", "ob_up", "ob_down", "ob_cancel",
                             "ob_change_now"})
        if (const plat::Kind* k = plat::engine().kind_by_name(name)) destroy_all_of(k);
    bg_pause.reset();
}

// ---------------- naming ahead ----------------

namespace {

// The pictures each page draws, as (picture, frame), in the order the page shows them from its top.
std::vector<std::pair<const plat::Sprite*, int>> page_pictures(ob_draw_options::Page p) {
    using Page = ob_draw_options::Page;
    switch (p) {
        case Page::options: return {{tick_sprite(), 0}, {tick_sprite(), 1}, {close_sprite(), 0}, {close_sprite(), 1}};
        case Page::legal:
            return {{ornament_sprite(), 0}, {notice_sprite(), 0}, {notice_sprite(), 1}, {notice_sprite(), 2},
                    {notice_sprite(), 3}, {close_sprite(), 0}, {close_sprite(), 1}};
        case Page::about: return {{ornament_sprite(), 0}, {about_art_sprite(), 0}, {close_sprite(), 0}, {close_sprite(), 1}};
        case Page::paused:
        case Page::plaques: break;
    }
    return {};
}

}  // namespace

void ob_draw_options::foresee_page(int part) {
    plat::Gfx& gx = plat::gfx();
    // Made in the order named, as far as the frames until a row is lifted have time for: first the
    // pages a row opens at once, the about page (the largest picture) and the legal page's top, then
    // the options page's texts and small pictures (that row opens its page after a fade), and last
    // the legal page's panels further down (they come into view only as the page scrolls).
    const Page p = part == 0 ? Page::about : part == 1 ? Page::legal : Page::options;
    if (part == 0)
        for (Page titled : {Page::options, Page::legal, Page::about}) foresee_page_title(name_of(titled));
    foresee_texts(p == Page::options ? options_texts() : p == Page::about ? about_texts() : legal_texts());
    for (const auto& [pic, frame] : page_pictures(p))
        if (pic != notice_sprite() || frame < 2) gx.foresee_picture(pic->name, frame);
    if (p == Page::options)
        for (int k = 2; k < 4; ++k) gx.foresee_picture(notice_sprite()->name, k);
}

void ob_draw_options::let_go_pages(Page keep) {
    // What the page that stays draws stays (the close button and the ornament are shared).
    const auto kept = page_pictures(keep);
    for (Page p : {Page::options, Page::legal, Page::about})
        for (const auto& [pic, frame] : page_pictures(p))
            if (std::none_of(kept.begin(), kept.end(), [pic = pic](const auto& k) { return k.first == pic; }))
                plat::gfx().let_go(pic->name);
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
    // The texts in the layout's order, then the about section's.
    const std::vector<PageText> texts = options_texts();
    const auto header_band = [&gx](double y) {
        gx.rect(0, y - 10, 720, y + 40, 0x12203F, 0.85);
        gx.line(0, y - 10, 720, y - 10, 1.5, look::gold_deep);
        gx.line(0, y + 40, 720, y + 40, 1.5, look::gold_deep);
    };
    for (size_t i = 0; i < std::size(kOptionsLayout); ++i) {
        const OptionsRow& r = kOptionsLayout[i];
        const double y = top + r.y;
        if (r.header) header_band(y);
        draw_text(texts[i], top);
        // A thin rule under every row that another row of its section follows.
        if (r.label && i + 1 < std::size(kOptionsLayout) && kOptionsLayout[i + 1].label)
            gx.line(15, y + 74, kTickX - 20, y + 74, 1, 0x3A4A6A, 0.8);
    }
    header_band(top + kAboutHeaderY);
    for (size_t i = std::size(kOptionsLayout); i < texts.size(); ++i) draw_text(texts[i], top);
}

void ob_draw_options::draw_legal_page() {
    plat::Gfx& gx = plat::gfx();
    const double top = yy();
    const std::vector<PageText>& texts = legal_texts();
    draw_text(texts[0], top);
    gx.sprite(*ornament_sprite(), 0, 360, top + 90);
    draw_text(texts[1], top);
    const double first = top + notice_dy(0), last = top + notice_dy(3) + kNoticeH;
    gx.round_rect(20, first, 700, last, 24, 0x12203F, 0.9);
    gx.round_rect(20, first, 700, last, 24, look::gold_deep, 1, true, 2);
    // Only the panels in view: the ones further down are made in the page's first frames.
    const plat::View& v = plat::engine().views[0];
    for (int k = 0; k < 4; ++k)
        if (top + notice_dy(k) < v.y + v.h && top + notice_dy(k) + kNoticeH > v.y)
            gx.sprite(*notice_sprite(), k, 360, top + notice_dy(k));
}

void ob_draw_options::draw_about_page() {
    plat::Gfx& gx = plat::gfx();
    const double top = yy();
    gx.sprite(*ornament_sprite(), 0, 360, top + 45);
    const std::vector<PageText>& texts = about_texts();
    draw_text(texts[0], top);
    gx.sprite(*about_art_sprite(), 0, 360, top + 135);
    draw_text(texts[1], top);
}

namespace {

// The exchange page's texts for the working counts, in the order drawn: a page draws them and names
// them ahead alike.
struct LaidText {
    double x, y;
    std::string text;
    plat::TextStyle style;
};

std::vector<LaidText> plaques_texts(const std::array<double, 4>& counts) {
    const double y0 = g::y0;
    std::vector<LaidText> out;
    plat::TextStyle heading = look::text(plat::Face::SerifBold, 20, 0xFFE14D);
    heading.scale = 1.3;
    out.push_back({360, y0 + 30, "Chips and Plaques change", heading});
    const double xs[4] = {60, 260, 460, 660};
    for (size_t k = 0; k < 4; ++k)
        out.push_back({xs[k], y0 + 455, plat::format_number(counts[k]), look::text(plat::Face::SansBold, 16, look::ivory)});
    // What the counts on the page are worth against the balance held, and what a trade costs.
    const double kind_value[4] = {888, 8888, 88888, 888888};
    double value = 0;
    for (size_t k = 0; k < 4; ++k) value += kind_value[k] * counts[k];
    const plat::TextStyle line = look::text(plat::Face::SansBold, 16, look::ivory);
    const std::string worth = "Value after the trades: " + money_text(static_cast<int64_t>(std::llround(value)));
    const std::string held = "Balance now: " + money_text(static_cast<int64_t>(std::llround(g::balance)));
    out.push_back({360, y0 + 120, worth, look::fitted(worth, line, 680)});
    out.push_back({360, y0 + 160, held, look::fitted(held, line, 680)});
    const std::string note = "Each trade down costs 8; each trade up gains 8.";
    out.push_back({360, y0 + 620, note, look::fitted(note, look::text(plat::Face::SansBold, 15, look::gold_light), 680)});
    return out;
}

}  // namespace

void ob_draw_options::foresee_plaques_page() {
    // Its first frame shows the counts at nought; from its second (when the counts are copied from
    // the holdings) the holdings.
    for (const std::array<double, 4>& counts :
         {std::array<double, 4>{}, std::array<double, 4>{g::num_888_chips_bal, g::num_8888_chips_bal,
                                                         g::num_88888_chips_bal, g::num_888888_chips_bal}})
        for (const LaidText& t : plaques_texts(counts)) plat::gfx().foresee_text(t.text, t.style);
    foresee_page_title(name_of(Page::plaques));
}

void ob_draw_options::draw_plaques_page() {
    plat::Gfx& gx = plat::gfx();
    const double y0 = g::y0;
    const std::vector<LaidText> texts =
        plaques_texts({g::plaques_888, g::plaques_8888, g::plaques_88888, g::plaques_888888});
    gx.text(texts[0].x, texts[0].y, texts[0].text, texts[0].style);
    gx.round_rect(8, y0 + 330, 712, y0 + 480, 22, 0x12203F, 0.9);
    gx.round_rect(8, y0 + 330, 712, y0 + 480, 22, look::gold_deep, 1, true, 3);
    const double xs[4] = {60, 260, 460, 660};
    for (size_t k = 0; k < 4; ++k) {
        gx.sprite(*chip_sprite(), static_cast<double>(k), xs[k], y0 + 400);
        const LaidText& t = texts[1 + k];
        gx.text(t.x, t.y, t.text, t.style);
    }
    for (size_t i = 5; i < texts.size(); ++i) gx.text(texts[i].x, texts[i].y, texts[i].text, texts[i].style);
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

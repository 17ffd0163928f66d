#include "shell/start_menu.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iterator>
#include <string>

#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "shell/startup.h"

namespace shell {

const MenuEntry kMenuEntries[7] = {
    {1, "obj_menu_tracker_text", 155, "Tracker", "Tracker", "spr_menu_tracker", "TRACKER"},
    {2, "obj_menu_practice_text", 255, "Advisory_Play", "AdvisoryPlay", "spr_menu_practice", "PRACTICE TABLE"},
    {3, "obj_menu_morvane_bac_text", 355, "Normal_Play", "NormalPlay", "spr_menu_casino", "CASINO TABLE"},
    {4, "obj_menu_sim_text", 455, "Simulator", "Simulator_new", "spr_menu_sim", "SHOE SIMULATOR"},
    {5, "obj_menu_special_tambel", 575, "Tambel", "TambelGame", "spr_menu_eights", "EIGHTS GAME"},
    {6, "obj_menu_junket", 675, "Junket", "JunketPlay", "spr_menu_junket", "JUNKET TABLE"},
    {7, "obj_menu_brixel_ultra_sim", 773, "Brixel", "BrixelUltraSIM", "spr_menu_ultra", "ULTRA-HIGH-SPEED SIMULATOR"},
};

namespace {
// The entries' plates are 84 units high; a missing picture keeps that band.
constexpr double kPlateHeight = 84;
// While the fade towards an entry's screen runs, a frame spends up to this making that screen's
// pictures (it stays well within a frame of 16.7 ms).
constexpr std::chrono::microseconds kFadeSpare{10000};

// The title's name, in capitals, with its shadow, centred on (x, y).
void draw_title_text(double x, double y) {
    plat::TextStyle st = look::text(plat::Face::SerifBold, 27, 0x000000);
    st.alpha = 0.5;
    // Drawn every frame: made in capitals once.
    static const std::string title = [] {
        std::string t = kAppName;
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    }();
    plat::Gfx& gx = plat::gfx();
    gx.text(x + 2, y + 2, title, st);
    st.color = 0xF5D77A;
    st.alpha = 1;
    gx.text(x, y, title, st);
}

// An entry's label with its shadow, centred on (lx, ly).
void draw_entry_label(const MenuEntry& m, double lx, double ly) {
    // Drawn every frame: each entry's label is made into a text once.
    static std::string labels[std::size(kMenuEntries)];
    std::string& label = labels[static_cast<size_t>(&m - kMenuEntries)];
    if (label.empty()) label = m.label;
    plat::TextStyle st = look::text(plat::Face::SansBold, label.size() > 16 ? 17 : 23, 0x000000);
    st.alpha = 0.45;
    plat::Gfx& gx = plat::gfx();
    gx.text(lx + 1.5, ly + 2, label, st);
    st.color = 0xFFFFFF;
    st.alpha = 1;
    gx.text(lx, ly, label, st);
}
}  // namespace

void make_start_menu_texts_ahead(double dx, int parts) {
    if (parts >= 1) draw_title_text(dx, 0);
    for (int i = 0; i + 2 <= parts && i < static_cast<int>(std::size(kMenuEntries)); ++i)
        draw_entry_label(kMenuEntries[i], dx, 0);
}

void register_start_menu_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    MENU_NUMBERS(BACCARAT_REG)
    MENU_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

void clear_carried_state() {
#define BACCARAT_ZERO(n) g::n = 0;
#define BACCARAT_TEXT(n) g::n = " 0";
    MENU_NUMBERS(BACCARAT_ZERO)
    MENU_STRINGS(BACCARAT_TEXT)
#undef BACCARAT_ZERO
#undef BACCARAT_TEXT
    // The record's failed attempts belong to the game core's per-shoe record; reached by name so the
    // menu does not depend on how the core keeps it.
    if (plat::vars().has("BVUHSS_FaliedAttempts")) plat::vars().set("BVUHSS_FaliedAttempts", "0");
}

// ---------------- controller ----------------

void obj_start_ctrl::create() {
    clear_carried_state();
    // The junket's panel view may still be shown: Home from the app menu leaves its table frozen,
    // and the menu shows the panel again as it closes. Here it would draw a magnified room over the
    // menu, every frame.
    plat::engine().views[2].visible = false;
    plat::instance_create<obj_VR_Morvane_Bac>(360, g::y0 + 15);
    // On a short (4:3) view the rows close up so that the last one stays above the ad banner.
    plat::Gfx& gx = plat::gfx();
    const double banner_top = view_height() - gx.banner_h() / gx.raster_scale();
    const double first = kMenuEntries[0].dy, last = kMenuEntries[6].dy;
    const double k = std::min(1.0, (banner_top - 8 - kPlateHeight - g::y0 - first) / (last - first));
    auto row_y = [&](int i) { return g::y0 + first + (kMenuEntries[i].dy - first) * k; };
    plat::instance_create<obj_menu_tracker_text>(360, row_y(0));
    plat::instance_create<obj_menu_practice_text>(360, row_y(1));
    plat::instance_create<obj_menu_morvane_bac_text>(360, row_y(2));
    plat::instance_create<obj_menu_sim_text>(360, row_y(3));
    plat::instance_create<obj_menu_special_tambel>(360, row_y(4));
    plat::instance_create<obj_menu_junket>(360, row_y(5));
    plat::instance_create<obj_menu_brixel_ultra_sim>(360, row_y(6));
    goto_ = 0;
    alarm_set(0, 20);
}

void obj_start_ctrl::begin_step() {
    plat::Engine& e = plat::engine();
    // The fade's frames at phone sizes use the usual spare time up on their own blend: what the
    // entry's screen names for its first frame would otherwise all be made in that frame (13 texts
    // and pictures, 7 ms, for the ultra run's picker at 1440 x 3200).
    if (goto_ != 0) e.spare_longer_this_frame(kFadeSpare);
    if (!e.touch_released()) return;
    const double my = e.mouse_y();
    const int had = goto_;
    // Only the height counts; where bands overlap, the entry tested last wins.
    for (plat::Instance* i : e.of_kind(ob_menu_parent::static_kind())) {
        auto* m = static_cast<ob_menu_parent*>(i);
        if (m->y < my && my < m->y + m->band_height()) {
            fade_in(this, 0);
            goto_ = m->number;
        }
    }
    if (goto_ != had && goto_ >= 1 && goto_ <= 7) e.foresee_screen(kMenuEntries[goto_ - 1].screen);
}

void obj_start_ctrl::alarm(int n) {
    if (n != 0 || goto_ < 1 || goto_ > 7) return;
    const MenuEntry& m = kMenuEntries[goto_ - 1];
    g::mode = m.mode;
    if (goto_ == 4) g::first_simulator = 1;
    plat::engine().goto_screen(m.screen);
}

void obj_start_ctrl::screen_start() { plat::sound_stop_all(); }

void obj_start_ctrl::screen_end() { plat::instance_destroy(this); }

// ---------------- title ----------------

void obj_VR_Morvane_Bac::create() {
    sprite = plat::sprite_get("spr_title");
    image_speed = 0;
    depth = 10;  // the entries' labels never sit under it, but its icons reach towards entry 1
}

void obj_VR_Morvane_Bac::draw() {
    plat::Gfx& gx = plat::gfx();
    if (const plat::Sprite* icon = plat::sprite_get("spr_title_icon")) {
        gx.sprite(*icon, 0, -20, g::y0 + 70);
        gx.sprite(*icon, 0, 440, g::y0 + 70);
    }
    draw_self();
    draw_title_text(x, y + 60);
}

// ---------------- entries ----------------

void ob_menu_parent::take_picture(int n) {
    number = n;
    sprite = plat::sprite_get(entry().sprite);
    // Entries 5 to 7 run through their frames, one a frame; 1 to 4 stand on their first.
    image_speed = n >= 5 ? 1 : 0;
    image_index = 0;
}

double ob_menu_parent::band_height() const { return sprite ? sprite->height : kPlateHeight; }

void ob_menu_parent::draw() {
    plat::Engine& e = plat::engine();
    const double my = e.mouse_y();
    const bool held = e.touch_held() && y < my && my < y + band_height();
    draw_self();
    plat::Gfx& gx = plat::gfx();
    if (held) gx.round_rect(x - 296, y + 4, x + 296, y + band_height() - 4, 18, 0x000000, 0.25);
    // The medallion takes the plate's left end; the label is centred on the rest.
    draw_entry_label(entry(), x + 34, y + band_height() / 2);
}

}  // namespace shell

/*
 * Helpers here act on the engine's live instances: they start a fade, gate a sound, destroy by
 * kind or by area, and wake kinds by name. The two fade overlays keep their own opacity, move it
 * one step per draw call and destroy themselves at the end of their range. The menu button holds a
 * pressed flag that its touch events set and clear, and a release changes the screen only while
 * the flag is set.
 */
#include "shell/routines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sound.h"
#include "shell/globals.h"
#include "shell/sounds.h"

namespace shell {
namespace {

// Kinds are named here rather than included: the shell's routines must not depend on every
// subsystem. A kind never made has no instance to find.
constexpr std::array<const char*, 9> kAlwaysAlive = {"ob_bar",        "ob_fadeout",          "ob_ads",
                                                     "ob_views",      "ob_scoreboard",       "obj_new_shoe_button",
                                                     "ob_dia_viewer", "ob_viewer",           "ob_iap"};
constexpr std::array<const char*, 6> kSpared = {"ob_bar",           "ob_fadeout",            "ob_scoreboard",
                                                "obj_shoe_dispenser", "obj_dispenser_overlay", "ob_iap"};

// Climbs from the instance's own kind through its parents, so a kind derived from a listed one
// matches too.
template <size_t N>
bool is_named(const plat::Instance& i, const std::array<const char*, N>& names) {
    for (const plat::Kind* k = i.kind(); k; k = k->parent)
        for (const char* n : names)
            if (std::string_view(k->name) == n) return true;
    return false;
}

// Fades draw over everything of their layer.
constexpr double kFadeDepth = -1000000;

}  // namespace

void fade_in(plat::Instance* caller, int timer) {
    // A caller that arrives during a running fade shares the existing overlay, but its own timer
    // is still armed below.
    if (!plat::instance_exists<ob_fadein>()) {
        plat::engine().debug("Fade In Created");
        const plat::View& v = plat::engine().views[0];
        plat::instance_create<ob_fadein>(v.x + v.w / 2, v.y + v.h / 2);
    }
    if (caller && caller->alarm_idle(timer)) caller->alarm_set(timer, 5);
}

void play_sound(const std::string& sound) {
    if (g::sound_activated != 1) return;
    if (sound == snd::chip || sound == snd::lost || !plat::sound_playing(sound)) plat::sound_play(sound);
}

void instance_destroy_object(const plat::Kind* kind) {
    for (plat::Instance* i : plat::engine().of_kind(kind)) plat::instance_destroy(i);
}

void instance_destroy_object(plat::Instance* one) { plat::instance_destroy(one); }

void instance_destroy_region(double x, double y, double w, double h, double spare_caller, plat::Instance* caller) {
    // Dead and inactive instances are skipped first, so objects put to sleep survive a clearing of
    // their area.
    for (plat::Instance* i : plat::engine().all()) {
        if (!i->alive() || !i->active()) continue;
        if (is_named(*i, kSpared)) continue;
        if (spare_caller == 1 && i == caller) continue;
        // Tests the instance's position, not the extent of its sprite. With x 0 and w 100, an
        // object at 0 or 100 stays and one at 50 goes.
        if (x < i->x && i->x < x + w && y < i->y && i->y < y + h) plat::instance_destroy(i);
    }
}

void activate_objects() {
    for (const char* name : kAlwaysAlive)
        if (const plat::Kind* k = plat::engine().kind_by_name(name)) plat::engine().activate_kind(k);
}

// ---------------- fades ----------------

void ob_fadein::create() { depth = kFadeDepth; }

void ob_fadein::draw_gui() {
    // The test comes before the step: five calls draw 0.2 to 1.0, and the sixth finds 1 and
    // removes the overlay.
    if (opacity >= 1) plat::instance_destroy(this);  // still drawn in this frame
    opacity = std::min(opacity + 0.2, 1.0);
    const plat::Engine& e = plat::engine();
    plat::gfx().rect(0, 0, e.gui_w(), e.gui_h(), 0x05070A, opacity);
}

void ob_fadeout::create() { depth = kFadeDepth; }

void ob_fadeout::draw() {
    // Tenths, so ten steps land on 0 exactly.
    opacity = std::max(std::round((opacity - 0.1) * 10) / 10, 0.0);
    const plat::View& v = plat::engine().views[static_cast<size_t>(plat::engine().current_view())];
    plat::gfx().rect(v.x, v.y, v.x + v.w, v.y + v.h, 0x05070A, opacity);
    // The tenth call draws at 0 and ends here. Without the rounding, repeated subtraction would
    // leave a tiny remainder and cost an extra step.
    if (opacity == 0) plat::instance_destroy(this);
}

// ---------------- back-to-menu button ----------------

void obj_show_stats::create() {
    plat::engine().views[2].visible = false;
    pressed = 0;
    sprite = plat::sprite_get("spr_button_back");
    image_speed = 0;
}

void obj_show_stats::step() {
    plat::Engine& e = plat::engine();
    // Sliding off the button while still touching disarms it, so the later release does nothing.
    if (e.touch_held() && !contains_point(e.mouse_x(), e.mouse_y())) pressed = 0;
    image_index = pressed == 1 ? 1 : 0;
}

void obj_show_stats::tap_hold() {
    // The start menu is made ahead while the finger is down; a release off the button lets it go.
    if (pressed == 0) plat::engine().foresee_screen("StartMenu");
    pressed = 1;
}

void obj_show_stats::global_release() {
    if (pressed == 1) plat::engine().goto_screen("StartMenu");
    pressed = 0;
}

}  // namespace shell

#include "shell/options.h"

#include "platform/engine/gfx.h"
#include "platform/vars.h"

namespace shell {
namespace {

std::vector<const plat::Kind*> kinds(std::initializer_list<const char*> names) {
    std::vector<const plat::Kind*> out;
    for (const char* n : names)
        if (const plat::Kind* k = plat::engine().kind_by_name(n)) out.push_back(k);
    return out;
}

// The first freeze keeps the bar, its menu, the fade-out, the new-shoe button and the run page; the
// second, a frame later, also wakes the app-wide object and the pause button.
void freeze_for_page(bool second, const plat::Instance* self) {
    const auto keep = second ? kinds({"ob_bar", "ob_submenu", "ob_fadeout", "obj_new_shoe_button", "ob_viewer",
                                      "ob_iap", "obj_pause_button"})
                             : kinds({"ob_bar", "ob_submenu", "ob_fadeout", "obj_new_shoe_button", "ob_viewer"});
    plat::engine().deactivate_all(keep, self);
    for (const plat::Kind* k : keep) plat::engine().activate_kind(k);
}

}  // namespace

ob_draw_options* ob_draw_options::open_paused_page(double x, double y) {
    for (plat::Instance* o : plat::engine().of_kind(static_kind())) plat::instance_destroy(o);
    g::pause_sim = 1;
    return plat::instance_create<ob_draw_options>(x, y);
}

void ob_draw_options::create() {
    // Below the bar (which titles the paused page) and the pause button's resume look.
    depth = -800000;
    if (g::pause_sim != 1) return;
    freeze_for_page(false, this);
    if (plat::gfx().screen_copy_valid()) bg_pause = plat::gfx().screen_copy_picture();
    alarm_set(0, 1);
}

void ob_draw_options::alarm(int n) {
    if (n == 0 && g::pause_sim == 1) freeze_for_page(true, this);
}

void ob_draw_options::draw_gui() {
    if (g::pause_sim != 1) return;
    const plat::Engine& e = plat::engine();
    if (bg_pause) plat::gfx().sprite_stretched(*bg_pause, 0, 0, 0, e.gui_w(), e.gui_h());
    else plat::gfx().rect(0, 0, e.gui_w(), e.gui_h(), 0x05070A, 0.6);
}

void register_options_globals() { plat::vars().add("pause_sim", &g::pause_sim); }

}  // namespace shell

/*
 * Registration sets up globals, sounds and menus, then hands the engine callbacks for each screen:
 * one that makes its instances and, for two of the screens, a second that does set-up work.
 */
#include "shell/screens.h"

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/app_wide.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/sounds.h"
#include "shell/start_menu.h"
#include "shell/startup.h"
#include "shell/text_scripts.h"

namespace shell {

void show_banner() { plat::gfx().banner_shown = true; }

void register_screens() {
    register_globals();
    register_start_menu_globals();
    register_text_script_globals();
    define_sounds();
    register_menus();
    using plat::instance_create;
    plat::Engine& e = plat::engine();
    e.set_screen_content(
        "FirstScreen",
        [] {
            instance_create<ob_splash>(0, 0);
            instance_create<ob_verystart_views>(0, 0);
        },
        show_banner);
    // No set-up callback is given, so this screen leaves the banner flag as it finds it.
    e.set_screen_content("SplashScreen", [] {
        instance_create<ob_verystart_views>(0, 0);
        instance_create<obj_splash_ctrl>(0, 0);
    });
    e.set_screen_content(
        "StartMenu",
        [] {
            place_app_bar();
            instance_create<ob_start>(0, 0);
            instance_create<obj_start_ctrl>(0, 0);
        },
        [] {
            // Setting the banner flag again is harmless, so the menu does not depend on an earlier
            // screen having shown it.
            show_banner();
            ensure_app_wide();
        });
}

}  // namespace shell

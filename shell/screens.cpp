#include "shell/screens.h"

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/globals.h"
#include "shell/sounds.h"
#include "shell/startup.h"

namespace shell {

void show_banner() { plat::gfx().banner_shown = true; }

void register_screens() {
    register_globals();
    define_sounds();
    using plat::instance_create;
    plat::Engine& e = plat::engine();
    e.set_screen_content(
        "FirstScreen",
        [] {
            instance_create<ob_splash>(0, 0);
            instance_create<ob_verystart_views>(0, 0);
        },
        show_banner);
    e.set_screen_content("SplashScreen", [] {
        instance_create<ob_verystart_views>(0, 0);
        instance_create<obj_splash_ctrl>(0, 0);
    });
    e.set_screen_content(
        "StartMenu", [] { instance_create<ob_start>(0, 0); },
        [] {
            show_banner();
            if (!plat::instance_exists<ob_iap>()) instance_create<ob_iap>(-10000, -10000);
        });
}

}  // namespace shell

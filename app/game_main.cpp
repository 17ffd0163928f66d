#include "app/screens.h"

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/globals.h"
#include "shell/sounds.h"
#include "shell/startup.h"

namespace app {
namespace {

using plat::instance_create;

// The advertising banner: shown by the set-up of the screens that carry it, and kept from then on.
void show_banner() { plat::gfx().banner_shown = true; }

plat::ScreenDef screen(const char* name, const char* background, std::function<void()> place,
                       std::function<void()> setup = {}) {
    plat::ScreenDef d;
    d.name = name;
    d.place = std::move(place);
    d.setup = std::move(setup);
    d.background = background ? background : "";
    d.background_scale = 1.8;
    d.background_color = 0x0B2A1C;
    return d;
}

}  // namespace

void game_init() {
    shell::register_globals();
    shell::define_sounds();
    plat::Engine& e = plat::engine();

    e.add_screen(screen("FirstScreen", nullptr,
                        [] {
                            instance_create<shell::ob_splash>(0, 0);
                            instance_create<shell::ob_verystart_views>(0, 0);
                        },
                        show_banner));
    e.add_screen(screen("SplashScreen", "bg_splash", [] {
        instance_create<shell::ob_verystart_views>(0, 0);
        instance_create<shell::obj_splash_ctrl>(0, 0);
    }));
    e.add_screen(screen(
        "StartMenu", "bg_main", [] { instance_create<shell::ob_start>(0, 0); },
        [] {
            show_banner();
            if (!plat::instance_exists<shell::ob_iap>()) instance_create<shell::ob_iap>(-10000, -10000);
        }));
    // The mode screens: each later subsystem places its own objects here.
    for (const char* name : {"Tracker", "AdvisoryPlay", "NormalPlay", "Simulator_new", "TambelGame", "JunketPlay",
                             "BrixelUltraSIM", "ViewerMenu", "BrixelViewer"})
        e.add_screen(screen(name, "bg_main", [] {}));
}

}  // namespace app

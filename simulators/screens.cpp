#include "simulators/screens.h"

#include "core/card_objects.h"
#include "core/scoreboard_panel.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "core/tracker.h"
#include "platform/engine/engine.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/screens.h"
#include "simulators/shoe_sim.h"
#include "simulators/ultra.h"
#include "simulators/viewer.h"

namespace simulators {

void register_screens() {
    register_shoe_sim();
    register_ultra();
    register_viewer();
    plat::engine().set_screen_content(
        "Simulator_new",
        [] {
            // The bar first (its creation clears the per-shoe flags), then the shoe preparation and
            // the sequencer, all outside the region the preparation clears when it ends.
            shell::place_app_bar();
            plat::instance_create<core::obj_cut_lace_burn_ctrl>(0, 0);
            plat::instance_create<core::obj_time_delays>(0, 0);
            plat::instance_create<core::obj_clear_naturals>(0, 0);
        },
        [] {
            shell::show_banner();
            if (!plat::instance_exists<core::ob_scoreboard>())
                plat::instance_create<core::ob_scoreboard>(10, g::y0 + 300);
        });
    plat::engine().set_screen_content(
        "BrixelUltraSIM",
        [] {
            // The bar first (its creation clears the per-shoe flags every shoe relies on), then the
            // sequencer that deals the hands and the run loop, which prepares each shoe.
            shell::place_app_bar();
            plat::instance_create<core::obj_time_delays>(0, 0);
            plat::instance_create<obj_cycles_ctrl>(0, 0);
        },
        [] {
        shell::show_banner();
        if (!plat::instance_exists<core::ob_scoreboard>())
            plat::instance_create<core::ob_scoreboard>(10, g::y0 + 300);
        plat::instance_create<core::objMorvaneGraphic>(0, 0);
    });
    plat::engine().set_screen_content("ViewerMenu", [] {
        shell::place_app_bar();
        plat::instance_create<ob_viewer_menu>(0, 0);
    });
    plat::engine().set_screen_content("BrixelViewer", [] {
        shell::place_app_bar();
        plat::instance_create<ob_viewer>(0, 0);
    });
}

}  // namespace simulators

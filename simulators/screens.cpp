#include "simulators/screens.h"

#include "core/card_objects.h"
#include "core/screens.h"
#include "core/sequencer.h"
#include "core/tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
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
            // the sequencer.
            shell::place_app_bar();
            core::place_dealing();
        },
        core::setup_dealing);
    plat::engine().set_screen_content(
        "BrixelUltraSIM",
        [] {
            // The bar first (its creation clears the per-shoe flags every shoe relies on), then the
            // sequencer that deals the hands and the run loop, which prepares each shoe.
            shell::place_app_bar();
            ob_viewer::drop_first_page_ahead();
            plat::instance_create<core::obj_time_delays>(0, 0);
            plat::instance_create<obj_cycles_ctrl>(0, 0);
        },
        [] {
            core::setup_dealing();
            plat::instance_create<core::objMorvaneGraphic>(0, 0);
        });
    // Its first frame on a first visit: the shoe picker, the history and sound buttons, the board.
    plat::engine().set_screen_first_pictures("BrixelUltraSIM", [] {
        for (const char* name : {"spr_ultra_picker", "spr_ultra_history", "spr_ultra_sound", "spr_board_panel"})
            plat::gfx().foresee_picture(name, 0);
        obj_sim_msg::foresee();
        shell::foresee_bar();
    });
    plat::engine().set_screen_content("ViewerMenu", [] {
        shell::place_app_bar();
        ob_viewer::drop_first_page_ahead();
        plat::instance_create<ob_viewer_menu>(0, 0);
    });
    plat::engine().set_screen_content("BrixelViewer", [] {
        shell::place_app_bar();
        plat::instance_create<ob_viewer>(0, 0);
    });
}

}  // namespace simulators

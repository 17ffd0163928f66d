#include "core/screens.h"

#include "core/core_globals.h"
#include "core/dealing.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/engine/engine.h"
#include "shell/app_bar.h"

namespace core {

void register_screens() {
    register_core_globals();
    register_tracking_globals();
    register_dealing_globals();
    shell::register_app_bar();
    register_tracker();
    plat::engine().set_screen_content("Tracker", place_tracker_screen, setup_tracker_screen);
}

}  // namespace core

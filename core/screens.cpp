/*
 * Connects the dealing code to the shell and gives the dealing screens their shared steps.
 * register_screens registers the globals, sets the app bar's and the start-up's hooks to functions
 * of this subsystem, and then gives the Tracker screen its content, its set-up and the pictures to
 * foresee for its first frame. place_dealing and setup_dealing are called by the dealing screens
 * themselves: the first makes the three instances that run a shoe and its hands, the second puts
 * up the banner and the board.
 */
#include "core/screens.h"

#include "core/core_globals.h"
#include "core/dealing.h"
#include "core/new_shoe_button.h"
#include "core/scoreboard_panel.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace core {

void place_dealing() {
    plat::instance_create<obj_cut_lace_burn_ctrl>(0, 0);
    plat::instance_create<obj_time_delays>(0, 0);
    plat::instance_create<obj_clear_naturals>(0, 0);
}

void setup_dealing() {
    shell::show_banner();
    // The check keeps a repeated set-up from stacking a second panel. The position is that of cell
    // (1, 1), so the picture itself starts 8 units further left, at x 2, and 22 units higher, at
    // y0 + 278.
    if (!plat::instance_exists<ob_scoreboard>()) plat::instance_create<ob_scoreboard>(10, g::y0 + 300);
}

void register_screens() {
    register_core_globals();
    register_tracking_globals();
    register_dealing_globals();
    shell::register_app_bar();
    shell::BarHookSet& bar = shell::bar_hook_set();
    bar.screen_reset = reset_screen_state;
    bar.judge_final_hand = judge_final_hand;
    shell::startup_hooks().initializer = script_initializer;
    register_tracker();
    plat::engine().set_screen_content("Tracker", place_tracker_screen, setup_tracker_screen);
    // Its first frame on a first visit: the mascot, the board, the bonfires, the badge and buttons.
    plat::engine().set_screen_first_pictures("Tracker", [] {
        plat::Gfx& gx = plat::gfx();
        for (const char* name : {"spr_tracker_mascot", "spr_board_panel", "spr_fire_cauldron", "spr_fire_ox",
                                 "spr_fire_sheep", "spr_fire_goat", "spr_fire_bird", "spr_newshoe",
                                 "spr_tracker_undo", "spr_tracker_player", "spr_tracker_banker", "spr_tracker_tie",
                                 "spr_tracker_last_round"})
            gx.foresee_picture(name, 0);
        gx.foresee_picture("spr_tracker_badge", 1);
        shell::foresee_bar();
        // The question the new-shoe button asks once entries stand.
        shell::foresee_box_text(obj_new_shoe_button::kTrackerQuestion);
    });
}

}  // namespace core

#include "tables/screens.h"

#include "core/scoreboard_panel.h"
#include "core/sequencer.h"
#include "core/shoe_prep.h"
#include "tables/casino.h"
#include "tables/junket.h"
#include "tables/practice.h"
#include "tables/visit_ledger.h"
#include "platform/engine/engine.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/screens.h"

namespace tables {
namespace {

// The dealt tables' instances: the bar first (its creation clears the per-shoe flags), then the
// shoe preparation and the dealing sequencer.
void place_dealt_table() {
    begin_table_visit();
    shell::place_app_bar();
    plat::instance_create<core::obj_cut_lace_burn_ctrl>(0, 0);
    plat::instance_create<core::obj_time_delays>(0, 0);
    plat::instance_create<core::obj_clear_naturals>(0, 0);
}

// The practice and casino tables' set-up step: the banner and the scoreboard panel.
void setup_dealt_table() {
    shell::show_banner();
    if (!plat::instance_exists<core::ob_scoreboard>()) plat::instance_create<core::ob_scoreboard>(10, g::y0 + 300);
}

}  // namespace

void register_screens() {
    plat::Engine& e = plat::engine();
    e.set_screen_content("AdvisoryPlay", place_dealt_table, setup_dealt_table);
    // The casino and junket tables fill their own screens.
    register_practice();
    register_casino();
    register_junket();
    register_money_reads();
}

}  // namespace tables

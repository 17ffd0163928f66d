/*
 * Ties the practice screen to its set-up and has the practice, casino and junket tables register
 * theirs; the dealt-table set-up opens the visit and names pictures ahead before it lays the bar
 * and then the dealing objects.
 */
#include "tables/screens.h"

#include "core/screens.h"
#include "tables/casino.h"
#include "tables/junket.h"
#include "tables/practice.h"
#include "tables/table_places.h"
#include "tables/visit_ledger.h"
#include "platform/engine/engine.h"
#include "shell/app_bar.h"

namespace tables {

void place_dealt_table() {
    begin_table_visit();
    foresee_laid();
    shell::place_app_bar();
    core::place_dealing();
}

void register_screens() {
    plat::Engine& e = plat::engine();
    e.set_screen_content("AdvisoryPlay", place_dealt_table, core::setup_dealing);
    set_first_pictures("AdvisoryPlay");
    // The casino and junket tables fill their own screens.
    register_practice();
    register_casino();
    register_junket();
    register_money_reads();
}

}  // namespace tables

#include "app/screens.h"

#include "core/screens.h"
#include "eights/screens.h"
#include "platform/engine/engine.h"
#include "platform/storage.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "simulators/record.h"
#include "simulators/screens.h"
#include "tables/screens.h"
#include "tables/visit_ledger.h"

namespace app {

void game_init() {
    plat::Engine& e = plat::engine();
    // The logo takes longest to make of all the first frame draws: begun before everything else.
    shell::ask_ahead_for_the_logo();
    // What a kill left in the storage folder: a set of writes cut short (finished from its journal,
    // so the junket's two balances and a shoe's record are whole), temporaries of cut-short writes,
    // and run deletions cut short (finished now, so no scorecard of a deleted run stays behind).
    plat::finish_interrupted_writes();
    plat::remove_stale_temporaries();
    simulators::finish_interrupted_deletions(simulators::scan_stored_runs());
    // Every screen in the screen order, with its background; each subsystem fills its own below.
    struct Entry {
        const char* name;
        const char* background;
    };
    static const Entry order[] = {
        {"FirstScreen", ""},       {"SplashScreen", "bg_splash"}, {"StartMenu", "bg_main"},
        {"Tracker", "bg_main"},    {"AdvisoryPlay", "bg_main"},   {"NormalPlay", "bg_main"},
        {"Simulator_new", "bg_main"}, {"TambelGame", "bg_main"},  {"JunketPlay", "bg_main"},
        {"BrixelUltraSIM", "bg_main"}, {"ViewerMenu", "bg_main"}, {"BrixelViewer", "bg_main"},
    };
    for (const Entry& s : order) {
        plat::ScreenDef d;
        d.name = s.name;
        d.background = s.background;
        d.background_scale = 1.8;
        d.background_color = 0x0B2A1C;
        e.add_screen(std::move(d));
    }
    shell::register_screens();
    core::register_screens();
    tables::register_screens();
    simulators::register_screens();
    eights::register_screens();
    // Debug and monkey runs of the binary compare the money globals with the ledger every frame.
    tables::money_check_from_environment();
}

}  // namespace app

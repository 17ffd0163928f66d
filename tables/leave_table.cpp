#include "tables/leave_table.h"

#include <string>
#include <vector>

#include "core/rules/table_ledger.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/table_buttons.h"
#include "tables/visit_ledger.h"

namespace tables {
namespace {

struct entry {
    std::string mode, screen;
    leave_branch b;
};
std::vector<entry>& entries() {
    static std::vector<entry> e;
    return e;
}

void reset_selectors() {
    for (const entry& e : entries())
        if (e.b.reset_selectors) e.b.reset_selectors();
    plat::with_all<chip_selector>([](chip_selector& c) {
        c.enabled = 1;
        c.selected = 0;
    });
}

void casino_branch() {
    const core::ledger_store s = core::ledger_stored(ledger());
    if (!s.write) return;
    plat::IniFile ini;
    if (!ini.open(shell::kSettingsFile)) return;
    shell::write_setting(ini, shell::key::Normal_Play, s.wallet);
    shell::write_setting(ini, shell::key::Balance_Won, g::balance_won + s.added);
    shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
    shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    ini.close();
}

void junket_branch() {
    const core::ledger_store s = core::ledger_stored(ledger());
    if (!s.write) return;
    plat::engine().debug("Junket Writing...?");
    write_junket_file(kFundFile, s.fund);
    write_junket_file(kWalletFile, s.wallet);
    plat::engine().debug("Junket Should be Written.");
}

void press_table_clear_buttons() {
    // A clear button still shown has its press performed; its payout does not run as the screen ends.
    for (plat::Instance* c : plat::engine().of_kind(obj_clear_button::static_kind()))
        static_cast<obj_clear_button*>(c)->press();
    for (plat::Instance* c : plat::engine().of_kind(obj_clear_button_J::static_kind()))
        static_cast<obj_clear_button_J*>(c)->press();
}

}  // namespace

void register_leave_branch(const std::string& mode, const std::string& screen, leave_branch b) {
    for (entry& e : entries())
        if (e.mode == mode && e.screen == screen) {
            e.b = std::move(b);
            return;
        }
    entries().push_back({mode, screen, std::move(b)});
}

void register_table_leave_branches() {
    register_leave_branch("Normal_Play", "NormalPlay", {casino_branch, nullptr, nullptr});
    register_leave_branch("Junket", "JunketPlay", {junket_branch, nullptr, nullptr});
}

void script_game_end() {
    reset_selectors();
    const std::string& screen = plat::engine().screen_name();
    for (const entry& e : entries())
        if (e.mode == g::mode && e.screen == screen && e.b.store) e.b.store();
    press_table_clear_buttons();
    for (const entry& e : entries())
        if (e.b.press_clear) e.b.press_clear();
}

void script_game_end_at_app_end() {
    plat::engine().activate_all();
    script_game_end();
}

}  // namespace tables

#include "tables/leave_table.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rules/table_ledger.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "shell/rules/texts.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/settlement.h"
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
    const core::stored_money s = core::ledger_money_to_store(ledger());
    if (!s.write) return;
    plat::IniFile ini;
    if (!ini.open(shell::kSettingsFile)) return;
    shell::write_setting(ini, shell::key::Normal_Play, s.wallet);
    shell::write_setting(ini, shell::key::Balance_Won, s.won);
    shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
    shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    ini.close();
    note_stored_money("casino", s);
}

void junket_branch() {
    const core::stored_money s = core::ledger_money_to_store(ledger());
    if (!s.write) return;
    plat::engine().debug("Junket Writing...?");
    write_junket_balances(s.fund, s.wallet);
    plat::engine().debug("Junket Should be Written.");
}

// The table left with nothing on it: no stakes, no returns, no chip amount chosen. The marker flags
// say what the departure did: a settled hand credited leaves its tie markers to clear, a refund or
// an empty table none.
void zero_stakes_and_returns(bool credited_hand) {
    mirror_money();
    g::current_amt = 0;
    if (credited_hand) {
        g::clear_tie_bets = 1;
    } else {
        g::clear_win_bets = g::clear_lose_bets = g::clear_tie_bets = 0;
    }
}

bool departure_credits_hand() { return ledger().loaded && ledger().state == core::hand_state::settled; }

void casino_left() {
    core::table_ledger& l = ledger();
    const bool credits_hand = departure_credits_hand();
    // The ledger's departure counts its money in the net winnings too, as the store did.
    core::ledger_depart(l);
    zero_stakes_and_returns(credits_hand);
}

void junket_left() {
    core::table_ledger& l = ledger();
    const bool credits_hand = departure_credits_hand();
    if (l.loaded) {
        core::ledger_depart(l);
        // A settled hand's credit shows in the fund's text, as the payout's does; a refund leaves the
        // text the table showed last.
        if (credits_hand) g::junket_balance_str = shell::money_text(static_cast<int64_t>(std::llround(l.fund)));
    }
    clear_junket_stakes();  // junket stakes, their texts and the rate
    for (std::string* t : {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str, &g::bet_banker8_str,
                           &g::bet_tie_str, &g::bet_player_str, &g::bet_banker_str, &g::bet_total_str})
        *t = "$0";
    zero_stakes_and_returns(credits_hand);
    g::multp_enabled = 1;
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
    register_leave_branch("Normal_Play", "NormalPlay", {casino_branch, nullptr, nullptr, casino_left});
    register_leave_branch("Junket", "JunketPlay", {junket_branch, nullptr, nullptr, junket_left});
    shell::bar_hook_set().table_left = script_table_left;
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

void script_table_left() {
    const std::string& screen = plat::engine().screen_name();
    for (const entry& e : entries())
        if (e.mode == g::mode && e.screen == screen && e.b.left) e.b.left();
}

void script_game_end_at_app_end() {
    plat::engine().activate_all();
    script_game_end();
}

}  // namespace tables

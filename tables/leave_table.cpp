#include "tables/leave_table.h"

#include <cmath>
#include <string>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "eights/eights_globals.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/app_bar.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "shell/rules/texts.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/settlement.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"

namespace tables {
namespace {

using core::bet_spot;

void destroy_named(const std::string& name) {
    if (const plat::Kind* k = plat::engine().kind_by_name(name)) shell::instance_destroy_object(k);
}

void zero_returns() {
    for (int i = 0; i < 7; ++i) spot_return(static_cast<bet_spot>(i)) = 0;
}
void zero_stakes() {
    for (int i = 0; i < 7; ++i) spot_stake(static_cast<bet_spot>(i)) = 0;
    g::bet_total = 0;
}

void reset_selectors() {
    if (leave_table_hooks.reset_eights_selectors) leave_table_hooks.reset_eights_selectors();
    plat::with_all<chip_selector>([](chip_selector& c) {
        c.enabled = 1;
        c.selected = 0;
    });
}

void casino_branch() {
    if (g::hand_finished == 1) {
        for (int i = 0; i < 7; ++i) {
            double& r = spot_return(static_cast<bet_spot>(i));
            g::balance += r;
            g::balance_won += r;
            r = 0;
        }
        g::clear_tie_bets = 1;
    } else {
        // refund_open_stakes also covers a hand between its Clear press and its reset step: its
        // returns reach the wallet once and its stakes are not added on top.
        refund_open_stakes();
        zero_returns();
        destroy_outcome_markers();
    }
    plat::IniFile ini;
    if (!ini.open(shell::kSettingsFile)) return;
    shell::write_setting(ini, shell::key::Normal_Play, g::balance);
    shell::write_setting(ini, shell::key::Balance_Won, g::balance_won);
    shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
    shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    ini.close();
}

void clear_junket_texts() {
    for (std::string* s : {&g::bet_player9_str, &g::bet_banker9_str, &g::bet_player8_str, &g::bet_banker8_str,
                           &g::bet_tie_str, &g::bet_player_str, &g::bet_banker_str, &g::bet_total_str,
                           &g::J_bet_player9_str, &g::J_bet_banker9_str, &g::J_bet_player8_str,
                           &g::J_bet_banker8_str, &g::J_bet_tie_str, &g::J_bet_player_str, &g::J_bet_banker_str,
                           &g::J_bet_total_str})
        *s = "$0";
}
void zero_junket_stakes() {
    for (double* j : {&g::J_bet_player9, &g::J_bet_banker9, &g::J_bet_player8, &g::J_bet_banker8, &g::J_bet_tie,
                      &g::J_bet_player, &g::J_bet_banker, &g::J_bet_total})
        *j = 0;
}
void clear_junket_table() {
    destroy_named("obj_J_chip_parent");
    destroy_outcome_markers();
    for (const char* n : {"obj_J_disp_1K", "obj_J_disp_5K", "obj_J_disp_25K", "obj_J_disp_100K", "obj_J_disp_250K",
                          "obj_J_disp_1KK"})
        if (const plat::Kind* k = plat::engine().kind_by_name(n))
            for (plat::Instance* i : plat::engine().of_kind(k)) i->image_index = 0;
}

// Returns true when the call ends here (the open-stakes refund).
bool junket_branch() {
    if (g::hand_finished == 1) {
        plat::engine().debug("Junket Writing...?");
        for (int i = 0; i < 7; ++i) {
            const double r = spot_return(static_cast<bet_spot>(i));
            g::balance += r;
            g::junket_balance += r * g::multiplier;
        }
        g::junket_balance_str = shell::money_text(static_cast<int64_t>(g::junket_balance));
        zero_junket_stakes();
        zero_returns();
        g::clear_tie_bets = 1;
        write_junket_file(kFundFile, g::junket_balance);
        write_junket_file(kWalletFile, g::balance);
        plat::engine().debug("Junket Should be Written.");
        clear_junket_texts();
        g::multiplier = g::multiplier_used = g::last_multiplier = 0;
        g::multp_enabled = 1;
        g::clear_natural_bets = 1;
        clear_junket_table();
        return false;
    }
    g::balance += g::bet_total;
    g::junket_balance += g::J_bet_total;
    zero_junket_stakes();
    clear_junket_texts();
    clear_junket_table();
    g::multiplier = g::multiplier_used = g::last_multiplier = 0;
    zero_stakes();
    g::current_amt = 0;
    g::clear_win_bets = g::clear_lose_bets = g::clear_tie_bets = 0;
    zero_returns();
    write_junket_file(kFundFile, g::junket_balance);
    return true;
}

}  // namespace

void script_game_end() {
    reset_selectors();
    const std::string& screen = plat::engine().screen_name();
    if (g::mode == "Normal_Play" && screen == "NormalPlay") {
        casino_branch();
    } else if (g::mode == "Junket" && screen == "JunketPlay") {
        if (junket_branch()) return;
    }
    // The eights table settles itself: its subsystem wraps this hook and runs its own branch there.
    // A clear button still shown has its press performed; its payout does not run as the screen ends.
    for (plat::Instance* c : plat::engine().of_kind(obj_clear_button::static_kind()))
        static_cast<obj_clear_button*>(c)->press();
    for (const char* name : {"obj_clear_button_J", "obj_clear_button_L"})
        if (leave_table_hooks.press_clear_button) {
            if (const plat::Kind* k = plat::engine().kind_by_name(name))
                for (plat::Instance* c : plat::engine().of_kind(k)) leave_table_hooks.press_clear_button(*c);
        }
}

void script_game_end_at_app_end() {
    plat::engine().activate_all();
    script_game_end();
}

}  // namespace tables

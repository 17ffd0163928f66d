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

// The eights stake counters of a spot, by kind 888, 8,888, 88,888, 888,888.
std::array<double*, 4> eights_counters(int spot) {
    switch (spot) {
        case 0: return {&g::bet_player9_888chips, &g::bet_player9_8888chips, &g::bet_player9_88888chips, &g::bet_player9_888888chips};
        case 1: return {&g::bet_banker9_888chips, &g::bet_banker9_8888chips, &g::bet_banker9_88888chips, &g::bet_banker9_888888chips};
        case 2: return {&g::bet_player8_888chips, &g::bet_player8_8888chips, &g::bet_player8_88888chips, &g::bet_player8_888888chips};
        case 3: return {&g::bet_banker8_888chips, &g::bet_banker8_8888chips, &g::bet_banker8_88888chips, &g::bet_banker8_888888chips};
        case 4: return {&g::bet_tie_888chips, &g::bet_tie_8888chips, &g::bet_tie_88888chips, &g::bet_tie_888888chips};
        case 5: return {&g::bet_player_888chips, &g::bet_player_8888chips, &g::bet_player_88888chips, &g::bet_player_888888chips};
        default: break;
    }
    return {&g::bet_banker_888chips, &g::bet_banker_8888chips, &g::bet_banker_88888chips, &g::bet_banker_888888chips};
}
std::array<double*, 4> holdings() {
    return {&g::num_888_chips_bal, &g::num_8888_chips_bal, &g::num_88888_chips_bal, &g::num_888888_chips_bal};
}

void destroy_eights_markers() {
    for (const char* spot : {"bp9", "bb9", "bp8", "bb8", "bt", "bp", "bb"})
        for (const char* kind : {"888", "8888", "88888", "888888"})
            destroy_named(std::string("obj_") + spot + "_" + kind);
}

void save_eights_keys() {
    plat::IniFile ini;
    if (!ini.open(shell::kSettingsFile)) return;
    shell::EightsValues v;
    v.tambel = g::balance;
    v.c_888 = g::num_888_chips_bal;
    v.c_8888 = g::num_8888_chips_bal;
    v.c_88888 = g::num_88888_chips_bal;
    v.c_888888 = g::num_888888_chips_bal;
    v.comission = g::house_comm;
    shell::write_eights(ini, v);
    shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
    shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    ini.close();
}

void eights_branch() {
    if (g::hand_finished == 0) {
        g::balance += g::bet_total;
        zero_stakes();
        g::current_amt = 0;
        g::clear_win_bets = g::clear_lose_bets = g::clear_tie_bets = 0;
        zero_returns();
        const auto hold = holdings();
        for (int spot = 0; spot < 7; ++spot) {
            const auto c = eights_counters(spot);
            for (int k = 0; k < 4; ++k) {
                *hold[static_cast<size_t>(k)] += *c[static_cast<size_t>(k)];
                *c[static_cast<size_t>(k)] = 0;
            }
        }
        destroy_eights_markers();
        destroy_outcome_markers();
        save_eights_keys();
        return;
    }
    if (g::naturals == 1) {
        double* won[] = {&g::p9_won, &g::b9_won, &g::p8_won, &g::b8_won, &g::t_won, &g::p_won, &g::b_won};
        plat::Handle<>* badge[] = {&g::p9_outcome, &g::b9_outcome, &g::p8_outcome, &g::b8_outcome,
                                   &g::t_outcome,  &g::p_outcome,  &g::b_outcome};
        const int p = static_cast<int>(g::P_total), b = static_cast<int>(g::B_total);
        const auto hold = holdings();
        for (int spot = 0; spot < 7; ++spot) {
            const auto s = static_cast<bet_spot>(spot);
            if (spot_stake(s) == 0) continue;
            // Chips come back whole: a won spot returns its factor of chips, a push its own chips.
            const core::spot_value v = core::settle_spot(s, 1, p, b);
            const double factor = v.outcome == core::spot_outcome::push ? 1
                                  : v.outcome != core::spot_outcome::won ? 0
                                  : spot < 4                             ? 8
                                  : spot == 4                            ? 9
                                                                         : 2;
            const auto c = eights_counters(spot);
            if (factor > 0) {
                if (leave_table_hooks.eights_marker_move) leave_table_hooks.eights_marker_move(spot, true);
                *won[spot] = 1;
                for (int k = 0; k < 4; ++k) *hold[static_cast<size_t>(k)] += *c[static_cast<size_t>(k)] * factor;
            } else {
                if (leave_table_hooks.eights_marker_move) leave_table_hooks.eights_marker_move(spot, false);
                if (spot >= 5) *won[spot] = 0;
            }
            if (*won[spot] == 0)
                if (plat::Instance* m = badge[spot]->get_any()) plat::instance_destroy(m);
            for (double* k : c) *k = 0;
            spot_stake(s) = 0;
        }
    }
    for (int i = 0; i < 7; ++i) {
        double& r = spot_return(static_cast<bet_spot>(i));
        g::balance += r;
        r = 0;
    }
    g::P_total = g::B_total = 0;
    for (const plat::Kind* k : {core::obj_P1::static_kind(), core::obj_P2::static_kind(), core::obj_P3::static_kind(),
                                core::obj_B1::static_kind(), core::obj_B2::static_kind(), core::obj_B3::static_kind()})
        shell::instance_destroy_object(k);
    destroy_outcome_markers();
    plat::with_all<core::obj_scores>([](core::obj_scores& s) { s.visible = false; });
    g::house_comm = std::round(g::house_comm);
    g::house_comm_str = "$" + std::to_string(static_cast<long long>(g::house_comm));
    save_eights_keys();
}

}  // namespace

void script_game_end() {
    reset_selectors();
    const std::string& screen = plat::engine().screen_name();
    if (g::mode == "Normal_Play" && screen == "NormalPlay") {
        casino_branch();
    } else if (g::mode == "Junket" && screen == "JunketPlay") {
        if (junket_branch()) return;
    } else if (g::mode == "Tambel" && screen == "TambelGame") {
        eights_branch();
    }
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

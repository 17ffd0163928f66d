#include <cmath>

#include "core/card_objects.h"
#include "core/sequencer.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "platform/ini.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "tables/tables_globals.h"

namespace eights {
namespace {

size_t idx(bet_spot s) { return static_cast<size_t>(s); }

double* counter_table[core::kSpotCount][core::eights::kKinds] = {
    {&g::bet_player9_888chips, &g::bet_player9_8888chips, &g::bet_player9_88888chips, &g::bet_player9_888888chips},
    {&g::bet_banker9_888chips, &g::bet_banker9_8888chips, &g::bet_banker9_88888chips, &g::bet_banker9_888888chips},
    {&g::bet_player8_888chips, &g::bet_player8_8888chips, &g::bet_player8_88888chips, &g::bet_player8_888888chips},
    {&g::bet_banker8_888chips, &g::bet_banker8_8888chips, &g::bet_banker8_88888chips, &g::bet_banker8_888888chips},
    {&g::bet_tie_888chips, &g::bet_tie_8888chips, &g::bet_tie_88888chips, &g::bet_tie_888888chips},
    {&g::bet_player_888chips, &g::bet_player_8888chips, &g::bet_player_88888chips, &g::bet_player_888888chips},
    {&g::bet_banker_888chips, &g::bet_banker_8888chips, &g::bet_banker_88888chips, &g::bet_banker_888888chips}};
double* stake_table[core::kSpotCount] = {&g::bet_player9, &g::bet_banker9, &g::bet_player8, &g::bet_banker8,
                                         &g::bet_tie,     &g::bet_player,  &g::bet_banker};
double* return_table[core::kSpotCount] = {&g::p9_total,  &g::b9_total,     &g::p8_total,    &g::b8_total,
                                          &g::tie_total, &g::player_total, &g::banker_total};
double* winnings_table[core::kSpotCount] = {&g::p9_winnings, &g::b9_winnings, &g::p8_winnings, &g::b8_winnings,
                                            &g::t_winnings,  &g::p_winnings,  &g::b_winnings};
double* won_table[core::kSpotCount] = {&g::p9_won, &g::b9_won, &g::p8_won, &g::b8_won,
                                       &g::t_won,  &g::p_won,  &g::b_won};
double* holding_table[core::eights::kKinds] = {&g::num_888_chips_bal, &g::num_8888_chips_bal,
                                               &g::num_88888_chips_bal, &g::num_888888_chips_bal};

plat::Handle<>* badge_handle(bet_spot s) {
    plat::Handle<>* t[core::kSpotCount] = {&g::p9_outcome, &g::b9_outcome, &g::p8_outcome, &g::b8_outcome,
                                           &g::t_outcome,  &g::p_outcome,  &g::b_outcome};
    return t[idx(s)];
}

shell::EightsValues current_values(double comission) {
    shell::EightsValues v;
    v.tambel = g::balance;
    v.c_888 = g::num_888_chips_bal;
    v.c_8888 = g::num_8888_chips_bal;
    v.c_88888 = g::num_88888_chips_bal;
    v.c_888888 = g::num_888888_chips_bal;
    v.comission = comission;
    return v;
}

}  // namespace

double& holding(int kind) { return *holding_table[kind]; }
double& counter(bet_spot s, int kind) { return *counter_table[idx(s)][kind]; }
double& stake(bet_spot s) { return *stake_table[idx(s)]; }
double& spot_return(bet_spot s) { return *return_table[idx(s)]; }
double& spot_winnings(bet_spot s) { return *winnings_table[idx(s)]; }
double& won_flag(bet_spot s) { return *won_table[idx(s)]; }

core::eights::Holdings holdings() {
    return {g::num_888_chips_bal, g::num_8888_chips_bal, g::num_88888_chips_bal, g::num_888888_chips_bal};
}

void set_holdings(const core::eights::Holdings& h) {
    for (int k = 0; k < core::eights::kKinds; ++k) holding(k) = h[static_cast<size_t>(k)];
}

void recompute_balance() { g::balance = core::eights::value_of(holdings()); }

void eights_save(double comission) { shell::save_eights(current_values(comission)); }

void refund_stakes() {
    // Each spot gives back what its counters hold. After a hand without a natural the natural
    // clearing zeroes the natural stakes while bet_total keeps them, so the money comes from the
    // spots, not from bet_total, and the balance stays the value of the chips held.
    for (int s = 0; s < core::kSpotCount; ++s) {
        const auto spot = static_cast<bet_spot>(s);
        g::balance += stake(spot);
        stake(spot) = 0;
        for (int k = 0; k < core::eights::kKinds; ++k) {
            holding(k) += counter(spot, k);
            counter(spot, k) = 0;
        }
    }
    g::bet_total = 0;
    destroy_markers();
}

void settle_staked_spots() {
    const bool natural_hand = g::naturals == 1 && plat::instance_first<core::obj_P3>() == nullptr &&
                              plat::instance_first<core::obj_B3>() == nullptr &&
                              (g::P_total >= 8 || g::B_total >= 8);
    const int p = static_cast<int>(g::P_total), b = static_cast<int>(g::B_total);
    for (int s = 0; s < core::kSpotCount; ++s) {
        const auto spot = static_cast<bet_spot>(s);
        if (stake(spot) == 0) continue;
        const core::eights::spot_settlement r = core::eights::settle(spot, stake(spot), p, b, natural_hand);
        if (r.outcome == core::spot_outcome::lost) {
            release_markers(spot, "lose");
            won_flag(spot) = 0;
            if (plat::Instance* badge = badge_handle(spot)->get_any()) plat::instance_destroy(badge);
        } else {
            release_markers(spot, "win");
            won_flag(spot) = 1;
            for (int k = 0; k < core::eights::kKinds; ++k) holding(k) += counter(spot, k) * r.chips_back;
        }
        for (int k = 0; k < core::eights::kKinds; ++k) counter(spot, k) = 0;
        stake(spot) = 0;
    }
}

void destroy_badges() {
    for (int s = 0; s < core::kSpotCount; ++s) {
        if (plat::Instance* b = badge_handle(static_cast<bet_spot>(s))->get_any()) plat::instance_destroy(b);
        badge_handle(static_cast<bet_spot>(s))->reset();
    }
    for (const char* n : {"obj_bet_win", "obj_bet_lose", "obj_bet_tie", "obj_eights_badge"})
        if (const plat::Kind* k = plat::engine().kind_by_name(n))
            for (plat::Instance* i : plat::engine().of_kind(k)) plat::instance_destroy(i);
}

plat::Handle<>& outcome_handle(bet_spot s) { return *badge_handle(s); }

void reset_selectors_for_leave() {
    for (int k = 0; k < core::eights::kKinds; ++k)
        if (eights_selector* sel = selector(k)) {
            sel->selected = 0;
            sel->selectable = 1;
        }
}

void leave_table_settlement() {
    reset_selectors_for_leave();
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    auto write_general = [&] {
        shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
        shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    };
    // Only a hand whose clear button still stands is settled; stakes laid after the last hand of a
    // shoe was banked (hand_finished stays 1 then) are open stakes and come back as such.
    bool clear_stands = false;
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(obj_clear_button_L::static_kind())) clear_stands = true;
    if (g::hand_finished == 1 && clear_stands) {
        if (g::naturals == 1) settle_staked_spots();
        for (int s = 0; s < core::kSpotCount; ++s) {
            g::balance += spot_return(static_cast<bet_spot>(s));
            spot_return(static_cast<bet_spot>(s)) = 0;
        }
        g::bet_total = 0;
        g::P_total = 0;
        g::B_total = 0;
        shell::instance_destroy_object<core::card_object>();
        destroy_badges();
        plat::with_all<core::obj_scores>([](core::obj_scores& sc) { sc.visible = false; });
        g::house_comm_str = core::eights::tally_text(g::house_comm);
        write_general();
        shell::write_eights(ini, current_values(g::house_comm));
    } else {
        refund_stakes();
        for (int s = 0; s < core::kSpotCount; ++s) spot_return(static_cast<bet_spot>(s)) = 0;
        destroy_badges();
        shell::write_eights(ini, current_values(g::house_comm));
        write_general();
    }
    ini.close();
}

void register_eights_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    EIGHTS_NUMBERS(BACCARAT_REG)
    EIGHTS_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

}  // namespace eights

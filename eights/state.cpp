#include <cmath>

#include "core/card_objects.h"
#include "core/core_globals.h"
#include "core/rules/baccarat.h"
#include "core/sequencer.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "platform/ini.h"
#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "shell/rules/settings.h"
#include "tables/tables_globals.h"
#include "tables/visit_ledger.h"

namespace eights {
namespace {

size_t idx(bet_spot s) { return static_cast<size_t>(s); }

double* winnings_table[core::kSpotCount] = {&g::p9_winnings, &g::b9_winnings, &g::p8_winnings, &g::b8_winnings,
                                            &g::t_winnings,  &g::p_winnings,  &g::b_winnings};
double* won_table[core::kSpotCount] = {&g::p9_won, &g::b9_won, &g::p8_won, &g::b8_won,
                                       &g::t_won,  &g::p_won,  &g::b_won};
plat::Handle<>* badge_handle(bet_spot s) {
    plat::Handle<>* t[core::kSpotCount] = {&g::p9_outcome, &g::b9_outcome, &g::p8_outcome, &g::b8_outcome,
                                           &g::t_outcome,  &g::p_outcome,  &g::b_outcome};
    return t[idx(s)];
}

// What the visit's ledger stores, with the tally given.
shell::EightsValues stored_values(const core::stored_money& s) {
    shell::EightsValues v;
    v.tambel = s.wallet;
    v.c_888 = s.holdings[0];
    v.c_8888 = s.holdings[1];
    v.c_88888 = s.holdings[2];
    v.c_888888 = s.holdings[3];
    v.comission = s.comm;
    return v;
}

}  // namespace

// Read from the visit's ledger, whose copies the globals are.
double holding(int kind) { return tables::ledger().holdings[static_cast<size_t>(kind)]; }
double counter(bet_spot s, int kind) { return tables::ledger().chips[idx(s)][static_cast<size_t>(kind)]; }
double stake(bet_spot s) { return tables::ledger().stake[idx(s)]; }
double& spot_winnings(bet_spot s) { return *winnings_table[idx(s)]; }
double& won_flag(bet_spot s) { return *won_table[idx(s)]; }

core::eights::Holdings holdings() { return tables::ledger().holdings; }

void eights_save() {
    const core::stored_money s = core::ledger_money_to_store(tables::ledger());
    if (!s.write) return;
    shell::save_eights(stored_values(s));
    tables::note_stored_money("eights", s);
}

bool hand_was_natural() {
    // From the hand's first four cards: a two-card total of 8 or 9 on either side.
    const int p = (static_cast<int>(g::P1_val) + static_cast<int>(g::P2_val)) % 10;
    const int b = (static_cast<int>(g::B1_val) + static_cast<int>(g::B2_val)) % 10;
    return core::is_natural(p) || core::is_natural(b);
}

void settle_hand_in_ledger() {
    core::table_ledger& l = tables::ledger();
    // The Tie, Player and Banker spots (and on a natural the side spots) were settled with the
    // hand's outcome; a side stake still standing on a hand without a natural is lost here.
    if (!hand_was_natural())
        for (bet_spot s : {bet_spot::p9, bet_spot::b9, bet_spot::p8, bet_spot::b8})
            if (l.stake[idx(s)] != 0)
                core::ledger_settle_eights(l, s, static_cast<int>(g::P_total), static_cast<int>(g::B_total), false);
    core::ledger_mark_settled(l);
    tables::mirror_money();
    // The settled hand is stored now, as a departure at this frame would store it.
    eights_save();
}

void refund_stakes() {
    // The ledger gives back what is still staked on each spot (a natural stake closed as lost is
    // no longer counted there); the globals follow it.
    core::ledger_refund(tables::ledger());
    tables::mirror_money();
    destroy_markers();
}

void settle_staked_spots() {
    const bool natural_hand = hand_was_natural();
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
        }
    }
    // The chips come back through the ledger, which credits the hand once; the spots are empty.
    core::ledger_credit(tables::ledger());
    core::ledger_end_hand(tables::ledger());
    tables::mirror_money();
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
    // What the ledger stores: open stakes back in their holdings, a settled hand's chips credited
    // once; nothing before the holdings were read this visit.
    const core::stored_money s = core::ledger_money_to_store(tables::ledger());
    if (!s.write) return;
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    shell::write_eights(ini, stored_values(s));
    shell::write_setting(ini, shell::key::Normal_Max, g::balance_max);
    shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
    ini.close();
    tables::note_stored_money("eights", s);
}

void leave_table_departure() {
    core::table_ledger& l = tables::ledger();
    // Nothing stays on the spots: the ledger's departure empties them, lost side bets included.
    core::ledger_depart(l);
    tables::mirror_money();
}

void register_eights_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    EIGHTS_NUMBERS(BACCARAT_REG)
    EIGHTS_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

}  // namespace eights

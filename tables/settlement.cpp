/*
 * Turns a hand's two totals into a result for each of the seven spots: the ledger values the spot,
 * its net winnings are stored, a marker is made and its chips are flagged. Both public scripts run
 * through settle(), the first for the four natural spots and the second for the other three. A
 * spot's enum value is the index into every table here, so the order p9, b9, p8, b8, tie, player,
 * banker has to match core::bet_spot.
 */
#include "tables/settlement.h"

#include "core/card_objects.h"
#include "core/tracking.h"
#include "shell/globals.h"
#include "tables/chips.h"
#include "tables/tables_globals.h"
#include "platform/vars.h"
#include "tables/visit_ledger.h"

namespace tables {

using core::bet_spot;

void register_tables_globals() {
    auto& v = plat::vars();
// Registers each global under its own spelling together with its address, so a name added to the
// lists in the header is picked up here without another edit.
#define BACCARAT_REG(n) v.add(#n, &g::n);
    TABLES_NUMBERS(BACCARAT_REG)
    TABLES_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

double spot_stake(bet_spot s) {
    const double* all[] = {&g::bet_player9, &g::bet_banker9, &g::bet_player8, &g::bet_banker8,
                     &g::bet_tie,     &g::bet_player,  &g::bet_banker};
    return *all[static_cast<int>(s)];
}
double spot_return(bet_spot s) {
    const double* all[] = {&g::p9_total, &g::b9_total, &g::p8_total, &g::b8_total,
                     &g::tie_total, &g::player_total, &g::banker_total};
    return *all[static_cast<int>(s)];
}
double& spot_winnings(bet_spot s) {
    double* all[] = {&g::p9_winnings, &g::b9_winnings, &g::p8_winnings, &g::b8_winnings,
                     &g::t_winnings,  &g::p_winnings,  &g::b_winnings};
    return *all[static_cast<int>(s)];
}

namespace {

plat::Handle<>& spot_outcome_handle(bet_spot s) {
    plat::Handle<>* all[] = {&g::p9_outcome, &g::b9_outcome, &g::p8_outcome, &g::b8_outcome,
                             &g::t_outcome,  &g::p_outcome,  &g::b_outcome};
    return *all[static_cast<int>(s)];
}

struct rect {
    double x1, x2, y1, y2;
};
constexpr double kAnyLeft = -1e9, kAnyRight = 1e9;
// One row per spot in enum order. A chip at x 500 and y_rel 450 lies within 482..679 and 440..497,
// which is row 1, the b9 spot.
constexpr rect kJunketRects[] = {{277, 481, 440, 497},          {482, 679, 440, 497},
                                 {277, 481, 498, 552},          {482, 679, 498, 552},
                                 {kAnyLeft, kAnyRight, 553, 609}, {kAnyLeft, kAnyRight, 610, 665},
                                 {kAnyLeft, kAnyRight, 666, 714}};

// Flags the chips of a spot won (push included) or lost.
void flag_chips(bet_spot s, bool won) {
    // Raises one flag and leaves the other as it was.
    auto flag = [won](double& w, double& l) { (won ? w : l) = 1; };
    if (g::mode == "Junket") {
        const plat::Kind* k = junket_chip_kind();
        if (!k) return;
        // The junket chip kinds serve every spot, so a spot's chips are the ones standing in its
        // rectangle; their flags are set through the junket subsystem's hook.
        for (plat::Instance* c : plat::engine().of_kind(k))
            if (in_junket_spot(s, c->x, c->y - g::y0) && junket_flag_chip) junket_flag_chip(*c, won);
        return;
    }
    for (plat::Instance* i : plat::engine().of_kind(spot_chip_kind(s))) {
        auto* c = static_cast<spot_chip*>(i);
        flag(c->move_win, c->move_lose);
    }
}

plat::Instance* make_marker(bet_spot s, core::spot_outcome o) {
    // The tie spot, for example, is index 4, so its marker is made at x 450 and y0 + 581. An empty
    // spot leaves through the switch with null, before the marker is touched.
    const spot_point p = kMarkerPoints[static_cast<size_t>(s)];
    const double y = g::y0 + p.y_rel;
    plat::Instance* m = nullptr;
    switch (o) {
        case core::spot_outcome::won: m = plat::instance_create<obj_bet_win>(p.x, y); break;
        case core::spot_outcome::lost: m = plat::instance_create<obj_bet_lose>(p.x, y); break;
        case core::spot_outcome::push: m = plat::instance_create<obj_bet_tie>(p.x, y); break;
        case core::spot_outcome::empty: return nullptr;
    }
    m->image_index = synchro_frame();
    return m;
}

void settle(bet_spot s) {
    // The ledger works out the spot's return from its own stake and the hand, and its junket
    // stake's return at the same odds; the return globals are its copies.
    const core::spot_value v =
        core::ledger_settle(ledger(), s, static_cast<int>(g::P_total), static_cast<int>(g::B_total));
    // Has to follow ledger_settle, so that the copied globals include the return just worked out.
    mirror_money();
    spot_winnings(s) = v.winnings;
    if (v.outcome == core::spot_outcome::empty) {
        // An empty natural spot keeps its marker reference; the others get a placeholder.
        if (!core::is_natural_spot(s)) spot_outcome_handle(s) = plat::instance_create<obj_null>(0, 0);
        return;
    }
    // A push gets the tie marker, yet its chips are flagged as won, because only a lost outcome
    // counts as lost.
    spot_outcome_handle(s) = make_marker(s, v.outcome);
    flag_chips(s, v.outcome != core::spot_outcome::lost);
}

}  // namespace

bool in_junket_spot(bet_spot s, double x, double y_rel) {
    const rect& r = kJunketRects[static_cast<int>(s)];
    return x >= r.x1 && x <= r.x2 && y_rel >= r.y1 && y_rel <= r.y2;
}

const plat::Kind* junket_chip_kind() { return plat::engine().kind_by_name("obj_J_chip_parent"); }

void script_process_naturals() {
    for (bet_spot s : {bet_spot::p9, bet_spot::b9, bet_spot::p8, bet_spot::b8}) settle(s);
    // Counted from the totals alone, so a natural is counted whether or not anything was staked on
    // it. The counters are added to, so a second run for the same hand would count it twice.
    const core::natural_counts c = core::count_naturals(static_cast<int>(g::P_total), static_cast<int>(g::B_total));
    g::P9_count += c.p9;
    g::B9_count += c.b9;
    g::P8_count += c.p8;
    g::B8_count += c.b8;
}

void script_process_other_bets() {
    for (bet_spot s : {bet_spot::player, bet_spot::banker, bet_spot::tie}) settle(s);
}

}  // namespace tables

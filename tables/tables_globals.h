// Globals of the three dealt money tables (practice, casino, junket) that the shell does not already
// hold: the table limits, the side-bet closing flag, the place-bet picture flag, the net winnings of
// each spot, the drawn stake texts, the markers of the Tie, Player and Banker spots and the chip rack.
// The stakes, returns, wallet and clear flags live in shell/globals.h; the natural spots' marker
// handles in core/card_objects.h; the natural counters in core/tracking.h.
#pragma once
#include <array>
#include <string>

#include "platform/engine/engine.h"

#define TABLES_NUMBERS(X)                                                                       \
    X(min_bet) X(max_bet) X(naturals_disable) X(show_place_bet_msg)                             \
    X(p9_winnings) X(b9_winnings) X(p8_winnings) X(b8_winnings) X(t_winnings) X(p_winnings)     \
    X(b_winnings)

#define TABLES_STRINGS(X) X(bp9_str) X(bb9_str) X(bp8_str) X(bb8_str) X(bt_str) X(bp_str) X(bb_str) X(btot_str)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
TABLES_NUMBERS(BACCARAT_NUM)
TABLES_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR

// The markers of the Tie, Player and Banker spots made by this hand's settlement (an obj_null
// placeholder for an empty spot).
inline plat::Handle<> t_outcome, p_outcome, b_outcome;
// The chip selectors of the table on screen, by slot 1..7 (slot 0 unused; the junket rack uses 1..6).
inline std::array<plat::Handle<>, 8> chip;
}  // namespace g

namespace tables {
// Registers the globals above by name.
void register_tables_globals();
}  // namespace tables

// Globals of the eights table that no other subsystem holds: the spot and kind last chosen, the
// switch prompt's count, the won flags of the seven spots, the release flag of the winning chip
// markers and the commission figure. The holdings, the stakes, the 28 stake counters, the returns and
// the tally live in shell/globals.h; the exchange page's working counts in shell/options.h; the net
// winnings and the Tie, Player and Banker badges in tables/tables_globals.h; the losers' release flag
// in core/sequencer.h.
#pragma once
#include <string>

#define EIGHTS_NUMBERS(X)                                                                                \
    X(previous_units) X(p9_won) X(b9_won) X(p8_won) X(b8_won) X(t_won) X(p_won) X(b_won)                  \
    X(clear_natural_wins)
#define EIGHTS_STRINGS(X) X(house_comm_str) X(chip_selected) X(bet_area)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
EIGHTS_NUMBERS(BACCARAT_NUM)
EIGHTS_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR
}  // namespace g

namespace eights {
void register_eights_globals();
}  // namespace eights

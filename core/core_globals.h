// Globals of the game core that the dealing, the tracking and the tracker all use:
// the last-round flags, the hand in play and the dealing speeds. The method's own state (scoreboard,
// bonfires, end-of-shoe advice, record) is registered by core/tracking.h; the shoe lists by
// core/dealing.h.
#pragma once
#include "shell/globals.h"

#define CORE_NUMBERS(X)                                                  \
    X(last_round_alert) X(last_round) X(display_end_shoe_msg)            \
    X(P1_val) X(P2_val) X(P3_val) X(B1_val) X(B2_val) X(B3_val)          \
    X(P_total) X(B_total)                                                \
    X(card_speed) X(time_delay)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
CORE_NUMBERS(BACCARAT_NUM)
#undef BACCARAT_NUM
}  // namespace g

namespace core {
void register_core_globals();
}  // namespace core

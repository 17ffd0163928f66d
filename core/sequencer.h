// The dealing sequencer: the drawing step after the first four cards, the third cards `time_delay`
// frames apart, and, in the simulators, the clearing of a finished hand and the next hand's first
// card. Also the closer of the tables' lost natural side bets, which starts the drawing step.
#pragma once
#include "platform/engine/engine.h"

namespace g {
// The eights table's flag for the chip markers of lost natural spots to leave.
inline double clear_natural_loses = 0;
}  // namespace g

namespace core {

// Timers: 0 deals the Player's third card, 1 turns it and applies the Banker's rule, 7 deals the
// Banker's third card, 8 turns it and completes the hand, 9 clears a finished simulated hand,
// 10 deals the next hand's first card.
class obj_time_delays : public plat::Instance {
    BACCARAT_KIND(obj_time_delays, plat::Instance)
public:
    void create() override { visible = false; }
    void alarm(int n) override;
};

// Timers: 6 runs the drawing step (the eights form in mode "Tambel"); 0 to 3 close the natural spots
// Player 9, Banker 9, Player 8 and Banker 8, 5 frames apart.
class obj_clear_naturals : public plat::Instance {
    BACCARAT_KIND(obj_clear_naturals, plat::Instance)
public:
    void create() override { visible = false; }
    void alarm(int n) override;
};

// The drawing step on the two-card totals: the Player draws on 0 to 5, else the Banker on 0 to 5,
// else both stand and the hand completes.
void script_after_1st_4_cards();
// The eights table's form.
void script_NEW_after_1st_4_cards();

void register_sequencer_globals();

}  // namespace core

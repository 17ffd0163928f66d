// The casino table's honor levels on screen: the badge that shows the level, and the rule that the
// app-wide object runs every frame (winnings never below 0; the level rises with the winnings while
// the badge stands and the wallet is above its threshold, with a message and a save).
#pragma once
#include "platform/engine/engine.h"

namespace tables {

// The honor badge: shows picture `normal_level` (1..6; frame 0 on its first frame). Takes no taps.
class ob_level_normal : public plat::Instance {
    BACCARAT_KIND(ob_level_normal, plat::Instance)
public:
    void create() override;
    void step() override;
};

// One frame of the honor rule on the globals (mode, balance, balance_max, balance_won,
// normal_level); on a level-up it opens the message and stores Normal_Max and Normal_Level.
void honor_rule();
// Names ahead the badge's pictures: the level it will show once it stands, as the money stands now.
void foresee_honor_badge();

// Registers the badge kind.
void register_honor();
// Hangs the rule on the app-wide object (the casino screen does so whenever it is entered).
void register_honor_rule();

}  // namespace tables

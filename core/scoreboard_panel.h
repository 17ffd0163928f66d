// The scoreboard on screen: the panel behind the grid of run columns, and the icon of each decision
// standing on its display cell (Banker red rings, Player blue rings, green tie slashes).
#pragma once
#include "platform/engine/engine.h"

namespace core {

// Paints the panel behind the grid.
void register_board_art();

// Cells are 14 units square; the panel's picture covers display columns 1 to 50 and rows 0 to 6
// from its position, which is the top-left corner of cell (1, 1).
class ob_scoreboard : public plat::Instance {
    BACCARAT_KIND(ob_scoreboard, plat::Instance)
public:
    void create() override;
};

class obj_player_icon : public plat::Instance {
    BACCARAT_KIND(obj_player_icon, plat::Instance)
public:
    void create() override;
};
class obj_banker_icon : public plat::Instance {
    BACCARAT_KIND(obj_banker_icon, plat::Instance)
public:
    void create() override;
};
// Still: frame 0 to 5 for one to six ties in a row on the cell (longer streaks keep frame 0).
class obj_tie_icon : public plat::Instance {
    BACCARAT_KIND(obj_tie_icon, plat::Instance)
public:
    void create() override;
    void draw() override;
};

}  // namespace core

// The statistics board of the dealt screens (the shoe's counts, the hand number, the card boxes and
// the side labels over them) and the shoe dispenser beside the table with its overlay.
#pragma once
#include "platform/engine/engine.h"

namespace core {

// Paints the board, the card boxes, the side labels and the dispenser.
void register_info_art();
// Names ahead (Gfx::foresee_picture) the board of a dealt table, its card boxes and labels.
void foresee_info_board();

// The board's room y where the screen leaves free room above it down to the ad banner: its usual
// place (y0 + 803) on tall views, and moved up on a short (4:3) view so that it ends above the banner.
double info_board_y_above_banner();

class obj_info_board : public plat::Instance {
    BACCARAT_KIND(obj_info_board, plat::Instance)
public:
    void create() override;
    void draw() override;

private:
    // The pictures drawn every frame, held once looked up.
    const plat::Sprite *board_ = nullptr, *old_board_ = nullptr, *box_ = nullptr, *player_ = nullptr,
                       *banker_ = nullptr;
};

// The shoe beside the table; it names the two sides over the card boxes.
class obj_shoe_dispenser : public plat::Instance {
    BACCARAT_KIND(obj_shoe_dispenser, plat::Instance)
public:
    void create() override;
    void draw() override;
};

// The front lip of the shoe, drawn over the cards leaving it.
class obj_dispenser_overlay : public plat::Instance {
    BACCARAT_KIND(obj_dispenser_overlay, plat::Instance)
public:
    void create() override;
};

}  // namespace core

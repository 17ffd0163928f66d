// The preparation of every shoe, in front of the user: the shoe is built and shown shuffling, cut by
// the user (or at random), laced with a 52-card chunk and burned; the burn then creates the mode's
// controller. With the shuffle option off the steps run hidden, one frame apart (a manual cut still
// shows the shuffling shoe and waits for the user's release).
//
// The controller's timers carry the sequence: 0 the cut card, 10 the lacing, 8 the lace cards, 11 and
// 2 the sending of the lace cards, 3 the small shoe; the burn card's timers carry the rest.
#pragma once
#include <array>
#include <functional>

#include "platform/engine/engine.h"

namespace core {

// The casino table's set-up step, made in place of the shuffling shoe in mode "Normal_Play"; it arms
// timer 0 of the controller itself. Set by the tables; unset, the casino table prepares its shoe like
// the other modes.
inline std::function<plat::Instance*(double x, double y)> make_min_bet_selection;

class obj_lace_card;

class obj_cut_lace_burn_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_cut_lace_burn_ctrl, plat::Instance)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void draw() override;

    double count = 52;             // the next lace card to send, 52 down to 1
    double lace_card_created = 0;  // lace cards made, 0 to 52
    double room_info = 1;          // 1 while the preparation title is drawn
    std::array<plat::Handle<obj_lace_card>, 53> lace{};  // the lace cards, 1 to 52
};

// The shuffling shoe: stays at (360, y0+25), animates and rests on frame 6. `lacing` marks the shoe
// shown after a manual cut, which announces the lacing.
class obj_shoe_rotate : public plat::Instance {
    BACCARAT_KIND(obj_shoe_rotate, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void animation_end() override;
    void draw() override;
    double lacing = 0;
};

// The cut card: cuts at once at random, or follows the finger over the shoe until released on it.
class obj_cut_card : public plat::Instance {
    BACCARAT_KIND(obj_cut_card, plat::Instance)
public:
    void create() override;
    void step() override;
    void global_release() override;
    void alarm(int n) override;

    double sum = 0;           // the lace counter of the cut
    double image_freeze = 0;  // 1 once the cut is made
    bool manual = false;
};

// One card of the lace chunk: waits in the row, then flies into the shoe and shows its edge.
class obj_lace_card : public plat::Instance {
    BACCARAT_KIND(obj_lace_card, plat::Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    double lace_x = 1;        // landing offset 1 to 415 (only the picture uses it)
    double move_to_shoe = 0;  // 1 once sent
    bool landed = false;
};

// The small shoe of the burn: animates, slides right to (570, y0+25) and there creates the burn card.
class obj_shoe_rotate_small : public plat::Instance {
    BACCARAT_KIND(obj_shoe_rotate_small, plat::Instance)
public:
    void create() override;
    void step() override;
    void animation_end() override;
    void draw() override;
    bool sliding = false;
    bool burn_made = false;
};

// The turned card: slides out of the small shoe, turns the first card of the shoe and deals the
// burned cards; its timer 2 ends the preparation.
class obj_burn_card : public plat::Instance {
    BACCARAT_KIND(obj_burn_card, plat::Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    double stop_x = 470;
    double flip_card = 0;
    bool sliding = false;
    std::string spr = "0";
};

// A burned card flying face down to its slot.
class obj_burn_cardX : public plat::Instance {
    BACCARAT_KIND(obj_burn_cardX, plat::Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    double stop_x = 0, stop_y = 0;
};

// Deals the next burned card (all of them at once with the shuffle option off) and arms the burn
// card's next timer.
void script_burn_cards();

// Paints the ceremony's pictures and defines its sounds.
void register_shoe_prep_art();

}  // namespace core

// The method's objects on screen: the four bonfire animals over their cauldrons, the calling
// markers with their prompt, the Player / Banker / Tie advice markers, the won and lost markers and
// their messages, the next-bet message, the shoe-rejection message and the end-of-shoe messages.
// The tracking scripts (core/tracking.h) create and remove them; their own behaviour is here.
#pragma once
#include <vector>

#include "core/rules/bonfires.h"
#include "platform/engine/engine.h"

namespace core {

// Paints the method's pictures (markers, messages, icons, panel, board) and loads the animals.
void register_method_art();

// Where the method's markers stand in each mode (room units).
struct method_places {
    board_point calling_marker, prompt, advice_marker, won_marker, won_message, lost_marker,
        next_bet_message, rejection_message;
    // The advice marker to remove on a loss is the instance covering this point, except at the
    // practice table (by_probe false), which removes the advice marker objects themselves.
    board_point advice_probe;
    bool by_probe = true;
    board_point eos_won_message;  // the end-of-shoe win's message
    int marker_frames = 80;       // lifetime of the lost marker and of the next-bet message
};
method_places places_for(track_mode mode, double y0);

// Drawing depths: the panel under the icons, the tie markers over them, the markers over all.
inline constexpr double kDepthPanel = 100;
inline constexpr double kDepthIcon = 50;
inline constexpr double kDepthTieIcon = 40;
inline constexpr double kDepthMarker = -50;

// ---- bonfires ----

// A bonfire animal: still on frame 0 until the tracking animates it; drawn dim while its
// metasequence has not occurred in the shoe and with a frost badge once it is frozen.
class bonfire_animal : public plat::Instance {
    BACCARAT_KIND(bonfire_animal, plat::Instance)
public:
    void draw() override;
    virtual bonfire which() const = 0;

protected:
    void show(const char* sprite_name);
};
class obj_ox : public bonfire_animal {
    BACCARAT_KIND(obj_ox, bonfire_animal)
public:
    void create() override { show("spr_fire_ox"); }
    bonfire which() const override { return bonfire::ox; }
};
class obj_sheep : public bonfire_animal {
    BACCARAT_KIND(obj_sheep, bonfire_animal)
public:
    void create() override { show("spr_fire_sheep"); }
    bonfire which() const override { return bonfire::sheep; }
};
class obj_goat : public bonfire_animal {
    BACCARAT_KIND(obj_goat, bonfire_animal)
public:
    void create() override { show("spr_fire_goat"); }
    bonfire which() const override { return bonfire::goat; }
};
class obj_bird : public bonfire_animal {
    BACCARAT_KIND(obj_bird, bonfire_animal)
public:
    void create() override { show("spr_fire_bird"); }
    bonfire which() const override { return bonfire::bird; }
};

// The cauldron under each animal: a still picture.
class obj_cauldron : public plat::Instance {
    BACCARAT_KIND(obj_cauldron, plat::Instance)
public:
    void create() override;
};

// ---- calls ----

// Names the calling bonfire; no behaviour of its own.
class calling_marker : public plat::Instance {
    BACCARAT_KIND(calling_marker, plat::Instance)
protected:
    void show(const char* sprite_name);
};
class obj_bet_ox : public calling_marker {
    BACCARAT_KIND(obj_bet_ox, calling_marker)
public:
    void create() override { show("spr_marker_call_ox"); }
};
class obj_bet_sheep : public calling_marker {
    BACCARAT_KIND(obj_bet_sheep, calling_marker)
public:
    void create() override { show("spr_marker_call_sheep"); }
};
class obj_bet_goat : public calling_marker {
    BACCARAT_KIND(obj_bet_goat, calling_marker)
public:
    void create() override { show("spr_marker_call_goat"); }
};
class obj_bet_bird : public calling_marker {
    BACCARAT_KIND(obj_bet_bird, calling_marker)
public:
    void create() override { show("spr_marker_call_bird"); }
};

class obj_prompt : public plat::Instance {
    BACCARAT_KIND(obj_prompt, plat::Instance)
public:
    void create() override;
};

// ---- advice ----

// A Player or Banker advice marker: pulses at 0.1 frames per frame; a new advice takes away the
// lost marker still standing.
class advice_marker : public plat::Instance {
    BACCARAT_KIND(advice_marker, plat::Instance)
protected:
    void show(const char* sprite_name);
};
class obj_bet_player : public advice_marker {
    BACCARAT_KIND(obj_bet_player, advice_marker)
public:
    void create() override { show("spr_marker_bet_player"); }
};
class obj_bet_banker : public advice_marker {
    BACCARAT_KIND(obj_bet_banker, advice_marker)
public:
    void create() override { show("spr_marker_bet_banker"); }
};
// The Tie advice of the end-of-shoe displays; behaves as the two above but is not one of them.
class obj_bet_tie1 : public plat::Instance {
    BACCARAT_KIND(obj_bet_tie1, plat::Instance)
public:
    void create() override;
};

// ---- outcomes ----

// The won marker: locks the tracker's entry buttons and clears the lost marker, every advice marker
// and the end-of-shoe messages.
class obj_won : public plat::Instance {
    BACCARAT_KIND(obj_won, plat::Instance)
public:
    void create() override;
};
// The won message's reason on a shoe won by the end-of-shoe advice (its frame 1).
inline constexpr const char* kEosWonReason = "the end-of-shoe bet has won";
class obj_won_msg : public plat::Instance {
    BACCARAT_KIND(obj_won_msg, plat::Instance)
public:
    void create() override;
};

// The lost marker: the failed attempt and its sound come with the tracking's result, so the marker
// only shows itself and goes after its lifetime (80 frames, 50 in the ultra-high-speed simulator).
class obj_lost : public plat::Instance {
    BACCARAT_KIND(obj_lost, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
};

// The next-bet message: when it expires it takes away itself and the Player and Banker advice
// markers that stood when it was made; an advice given since stays.
class obj_msg_nextbet : public plat::Instance {
    BACCARAT_KIND(obj_msg_nextbet, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    std::vector<plat::Handle<>> doomed;
};

// The rejection message: locks the entry buttons, enables the new-shoe button, and keeps the place it
// was made at (its height from the top of the screen's layout): beside the board it judges, in the
// room the mode leaves free, not over the board.
class obj_SRA25 : public plat::Instance {
    BACCARAT_KIND(obj_SRA25, plat::Instance)
public:
    void create() override;
    void end_step() override;
    void alarm(int n) override;

private:
    double y_rel_ = 0;  // y relative to y0
};

// ---- end-of-shoe messages (no bet advised pulses slowly; the others are still) ----
class eos_message : public plat::Instance {
    BACCARAT_KIND(eos_message, plat::Instance)
protected:
    void show(const char* sprite_name, double speed);
};
class obj_EOS_0_msg : public eos_message {
    BACCARAT_KIND(obj_EOS_0_msg, eos_message)
public:
    void create() override { show("spr_marker_eos_0", 0.07); }
};
class obj_EOS_1_msg : public eos_message {
    BACCARAT_KIND(obj_EOS_1_msg, eos_message)
public:
    void create() override { show("spr_marker_eos_1", 0); }
};
class obj_EOS_2_msg : public eos_message {
    BACCARAT_KIND(obj_EOS_2_msg, eos_message)
public:
    void create() override { show("spr_marker_eos_2", 0); }
};
class obj_EOS_3_msg : public eos_message {
    BACCARAT_KIND(obj_EOS_3_msg, eos_message)
public:
    void create() override { show("spr_marker_eos_3", 0); }
};

// The simulators' bonfire row at y0 + 400: four cauldrons with the four animals above them.
void place_bonfire_row(double y0);

}  // namespace core

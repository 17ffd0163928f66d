// The tracker: the mode in which nothing is dealt. The user follows a game played elsewhere and
// enters each outcome with the Player, Banker and Tie buttons; the board, the bonfires and the advice
// follow. The last-round button asks for the end-of-shoe advice from the fourth run on, the final
// entry is judged by the app bar and ends the shoe at END OF SHOE, and the undo button takes the
// latest entry back by rebuilding the board from the decisions kept.
#pragma once
#include "core/tracking.h"
#include "platform/engine/engine.h"

namespace core {

// The tracker's controller: resets the shoe and lays out the screen when it is created (every shoe
// and every undo), shows the end-of-shoe advice the frame after the declaration, draws the advice's
// hints and END OF SHOE, and restarts the screen for the next shoe (alarm 0: behind a fade when the
// restart option is on; alarm 1: at once).
class obj_tracker_ctrl : public tracker_ctrl_base {
    BACCARAT_KIND(obj_tracker_ctrl, tracker_ctrl_base)
public:
    void create() override;
    void begin_step() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
};

// Hold, slide-off and the pressed frame shared by the tracker's buttons.
class tracker_button : public plat::Instance {
    BACCARAT_KIND(tracker_button, plat::Instance)
public:
    void tap_hold() override;
    void step() override;

protected:
    // The frame a finger on the button may not change (the locked frame), or -1 for none.
    virtual double locked_frame() const { return -1; }
    bool locked() const { return image_index == locked_frame(); }
};

// Player, Banker and Tie: frame 0 ready, 1 held, 2 locked. A release on a ready or held button
// enters its decision.
class tracker_entry_button : public tracker_button {
    BACCARAT_KIND(tracker_entry_button, tracker_button)
public:
    void tap_release() override;
    virtual decision which() const = 0;

protected:
    double locked_frame() const override { return 2; }
    void show(decision d);
};
class obj_player_button : public tracker_entry_button {
    BACCARAT_KIND(obj_player_button, tracker_entry_button)
public:
    void create() override { show(decision::player); }
    decision which() const override { return decision::player; }
};
class obj_banker_button : public tracker_entry_button {
    BACCARAT_KIND(obj_banker_button, tracker_entry_button)
public:
    void create() override { show(decision::banker); }
    decision which() const override { return decision::banker; }
};
class obj_tie_button : public tracker_entry_button {
    BACCARAT_KIND(obj_tie_button, tracker_entry_button)
public:
    void create() override { show(decision::tie); }
    decision which() const override { return decision::tie; }
};

// Declares the last round on a press from the fourth run on: computes the end-of-shoe advice, raises
// the last-round alert and goes away. Frame 0 ready, 1 locked.
class obj_last_round_button : public plat::Instance {
    BACCARAT_KIND(obj_last_round_button, plat::Instance)
public:
    void create() override;
    void tap_press() override;
};

// Takes back the latest entry: frame 0 ready, 1 held; never locked. Its alarm 1 rebuilds the screen.
class obj_undo_button : public tracker_button {
    BACCARAT_KIND(obj_undo_button, tracker_button)
public:
    void create() override;
    void tap_release() override;
    void alarm(int n) override;
};

// The method badge: a still picture on its frame 1 (tracker, practice table, both simulators).
class obj_pella_ruon : public plat::Instance {
    BACCARAT_KIND(obj_pella_ruon, plat::Instance)
public:
    void create() override;
};

// The mascot: on the tracker at the view's centre line, y 980; on the ultra-high-speed simulator's
// screen at y 1040 and 80 % size while neither its shoe animation nor its cycle picker is shown;
// nowhere else.
class objMorvaneGraphic : public plat::Instance {
    BACCARAT_KIND(objMorvaneGraphic, plat::Instance)
public:
    void create() override;
    void draw() override;
    // Where and how large it is drawn on the current screen; false where it is not drawn.
    bool placement(double& px, double& py, double& scale) const;
};

// A second last-round control that no screen carries: a press, unless it shows frame 1, declares the
// last round from the first run on, without any advice.
class obj_last_round_activate : public plat::Instance {
    BACCARAT_KIND(obj_last_round_activate, plat::Instance)
public:
    void create() override;
    void tap_press() override;
};

// Registers the tracker's kinds and pictures, and how other screens make the new-shoe button.
void register_tracker();
// Instances and set-up step of the Tracker screen.
void place_tracker_screen();
void setup_tracker_screen();

}  // namespace core

// The ultra-high-speed simulator (screen BrixelUltraSIM, mode "Brixel"): a run of 1 to 38 shoes
// dealt at full speed with the method's tracking, each shoe recorded when it is decided.
//
// The screen restarts for every shoe. The run loop standing on it decides at each start: the cycle
// picker (a run's first screen), the next shoe's preparation, or, after the last shoe, the history
// list. The per-shoe controller lays out the table, deals the first card and, once the shoe is
// decided, records it (timer 11), saves the scoreboard strip (timer 3) and restarts (timer 4).
#pragma once
#include "platform/engine/engine.h"

namespace simulators {

// Zones of the picker strip: a release strictly between x 41 and 681 picks one of eight zones 80
// units wide; on a shared edge the zone to the right takes it.
inline constexpr double kPickerLeft = 41, kPickerRight = 681, kPickerZone = 80;
inline constexpr int kPickerCounts[8] = {1, 3, 6, 8, 9, 18, 28, 38};
// The shoe count of a release at room x, 0 outside the strip.
int picker_count_at(double x);

// The run loop.
class obj_cycles_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_cycles_ctrl, plat::Instance)
public:
    void create() override { visible = false; }
    void screen_start() override;
};

// The picker screen's host: it makes the strip at its own place and draws the heading.
class obj_simulation_cycles : public plat::Instance {
    BACCARAT_KIND(obj_simulation_cycles, plat::Instance)
public:
    void create() override;
    void draw() override;
};

// The picker strip: a release picks a shoe count and starts the fade; five frames later the run
// starts on this same screen.
class obj_select_cycle : public plat::Instance {
    BACCARAT_KIND(obj_select_cycle, plat::Instance)
public:
    void create() override;
    void tap_release() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    int chosen = 0;
    int hover = -1;  // the zone under a finger held on the strip, -1 for none
};

// The explanation under the picker.
class obj_sim_msg : public plat::Instance {
    BACCARAT_KIND(obj_sim_msg, plat::Instance)
public:
    // Names its card's picture and lines ahead, and the picker's heading, for the screen's first
    // frames.
    static void foresee();
    void create() override;
    void draw() override;
    void destroy() override;
};

// The sound picture of the picker screen; it does nothing of its own.
class obj_sound_button : public plat::Instance {
    BACCARAT_KIND(obj_sound_button, plat::Instance)
public:
    void create() override;
};

// The history button of the picker screen: its release fades to the history list.
class ob_viewer_ob : public plat::Instance {
    BACCARAT_KIND(ob_viewer_ob, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_release() override;
    void alarm(int n) override;
};

// The per-shoe controller, made by the burn card at (17, 0).
class obj_bvuhss_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_bvuhss_ctrl, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    bool recorded = false;  // the shoe's record has been written (once per shoe)
};

// Registers the simulator's globals, kinds, art and its mode controller.
void register_ultra();

}  // namespace simulators

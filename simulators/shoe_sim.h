// The shoe simulator (screen Simulator_new, mode "Simulator"): deals whole shoes by itself with the
// method's tracking, at three speeds, with a start, a pause and a speed selector. Its controller
// lives for one shoe: the screen restarts for every shoe and the shoe preparation makes a new one.
#pragma once
#include "platform/engine/engine.h"

// The date-time at which the shoe's dealing began.
#define SIM_NUMBERS(X) X(stt)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
SIM_NUMBERS(BACCARAT_NUM)
#undef BACCARAT_NUM
}  // namespace g

namespace simulators {

// Timers: 0 lays out the table (5 frames after creation), 1 plays the table's sound, 2 shows the
// end-of-shoe advice, 11 ends the shoe (restart, or the new-shoe button when stopping after every
// shoe). Key L brings the end of the shoe near.
class obj_sim_ctrl_new : public plat::Instance {
    BACCARAT_KIND(obj_sim_ctrl_new, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    double draw_last = 0;
};

// The start button: its first release deals the shoe's first card; it releases itself at once when
// the simulator goes on from shoe to shoe and this is not the visit's first shoe. Ten frames after
// the start it gives its place to the pause button.
class obj_sim_start_button : public plat::Instance {
    BACCARAT_KIND(obj_sim_start_button, plat::Instance)
public:
    void create() override;
    void tap_hold() override { image_index = 1; }
    void tap_release() override { release(); }
    void alarm(int n) override;
    void release();
    double pressed = 0;
};

// The pause button of both simulators: opens the paused-simulator page and closes it again.
class obj_pause_button : public plat::Instance {
    BACCARAT_KIND(obj_pause_button, plat::Instance)
public:
    void create() override;
    void tap_hold() override { held = true; }
    void tap_release() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    void draw_gui() override;
    bool resume_look = false;
    bool held = false;
    double look_frame = 0;  // 0 or 3 on the resume picture
};

// The speed selector: three speeds by zone of a press, and a fourth zone into the ultra-high-speed
// simulator; every press stores the speed. It stays in use through the end-of-shoe advice, which
// stands under it.
class obj_speed_button : public plat::Instance {
    BACCARAT_KIND(obj_speed_button, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    void alarm(int n) override;
};

// The dealing speeds of a stored speed 1, 2 or 3: false (and nothing set) for any other value.
bool apply_sim_speed(double speed);

// Registers the simulator's globals, controller, art and sounds.
void register_shoe_sim();

}  // namespace simulators

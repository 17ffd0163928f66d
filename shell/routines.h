// Small routines every subsystem uses: the fade that covers a screen or page change, the sound gate,
// and removal and wake-up of objects.
#pragma once
#include <string>

#include "platform/engine/engine.h"

namespace shell {

// Covers the screen with the fade overlay (one at most) and, when the caller's timer is idle, arms it
// for five frames; the caller makes the change in that timer's event. A running timer is left alone.
void fade_in(plat::Instance* caller, int timer);

// Plays a sound once when the sound option is on; a sound already playing is not started again,
// except the chip and lost sounds, which may overlap themselves.
void play_sound(const std::string& sound);

// Removes every instance of a kind (derived kinds included), or one instance.
void instance_destroy_object(const plat::Kind* kind);
void instance_destroy_object(plat::Instance* one);
template <class T>
void instance_destroy_object() {
    instance_destroy_object(T::static_kind());
}

// Removes every active instance strictly inside the rectangle, except the always-kept kinds (the bar,
// the fade-out overlay, the scoreboard, the shoe dispenser and its overlay, the app-wide object) and,
// with spare_caller 1, the caller.
void instance_destroy_region(double x, double y, double w, double h, double spare_caller, plat::Instance* caller);

// Wakes the always-alive kinds after a freeze of the whole screen.
void activate_objects();

// The overlays of a fade: one covers (0 to 1 over five GUI frames), the other uncovers (1 to 0 over
// ten room frames).
class ob_fadein : public plat::Instance {
    BACCARAT_KIND(ob_fadein, plat::Instance)
public:
    void create() override;
    void draw() override {}
    void draw_gui() override;
    double opacity = 0;
};

class ob_fadeout : public plat::Instance {
    BACCARAT_KIND(ob_fadeout, plat::Instance)
public:
    void create() override;
    void draw() override;
    double opacity = 1;
};

// The back-to-menu button of the tables and the shoe simulator: a touch held on it arms it; the next
// release anywhere goes to the start menu at once.
class obj_show_stats : public plat::Instance {
    BACCARAT_KIND(obj_show_stats, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_hold() override;
    void global_release() override;
    double pressed = 0;
};

// Objects of the shell that remove themselves when made; nothing makes them.
class ob_draw : public plat::Instance {
    BACCARAT_KIND(ob_draw, plat::Instance)
public:
    void create() override { plat::instance_destroy(this); }
};
class ob_menu : public plat::Instance {
    BACCARAT_KIND(ob_menu, plat::Instance)
public:
    void create() override { plat::instance_destroy(this); }
};

}  // namespace shell

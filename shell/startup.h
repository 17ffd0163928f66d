// Start-up: the logo screen, the splash screen with its pictures and the disclaimer, the shared
// initial values, the view set-up and the start menu's settings loader (the app-wide object is in
// shell/app_wide.h).
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"
#include "shell/app_wide.h"

namespace shell {

inline constexpr const char* kAppName = "Morvane Baccarat";
inline constexpr const char* kMakerName = "Morvane Games";
extern const char* const kDisclaimer;

// The money start-up reads (the eights chips and commission tally, by kind 888 to 888888) and the
// net winnings the start menu reads go to the money ledger through these hooks, which the tables
// register; the ledger's copy is what writes the money globals. Without a hook nothing is written.
struct MoneyReadHooks {
    std::function<void(const std::array<double, 4>& chips, double house_comm)> startup;
    std::function<void(double balance_won)> start_menu;
};
void set_money_read_hooks(MoneyReadHooks hooks);

// Gives every global its start-up value, reads the settings it needs and sets up the views.
class ob_verystart_views : public plat::Instance {
    BACCARAT_KIND(ob_verystart_views, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
};

// The view set-up: the portrait layout of the screen.
class ob_views : public plat::Instance {
    BACCARAT_KIND(ob_views, plat::Instance)
public:
    void create() override;
    void draw() override {}
};

// The logo, shown stretched over the view for 60 frames, then a fade to the splash screen.
// Starts making the logo, the app's first picture, on the picture worker at the size its frame
// draws it: called first thing at start-up, so the rest of the start-up runs beside it.
void ask_ahead_for_the_logo();

class ob_splash : public plat::Instance {
    BACCARAT_KIND(ob_splash, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override;
    void draw_gui() override;
};

// Where the splash's lower pieces stand (room units): kept above the ad banner.
struct SplashPlaces {
    double maker_y, chip_y, panel_bottom, run_y;
};
SplashPlaces splash_places();

class obj_splash_ctrl : public plat::Instance {
    BACCARAT_KIND(obj_splash_ctrl, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override;
    bool disclaimer_shown = false;
};

// A splash picture that slides 20 units a frame to its resting place.
class obj_splash_picture : public plat::Instance {
    BACCARAT_KIND(obj_splash_picture, plat::Instance)
public:
    void step() override;
    double rest_x = 0, rest_y = 0;
};
class obj_splash1 : public obj_splash_picture {
    BACCARAT_KIND(obj_splash1, obj_splash_picture)
public:
    void create() override;
};
class obj_splash2 : public obj_splash_picture {
    BACCARAT_KIND(obj_splash2, obj_splash_picture)
public:
    void create() override;
};
class obj_splash3 : public obj_splash_picture {
    BACCARAT_KIND(obj_splash3, obj_splash_picture)
public:
    void create() override;
};
class obj_splash4 : public plat::Instance {
    BACCARAT_KIND(obj_splash4, plat::Instance)
public:
    void create() override;
};

class obj_disclaimer : public plat::Instance {
    BACCARAT_KIND(obj_disclaimer, plat::Instance)
public:
    void draw() override;
};
class obj_disclaimer_box : public plat::Instance {
    BACCARAT_KIND(obj_disclaimer_box, plat::Instance)
public:
    void create() override;
};

// The run button: its release stores the agreement and opens the start menu behind a fade.
class obj_run_app : public plat::Instance {
    BACCARAT_KIND(obj_run_app, plat::Instance)
public:
    void create() override;
    void tap_release() override;
    void alarm(int n) override;
    void draw() override;
};

// The start menu's settings loader: the options and the casino honor data, read on every visit.
class ob_start : public plat::Instance {
    BACCARAT_KIND(ob_start, plat::Instance)
public:
    void create() override;
};

// What the splash asks of the core: its initialiser, run as the splash starts (the core registers
// it; left empty it does nothing).
struct StartupHooks {
    std::function<void()> initializer;
};
StartupHooks& startup_hooks();

// Gives the start-up globals their fixed values (step 1 of the initialiser).
void reset_startup_globals();

}  // namespace shell

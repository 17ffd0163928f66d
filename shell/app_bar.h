// The app bar: the strip across the top of every screen after the logo. It shows the app's title and
// the screen's name, carries the menu button, handles the Back key, has the core judge the final
// hand of a shoe at the end of every frame, clears the per-screen flags when a screen starts and runs
// the leave-table settlement whenever a screen ends and when the app ends (the core and the tables
// do their parts through the hooks they register).
#pragma once
#include <functional>
#include <string>

#include "platform/engine/engine.h"

// The bar's globals: the app's version texts and the flag that closes the natural side bets.
#define APP_BAR_NUMBERS(X) X(clear_natural_bets)
#define APP_BAR_STRINGS(X) X(version) X(build_number)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
APP_BAR_NUMBERS(BACCARAT_NUM)
APP_BAR_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR
}  // namespace g

namespace shell {

inline constexpr const char* kAppVersion = "14.2.0";
inline constexpr const char* kBuildNumber = "148888";
inline constexpr const char* kAppTitle = "Velto Rask Morvane Baccarat";

class ob_bar : public plat::Instance {
    BACCARAT_KIND(ob_bar, plat::Instance)
public:
    void create() override;
    void step() override;
    void end_step() override;
    void global_release() override;
    void key_press(const plat::KeyEvent& k) override;
    void alarm(int n) override;
    void draw() override {}
    void draw_gui() override;
    void screen_start() override;
    void screen_end() override;
    void game_end() override;

    double button_frame = 0;  // the menu button: 0 at rest, 1 while a finger is on it
    double title_y = 15;      // y of the title line, in bar units

    // The menu button's zone on the GUI layer: a square of side 100 x sc_mu in the top right corner.
    static void menu_zone(double& x, double& y, double& w, double& h);
};

// The name the bar shows for a screen (empty for none), and its text line's y and scale in bar units.
struct ScreenTitle {
    std::string text;
    double y = 50;
    double scale = 0.7;
};
ScreenTitle screen_title(const std::string& screen, double min_bet);

// Where the Back key leads from a screen (empty: the bar ignores the key there).
std::string back_target(const std::string& screen);

// Places the bar on a screen that starts (at most one).
void place_app_bar();
// Makes the bar's pictures and its title text as the splash and the start menu show them, by drawing
// them at GUI x `dx`, off the GUI: the start menu's title, and with `parts` above 1 the splash's bar,
// icon and title text, then the menu button. Drawn in the logo's idle frames (a part a frame), and
// the start menu's title in every splash frame, so each is made before the screen that shows it and
// kept until then.
void make_bar_ahead(double dx, int parts);
// Names ahead (Gfx::foresee_picture) the bar's pictures a screen other than the start menu draws
// in its first frame: for a screen's first visit.
void foresee_bar();
// Names ahead the bar's titles over the options screen's page of that name.
void foresee_page_title(const std::string& page);

// Registers the bar's globals by name and paints its pictures.
void register_app_bar();

// ---- what the bar asks of the menus, the options screen, the core and the leave-table settlement ----
// The menus and the options screen come with their own work; until then these do nothing (the
// options page's name is that of the main page). They are the only places the bar reaches them.
// What the menus, the options screen, the core and the leave-table settlement give the bar: each subsystem
// sets its entries from its register function; an entry left empty does nothing.
struct BarHookSet {
    std::function<void(ob_bar& bar, bool splash)> open_menu;
    std::function<void()> close_menus;
    std::function<void()> release_menu_snapshots;
    std::function<bool(double gui_x, double gui_y)> on_menu_row;
    std::function<std::string()> options_page_name;
    std::function<void()> script_game_end;
    std::function<void()> table_left;
    std::function<void()> screen_reset;
    std::function<void()> judge_final_hand;
};
BarHookSet& bar_hook_set();

namespace bar_hooks {
// Creates the splash menu (splash true) or the app menu at the bar's position.
void open_menu(ob_bar& bar, bool splash);
// Sets `active` 0 on the app menu and the splash menu where present (they ease out by themselves).
void close_menus();
// Releases the menus' snapshot pictures (the Back key's closing of the options screen).
void release_menu_snapshots();
// True when the GUI point lies in a row zone of the open menu, where that menu answers it.
bool on_menu_row(double gui_x, double gui_y);
// The name of the options screen's page shown.
std::string options_page_name();
// The leave-table settlement, run at every screen end and at the app's end.
void script_game_end();
// The screen really ends (its end or the app's end, after the settlement): the table applies its
// departure to its money and the globals that show it.
void table_left();
// A new screen starts: the core clears its per-screen state (no won shoe, no last round, no judged
// final hand).
void screen_reset();
// The end of every frame: the core judges the final hand of a shoe against the end-of-shoe advice,
// where and when one waits for it, and shows the judgement.
void judge_final_hand();
}  // namespace bar_hooks

// Dialog, menu and options kinds are named, not included: they may not exist yet.
bool kind_present(const char* name);
bool message_open();  // a message or question box
bool keypad_open();
bool options_open();
bool menu_open();  // the app menu or the splash menu

}  // namespace shell

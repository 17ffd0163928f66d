// The two drop-down menus under the app bar's menu button: the app menu (every screen after the splash
// screen: Home, Options or Resume, About App, Legal Notice, Exit) and the splash menu (the splash
// screen: Exit only). Both are drawn on the GUI layer in bar units (1 unit = sc_mu pixels), freeze the
// screen while open, ease in when made and ease out once `active` is 0, then remove themselves.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"

namespace shell {

// The maker's web page that iOS opens in place of ending the app.
// The question that stands between the app menu's Exit row and the end of the app.

// What the menus share: the open flag, the ease, the row highlights and the snapshot behind them.
class ob_menu_base : public plat::Instance {
    BACCARAT_KIND(ob_menu_base, plat::Instance)
public:
    double active = 1;                       // 1 while open, 0 once closing
    double scale = 0.1, opacity = 0.1;       // the ease
    int highlight = -1;                      // the row under a finger (-1: none)
    std::unique_ptr<plat::Sprite> bg_pause;  // the frozen screen (none on the splash screen)

    void draw() override {}
    void release_snapshot() { bg_pause.reset(); }
};

// The app menu.
class ob_submenu : public ob_menu_base {
    BACCARAT_KIND(ob_submenu, ob_menu_base)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw_gui() override;
    void destroy() override;
    void screen_end() override { release_snapshot(); }

    // The number of row zones on the current screen (the history list has a sixth, not drawn).
    static int row_count();
    // Row k's zone on the GUI layer (open: its edges do not count).
    static void row_zone(int k, double& x, double& y, double& w, double& h);
    // The row whose zone holds the point, the upper one in an overlap; -1 for none.
    static int row_at(double gui_x, double gui_y);
    // The text of row k on the current system, with the options screen open or not.
    static std::string row_text(int k);

    // The alarms of the rows: 0 Home, 1 Options, 2 Resume (all through the fade), 3 and 4 the Exit
    // question's Yes and No.
    enum Alarm { home = 0, options = 1, resume = 2 };

private:
    void act(int row);
    void leave_app();
    int steps = 0, pages_named = 0;
};

// The splash menu: one row, Exit (iOS: Visit Our Site), also answered by the Back key's release.
class ob_submenu_start : public ob_menu_base {
    BACCARAT_KIND(ob_submenu_start, ob_menu_base)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void key_release(const plat::KeyEvent& k) override;
    void draw_gui() override;
    void screen_end() override { plat::instance_destroy(this); }

    static void row_zone(double& x, double& y, double& w, double& h);
};

// Sets active 0 on every app menu and splash menu (they ease out and remove themselves).
void close_menus();

// Registers the menu kinds and gives the app bar its menu entries.
void register_menus();

}  // namespace shell

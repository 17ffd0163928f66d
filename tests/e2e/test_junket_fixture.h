// What the junket table tests share: the game booted to the start menu and sent to the junket
// screen with the shoe ceremony hidden, the two balance files, and the keypad and panel driven as a
// user would.
#pragma once
#include <functional>
#include <string>

#include "core/card_objects.h"
#include "core/shoe_prep.h"
#include "game_fixture.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "tables/junket.h"
#include "tables/mats.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"

class JunketGame : public GameTest {
protected:
    // Opens the junket screen (the shoe prepared hidden, no user cut) and runs until the table stands
    // or the explainer does.
    void open_junket(bool raster = false) {
        Start s;
        s.raster = raster;
        boot_to_start_menu(s);
        enter_junket();
    }
    void enter_junket() {
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        g::mode = "Junket";
        plat::engine().goto_screen("JunketPlay");
        h.frame();
        ASSERT_TRUE(run_until([] {
            // A message opened over the new table freezes it (lookups then miss the table).
            if (plat::instance_exists<shell::ob_message>()) return true;
            auto* c = plat::instance_first<tables::obj_junket_ctrl>();
            return c && (c->start_text == 1 || plat::instance_exists<tables::obj_deal_button>());
        }, 2000)) << "the junket table never stood";
        h.frames(3);
    }

    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }

    // Both balance files as a later visit finds them.
    void store_balances(const std::string& wallet, const std::string& fund) {
        write_storage(tables::kWalletFile, wallet);
        write_storage(tables::kFundFile, fund);
    }
    void store_refresh(double actual, double next) {
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        shell::write_setting(ini, shell::key::Actual, actual);
        shell::write_setting(ini, shell::key::Next, next);
        ini.close();
    }
    static double now() { return plat::date_now(); }

    // Presses a button by its kind and runs its press animation out.
    void press_and_wait(const std::string& kind, int frames = 30) {
        ASSERT_TRUE(h.tap_on(kind)) << kind;
        h.frames(frames);
    }

    // Selects a chip of the rack and stakes it on a spot (room point on the mat).
    void stake(const std::string& selector, double x, double y_rel, int times = 1) {
        ASSERT_TRUE(h.tap_on(selector)) << selector;
        h.frame();
        for (int i = 0; i < times; ++i) {
            h.tap(x, g::y0 + y_rel);
            h.frame();
        }
    }
    void stake_player(const std::string& sel, int times = 1) { stake(sel, 300, 637, times); }
    void stake_banker(const std::string& sel, int times = 1) { stake(sel, 300, 694, times); }
    void stake_tie(const std::string& sel, int times = 1) { stake(sel, 300, 582, times); }

    // The view-0 room point at which a room point of the panel's area is shown.
    static void panel_point(double rx, double ry, double& x, double& y) {
        const plat::View& v0 = plat::engine().views[0];
        const plat::View& v2 = plat::engine().views[2];
        const double cx = v2.port_x + (rx - v2.x) * v2.port_w / v2.w;
        const double cy = v2.port_y + (ry - v2.y) * v2.port_h / v2.h;
        x = v0.x + (cx - v0.port_x) * v0.w / v0.port_w;
        y = v0.y + (cy - v0.port_y) * v0.h / v0.port_h;
    }
    void open_panel() {
        if (g::show_junket != 1) { ASSERT_TRUE(h.tap_on("obj_show_junket")); }
        h.frame();
        ASSERT_EQ(g::show_junket, 1);
    }
    // Taps the RATE board through the panel.
    void tap_rate_board() {
        open_panel();
        double x = 0, y = 0;
        panel_point(895 + 60, 465 + 60, x, y);
        h.tap(x, y);
        h.frame();
    }
    shell::ob_keyboard* keypad() const { return plat::instance_first<shell::ob_keyboard>(); }
    // Types a rate on the open keypad and presses Go.
    void type_rate(const std::string& digits) {
        ASSERT_TRUE(run_until([this] { return keypad() && keypad()->dir == shell::ob_keyboard::Dir::open; }, 120));
        for (char c : digits) {
            const auto r = keypad()->key_rect(c - '0');
            h.tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
            h.frames(2);
        }
        const auto go = keypad()->key_rect(11);
        h.tap((go.x1 + go.x2) / 2, (go.y1 + go.y2) / 2);
        ASSERT_TRUE(run_until([this] { return keypad() == nullptr; }, 200)) << "the keypad stayed open";
        h.frames(4);
    }
    void enter_rate(const std::string& digits) {
        tap_rate_board();
        type_rate(digits);
    }
    // Closes an open message box with its button (Back counts as closing it).
    bool message_open() const { return plat::instance_exists<shell::ob_message>(); }
    std::string message_text() const {
        auto* m = plat::instance_first<shell::ob_message>();
        return m ? m->text : "";
    }
    // Presses the box's Ok once it is fully shown (the table stays: Back would also leave it).
    void press_message_ok() {
        ASSERT_TRUE(run_until([this] { return message_open(); }, 60));
        ASSERT_TRUE(run_until([] {
            auto* m = plat::instance_first<shell::ob_message>();
            return m && m->shown >= 1;
        }, 60));
        const plat::View& v = plat::engine().views[0];
        h.tap(v.x + v.w / 2, v.y + v.h / 2 + 64);
        ASSERT_TRUE(run_until([this] { return !message_open(); }, 200));
        h.frames(3);
    }
    void close_message() {
        ASSERT_TRUE(run_until([this] { return message_open(); }, 60));
        h.frames(20);
        h.back();
        ASSERT_TRUE(run_until([this] { return !message_open(); }, 200));
        h.frames(3);
    }
};

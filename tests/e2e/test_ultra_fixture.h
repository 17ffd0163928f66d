// The ultra-high-speed simulator and its history, headless: open the simulator from the start menu,
// pick a run, run it out, and store runs by hand for the history screens.
#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/tracking.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/ini.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "shell/start_menu.h"
#include "simulators/record.h"
#include "simulators/ultra.h"
#include "simulators/viewer.h"

class UltraGame : public GameTest {
protected:
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }

    // The start menu's seventh entry, up to the picker.
    void open_ultra(Start s = Start{}) {
        boot_to_start_menu(s);
        ASSERT_TRUE(h.tap_on("obj_menu_brixel_ultra_sim"));
        ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 40));
        ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_select_cycle>(); }, 10));
    }
    void pick_at(double x) { h.tap(x, g::y0 + 100); }

    // Runs the run to its end: the history list opens.
    void run_out(int max_frames) {
        ASSERT_TRUE(run_until_screen("ViewerMenu", max_frames)) << "the run did not end";
    }

    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }
    // The value after a scorecard label.
    static std::string value_of(const std::vector<std::string>& lines, const std::string& label) {
        for (const auto& l : lines)
            if (l.rfind(label, 0) == 0) return l.substr(label.size());
        return "<missing>";
    }

    // A stored run as the simulator leaves it: scorecards of the given shoes (the first line marks a
    // rejected shoe), and keys when asked.
    void store_run(long run, int shoes, double cycles_key, double date_key, const std::vector<int>& rejected = {}) {
        for (int c = 1; c <= shoes; ++c) {
            bool rej = false;
            for (int r : rejected) rej = rej || r == c;
            write_storage(simulators::scorecard_name(c, run), std::string(rej ? "SRA=Yes" : "SRA=No") + "\nCycles: 1\n");
        }
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        if (cycles_key > 0) shell::write_run_setting(ini, shell::key::Cycles, run, cycles_key);
        if (date_key > 0) shell::write_run_setting(ini, shell::key::Date, run, date_key);
        ini.close();
    }

    void open_list() {
        plat::engine().goto_screen("ViewerMenu");
        ASSERT_TRUE(run_until_screen("ViewerMenu", 5));
        h.frames(2);
    }
    simulators::ob_viewer_menu* list() { return plat::instance_first<simulators::ob_viewer_menu>(); }
    // The middle of row i of the list (x: where in the row).
    double row_y(int i) { return g::y0 + list()->offset + simulators::kRowH * i + 48; }

    double cx() const { return plat::engine().views[0].x + plat::engine().views[0].w / 2; }
    double cy() const { return plat::engine().views[0].y + plat::engine().views[0].h / 2; }
    // Answers an open question, once it is fully shown.
    void answer(bool yes) {
        ASSERT_TRUE(run_until([] {
            auto* q = plat::instance_first<shell::ob_questionbox>();
            return q && q->shown >= 1;
        }, 30));
        h.tap(cx() + (yes ? -100 : 100), cy() + 64);
        ASSERT_TRUE(run_until([] { return !plat::instance_exists<shell::ob_questionbox>(); }, 30));
    }
    std::string question_text() {
        auto* q = plat::instance_first<shell::ob_questionbox>();
        return q ? q->text : "";
    }
};

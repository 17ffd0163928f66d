// What the dealing and shoe-simulator tests share: a game booted to the start menu and sent to the
// shoe simulator's screen with chosen options, a recorder of the hands the card objects deal, and
// waits on conditions.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/card_objects.h"
#include "core/dealing.h"
#include "core/rules/baccarat.h"
#include "core/shoe_prep.h"
#include "core/tracking.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "shell/globals.h"

struct SimOptions {
    double shuffle = 0, cutcards = 0, stop = 0, speed = 3;
    std::string mode = "Simulator";
    bool raster = false;
};

struct DealtRecord {
    core::Hand hand;
    int before = 0;
    uint64_t frame = 0;
};

class DealingGame : public GameTest {
protected:
    void TearDown() override {
        core::on_hand_dealt = nullptr;
        core::tables = core::table_services{};
        GameTest::TearDown();
    }

    // Boots to the start menu, sets the options and the mode and opens the simulator's screen.
    void open_sim(const SimOptions& o) {
        Start s;
        s.raster = o.raster;
        boot_to_start_menu(s);
        g::can_shuffle = o.shuffle;
        g::can_cutcards = o.cutcards;
        g::stop_simulator = o.stop;
        g::speed_sim = o.speed;
        g::mode = o.mode;
        g::first_simulator = 1;
        record();
        plat::engine().goto_screen("Simulator_new");
        h.frame();
    }

    // Records every hand the objects complete.
    void record() {
        core::on_hand_dealt = [this](const core::Hand& hand, int before) {
            dealt.push_back({hand, before, plat::engine().frame()});
        };
    }

    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }

    // The shoe is ready once the burn has made the mode's controller and set the counter.
    static bool shoe_ready() {
        return !plat::instance_exists<core::obj_cut_lace_burn_ctrl>() ? false
               : plat::instance_first<core::obj_cut_lace_burn_ctrl>()->room_info == 0;
    }

    template <class T>
    static int count() {
        return plat::instance_number<T>();
    }

    int restarts_of(const std::string& screen) const {
        int n = 0;
        for (const auto& s : screens)
            if (s.first == screen) ++n;
        return n;
    }

    std::vector<DealtRecord> dealt;
};

// Every field of a hand, for readable failures.
inline std::string describe(const core::Hand& h) {
    auto s = [](const std::string& c) { return c.empty() ? std::string("--") : c; };
    return s(h.p1) + " " + s(h.b1) + " " + s(h.p2) + " " + s(h.b2) + " " + s(h.p3) + " " + s(h.b3) + " P" +
           std::to_string(h.p_total) + " B" + std::to_string(h.b_total) + " " + h.decision;
}

inline bool same_hand(const core::Hand& a, const core::Hand& b) {
    return a.p1 == b.p1 && a.b1 == b.b1 && a.p2 == b.p2 && a.b2 == b.b2 && a.p3 == b.p3 && a.b3 == b.b3 &&
           a.p1_val == b.p1_val && a.b1_val == b.b1_val && a.p2_val == b.p2_val && a.b2_val == b.b2_val &&
           a.p3_val == b.p3_val && a.b3_val == b.b3_val && a.p_total == b.p_total && a.b_total == b.b_total &&
           a.natural == b.natural && a.player_drew == b.player_drew && a.banker_drew == b.banker_drew &&
           a.decision == b.decision && a.cards_used == b.cards_used;
}

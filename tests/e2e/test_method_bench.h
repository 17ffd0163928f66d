// A tracker screen for the method's tests: the scoreboard panel, the cauldrons and animals at the
// tracker's places, a controller that records the alarms the tracking arms, and entry buttons that
// only show frames. The real tracker's objects are swapped out so the method is tested on its own.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/method_markers.h"
#include "core/scoreboard_panel.h"
#include "core/tracking.h"
#include "game_fixture.h"
#include "platform/engine/sound.h"

namespace method_bench {

// Alarms fired on the bench controller, as "alarm N at screen frame F".
struct fired_alarm {
    int alarm;
    uint64_t frame;
};
inline std::vector<fired_alarm> fired;

class obj_tracker_ctrl : public core::tracker_ctrl_base {
    BACCARAT_KIND(obj_tracker_ctrl, core::tracker_ctrl_base)
public:
    void create() override {
        g::mode = "Tracker";
        core::reset_tracker_shoe();
        draw_last = 1;  // as if a two-bet advice were showing, so the win's stop is seen
    }
    void alarm(int n) override { fired.push_back({n, plat::engine().screen_frame()}); }
};

// Stand-ins with the names the markers lock by frame.
class obj_player_button : public plat::Instance {
    BACCARAT_KIND(obj_player_button, plat::Instance)
public:
    void draw() override {}
};
class obj_banker_button : public plat::Instance {
    BACCARAT_KIND(obj_banker_button, plat::Instance)
public:
    void draw() override {}
};
class obj_tie_button : public plat::Instance {
    BACCARAT_KIND(obj_tie_button, plat::Instance)
public:
    void draw() override {}
};
class obj_last_round_button : public plat::Instance {
    BACCARAT_KIND(obj_last_round_button, plat::Instance)
public:
    void draw() override {}
};

// Runs a test's action inside a frame's step, as the buttons and the dealing do, so alarms armed by
// it count from that frame.
class bench_driver : public plat::Instance {
    BACCARAT_KIND(bench_driver, plat::Instance)
public:
    void step() override {
        if (!job) return;
        auto j = std::move(job);
        job = nullptr;
        ran_at = plat::engine().screen_frame();
        j();
    }
    void draw() override {}
    std::function<void()> job;
    uint64_t ran_at = 0;
};

inline void place_tracker() {
    using plat::instance_create;
    const double y0 = g::y0;
    instance_create<bench_driver>(-100, -100);
    instance_create<core::ob_scoreboard>(10, y0 + 300);
    instance_create<obj_tracker_ctrl>(16, 16);
    for (int i = 1; i <= 4; ++i) instance_create<core::obj_cauldron>(168 + 108 * i, y0 + 54);
    instance_create<core::obj_ox>(294, y0 + 11);
    instance_create<core::obj_sheep>(403, y0 + 11);
    instance_create<core::obj_goat>(511, y0 + 11);
    instance_create<core::obj_bird>(620, y0 + 11);
    instance_create<obj_player_button>(25, y0 + 150);
    instance_create<obj_banker_button>(178, y0 + 150);
    instance_create<obj_tie_button>(331, y0 + 150);
    instance_create<obj_last_round_button>(475, y0 + 450);
}

class MethodTest : public GameTest {
protected:
    // Boots to the start menu and opens the bench tracker screen.
    void open_tracker(Start s = Start{}) {
        fired.clear();
        boot_to_start_menu(s);
        plat::engine().set_screen_content("Tracker", place_tracker);
        g::mode = "Tracker";
        plat::engine().goto_screen("Tracker");
        ASSERT_TRUE(run_until_screen("Tracker", 10));
        h.frame();
        plat::sound_log_clear();
    }

    // Runs f in the step of the next frame; returns that frame (screen frames).
    uint64_t act(std::function<void()> f) {
        bench_driver* d = plat::instance_first<bench_driver>();
        if (!d) d = plat::instance_create<bench_driver>(-100, -100);
        d->job = std::move(f);
        h.frame();
        return d->ran_at;
    }

    // Enters decisions in one frame as the tracker's buttons do: Player and Banker with the
    // tracking, ties without.
    uint64_t enter(const std::string& letters) {
        return act([letters] { enter_now(letters); });
    }
    static void enter_now(const std::string& letters) {
        for (char c : letters) {
            if (c == 'P') {
                core::script_player_clicked();
                core::script_bonfires_light();
            } else if (c == 'B') {
                core::script_banker_clicked();
                core::script_bonfires_light();
            } else if (c == 'T') {
                core::script_tie_clicked();
            }
        }
    }

    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : plat::sound_log()) out.push_back(e.name);
        return out;
    }

    template <class T>
    static int count() {
        return plat::instance_number<T>();
    }
};

}  // namespace method_bench

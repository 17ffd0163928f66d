// The options screen. Here: its paused-simulator page, which the simulators' pause button opens over
// the frozen screen. The option and information pages come with their own work.
#pragma once
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"

namespace g {
// 1 while the options screen shows the paused-simulator page.
inline double pause_sim = 0;
}  // namespace g

namespace shell {

// One at a time. With pause_sim 1 it freezes the screen (keeping the bar, its menu, the fade-out, the
// new-shoe button and the run page awake), takes the snapshot of the screen and, one frame later,
// freezes again keeping the app-wide object and the pause button awake too; it then draws only the
// snapshot over the GUI layer. Removing it wakes nothing: its closer does.
class ob_draw_options : public plat::Instance {
    BACCARAT_KIND(ob_draw_options, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override {}
    void draw_gui() override;
    void destroy() override { g::pause_sim = 0; }

    // Opens the paused-simulator page (removing any options screen that stands).
    static ob_draw_options* open_paused_page(double x, double y);

    std::unique_ptr<plat::Sprite> bg_pause;  // the snapshot; null when there was no screen copy
};

void register_options_globals();

}  // namespace shell

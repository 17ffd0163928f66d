// The practice table: its controller (wallet carried within a visit and never stored, the table
// build, the advice panel, the end-of-shoe advice, the side-bet close, the method-win payout and
// the rejected-shoe restart), its out-of-funds dialog and its show-advice button.
#pragma once
#include <array>

#include "core/tracking.h"
#include "platform/engine/engine.h"

namespace tables {

inline constexpr double kPracticeWallet = 1000000;

class obj_advisory_ctrl : public core::tracker_ctrl_base {
    BACCARAT_KIND(obj_advisory_ctrl, core::tracker_ctrl_base)
public:
    void create() override;
    void begin_step() override;
    void alarm(int n) override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    double advisory_initial_msg = 1;

private:
    void build_table();
    void show_end_of_shoe_advice();
};

// The out-of-funds dialog: refill and continue (centre), the start menu (left), refill and a new
// shoe (right), over a dimmed snapshot of the table.
class ob_dialog : public plat::Instance {
    BACCARAT_KIND(ob_dialog, plat::Instance)
public:
    void create() override;
    void destroy() override;
    void step() override;
    void alarm(int n) override;
    void draw() override {}
    void draw_gui() override;
    void screen_end() override { plat::instance_destroy(this); }

    double opacity = -0.5, zoom = 0;
    std::array<double, 3> button_frame{};  // centre, left, right
    bool keep_frozen = true;
    const plat::Sprite* snapshot = nullptr;
    // The three buttons' hit rectangles on the GUI layer: centre, left (xx1), right (xx2).
    void button_rect(int which, double& x, double& y, double& w, double& h) const;
};

// Hold to show the advice panel (view 2); any release hides it.
class obj_show_advisory : public plat::Instance {
    BACCARAT_KIND(obj_show_advisory, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_hold() override;
    void global_release() override;
};

// Opens the out-of-funds dialog unless one is open.
void open_out_of_funds_dialog();

// Registers the practice table's globals, kinds and art, the settlement services of the dealing,
// the leave-table settlement of the app bar and fills AdvisoryPlay.
void register_practice();

}  // namespace tables

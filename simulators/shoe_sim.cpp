#include "simulators/shoe_sim.h"

#include <cmath>
#include <string>

#include "core/card_objects.h"
#include "core/info_board.h"
#include "core/method_markers.h"
#include "core/new_shoe_button.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "shell/app_bar.h"
#include "shell/app_wide.h"
#include "shell/geometry.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "tables/mats.h"
#include "shell/rules/settings.h"
#include "shell/sounds.h"
#include "shell/look.h"

namespace simulators {
namespace {

constexpr const char* kTableSound = "sim_table";

// ---- art ----

void paint_button(double w, double h, const char* label, uint32_t top, uint32_t bottom, bool pressed, bool dim) {
    plat::Gfx& g = plat::gfx();
    const double off = pressed ? 2 : 0;
    g.round_rect(2, 4, w, h, h / 2, 0x000000, 0.35);
    g.round_rect(off, off, w - 2 + off, h - 4 + off, (h - 4) / 2, look::gold_mid);
    g.gradient_rect(3 + off, 3 + off, w - 5 + off, h - 7 + off, pressed ? bottom : top, pressed ? top : bottom, 1,
                    (h - 10) / 2);
    g.round_rect(3 + off, 3 + off, w - 5 + off, h - 7 + off, (h - 10) / 2, look::gold_mid, 0.6, true, 1);
    plat::TextStyle t{plat::Face::SansBold, 17, dim ? 0xB0B8C8u : 0xFFFFFFu, 1, plat::HAlign::Center, plat::VAlign::Middle};
    g.text(w / 2 - 1 + off, h / 2 - 2 + off, label, t);
}

// The speed selector spans x 433 to 695 when placed at 455: segments at 439-494, 497-572, 580-626
// and 635-691 of the room.
// The resume look stands over the paused page, which lies just under the app bar.
constexpr double kResumeDepth = -850000;

// The start, pause and resume buttons, placed by their centre.
constexpr double kButtonW = 156, kButtonH = 42;

constexpr double kSpeedLeft = 433, kSpeedW = 262, kSpeedH = 56;

// The end-of-shoe advice markers' size.
constexpr double kMarkerW = 92, kMarkerH = 50;
// The end-of-shoe message (86 high) under the speed selector (y0 + 587 to 643), and the advice
// markers' row under it, above the statistics board (y0 + 803).
constexpr double kEosMessageY = 648, kEosMarkerY = 740;

void paint_speed(int frame) {
    plat::Gfx& g = plat::gfx();
    g.round_rect(2, 4, kSpeedW, kSpeedH, 14, 0x000000, 0.35);
    g.round_rect(0, 0, kSpeedW - 2, kSpeedH - 4, 14, look::navy);
    g.round_rect(0, 0, kSpeedW - 2, kSpeedH - 4, 14, look::gold_mid, 1, true, 2);
    struct Seg {
        double l, r;
        const char* label;
    };
    const Seg segs[] = {{439, 494, "SLOW"}, {497, 572, "NORMAL"}, {580, 626, "FAST"}, {635, 691, "ULTRA"}};
    for (int i = 0; i < 4; ++i) {
        const double l = segs[i].l - kSpeedLeft, r = segs[i].r - kSpeedLeft;
        const bool on = i + 1 == frame;
        if (on) g.round_rect(l, 6, r, kSpeedH - 10, 9, look::gold_mid);
        else if (i == 3) g.round_rect(l, 6, r, kSpeedH - 10, 9, 0x7A1F16);
        plat::TextStyle t{plat::Face::SansBold, i == 1 ? 11 : 11.5, on ? look::navy : 0xF4EEDC, 1, plat::HAlign::Center,
                          plat::VAlign::Middle};
        // Fitted to the segment's plate, a few units inside its rounded ends.
        g.text((l + r) / 2, (kSpeedH - 4) / 2, segs[i].label, look::fitted(segs[i].label, t, r - l - 8));
    }
}

void paint_pause_icon(double w, double h, int frame, bool resume) {
    plat::Gfx& g = plat::gfx();
    const bool held = frame == 2;
    const bool bright = frame == 3;
    paint_button(w, h, "", resume ? (bright ? 0x2FA35F : 0x1E7A45) : 0x2B4A9A, resume ? 0x0F4A29 : 0x13204A, held, false);
    // The icon and the label (fitted inside the rim) are centred together on the plate.
    plat::TextStyle t{plat::Face::SansBold, 16, 0xFFFFFF, 1, plat::HAlign::Left, plat::VAlign::Middle};
    const char* label = resume ? "RESUME" : "PAUSE";
    t = look::fitted(label, t, w - 16 - 46);
    const double cx = (w - 26 - g.text_width(label, t)) / 2 + 6, cy = h / 2 - 2;
    if (resume) {
        g.triangle(cx - 6, cy - 8, cx - 6, cy + 8, cx + 8, cy, 0xFFFFFF);
    } else {
        g.rect(cx - 7, cy - 8, cx - 2, cy + 8, 0xFFFFFF);
        g.rect(cx + 2, cy - 8, cx + 7, cy + 8, 0xFFFFFF);
    }
    g.text(cx + 20, cy, label, t);
}

plat::Instance* make_advice_marker(const std::string& bet, double x, double y) {
    plat::Instance* m = nullptr;
    if (bet == "Blue") m = plat::instance_create<core::obj_bet_player>(x, y);
    else if (bet == "Red") m = plat::instance_create<core::obj_bet_banker>(x, y);
    else if (bet == "Tie") m = plat::instance_create<core::obj_bet_tie1>(x, y);
    if (m) m->image_index = core::pulse_frame();
    return m;
}

}  // namespace

bool apply_sim_speed(double speed) {
    if (speed == 1) {
        g::card_speed = 55;
        g::time_delay = 20;
    } else if (speed == 2) {
        g::card_speed = 80;
        g::time_delay = 7;
    } else if (speed == 3) {
        g::card_speed = 120;
        g::time_delay = 3;
    } else {
        return false;
    }
    return true;
}

// ---------------- controller ----------------

void obj_sim_ctrl_new::create() {
    visible = true;
    core::reset_dealt_shoe(true);
    g::last_round_alert = 0;
    g::last_round = 0;
    g::display_end_shoe_msg = 0;
    g::eos.EOS_processed = 0;
    g::card_speed = 80;
    g::time_delay = 7;
    draw_last = 0;
    alarm_set(0, 5);
}

void obj_sim_ctrl_new::alarm(int n) {
    using plat::instance_create;
    const double y0 = g::y0;
    switch (n) {
        case 0:
            instance_create<core::obj_shoe_dispenser>(700, y0 + 100);
            instance_create<core::obj_dispenser_overlay>(700, y0 + 100);
            // Under the speed selector the screen is free: on a short view the board moves up there.
            instance_create<core::obj_info_board>(20, core::info_board_y_above_banner());
            instance_create<core::obj_scores>(17, 0);
            // Below the method badge (its foot at y0 + 515): PAUSE, which takes the start button's
            // place, keeps off the badge's corner.
            instance_create<obj_sim_start_button>(515, y0 + 540);
            instance_create<shell::obj_show_stats>(622, y0 + 15);
            instance_create<core::obj_pella_ruon>(446, y0 + 400);
            core::place_bonfire_row(y0);
            instance_create<obj_speed_button>(455, y0 + 615);
            for (int kind = 1; kind <= 4; ++kind) instance_create<shell::ob_promo>(0, y0 + 800)->selec = kind;
            alarm_set(1, 15);
            break;
        case 1:
            shell::play_sound(kTableSound);
            break;
        case 2: {
            if (g::fires.game_over != 0) break;
            shell::instance_destroy_object<core::obj_prompt>();
            shell::instance_destroy_object<core::obj_bet_player>();
            shell::instance_destroy_object<core::obj_bet_banker>();
            shell::instance_destroy_object<core::obj_bet_tie1>();
            shell::instance_destroy_object<core::obj_msg_nextbet>();
            shell::play_sound(core::sound_name(core::method_sound::advice));
            // The message (678 wide) starts at the markers' left edge so that it fits the view; it
            // stands under the speed selector, which stays in use.
            const double mx = 21, my = y0 + kEosMessageY;
            const int solutions = g::eos.EOS_solutions;
            if (solutions == 0) instance_create<core::obj_EOS_0_msg>(mx, my);
            else if (solutions == 1) instance_create<core::obj_EOS_1_msg>(mx, my);
            else if (solutions == 2) instance_create<core::obj_EOS_2_msg>(mx, my);
            else instance_create<core::obj_EOS_3_msg>(mx, my);
            // The advice takes the room under the speed selector: a board moved up there on a short
            // view goes back to its usual place.
            plat::with_all<core::obj_info_board>([y0](core::obj_info_board& b) { b.y = y0 + 803; });
            const double row = y0 + kEosMarkerY;
            const std::string& first = g::eos.EOS1;
            const std::string other = first == "Blue" ? "Red" : "Blue";
            if (solutions == 1) {
                make_advice_marker(first, 21, row);
            } else if (solutions == 2) {
                make_advice_marker(first, 21, row);
                make_advice_marker("Tie", 247, row);
                draw_last = 1;
            } else if (solutions >= 3) {
                make_advice_marker(first, 21, row);
                make_advice_marker(other, 146, row);
                make_advice_marker("Tie", 372, row);
                draw_last = 1;
            }
            break;
        }
        case 11:
            if (g::stop_simulator == 0) {
                // A rejection message waiting to restart the screen too goes with this restart.
                plat::engine().restart_screen();
            } else if (!plat::instance_exists<core::obj_new_shoe_button>()) {
                // A rejection has already made the shoe's button; a second would stack on it.
                instance_create<core::obj_new_shoe_button>(core::kSimNewShoeX, y0 + core::kSimNewShoeYRel);
            }
            break;
        default: break;
    }
}

void obj_sim_ctrl_new::draw() {
    plat::Gfx& gx = plat::gfx();
    // The tables' sign, over the ribbons (the Banker's box lay under it at y0 + 220).
    if (g::display_end_shoe_msg == 1) tables::draw_end_of_shoe();
    if (draw_last == 1) {
        // Between the advice markers (92 wide, on their row): "OR" between the first two, the two
        // hint lines in the gap before the Tie marker, fitted to it.
        plat::TextStyle t{plat::Face::SansBold, 13, 0x2E6FD8, 1, plat::HAlign::Center, plat::VAlign::Middle};
        const double my = g::y0 + kEosMarkerY + kMarkerH / 2;
        const bool three = g::eos.EOS_solutions >= 3;
        const double gap_l = three ? 146 + kMarkerW : 21 + kMarkerW, gap_r = three ? 372 : 247;
        const double cx = (gap_l + gap_r) / 2, room = gap_r - gap_l - 6;
        if (three) gx.text((21 + kMarkerW + 146) / 2.0, my, "OR", t);
        gx.text(cx, my - 10, "Also consider", look::fitted("Also consider", t, room));
        gx.text(cx, my + 10, "Additional Bet on", look::fitted("Additional Bet on", t, room));
    }
}

void obj_sim_ctrl_new::key_press(const plat::KeyEvent& k) {
    // Test key: from the fourth run on, the next card dealt is card 402 (the cut card).
    if (k.key == plat::Key::Char && k.ch == 'L' && g::curr_card_num < 401 && g::board.curr_col > 3)
        g::curr_card_num = 401;
}

// ---------------- start button ----------------

void obj_sim_start_button::create() {
    sprite = plat::sprite_get("spr_sim_start");
    image_index = 0;
    image_speed = 0;
    pressed = 0;
    if (g::stop_simulator == 0 && g::first_simulator == 0) release();
}

void obj_sim_start_button::release() {
    if (pressed != 0) return;
    image_index = 0;
    shell::play_sound(shell::snd::click);
    g::stt = plat::date_now();
    plat::instance_create<core::obj_P1>(core::kCardEntryX, g::y0 + core::kCardRowY);
    g::first_simulator = 0;
    pressed = 1;
    alarm_set(0, 10);
}

void obj_sim_start_button::alarm(int n) {
    if (n != 0) return;
    plat::instance_create<obj_pause_button>(x, y);
    plat::instance_destroy(this);
}

// ---------------- pause button ----------------

void obj_pause_button::create() {
    sprite = plat::sprite_get("spr_sim_pause");
    image_index = 0;
    image_speed = 0;
    resume_look = false;
}

void obj_pause_button::step() {
    const plat::Engine& e = plat::engine();
    if (!e.touch_held()) held = false;
    image_index = held ? 2 : (resume_look ? look_frame : 0);
}

void obj_pause_button::tap_release() {
    held = false;
    shell::play_sound(shell::snd::click);
    if (!plat::instance_exists<shell::ob_draw_options>()) {
        plat::instance_create<shell::ob_fadeout>(x, y);
        shell::ob_draw_options::open_paused_page(0, 0);
        resume_look = true;
        look_frame = 0;
        depth = kResumeDepth;
        sprite = plat::sprite_get("spr_sim_resume");
        alarm_set(0, 15);
    } else {
        plat::engine().activate_all();
        shell::instance_destroy_object<shell::ob_draw_options>();
        shell::bar_hooks::close_menus();
        resume_look = false;
        look_frame = 0;
        depth = 0;
        sprite = plat::sprite_get("spr_sim_pause");
        alarm_set(0, -1);
    }
}

void obj_pause_button::alarm(int n) {
    if (n != 0 || !resume_look) return;
    look_frame = look_frame == 3 ? 0 : 3;
    alarm_set(0, 15);
}

void obj_pause_button::draw() {
    if (!resume_look) draw_self();
}

void obj_pause_button::draw_gui() {
    if (!resume_look || !sprite) return;
    const double s = plat::engine().gui_w() / 720.0;
    plat::gfx().sprite(*sprite, image_index, shell::get_x_gui(x), shell::get_y_gui(y), s, s);
}

// ---------------- speed selector ----------------

void obj_speed_button::create() {
    sprite = plat::sprite_get("spr_speed_button");
    image_speed = 0;
    image_index = apply_sim_speed(g::speed_sim) ? g::speed_sim : 0;
}

void obj_speed_button::tap_press() {
    const double px = plat::engine().mouse_x();
    double chosen = 0;
    if (439 < px && px < 494) chosen = 1;
    else if (497 < px && px < 572) chosen = 2;
    else if (580 < px && px < 626) chosen = 3;
    else if (635 < px && px < 691) {
        shell::fade_in(this, 2);
        plat::engine().foresee_screen("BrixelUltraSIM");
    }
    if (chosen != 0) {
        g::speed_sim = chosen;
        apply_sim_speed(chosen);
        image_index = chosen;
    }
    shell::save_setting(shell::key::Speed, g::speed_sim);
}

void obj_speed_button::alarm(int n) {
    if (n != 2) return;
    g::mode = "Brixel";
    plat::engine().goto_screen("BrixelUltraSIM");
}

// ---------------- registration ----------------

void register_shoe_sim() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    SIM_NUMBERS(BACCARAT_REG)
#undef BACCARAT_REG
    shell::register_options_globals();
    for (const plat::Kind* k : {obj_sim_ctrl_new::static_kind(), obj_sim_start_button::static_kind(),
                                obj_pause_button::static_kind(), obj_speed_button::static_kind(),
                                shell::ob_draw_options::static_kind()})
        plat::register_kind(k);
    core::register_mode_controller("Simulator", [] { return plat::instance_create<obj_sim_ctrl_new>(17, 0); });

    plat::sprite_paint("spr_sim_start", kButtonW, kButtonH, 2, kButtonW / 2, kButtonH / 2, [](int f) {
        paint_button(kButtonW, kButtonH, "START", 0xD8483A, 0x8E2318, f == 1, false);
    });
    plat::sprite_paint("spr_sim_pause", kButtonW, kButtonH, 3, kButtonW / 2, kButtonH / 2,
                       [](int f) { paint_pause_icon(kButtonW, kButtonH, f, false); });
    plat::sprite_paint("spr_sim_resume", kButtonW, kButtonH, 4, kButtonW / 2, kButtonH / 2,
                       [](int f) { paint_pause_icon(kButtonW, kButtonH, f, true); });
    plat::sprite_paint("spr_speed_button", kSpeedW, kSpeedH, 4, 455 - kSpeedLeft, kSpeedH / 2, paint_speed);
    plat::sound_define(kTableSound, plat::synth({{523.3, 0, 0.12, 0.25, 0.004, 0.08, 0, 0.25},
                                                 {659.3, 0, 0.12, 0.25, 0.004, 0.08, 0, 0.25, 0.09},
                                                 {784, 0, 0.22, 0.25, 0.004, 0.14, 0, 0.25, 0.18}}));
}

}  // namespace simulators

#include "core/new_shoe_button.h"

#include <string>

#include "core/tracking.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/options.h"
#include "shell/routines.h"
#include "shell/sounds.h"

namespace core {
namespace {

constexpr double kW = 116, kH = 62;

// Kinds of other subsystems, reached by name so this button works before they exist.
plat::Instance* first_named(const char* name) {
    const plat::Kind* k = plat::engine().kind_by_name(name);
    return k ? plat::engine().first_of(k) : nullptr;
}

const plat::Sprite* new_shoe_sprite() {
    static const plat::Sprite* s = nullptr;
    if (s) return s;
    s = plat::sprite_paint("spr_newshoe", kW, kH, 3, 0, 0, [](int frame) {
        plat::Gfx& gx = plat::gfx();
        const bool pressed = frame == 1, off = frame == 2;
        const double dy = pressed ? 2 : 0;
        gx.round_rect(2, 4, kW - 1, kH - 1, 14, 0x000000, 0.35);  // shadow
        const uint32_t top = off ? 0x3A4452 : pressed ? 0x0E2A55 : 0x1B3F7A;
        const uint32_t bottom = off ? 0x262C35 : pressed ? 0x081A36 : 0x0C2148;
        gx.round_rect(1, 1 + dy, kW - 3, kH - 4 + dy, 13, bottom);
        gx.gradient_rect(8, 3 + dy, kW - 10, kH - 8 + dy, top, bottom);
        gx.round_rect(1, 1 + dy, kW - 3, kH - 4 + dy, 13, off ? 0x8A8F96 : 0xD4AF37, 1, true, 2.5);
        gx.round_rect(5, 5 + dy, kW - 7, kH - 8 + dy, 10, off ? 0x6B7078 : 0xF5D77A, 0.45, true, 1);
        // A small shoe of cards on the left.
        const uint32_t card = off ? 0x9AA0A8 : 0xF8F1E0;
        gx.round_rect(12, 17 + dy, 30, 43 + dy, 3, off ? 0x5A5F66 : 0xC0392B);
        gx.round_rect(16, 14 + dy, 34, 40 + dy, 3, card);
        gx.round_rect(16, 14 + dy, 34, 40 + dy, 3, off ? 0x6B7078 : 0xD4AF37, 1, true, 1);
        gx.circle(25, 27 + dy, 4.5, off ? 0x5A5F66 : 0x2E6FD8);
        plat::TextStyle st;
        st.face = plat::Face::SansBold;
        st.size = 11.5;
        st.color = off ? 0xB8BDC4 : 0xF5D77A;
        st.halign = plat::HAlign::Center;
        st.valign = plat::VAlign::Middle;
        gx.text(75, 21 + dy, "NEW", st);
        gx.text(75, 38 + dy, "SHOE", st);
    });
    return s;
}

}  // namespace

void register_new_shoe_art() { new_shoe_sprite(); }

void obj_new_shoe_button::create() {
    sprite = new_shoe_sprite();
    image_speed = 0;
    image_index = kReady;
    depth = -10;
    if (plat::engine().screen_name() == "Simulator_new") {
        // The shoe simulator keeps it in one place, where its pause button stood.
        x = 515;
        y = g::y0 + 525;
        if (const plat::Kind* k = plat::engine().kind_by_name("obj_pause_button")) {
            // The two pictures have different origins: centre this one on the pause button's.
            double l = 0, t = 0, r = 0, b = 0, ml = 0, mt = 0, mr = 0, mb = 0;
            for (plat::Instance* p : plat::engine().of_kind(k))
                if (p->bounds(l, t, r, b) && bounds(ml, mt, mr, mb)) {
                    x += (l + r) / 2 - (ml + mr) / 2;
                    y += (t + b) / 2 - (mt + mb) / 2;
                    break;
                }
            shell::instance_destroy_object(k);
        }
    }
}

void obj_new_shoe_button::begin_step() {
    visible = !plat::instance_exists<shell::ob_submenu>() && !plat::instance_exists<shell::ob_draw_options>();
}

void obj_new_shoe_button::step() {
    // A press that slid off and ended elsewhere leaves the button ready, with no action.
    if (!plat::engine().touch_held() && image_index == kPressed) image_index = kReady;
}

void obj_new_shoe_button::tap_press() {
    if (image_index != kDisabled && shown()) image_index = kPressed;
}

void obj_new_shoe_button::tap_release() {
    if (image_index == kDisabled || !shown()) return;
    shell::play_sound(shell::snd::click);
    const std::string& mode = g::mode;
    if (mode == "Tambel") {
        // The eights table hands the chips back and restarts through its own clear-bets button.
        if (plat::Instance* c = first_named("ob_clear_bets_L")) c->alarm_set(11, 1);
        return;
    }
    if (mode == "Tracker" && g::board.seq_count > 0) {
        // Typed entries exist nowhere else and an undo cannot bring them back: ask first. Back
        // answers No, as the No button does.
        shell::show_question_async_new(kTrackerQuestion, this, kYesAlarm, kNoAlarm);
        return;
    }
    start_next_shoe();
}

void obj_new_shoe_button::alarm(int n) {
    if (n == kYesAlarm) start_next_shoe();
}

void obj_new_shoe_button::start_next_shoe() {
    const std::string& mode = g::mode;
    if (mode == "Normal_Play" || mode == "Advisory_Play") {
        if (plat::Instance* c = first_named("ob_clear_bets")) c->alarm_set(11, 1);
    } else {
        plat::engine().restart_screen();
    }
    g::playing_hand = 0;
    g::hand_finished = 0;
}

}  // namespace core

// The keypad: a whole number typed on its keys or a keyboard, sliding up over the screen and away.
#include "shell/dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/dialog_parts.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"

namespace shell {

using namespace dialog_parts;

namespace {
// Keys 0..9 are the digits, 10 Backspace, 11 Go; the grid's rows and columns of each.
constexpr int kKeyRow[12] = {2, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1};
constexpr int kKeyCol[12] = {3, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 3};
constexpr int kBackspace = 10, kGo = 11;

// The plate behind the keypad's entry, navy with a gold trim.
PlatePicture entry_plate("keypad_entry_plate", 0, 0, [](double w, double h) {
    plat::gfx().round_rect(0, 0, w, h, 22, look::navy_deep, 0.92);
    plat::gfx().round_rect(0, 0, w, h, 22, look::gold_mid, 0.8, true, 2);
});
// The plate's size, the keys' labels and the prompt's style, as drawn and as named ahead.
constexpr double kPlateInset = 120, kPlateH = 168;

std::string key_label(int k) { return k == kGo ? "Go" : std::string(1, static_cast<char>('0' + k)); }

plat::TextStyle key_style(int k) {
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = k == kGo ? 24 : 28;
    st.halign = plat::HAlign::Center;
    st.valign = plat::VAlign::Middle;
    return st;
}

plat::TextStyle prompt_style() {
    return look::text(plat::Face::Sans, 17, 0xE6E1D3, plat::HAlign::Center, plat::VAlign::Top);
}
}  // namespace

void foresee_keypad(const std::string& prompt) {
    plat::Gfx& gx = plat::gfx();
    gx.foresee_picture(entry_plate.get(view0().w - kPlateInset, kPlateH).name, 0);
    for (int k = 0; k < 12; ++k)
        if (k != kBackspace) gx.foresee_text(key_label(k), key_style(k));
    gx.foresee_text(prompt, prompt_style());
}

void ob_keyboard::create() { depth = kDialogDepth; }

double ob_keyboard::keypad_height() const {
    const plat::Engine& e = plat::engine();
    const double vh = e.views[0].h;
    const double banner = banner_gui_h() * vh / std::max(1, e.gui_h());
    return 0.33 * vh + banner;
}

double ob_keyboard::keypad_top() const {
    // The way still to slide in whole steps of units that are whole pixels too (the least such step
    // up to 12 units; none at a scale with no such step): each frame of the slide is the keypad at
    // rest moved by whole pixels, so it is drawn as one picture of it (see draw).
    const plat::View& v = view0();
    const double kh = keypad_height(), rest = v.y + v.h - kh, way = kh * (1 - fase);
    const double px = v.h > 0 ? v.port_h / v.h * plat::gfx().raster_scale() : 1;
    for (int n = 1; n <= 12; ++n)
        if (std::fabs(n * px - std::round(n * px)) < 1e-6) return rest + n * std::round(way / n);
    return rest + way;
}

ob_keyboard::KeyRect ob_keyboard::key_rect(int key) const {
    const plat::Engine& e = plat::engine();
    const plat::View& v = view0();
    const double banner = banner_gui_h() * v.h / std::max(1, e.gui_h());
    const double kw = v.w / 6;
    const double kh = std::round((keypad_height() - banner) / 3.8);
    const double row0 = std::round(keypad_top() + kh / 3);
    const double x1 = v.x + kw * (1 + kKeyCol[key]);
    const double y1 = row0 + kh * kKeyRow[key];
    return {x1, y1, x1 + kw, y1 + kh};
}

double ob_keyboard::entry_line_y() const { return g::y0 + 0.66 * keypad_height(); }

int ob_keyboard::key_under_touch() const {
    // Later keys win, as later touches do; a key is live wherever it is drawn.
    int found = -1;
    for (int k = 0; k < 12; ++k) {
        const KeyRect r = key_rect(k);
        if (in_rectangle_device(r.x1, r.y1, r.x2, r.y2, 0)) found = k;
    }
    return found;
}

void ob_keyboard::validate() {
    double value = 0;
    if (!input_str.empty() && !plat::parse_number(input_str, value)) value = kKeypadMax + 1;
    valid = value >= 0 && value <= kKeypadMax;
}

void ob_keyboard::alarm(int n) {
    if (n == 0)
        if (plat::Instance* m = master.get_any()) plat::engine().activate(m);
}

void ob_keyboard::key_press(const plat::KeyEvent& k) {
    // Back cancels without an answer; once the keypad is closing nothing changes its outcome.
    if (dir == Dir::closing) return;
    if (k.key == plat::Key::Back) {
        cancel = true;
        dir = Dir::closing;
        return;
    }
    // A keyboard's keys do what the keypad's own do: a digit appends while the value is valid,
    // Backspace removes the last one, Enter is Go.
    if (k.key == plat::Key::Char && k.ch >= '0' && k.ch <= '9') {
        validate();
        if (valid) input_str += k.ch;
    } else if (k.key == plat::Key::Backspace) {
        if (!input_str.empty()) input_str.pop_back();
    } else if (k.key == plat::Key::Enter) {
        validate();
        if (valid) {
            answer = input_str;
            dir = Dir::closing;
        }
    }
    validate();
}

void ob_keyboard::step() {
    const double ticks = frame_ticks();
    if (dir == Dir::opening) {
        slide += 0.04 * ticks;
        if (slide >= 1) {
            slide = 1;
            dir = Dir::open;
        }
    } else if (dir == Dir::closing) {
        slide -= 0.05 * ticks;
        if (slide < 0) {
            wake_recorded();
            give_back_junket();
            if (!cancel)
                if (plat::Instance* m = master.get_any()) {
                    if (deliver) deliver(*m, answer);
                    m->alarm_set(master_alarm, 2);
                }
            plat::instance_destroy(this);
            return;
        }
    }
    fase = slide < 0 ? 0 : std::sin(kPi / 2 * slide);

    plat::Engine& e = plat::engine();
    const int under = (e.touch_held() || e.touch_pressed() || e.touch_released()) ? key_under_touch() : -1;
    held_key = e.touch_held() ? under : -1;
    if (dir == Dir::closing) {
        held_key = -1;
        return;  // no key acts once the keypad has begun to close
    }
    // Backspace acts on the press, removing the last character one frame later.
    if (backspace_pending) {
        if (!input_str.empty()) input_str.pop_back();
        backspace_pending = false;
    }
    if (under == kBackspace && e.touch_pressed()) backspace_pending = true;
    // Go hands back the text exactly as checked in this frame, so it is never above the limit.
    validate();
    if (under == kGo && e.touch_released() && valid) {
        answer = input_str;
        dir = Dir::closing;
        held_key = -1;
        return;
    }
    if (under >= 0 && under <= 9 && e.touch_released() && valid) input_str += static_cast<char>('0' + under);
    validate();
}

void ob_keyboard::draw() {
    if (plat::engine().current_view() != 0) return;
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = view0();
    draw_snapshot();
    gx.rect(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, 0x000000, 0.85 * fase);
    if (fase <= 0) return;

    const double kh = keypad_height(), top = keypad_top();
    const double band = top + kh / 3;
    // The keypad is one picture (the same at every step of its slide), copied once a frame.
    gx.begin_group();
    // The body under the top band as well: the band's last row, cut short at a part of a pixel,
    // would otherwise show the screen through a seam between the two.
    gx.rect(v.x, top, v.x + v.w, std::max(top + kh, v.y + v.h), 0x04070C);
    gx.gradient_rect(v.x, top, v.x + v.w, band, 0x1A2C4A, 0x0B1526);

    for (int k = 0; k < 12; ++k) {
        const KeyRect r = key_rect(k);
        const double x1 = r.x1 + 4, y1 = r.y1 + 6, x2 = r.x2 - 4, y2 = r.y2 - 6;
        const double rad = std::min(14.0, (y2 - y1) / 3);
        const uint32_t fill = k == kGo ? look::player_blue : 0x4A5261;
        const uint32_t fill_low = k == kGo ? 0x1F4FA8 : 0x333946;
        gx.gradient_rect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, fill, fill_low);
        gx.round_rect(x1, y1, x2, y2, rad, fill, 0.55);
        if (held_key == k) gx.round_rect(x1, y1, x2, y2, rad, look::gold_mid, 0.85);
        gx.round_rect(x1, y1, x2, y2, rad, k == kGo ? 0x8FB4F0 : 0x7A8494, 0.9, true, 1.5);
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        if (k == kBackspace) {
            // The Backspace icon: a key-cap pointing left with a cross in it.
            const double s = std::min(r.x2 - r.x1, r.y2 - r.y1) / 96;
            const double w = 46 * s, h = 30 * s;
            gx.triangle(cx - w / 2 - 12 * s, cy, cx - w / 2 + 4 * s, cy - h / 2, cx - w / 2 + 4 * s, cy + h / 2, 0xFFFFFF);
            gx.rect(cx - w / 2 + 4 * s, cy - h / 2, cx + w / 2, cy + h / 2, 0xFFFFFF);
            gx.line(cx - 7 * s, cy - 8 * s, cx + 9 * s, cy + 8 * s, 3.5 * s, fill_low);
            gx.line(cx - 7 * s, cy + 8 * s, cx + 9 * s, cy - 8 * s, 3.5 * s, fill_low);
        } else {
            gx.text(cx, cy, key_label(k), key_style(k));
        }
    }
    gx.end_group(this);
    // (After the keys, which it does not reach: its edge blends over the screen above.)
    gx.line(v.x, top + 1, v.x + v.w, top + 1, 3, look::gold_mid, 0.9);

    // The entry: a line, the typed text above it and the prompt below.
    const double L = entry_line_y();
    // A plate behind the entry keeps it readable over any screen.
    gx.sprite(entry_plate.get(v.w - kPlateInset, kPlateH), 0, v.x + kPlateInset / 2, L - 112, 1, 1, 0, 0xFFFFFF, fase);
    gx.line(v.x + 100, L, v.x + v.w - 100, L, 2, look::gold_mid, fase);
    plat::TextStyle big =
        look::text(plat::Face::SansBold, 40, valid ? 0xFFFFFF : 0xFF4646, plat::HAlign::Center, plat::VAlign::Bottom);
    big.alpha = fase;
    gx.text(v.x + v.w / 2, L - 4, input_str, big);
    plat::TextStyle small = prompt_style();
    small.alpha = fase;
    gx.text(v.x + v.w / 2, L + 16, text, small);
    if (!valid) {
        plat::TextStyle err = small;
        err.face = plat::Face::SansBold;
        err.color = 0xFF4646;
        err.valign = plat::VAlign::Bottom;
        gx.text(v.x + v.w / 2, L - 74, "Error: Max " + std::to_string(kKeypadMax), err);
    }
}

void ob_keyboard::destroy() {}

ob_keyboard* open_keyboard_for(int keypad_mode, plat::Instance* master, int master_alarm, const std::string& prompt,
                               std::function<void(plat::Instance&, const std::string&)> deliver) {
    const double x = master ? master->x : 0, y = master ? master->y : 0;
    auto* k = plat::instance_create<ob_keyboard>(x, y);
    k->keypad_mode = keypad_mode;
    k->master = master;
    k->master_alarm = master_alarm;
    k->text = prompt;
    k->deliver = std::move(deliver);
    k->open_modal();
    k->hide_junket_while_open();
    k->alarm_set(0, 1);
    return k;
}

}  // namespace shell

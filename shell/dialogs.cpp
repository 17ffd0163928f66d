#include "shell/dialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"

namespace shell {

const char* const kDialogKeepAwake[4] = {"ob_iap", "ob_bar", "ob_draw_options", "ob_viewer_menu"};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Dialogs lie over every page of the room layer; only the fades lie over them.
constexpr double kDialogDepth = -500000;


const plat::View& view0() { return plat::engine().views[0]; }

// Ticks of 1/60 s of real time in the frame just run.
double frame_ticks() { return plat::engine().delta_seconds() * 60.0; }

// The advertising banner's height in GUI pixels (0 while no banner is shown).
double banner_gui_h() { return plat::gfx().banner_shown ? plat::gfx().banner_h() : 0; }

std::string with_line_breaks(std::string s) {
    std::replace(s.begin(), s.end(), '#', '\n');
    return s;
}

// Any message box still alive, awake or frozen under a later dialog.
ob_message* open_message_box() {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(ob_message::static_kind())) return static_cast<ob_message*>(i);
    return nullptr;
}

void hide_junket_panel() { plat::engine().views[2].visible = false; }
void show_junket_panel() { plat::engine().views[2].visible = true; }

}  // namespace

// ---------------- what the modal dialogs share ----------------

ob_modal::~ob_modal() = default;

void ob_modal::open_modal() {
    depth = kDialogDepth;
    // The touch that opened the dialog is the dialog's: its hold and its lift answer nothing.
    plat::engine().take_touch();
    bg_pause = plat::gfx().screen_copy_picture();  // null before the first copy or after it was lost
    plat::Engine& e = plat::engine();
    recorded.clear();
    for (plat::Instance* i : e.all())
        if (i->alive() && i->active()) recorded.emplace_back(i);
    e.deactivate_all({}, this);
    for (const char* name : kDialogKeepAwake)
        if (const plat::Kind* k = e.kind_by_name(name)) e.activate_kind(k);
}

void ob_modal::wake_recorded() {
    for (const plat::Handle<>& h : recorded)
        if (plat::Instance* i = h.get_any(); i && i != this) plat::engine().activate(i);
}

void ob_modal::draw_snapshot() const {
    if (live_backdrop) {
        // The copy still shows the junket panel this dialog hid: the frozen screen is drawn as it
        // now stands instead, in depth order (higher depths first, the older first among equals).
        // (Every frozen instance: the panel had already put the mat to sleep before this opened.)
        std::vector<plat::Instance*> frozen;
        for (plat::Instance* i : plat::engine().all())
            if (i != this && i->alive() && !i->active() && i->visible) frozen.push_back(i);
        std::stable_sort(frozen.begin(), frozen.end(),
                         [](const plat::Instance* a, const plat::Instance* b) { return a->depth > b->depth; });
        plat::gfx().set_backdrop(true);
        for (plat::Instance* i : frozen) i->draw();
        plat::gfx().set_backdrop(false);
        return;
    }
    if (!bg_pause) return;
    const plat::View& v = view0();
    plat::gfx().sprite_stretched(*bg_pause, 0, v.x, v.y, v.w, v.h);
}

// ---------------- message and question boxes ----------------

void ob_textbox::create() { depth = kDialogDepth; }

void ob_textbox::button_rect(double cx, double& x1, double& y1, double& x2, double& y2) {
    const plat::View& v = view0();
    const double cy = v.y + v.h / 2 + 64;
    x1 = cx - 75;
    x2 = cx + 75;
    y1 = cy - 48;
    y2 = cy + 48;
}

void ob_textbox::step() {}

void ob_textbox::test_buttons() {
    plat::Engine& e = plat::engine();
    const plat::View& v = view0();
    double x1, y1, x2, y2;
    button_rect(v.x + v.w / 2, x1, y1, x2, y2);
    ok_held = e.touch_held() && in_rectangle(x1, y1, x2, y2);
    if (shown == 1 && !closing && close_in < 0 && e.touch_released() && in_rectangle(x1, y1, x2, y2)) close_in = 1;
}

void ob_questionbox::test_buttons() {
    plat::Engine& e = plat::engine();
    const plat::View& v = view0();
    const double cx = v.x + v.w / 2;
    double yx1, yy1, yx2, yy2, nx1, ny1, nx2, ny2;
    button_rect(cx - 100, yx1, yy1, yx2, yy2);
    button_rect(cx + 100, nx1, ny1, nx2, ny2);
    yes_held = e.touch_held() && in_rectangle(yx1, yy1, yx2, yy2);
    no_held = e.touch_held() && in_rectangle(nx1, ny1, nx2, ny2);
    if (shown != 1 || closing || !e.touch_released()) return;
    if (in_rectangle(yx1, yy1, yx2, yy2)) {
        result = 1;
        closing = true;
    } else if (in_rectangle(nx1, ny1, nx2, ny2)) {
        result = 0;
        closing = true;
    }
}

void ob_textbox::key_press(const plat::KeyEvent& k) {
    // Back closes the box in any state; a question keeps its result, so Back answers No.
    if (k.key == plat::Key::Back) closing = true;
}

void ob_textbox::draw() {
    // The box lives in view 0: it animates, and tests its buttons, once a frame in that pass.
    if (plat::engine().current_view() != 0) return;
    if (close_in > 0 && --close_in == 0) {
        closing = true;
        close_in = -1;
    }
    if (!closing) {
        shown = std::min(1.0, std::round((shown + 0.11) * 100) / 100);
    } else {
        shown = std::max(0.0, std::round((shown - 0.11) * 100) / 100);
        if (shown <= 0) {
            wake_recorded();
            if (is_question()) {
                if (junket_hidden == 1) {
                    g::show_junket = 1;
                    show_junket_panel();
                }
            } else if (g::show_junket == 1) {
                show_junket_panel();
            }
            answer();
            plat::instance_destroy(this);
            return;
        }
    }
    if (shown >= 0.999) shown = 1;
    test_buttons();
    if (is_question())
        draw_box({{"Yes", -100}, {"No", 100}});
    else
        draw_box({{"Ok", 0}});
}

namespace {

// The box's frame: its shadow, face and trims, at an opacity.
void paint_box_frame(double left, double top, double right, double bottom, double alpha) {
    plat::Gfx& gx = plat::gfx();
    gx.round_rect(left + 6, top + 10, right + 6, bottom + 10, 26, 0x000000, 0.35 * alpha);
    gx.gradient_rect(left + 8, top + 8, right - 8, bottom - 8, 0x17345C, look::navy_deep, alpha);
    gx.round_rect(left, top, right, bottom, 26, look::navy, 0.55 * alpha);
    gx.round_rect(left, top, right, bottom, 26, look::gold_mid, alpha, true, 3);
    gx.round_rect(left + 9, top + 9, right - 9, bottom - 9, 19, look::gold_light, 0.55 * alpha, true, 1);
}

// A plate of w x h units (and `extra` beyond, a shadow's reach) painted once as a picture, again
// only at a new size: a plate that fades is that picture copied with its opacity, not its shapes
// rasterised again at each step of the fade (nor again at full opacity in the frame it comes to rest).
class PlatePicture {
public:
    using Painter = void (*)(double w, double h);
    PlatePicture(const char* name, double extra_w, double extra_h, Painter paint)
        : name_(name), extra_w_(extra_w), extra_h_(extra_h), paint_(paint) {}
    const plat::Sprite& get(double w, double h) {
        const double k = plat::gfx().raster_scale();
        if (!picture_ || w != w_ || h != h_ || k != k_) {
            w_ = w, h_ = h, k_ = k;
            const Painter paint = paint_;
            picture_ = plat::sprite_paint(name_, w + extra_w_, h + extra_h_, 1, 0, 0, [paint, w, h](int) { paint(w, h); });
        }
        return *picture_;
    }

private:
    const char* name_;
    double extra_w_, extra_h_;
    Painter paint_;
    const plat::Sprite* picture_ = nullptr;
    double w_ = 0, h_ = 0, k_ = 0;
};

// The message and question boxes' frame.
PlatePicture box_picture("dialog_box_frame", 6, 10, [](double w, double h) { paint_box_frame(0, 0, w, h, 1); });

// The plate behind the keypad's entry, navy with a gold trim.
PlatePicture entry_plate("keypad_entry_plate", 0, 0, [](double w, double h) {
    plat::gfx().round_rect(0, 0, w, h, 22, look::navy_deep, 0.92);
    plat::gfx().round_rect(0, 0, w, h, 22, look::gold_mid, 0.8, true, 2);
});

}  // namespace

void ob_textbox::draw_box(const std::vector<std::pair<std::string, double>>& buttons) {
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = view0();
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    draw_snapshot();
    gx.rect(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, 0x000000, 0.66 * shown);

    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 19;
    st.color = 0xF4F1E8;
    st.alpha = shown;
    st.halign = plat::HAlign::Center;
    const std::string body = with_line_breaks(text);
    const double line_h = 32;
    const double lines = std::max<double>(1, static_cast<double>(gx.wrap(body, 540, st).size()));
    const double text_top = cy - 64 - lines * line_h / 2;

    // The box: navy with a gold double frame, grown upwards for long texts.
    const double top = std::min(cy - 170, text_top - 44), bottom = cy + 140;
    const double left = cx - 310, right = cx + 310;
    gx.sprite(box_picture.get(right - left, bottom - top), 0, left, top, 1, 1, 0, 0xFFFFFF, shown);
    gx.text_ext(cx, text_top, body, line_h, 540, st);

    for (const auto& [label, dx] : buttons) {
        double x1, y1, x2, y2;
        button_rect(cx + dx, x1, y1, x2, y2);
        const bool held = label == "Yes" ? yes_held : label == "No" ? no_held : ok_held;
        const uint32_t fill = label == "No" ? look::banker_red : look::player_blue;
        const double press = held ? 3 : 0;
        // Rest picture: a glossy pill; pressed: darker and sunk by three units.
        gx.round_rect(x1 + 4, y1 + 16, x2 - 4, y2 - 8, 22, 0x000000, 0.35 * shown);
        gx.round_rect(x1 + 4, y1 + 12 + press, x2 - 4, y2 - 12 + press, 22, fill, shown);
        gx.round_rect(x1 + 10, y1 + 16 + press, x2 - 10, y1 + 40 + press, 14, 0xFFFFFF, (held ? 0.08 : 0.18) * shown);
        if (held) gx.round_rect(x1 + 4, y1 + 12 + press, x2 - 4, y2 - 12 + press, 22, 0x000000, 0.25 * shown);
        gx.round_rect(x1 + 4, y1 + 12 + press, x2 - 4, y2 - 12 + press, 22, look::gold_mid, shown, true, 2);
        plat::TextStyle bt;
        bt.face = plat::Face::SansBold;
        bt.size = 22;
        bt.alpha = shown;
        bt.halign = plat::HAlign::Center;
        bt.valign = plat::VAlign::Middle;
        gx.text((x1 + x2) / 2, (y1 + y2) / 2 + press, label, bt);
    }
}

void ob_textbox::destroy() {}

void ob_questionbox::create() { ob_textbox::create(); }

void ob_questionbox::alarm(int n) {
    // One frame after opening the asker runs again, while its question is open.
    if (n == 0)
        if (plat::Instance* m = master.get_any()) plat::engine().activate(m);
}

void ob_questionbox::destroy() {}

void ob_questionbox::answer() {
    // An asker that is gone by now gets nothing.
    if (plat::Instance* m = master.get_any()) m->alarm_set(result == 1 ? yes_alarm : no_alarm, 2);
}

void show_message_async_new(const std::string& text) {
    if (ob_message* open = open_message_box()) {
        open->text = text;
        return;
    }
    const plat::View& v = view0();
    auto* m = plat::instance_create<ob_message>(v.x + v.w / 2, v.y + v.h / 2);
    m->text = text;
    m->open_modal();
    if (g::show_junket == 1) {
        hide_junket_panel();
        m->live_backdrop = true;
    }
}

ob_questionbox* show_question_async_new(const std::string& text, plat::Instance* master, int yes_alarm,
                                        int no_alarm) {
    const plat::View& v = view0();
    auto* q = plat::instance_create<ob_questionbox>(v.x + v.w / 2, v.y + v.h / 2);
    q->text = text;
    q->master = master;
    q->yes_alarm = yes_alarm;
    q->no_alarm = no_alarm;
    q->open_modal();
    if (g::show_junket == 1) {
        q->junket_hidden = 1;
        q->live_backdrop = true;
        g::show_junket = 0;
        hide_junket_panel();
    }
    q->alarm_set(0, 1);
    return q;
}

// ---------------- keypad ----------------

namespace {
// Keys 0..9 are the digits, 10 Backspace, 11 Go; the grid's rows and columns of each.
constexpr int kKeyRow[12] = {2, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1};
constexpr int kKeyCol[12] = {3, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 3};
constexpr int kBackspace = 10, kGo = 11;
}  // namespace

void ob_keyboard::create() { depth = kDialogDepth; }

double ob_keyboard::keypad_height() const {
    const plat::Engine& e = plat::engine();
    const double vh = e.views[0].h;
    const double banner = banner_gui_h() * vh / std::max(1, e.gui_h());
    return 0.33 * vh + banner;
}

double ob_keyboard::keypad_top() const {
    const plat::View& v = view0();
    return v.y + v.h - keypad_height() * fase;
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
            if (junket_hidden == 1) {
                g::show_junket = 1;
                show_junket_panel();
            }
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
    gx.gradient_rect(v.x, top, v.x + v.w, band, 0x1A2C4A, 0x0B1526);
    gx.rect(v.x, band, v.x + v.w, v.y + v.h, 0x04070C);
    gx.line(v.x, top + 1, v.x + v.w, top + 1, 3, look::gold_mid, 0.9);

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
            plat::TextStyle st;
            st.face = plat::Face::SansBold;
            st.size = k == kGo ? 24 : 28;
            st.halign = plat::HAlign::Center;
            st.valign = plat::VAlign::Middle;
            gx.text(cx, cy, k == kGo ? "Go" : std::string(1, static_cast<char>('0' + k)), st);
        }
    }

    // The entry: a line, the typed text above it and the prompt below.
    const double L = entry_line_y();
    // A plate behind the entry keeps it readable over any screen.
    gx.sprite(entry_plate.get(v.w - 120, 168), 0, v.x + 60, L - 112, 1, 1, 0, 0xFFFFFF, fase);
    gx.line(v.x + 100, L, v.x + v.w - 100, L, 2, look::gold_mid, fase);
    plat::TextStyle big;
    big.face = plat::Face::SansBold;
    big.size = 40;
    big.color = valid ? 0xFFFFFF : 0xFF4646;
    big.alpha = fase;
    big.halign = plat::HAlign::Center;
    big.valign = plat::VAlign::Bottom;
    gx.text(v.x + v.w / 2, L - 4, input_str, big);
    plat::TextStyle small;
    small.face = plat::Face::Sans;
    small.size = 17;
    small.color = 0xE6E1D3;
    small.alpha = fase;
    small.halign = plat::HAlign::Center;
    small.valign = plat::VAlign::Top;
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
    if (g::show_junket == 1) {
        k->junket_hidden = 1;
        k->live_backdrop = true;
        g::show_junket = 0;
        hide_junket_panel();
    }
    k->alarm_set(0, 1);
    return k;
}

// ---------------- toast ----------------

void ob_toast::create() {
    depth = kDialogDepth;
    const plat::Engine& e = plat::engine();
    scale = e.system == plat::SystemType::Desktop ? 1.0 : e.gui_h() / 1024.0;
}

void ob_toast::step() {
    const double ticks = frame_ticks();
    switch (dir) {
        case Dir::fading_in:
            opacity += 0.06 * ticks;
            if (opacity > 1) {
                opacity = 1;
                dir = Dir::holding;
            }
            break;
        case Dir::holding:
            time -= ticks;
            if (time < 0) dir = Dir::fading_out;
            break;
        case Dir::fading_out:
            opacity -= 0.06 * ticks;
            if (opacity < 0) plat::instance_destroy(this);
            break;
    }
}

void ob_toast::draw_gui() {
    plat::Gfx& gx = plat::gfx();
    const plat::Engine& e = plat::engine();
    const double a = std::clamp(opacity, 0.0, 1.0);
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 15;
    st.color = 0xFFFFFF;
    st.alpha = a;
    st.scale = scale;
    st.halign = plat::HAlign::Center;
    st.valign = plat::VAlign::Middle;
    // The pill keeps a margin from the display's edges: a text wider than that wraps onto more
    // lines, and the pill grows upwards from its one-line place to hold them.
    const double pad = 32 * scale, margin = 8 * scale, one_h = 26 * scale, line_h = 22 * scale;
    const double room = std::max(1.0, e.gui_w() - 2 * (margin + pad));
    const std::vector<std::string> lines = gx.wrap(text, room, st);
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, gx.text_width(l, st));
    const double extra = line_h * static_cast<double>(lines.size() - 1) / 2;
    const double cx = std::round(e.gui_w() / 2.0);
    const double cy = std::round(e.gui_h() - 64 * scale - banner_gui_h() - extra);
    const double half = std::round(std::min(std::round(widest / scale + 64) / 2 * scale, e.gui_w() / 2.0 - margin));
    const double hh = one_h + extra;
    gx.round_rect(cx - half, cy - hh, cx + half, cy + hh, one_h, 0x0B1526, 0.88 * a);
    gx.round_rect(cx - half, cy - hh, cx + half, cy + hh, one_h, look::gold_mid, 0.9 * a, true,
                  std::max(1.0, 1.5 * scale));
    if (lines.size() == 1)
        gx.text(cx, cy - 2 * scale, text, st);
    else
        gx.text_ext(cx, cy - 2 * scale, text, line_h, room, st);
}

void toast(const std::string& text, double seconds) {
    auto* t = plat::instance_create<ob_toast>(0, 0);
    t->text = text;
    t->time = seconds * 60;
}

}  // namespace shell

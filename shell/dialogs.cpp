#include "shell/dialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"
#include "shell/dialog_parts.h"
#include "shell/geometry.h"
#include "shell/globals.h"
#include "shell/look.h"

namespace shell {

using namespace dialog_parts;

const char* const kDialogKeepAwake[4] = {"ob_iap", "ob_bar", "ob_draw_options", "ob_viewer_menu"};

namespace {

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

// The junket's panel (view 2), hidden while a dialog covers the table.
void hide_junket_panel() { plat::engine().views[2].visible = false; }
void show_junket_panel() { plat::engine().views[2].visible = true; }

}  // namespace

// ---------------- what the modal dialogs share ----------------

ob_modal::~ob_modal() = default;

void ob_modal::open_modal() {
    depth = kDialogDepth;
    // The touch that opened the dialog is the dialog's: its hold and its lift answer nothing.
    plat::engine().take_touch();
    // Null before the first copy or after it was lost. Over the junket's panel the box draws the
    // frozen screen as it stands (the copy shows the panel the box hides): no copy is made for it.
    bg_pause = g::show_junket == 1 ? nullptr : plat::gfx().screen_copy_picture();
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

void ob_modal::hide_junket_while_open() {
    if (g::show_junket != 1) return;
    junket_hidden = 1;
    live_backdrop = true;
    g::show_junket = 0;
    hide_junket_panel();
}

void ob_modal::give_back_junket() {
    if (junket_hidden != 1) return;
    g::show_junket = 1;
    show_junket_panel();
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
                give_back_junket();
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

// The message and question boxes' frame.
PlatePicture box_picture("dialog_box_frame", 6, 10, [](double w, double h) { paint_box_frame(0, 0, w, h, 1); });

// The box around a text of `lines` lines `line_h` apart, centred in view 0: grown upwards for long
// texts; the text's top.
struct BoxPlace {
    double left, top, right, bottom, text_top;
};
BoxPlace box_place(double lines, double line_h) {
    const plat::View& v = view0();
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    const double text_top = cy - 64 - lines * line_h / 2;
    return {cx - 310, std::min(cy - 170, text_top - 44), cx + 310, cy + 140, text_top};
}

constexpr double kLineH = 32, kTextW = 540;

plat::TextStyle body_style() {
    plat::TextStyle st;
    st.face = plat::Face::SansBold;
    st.size = 19;
    st.color = 0xF4F1E8;
    st.halign = plat::HAlign::Center;
    return st;
}

plat::TextStyle button_style() {
    plat::TextStyle bt;
    bt.face = plat::Face::SansBold;
    bt.size = 22;
    bt.halign = plat::HAlign::Center;
    bt.valign = plat::VAlign::Middle;
    return bt;
}

}  // namespace

void foresee_dialogs() {
    // A text of up to three lines takes the box of one.
    const BoxPlace b = box_place(1, kLineH);
    plat::Gfx& gx = plat::gfx();
    gx.foresee_picture(box_picture.get(b.right - b.left, b.bottom - b.top).name, 0);
    for (const char* label : {"Ok", "Yes", "No"}) gx.foresee_text(label, button_style());
}

void foresee_box_text(const std::string& text) {
    plat::Gfx& gx = plat::gfx();
    const plat::TextStyle st = body_style();
    for (const std::string& line : gx.wrap(with_line_breaks(text), kTextW, st)) gx.foresee_text(line, st);
}

void ob_textbox::draw_box(const std::vector<std::pair<std::string, double>>& buttons) {
    plat::Gfx& gx = plat::gfx();
    const plat::View& v = view0();
    const double cx = v.x + v.w / 2;
    draw_snapshot();
    gx.rect(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, 0x000000, 0.66 * shown);

    plat::TextStyle st = body_style();
    st.alpha = shown;
    const std::string body = with_line_breaks(text);
    const double lines = std::max<double>(1, static_cast<double>(gx.wrap(body, kTextW, st).size()));

    // The box: navy with a gold double frame.
    const BoxPlace b = box_place(lines, kLineH);
    gx.sprite(box_picture.get(b.right - b.left, b.bottom - b.top), 0, b.left, b.top, 1, 1, 0, 0xFFFFFF, shown);
    gx.text_ext(cx, b.text_top, body, kLineH, kTextW, st);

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
        plat::TextStyle bt = button_style();
        bt.alpha = shown;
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
    q->hide_junket_while_open();
    q->alarm_set(0, 1);
    return q;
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

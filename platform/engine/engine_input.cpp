// The engine's input: touches and keys queued for the next frame, the window and the port, and
// the mapping between GUI and room units.
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/engine/gfx.h"

namespace plat {

// Turns a display x into one within the port, held to its edges, so a touch begun inside may slide
// onto a band: with port_left_ 100 and window_w 600, x 50 gives 0 and 720 gives 599.
double Engine::port_x_of(double x) const {
    if (!boxed_) return x;
    return std::clamp(x - port_left_, 0.0, static_cast<double>(window_w) - 1);
}

void Engine::input_touch_down(double x, double y) {
    // Settled once, when the touch begins; its moves and its release go by this flag wherever they
    // land.
    touch_.in_band = boxed_ && (x < port_left_ || x >= port_left_ + window_w);
    if (touch_.in_band) return;
    touch_.down_event = true;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_touch_move(double x, double y) {
    if (touch_.in_band) return;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_touch_up(double x, double y) {
    if (touch_.in_band) {
        touch_.in_band = false;
        return;
    }
    touch_.up_event = true;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_key_down(KeyEvent k) { keys_down_.push_back(k); }
void Engine::input_key_up(KeyEvent k) { keys_up_.push_back(k); }

void Engine::set_window_size(int w, int h) {
    window_w = w > 0 ? w : 720;
    window_h = h > 0 ? h : 1280;
    // Any port set before is undone here, so set_port has to come after this call.
    port_left_ = 0;
    boxed_ = false;
    gfx().resize(window_w, window_h);
}

void Engine::set_port(int display_w, int port_w) {
    if (port_w <= 0 || port_w >= display_w) port_w = display_w;
    port_left_ = (display_w - port_w) / 2;
    boxed_ = port_w < display_w;
    window_w = port_w;
    gfx().set_port(port_left_, port_w);
}

void Engine::gui_to_room(double gx, double gy, double& rx, double& ry) const {
    const View& v = views[0];
    // GUI to port pixels, then to view units, so neither divisor may be zero: window 720, port 720
    // and view 1440 put gx 100 at v.x + 200.
    const double sx = v.port_w / static_cast<double>(window_w) * (v.w / v.port_w);
    const double sy = v.port_h / static_cast<double>(window_h) * (v.h / v.port_h);
    rx = v.x + gx * sx;
    ry = v.y + gy * sy;
}

void Engine::room_to_gui(double rx, double ry, double& gx, double& gy) const {
    const View& v = views[0];
    gx = (rx - v.x) * window_w / v.w;
    gy = (ry - v.y) * window_h / v.h;
}

// Worked out anew at each call, so it changes when the view moves under a still finger.
double Engine::mouse_x() const {
    double rx, ry;
    gui_to_room(touch_.gx, touch_.gy, rx, ry);
    return rx;
}
double Engine::mouse_y() const {
    double rx, ry;
    gui_to_room(touch_.gx, touch_.gy, rx, ry);
    return ry;
}

std::vector<Instance*> Engine::under_touch() const {
    const double mx = mouse_x(), my = mouse_y();
    std::vector<Instance*> out;
    for (Instance* i : instances_)
        if (i->alive_ && i->active_ && i->contains_point(mx, my)) out.push_back(i);
    return out;
}

}  // namespace plat

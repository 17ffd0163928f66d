#include "shell/geometry.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "shell/globals.h"

namespace shell {

void adjust_view_portrait(double view_w, double window_w, double window_h) {
    plat::Engine& e = plat::engine();
    if (e.system == plat::SystemType::Android || e.system == plat::SystemType::Ios) {
        g::display_w = e.device_w;
        g::display_h = e.device_h;
    } else {
        g::display_w = window_w;
        g::display_h = window_h;
        e.set_window_size(static_cast<int>(window_w), static_cast<int>(window_h));
    }
    if (g::display_w == 0) g::display_w = 720;
    if (g::display_h == 0) g::display_h = 1280;

    // A display shorter than 16:9 (a tablet) shows the world in a centred port of 16:9, as high as
    // the display, with bands either side: every screen is laid out for a view of at least 16:9, so
    // the view stays W x 16/9 there. Displays of 16:9 and taller use their whole width.
    const bool pillarbox = g::display_h * 9 < g::display_w * 16;
    e.set_port(static_cast<int>(g::display_w),
               pillarbox ? static_cast<int>(std::lround(g::display_h * 9 / 16)) : static_cast<int>(g::display_w));
    const double vh = pillarbox ? view_w * 16 / 9 : view_w * g::display_h / g::display_w;
    plat::View& v0 = e.views[0];
    v0.visible = true;
    v0.x = v0.y = 0;
    v0.w = v0.port_w = view_w;
    v0.h = v0.port_h = vh;
    v0.port_x = v0.port_y = 0;
    // Evaluated left to right, as the layout's offsets were tuned with.
    g::y0 = std::round(120 * vh / g::display_h * e.gui_h() / 1280);
    plat::View& v1 = e.views[1];
    v1.w = v1.port_w = v0.w;
    v1.h = v1.port_h = v0.h;
    plat::gfx().set_raster_scale(e.gui_w() / view_w);
}

double view_height() { return plat::engine().views[0].h; }

double get_x_gui(double x) {
    const plat::View& v = plat::engine().views[0];
    return (x - v.x) * plat::engine().gui_w() / v.w;
}
double get_y_gui(double y) {
    const plat::View& v = plat::engine().views[0];
    return (y - v.y) * plat::engine().gui_h() / v.h;
}
double get_x_display(double x) {
    const plat::Engine& e = plat::engine();
    const plat::View& v = e.views[0];
    // On a pillarboxed display the view fills the port, which stands port_left pixels in.
    if (e.pillarboxed()) return std::round(e.port_left() + (x - v.x) * e.gui_w() / v.w);
    return std::round((x - v.x) * g::display_w / v.w);
}
double get_y_display(double y) {
    const plat::View& v = plat::engine().views[0];
    return std::round((y - v.y) * g::display_h / v.h);
}

double device_mouse_raw_x_gui(int touch) { return touch == 0 ? plat::engine().touch_gui_x() : 0; }
double device_mouse_raw_y_gui(int touch) { return touch == 0 ? plat::engine().touch_gui_y() : 0; }

bool mouse_over_gui_ext(double x, double y, double w, double h, int touch) {
    const plat::Engine& e = plat::engine();
    if (touch != 0) return false;
    if (!(e.touch_held() || e.touch_pressed() || e.touch_released())) return false;
    const double tx = e.touch_gui_x(), ty = e.touch_gui_y();
    return x < tx && tx < x + w && y < ty && ty < y + h;
}

bool in_rectangle(double left, double top, double right, double bottom) {
    const double mx = plat::engine().mouse_x(), my = plat::engine().mouse_y();
    return left < mx && mx < right && top < my && my < bottom;
}

bool in_rectangle_device(double left, double top, double right, double bottom, int touch) {
    if (touch != 0) return false;
    return in_rectangle(left, top, right, bottom);
}

}  // namespace shell

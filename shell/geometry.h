// Fitting the 720-unit-wide portrait world to the display, and the strict hit tests of buttons,
// menus and dialogs. View units: the world; GUI units: pixels of the port that shows the app (the
// whole display, or its centred 16:9 part on a shorter display; raw touch positions, from the port's
// left edge); display pixels: the device, or the window elsewhere.
#pragma once

namespace shell {

// The portrait set-up: the display size, view 0 (and view 1) of W units by W x display h / display w,
// `y0`, and the drawing canvas. Called by ob_views with (720, 480, 854). A display shorter than 16:9
// shows the view, W x 16/9 units, in a centred port of 16:9 as high as the display (the GUI layer
// is that port too); the bands either side take no touches.
void adjust_view_portrait(double view_w, double window_w, double window_h);

double view_height();
double get_x_gui(double x);
double get_y_gui(double y);
double get_x_display(double x);
double get_y_display(double y);
double device_mouse_raw_x_gui(int touch);
double device_mouse_raw_y_gui(int touch);
// Strictly inside the GUI rectangle, for a touch that is held, went down or was released this frame.
bool mouse_over_gui_ext(double x, double y, double w, double h, int touch);
// The pointer's room position strictly inside (left, top)-(right, bottom).
bool in_rectangle(double left, double top, double right, double bottom);
bool in_rectangle_device(double left, double top, double right, double bottom, int touch);

}  // namespace shell

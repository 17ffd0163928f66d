// The frame log and the headless harness: frames stepped one after another, with input from a
// script or a test.
#include "platform/engine/host.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/vars.h"

namespace plat {
namespace {

// Set by SIGTERM and SIGINT in a headless run: the harness ends the game at the next frame.
std::atomic<bool> g_quit_signal{false};
// A signal can interrupt the program at almost any point, so the handler only sets the flag;
// frames() picks it up between two frames and ends the game there.
void on_quit_signal(int) { g_quit_signal = true; }

// A point of the room in view 0, as the window reports a touch there: in display pixels.
std::pair<double, double> display_point(double x, double y) {
    double gx, gy;
    engine().room_to_gui(x, y, gx, gy);
    // The GUI x gets the port's left offset added to give a display x; y is passed on as it is.
    return {gx + engine().port_left(), gy};
}

}  // namespace

void Harness::stop_on_quit_signals() {
    std::signal(SIGTERM, on_quit_signal);
    std::signal(SIGINT, on_quit_signal);
}

bool FrameLog::open(const std::string& path) {
    // Closing first lets one log be opened again on another path without leaking the earlier file.
    close();
    f_ = std::fopen(path.c_str(), "w");
    if (f_) std::fprintf(f_, "# frame screen logic_ms draw_ms\n");
    return f_ != nullptr;
}

void FrameLog::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

void FrameLog::before_frame() {
    // The name is copied now because the frame itself may change the screen, and its cost belongs
    // to the screen it started on.
    if (f_) screen_ = engine().screen_name();
}

void FrameLog::after_frame() {
    if (!f_) return;
    const Engine& e = engine();
    // An empty screen name is written as "-", so the line keeps its four fields for a reader that
    // splits on spaces.
    std::fprintf(f_, "%llu %s %.3f %.3f\n", static_cast<unsigned long long>(e.frame()),
                 screen_.empty() ? "-" : screen_.c_str(), e.last_logic_ms(), e.last_draw_ms());
}

bool Harness::stopped() const {
    // The limit is compared with the engine's total frame count, not with the frames of one call:
    // with a limit of 600 and the engine at 590, frames(30) runs only 10.
    return engine().ended() || (frame_limit >= 0 && static_cast<long long>(engine().frame()) >= frame_limit);
}

void Harness::frames(long long n) {
    for (long long i = 0; i < n && !stopped(); ++i) {
        // A quit signal ends the game as the window's close does: its end events run in this frame.
        if (g_quit_signal.exchange(false)) engine().end_game();
        handle_app_events();
        // A pass in the background still uses up one of the n, so a script's wait ends even if the
        // app never returns to the foreground.
        if (in_background()) continue;
        engine().set_delta_seconds(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        if (frame_log) frame_log->before_frame();
        engine().run_frame();
        if (frame_log) frame_log->after_frame();
        // The sleep is measured from the frame's start, so work counts towards the 16666
        // microseconds: a frame that took 5000 sleeps about 11666 more, and one that ran over does
        // not sleep.
        if (pace || (pace_while_ahead && rasterising_ahead()))
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / 60));
        // The clock moves by the same step the engine was given, whatever the real time spent, so
        // 60 frames make one second.
        advance_clock_override(1.0 / 60.0);
        if (after_frame) after_frame();
    }
}

void Harness::press(double x, double y) {
    const auto [dx, dy] = display_point(x, y);
    // Input goes in before the frame is stepped, so that frame can react to it.
    engine().input_touch_down(dx, dy);
    frame();
}

void Harness::release(double x, double y) {
    const auto [dx, dy] = display_point(x, y);
    engine().input_touch_up(dx, dy);
    frame();
}

void Harness::move(double x, double y) {
    const auto [dx, dy] = display_point(x, y);
    engine().input_touch_move(dx, dy);
    frame();
}

void Harness::tap(double x, double y) {
    // A tap takes two frames, one with the finger down and one after it lifts.
    press(x, y);
    release(x, y);
}

bool Harness::tap_on(const std::string& kind, double dx, double dy) {
    const Kind* k = engine().kind_by_name(kind);
    // An unknown kind and a kind without an instance both end in false, with no frame run.
    Instance* i = k ? engine().first_of(k) : nullptr;
    if (!i) return false;
    double l, t, r, b;
    // With bounds from 10 to 50 across and dx 5, the tap lands at x 35; an instance that reports
    // no bounds is tapped at its own position instead.
    if (i->bounds(l, t, r, b)) tap((l + r) / 2 + dx, (t + b) / 2 + dy);
    else tap(i->x + dx, i->y + dy);
    return true;
}

void Harness::key(const KeyEvent& k) {
    engine().input_key_down(k);
    frame();
    engine().input_key_up(k);
    frame();
}

void Harness::back() { key(KeyEvent{Key::Back, 0}); }

bool Harness::shot(const std::string& path) {
    if (!engine().raster) {
        // Drawing was skipped: draw the current frame once more, without running its events twice.
        return false;
    }
    return gfx().save_frame_png(path);
}

bool Harness::dump(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    f << vars().dump();
    // A failed open leaves the stream in its failed state and the write does nothing, so this
    // check reports that too.
    return static_cast<bool>(f);
}

bool Harness::run_script(const std::vector<ScriptCommand>& cmds, std::string& err) {
    for (const ScriptCommand& c : cmds) {
        // Reaching the frame limit or the game's end is no failure: the remaining commands, shots
        // and dumps included, are skipped.
        if (stopped()) return true;
        const std::string where = "line " + std::to_string(c.line) + ": ";
        switch (c.type) {
            // The fraction is cut off, so 2.9 waits 2 frames, and zero or less waits none.
            case ScriptCommand::Wait: frames(static_cast<long long>(c.a)); break;
            case ScriptCommand::Tap: tap(c.a, c.b); break;
            case ScriptCommand::Press: press(c.a, c.b); break;
            case ScriptCommand::Release: release(c.a, c.b); break;
            case ScriptCommand::Move: move(c.a, c.b); break;
            case ScriptCommand::TapOn:
                if (!tap_on(c.text, c.a, c.b)) {
                    err = where + "no active instance of " + c.text;
                    return false;
                }
                break;
            case ScriptCommand::Back: back(); break;
            case ScriptCommand::Key: {
                KeyEvent k;
                key_from_name(c.text, k);
                key(k);
                break;
            }
            // Shots and dumps step no frame; they record the state the previous command left.
            case ScriptCommand::Shot:
                if (!shot(c.text)) {
                    err = where + "cannot save " + c.text;
                    return false;
                }
                break;
            case ScriptCommand::Dump:
                if (!dump(c.text)) {
                    err = where + "cannot write " + c.text;
                    return false;
                }
                break;
        }
    }
    return true;
}

}  // namespace plat

// Runs the engine in one of two back ends: a window (SDL2 video and audio, real time) or headless
// (no display or audio device, frames stepped as fast as the CPU allows, the clock advancing 1/60 s a
// frame, input from a script). The same binary does both.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace plat {

struct HostOptions {
    bool headless = false;
    std::string storage;  // empty: the system's preference folder
    bool seed_set = false;
    uint64_t seed = 0;
    long long frames = -1;  // stop after this many frames (-1: no limit)
    bool display_set = false;
    int display_w = 0, display_h = 0;
    bool system_set = false;  // else the system SDL runs on
    SystemType system = SystemType::Desktop;
    std::string play_file;
    bool trace = false;
    std::string write_log;  // tests: the storage's log of the writes asked for and done (see set_write_log)
    long exit_at_write_step = -1;  // tests: the process ends at this write step, as a kill would
    bool start_date_set = false;
    double start_date = 0;  // headless: the clock's start (date-time value)
    std::string frame_times;  // the frame log's file (empty: none)
    bool pace = false;  // headless: every frame lasts at least 1/60 s of the wall clock, as on a display
};

// The frame log: one line a frame, "FRAME SCREEN LOGIC_MS DRAW_MS" (the engine's frame count once
// the frame ran, the screen it ran on, and what its logic and its drawing cost), under a "#" line
// that names the columns. Speed figures are read from it.
class FrameLog {
public:
    FrameLog() = default;
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    ~FrameLog() { close(); }
    bool open(const std::string& path);
    void close();
    bool is_open() const { return f_ != nullptr; }
    // Around each frame: the screen it runs on is noted before, its line written after.
    void before_frame();
    void after_frame();

private:
    std::FILE* f_ = nullptr;
    std::string screen_;
};

// Parses the command line; false with a message on a bad option.
bool parse_host_options(const std::vector<std::string>& args, HostOptions& o, std::string& err);

// One parsed line of an input script.
struct ScriptCommand {
    enum Type { Wait, Tap, Press, Release, Move, TapOn, Back, Key, Shot, Dump } type;
    double a = 0, b = 0;
    std::string text;
    int line = 0;
};
// Parses a script; false with "line N: ..." on the first bad line.
bool parse_script(const std::string& text, std::vector<ScriptCommand>& out, std::string& err);

// Steps frames and injects input: the headless harness the app and the tests share.
class Harness {
public:
    void frames(long long n);
    void frame() { frames(1); }
    // Room coordinates of view 0.
    void tap(double x, double y);
    void press(double x, double y);
    void release(double x, double y);
    // The held finger moves to a point (room units) and one frame runs: scrolls and drags.
    void move(double x, double y);
    // Taps the centre of the first active instance of a kind, moved by (dx, dy) room units; false
    // when there is none.
    bool tap_on(const std::string& kind, double dx = 0, double dy = 0);
    void back();
    void key(const KeyEvent& k);
    bool shot(const std::string& path);
    bool dump(const std::string& path);
    // Runs a whole script; false with a message naming the line on the first failing command.
    bool run_script(const std::vector<ScriptCommand>& cmds, std::string& err);
    // From this call on, SIGTERM and SIGINT end the game at the next frame stepped, as the window's
    // close does.
    static void stop_on_quit_signals();

    long long frame_limit = -1;  // frames stop once engine().frame() reaches it
    FrameLog* frame_log = nullptr;  // each frame stepped gets its line there
    std::function<void()> after_frame;  // called after each frame stepped (a recorder's look)
    // While pictures are rasterised ahead, a frame lasts 1/60 s of the clock, as it does on a
    // display: the worker gets the idle time a phone gives it (the app run headless sets it).
    bool pace_while_ahead = false;
    // Every frame lasts at least 1/60 s of the clock: the wall time to a screen is what a display
    // running at 60 frames a second would take to reach it.
    bool pace = false;
    bool stopped() const;
};

// Key names of scripts and the window: "back", "left", "right", "up", "down", "enter", "space",
// "backspace", or a
// single letter or digit.
bool key_from_name(const std::string& name, KeyEvent& out);

// Starts the platform's services for a headless run in-process (tests): timers and events, no
// display or audio device. Safe to call more than once.
bool init_platform_headless();
// The system may stop the app without a word once it is in the background: from this call on, the
// storage's queued writes go to the disk as the app is sent there (or told that it ends or that
// memory runs low). The windowed app calls it at start-up.
void drain_writes_when_sent_to_background();
// Test hook: the system's word that the app goes to the background, as a phone sends it.
void send_to_background_for_tests();

// The phone's lifecycle, as the system tells it through SDL. In the background no frame runs (the
// harness's frames pass without one: nothing is drawn, no sound starts, the clock stands), sound is
// paused and the storage's queued writes are on disk; back in the foreground the next frame is drawn
// in full and frames run again. The window's loop and the harness handle the events every frame.
enum class AppEvent { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground };
bool in_background();
// Handles the lifecycle events waiting on SDL's queue, leaving every other event there.
void handle_app_events();
// Puts the event on SDL's queue, as the system sends it (tests).
void push_app_event(AppEvent what);

// Sets up the back end and the services from the options, calls `init` (which registers the screens)
// and runs until the app ends, the frame limit or the script's end. Returns the process exit code.
int host_main(const HostOptions& o, const std::function<void()>& init, const std::string& first_screen);

}  // namespace plat

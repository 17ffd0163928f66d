#include "platform/engine/host.h"

#include <SDL.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/vars.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>
#endif

namespace plat {
namespace {

// A whole number a long long holds: plain digits are read exactly, other number forms ("1e3") as
// a real that must be whole; 2^63 and beyond, either way, is refused (the cast would be undefined).
bool parse_int(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    long long n = 0;
    const auto r = std::from_chars(b, e, n);
    if (r.ptr == e && b != e) {
        if (r.ec != std::errc()) return false;
        out = n;
        return true;
    }
    double v = 0;
    if (!parse_number(s, v) || v != std::floor(v)) return false;
    if (v < -9223372036854775808.0 || v >= 9223372036854775808.0) return false;
    out = static_cast<long long>(v);
    return true;
}

// Set by SIGTERM and SIGINT in a headless run: the harness ends the game at the next frame.
std::atomic<bool> g_quit_signal{false};
void on_quit_signal(int) { g_quit_signal = true; }

// Unsigned whole numbers joined by `sep` and nothing else ("1080x2400", "2026-12-27"); false when a
// field is missing, empty, signed or beyond an int.
template <typename... Ints>
bool read_fields(const std::string& s, char sep, Ints&... fields) {
    const char* p = s.data();
    const char* e = p + s.size();
    bool ok = true, first = true;
    auto one = [&](int& out) {
        if (!ok) return;
        if (!first && (p == e || (*p != sep && !(sep == 'x' && *p == 'X')))) {
            ok = false;
            return;
        }
        if (!first) ++p;
        first = false;
        if (p == e || *p < '0' || *p > '9') {
            ok = false;
            return;
        }
        const auto r = std::from_chars(p, e, out);
        ok = r.ec == std::errc();
        p = r.ptr;
    };
    (one(fields), ...);
    return ok && p == e;
}

}  // namespace

bool key_from_name(const std::string& n, KeyEvent& out) {
    std::string s;
    for (char c : n) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out = KeyEvent{};
    if (s == "back") out.key = Key::Back;
    else if (s == "left") out.key = Key::Left;
    else if (s == "right") out.key = Key::Right;
    else if (s == "up") out.key = Key::Up;
    else if (s == "down") out.key = Key::Down;
    else if (s == "enter") out.key = Key::Enter;
    else if (s == "space") out.key = Key::Space;
    else if (s == "backspace") out.key = Key::Backspace;
    else if (s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0]))) {
        out.key = Key::Char;
        out.ch = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    } else {
        return false;
    }
    return true;
}

bool parse_host_options(const std::vector<std::string>& args, HostOptions& o, std::string& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                err = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--write-log") {
            if (!value(o.write_log)) return false;
        } else if (a == "--exit-at-write-step") {
            long long n = 0;
            if (!value(v) || !parse_int(v, n) || n < 0)
                return err.empty() ? (err = "--exit-at-write-step takes a whole number from 0", false) : false;
            o.exit_at_write_step = static_cast<long>(n);
        } else if (a == "--storage") {
            if (!value(o.storage)) return false;
        } else if (a == "--seed") {
            long long s = 0;
            if (!value(v) || !parse_int(v, s))
                return err.empty()
                           ? (err = "--seed takes a whole number from -9223372036854775808 to 9223372036854775807", false)
                           : false;
            o.seed_set = true;
            o.seed = static_cast<uint64_t>(s);
        } else if (a == "--frames") {
            long long f = 0;
            if (!value(v) || !parse_int(v, f) || f < 0)
                return err.empty() ? (err = "--frames takes a whole number from 0 to 9223372036854775807", false) : false;
            o.frames = f;
        } else if (a == "--display") {
            if (!value(v)) return false;
            // No phone has a side beyond 4096 pixels; far larger ones overflow the rasteriser.
            int w = 0, h = 0;
            if (!read_fields(v, 'x', w, h) || w < 1 || w > 4096 || h < 1 || h > 4096) {
                err = "--display takes WxH, each from 1 to 4096";
                return false;
            }
            o.display_set = true;
            o.display_w = w;
            o.display_h = h;
        } else if (a == "--system") {
            if (!value(v)) return false;
            o.system_set = true;
            if (v == "android") o.system = SystemType::Android;
            else if (v == "ios") o.system = SystemType::Ios;
            else if (v == "desktop") o.system = SystemType::Desktop;
            else {
                err = "--system takes android, ios or desktop";
                return false;
            }
        } else if (a == "--play") {
            if (!value(o.play_file)) return false;
        } else if (a == "--frame-times") {
            if (!value(o.frame_times)) return false;
        } else if (a == "--date") {
            if (!value(v)) return false;
            // Days of four-digit years from the date-time values' first year: what the date texts show.
            int y = 0, m = 0, d = 0;
            if (!read_fields(v, '-', y, m, d) || y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 ||
                d != date_parts(date_create(y, m, d, 12, 0, 0)).day) {
                err = "--date takes a day YYYY-MM-DD from 1900-01-01 to 9999-12-31";
                return false;
            }
            o.start_date_set = true;
            o.start_date = date_create(y, m, d, 12, 0, 0);
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    return true;
}

bool parse_script(const std::string& text, std::vector<ScriptCommand>& out, std::string& err) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        const auto hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        std::vector<std::string> argv;
        for (std::string w; words >> w;) argv.push_back(w);
        ScriptCommand c{ScriptCommand::Wait, 0, 0, "", n};
        auto bad = [&](const std::string& why) {
            err = "line " + std::to_string(n) + ": " + why + ": " + raw;
            return false;
        };
        auto two_numbers = [&]() {
            return argv.size() == 2 && parse_number(argv[0], c.a) && parse_number(argv[1], c.b);
        };
        if (cmd == "wait") {
            long long f = 0;
            // The count is kept as a real: up to 2^53 it is held exactly.
            if (argv.size() != 1 || !parse_int(argv[0], f) || f < 0 || f > 9007199254740992LL)
                return bad("wait takes a frame count from 0 to 9007199254740992");
            c.type = ScriptCommand::Wait;
            c.a = static_cast<double>(f);
        } else if (cmd == "tap" || cmd == "press" || cmd == "release" || cmd == "move") {
            if (!two_numbers()) return bad(cmd + " takes X Y");
            c.type = cmd == "tap"       ? ScriptCommand::Tap
                     : cmd == "press"   ? ScriptCommand::Press
                     : cmd == "release" ? ScriptCommand::Release
                                        : ScriptCommand::Move;
        } else if (cmd == "tapon") {
            // An offset from the kind's centre reaches a part of a wide picture (a segment of a
            // selector, a place in the shoe) wherever the layout of the display puts the picture.
            const bool offset = argv.size() == 3 && parse_number(argv[1], c.a) && parse_number(argv[2], c.b);
            if (argv.size() != 1 && !offset) return bad("tapon takes an object kind, and an offset DX DY");
            c.type = ScriptCommand::TapOn;
            c.text = argv[0];
        } else if (cmd == "back") {
            if (!argv.empty()) return bad("back takes nothing");
            c.type = ScriptCommand::Back;
        } else if (cmd == "key") {
            KeyEvent k;
            if (argv.size() != 1 || !key_from_name(argv[0], k)) return bad("key takes a key name");
            c.type = ScriptCommand::Key;
            c.text = argv[0];
        } else if (cmd == "shot" || cmd == "dump") {
            if (argv.size() != 1) return bad(cmd + " takes a file");
            c.type = cmd == "shot" ? ScriptCommand::Shot : ScriptCommand::Dump;
            c.text = argv[0];
        } else {
            return bad("unknown command");
        }
        out.push_back(c);
    }
    return true;
}

// ---------------- the frame log ----------------

bool FrameLog::open(const std::string& path) {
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
    if (f_) screen_ = engine().screen_name();
}

void FrameLog::after_frame() {
    if (!f_) return;
    const Engine& e = engine();
    std::fprintf(f_, "%llu %s %.3f %.3f\n", static_cast<unsigned long long>(e.frame()),
                 screen_.empty() ? "-" : screen_.c_str(), e.last_logic_ms(), e.last_draw_ms());
}

// ---------------- Harness ----------------

bool Harness::stopped() const {
    return engine().ended() || (frame_limit >= 0 && static_cast<long long>(engine().frame()) >= frame_limit);
}

void Harness::frames(long long n) {
    for (long long i = 0; i < n && !stopped(); ++i) {
        // A quit signal ends the game as the window's close does: its end events run in this frame.
        if (g_quit_signal.exchange(false)) engine().end_game();
        handle_app_events();
        if (in_background()) continue;
        engine().set_delta_seconds(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        if (frame_log) frame_log->before_frame();
        engine().run_frame();
        if (frame_log) frame_log->after_frame();
        if (pace_while_ahead && rasterising_ahead())
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / 60));
        advance_clock_override(1.0 / 60.0);
        if (after_frame) after_frame();
    }
}

void Harness::press(double x, double y) {
    double gx, gy;
    engine().room_to_gui(x, y, gx, gy);
    engine().input_touch_down(gx + engine().port_left(), gy);
    frame();
}

void Harness::release(double x, double y) {
    double gx, gy;
    engine().room_to_gui(x, y, gx, gy);
    engine().input_touch_up(gx + engine().port_left(), gy);
    frame();
}

void Harness::move(double x, double y) {
    double gx, gy;
    engine().room_to_gui(x, y, gx, gy);
    engine().input_touch_move(gx + engine().port_left(), gy);
    frame();
}

void Harness::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

bool Harness::tap_on(const std::string& kind, double dx, double dy) {
    const Kind* k = engine().kind_by_name(kind);
    Instance* i = k ? engine().first_of(k) : nullptr;
    if (!i) return false;
    double l, t, r, b;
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
    return static_cast<bool>(f);
}

bool Harness::run_script(const std::vector<ScriptCommand>& cmds, std::string& err) {
    for (const ScriptCommand& c : cmds) {
        if (stopped()) return true;
        const std::string where = "line " + std::to_string(c.line) + ": ";
        switch (c.type) {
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

// ---------------- the app's main loop ----------------

namespace {

KeyEvent key_from_sdl(const SDL_Keysym& ks) {
    KeyEvent k;
    switch (ks.scancode) {
        case SDL_SCANCODE_AC_BACK:
        case SDL_SCANCODE_ESCAPE: k.key = Key::Back; break;
        case SDL_SCANCODE_LEFT: k.key = Key::Left; break;
        case SDL_SCANCODE_RIGHT: k.key = Key::Right; break;
        case SDL_SCANCODE_UP: k.key = Key::Up; break;
        case SDL_SCANCODE_DOWN: k.key = Key::Down; break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: k.key = Key::Enter; break;
        case SDL_SCANCODE_SPACE: k.key = Key::Space; break;
        case SDL_SCANCODE_BACKSPACE: k.key = Key::Backspace; break;
        case SDL_SCANCODE_KP_0: k.key = Key::Char; k.ch = '0'; break;
        case SDL_SCANCODE_KP_1:
        case SDL_SCANCODE_KP_2:
        case SDL_SCANCODE_KP_3:
        case SDL_SCANCODE_KP_4:
        case SDL_SCANCODE_KP_5:
        case SDL_SCANCODE_KP_6:
        case SDL_SCANCODE_KP_7:
        case SDL_SCANCODE_KP_8:
        case SDL_SCANCODE_KP_9:
            k.key = Key::Char;
            k.ch = static_cast<char>('1' + (ks.scancode - SDL_SCANCODE_KP_1));
            break;
        default:
            if (ks.sym >= 'a' && ks.sym <= 'z') {
                k.key = Key::Char;
                k.ch = static_cast<char>(ks.sym - 'a' + 'A');
            } else if (ks.sym >= '0' && ks.sym <= '9') {
                k.key = Key::Char;
                k.ch = static_cast<char>(ks.sym);
            }
    }
    return k;
}

// Runs f with stderr sent to /dev/null and returns what it returns: the sound and display libraries
// SDL tries print lines of their own (ALSA eight on a machine without a sound card), while SDL
// itself reports through SDL_GetError.
template <typename F>
auto quietly(F f) {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
    auto r = f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    return r;
#else
    return f();
#endif
}

// The system the app runs on, as SDL was built for it.
SystemType system_of_sdl() {
    const std::string p = SDL_GetPlatform();
    return p == "Android" ? SystemType::Android : p == "iOS" ? SystemType::Ios : SystemType::Desktop;
}

// A window needs a real display: without one SDL falls back to a driver that shows nothing (and the
// app would run unseen forever), unless that driver was asked for.
bool open_display() {
    if (quietly([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return !invisible || (asked && std::strstr(asked, driver));
}

bool g_background = false;

void on_app_event(Uint32 type) {
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (!g_background) audio_pause(true);
            g_background = true;
            drain_writes();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (g_background) {
                audio_pause(false);
                // The system may have thrown the canvas away meanwhile.
                gfx().redraw_all();
            }
            g_background = false;
            break;
        default: break;
    }
}

}  // namespace

bool in_background() { return g_background; }

void handle_app_events() {
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND) > 0)
        on_app_event(ev.type);
}

void push_app_event(AppEvent what) {
    SDL_Event ev{};
    ev.type = what == AppEvent::WillEnterBackground   ? SDL_APP_WILLENTERBACKGROUND
              : what == AppEvent::DidEnterBackground  ? SDL_APP_DIDENTERBACKGROUND
              : what == AppEvent::WillEnterForeground ? SDL_APP_WILLENTERFOREGROUND
                                                      : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&ev);
}

namespace {
// Pictures are blocks of megabytes, made and freed as screens come and go. The C library would raise
// its threshold for giving a block its own mapping each time such a block is freed, and from then on
// keep every freed picture in its heap, where the memory stays the process's: pixel blocks of
// 256 KiB and more are always mapped apart, so their memory goes back to the system when freed.
void return_freed_pictures() {
#if defined(__GLIBC__)
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)once;
#endif
}
}  // namespace

bool init_platform_headless() {
    return_freed_pictures();
    return SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
}

void drain_writes_when_sent_to_background() {
    // A watch sees the event when the system sends it, before the app is suspended; the frame loop
    // would see it only after the app resumes.
    static bool watching = false;
    if (watching) return;
    watching = true;
    SDL_AddEventWatch(
        [](void*, SDL_Event* ev) {
            switch (ev->type) {
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                case SDL_APP_TERMINATING:
                case SDL_APP_LOWMEMORY: drain_writes(); break;
                default: break;
            }
            return 0;
        },
        nullptr);
}

void send_to_background_for_tests() {
    SDL_Event ev{};
    ev.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&ev);
    SDL_FlushEvent(SDL_APP_WILLENTERBACKGROUND);
}

int host_main(const HostOptions& o, const std::function<void()>& init, const std::string& first_screen) {
    Engine& e = engine();
    // A phone is known from SDL; --system stands in for one in tests.
    const bool on_phone = system_of_sdl() != SystemType::Desktop;
    e.system = o.system_set ? o.system : system_of_sdl();
    if (o.trace) {
        e.debug_sink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        e.set_screen_change_hook([](const std::string& name, uint64_t frame) {
            std::fprintf(stderr, "screen %s frame %llu\n", name.c_str(), static_cast<unsigned long long>(frame));
        });
    }

    // Random numbers: from entropy unless a seed is given.
    rng_seed_fixed() = o.seed_set;
    if (o.seed_set) {
        rng().seed_with(o.seed);
    } else {
        std::random_device rd;
        rng().seed_with((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(SDL_GetPerformanceCounter()));
    }

    // Android's Back button comes to the app as a key (Back navigates); a phone shows it upright.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    return_freed_pictures();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (!o.headless && !open_display()) {
        std::fprintf(stderr, "no display: use --headless\n");
        SDL_Quit();
        return 1;
    }

    // Storage folder.
    std::string storage = o.storage;
    if (storage.empty()) {
        if (char* p = SDL_GetPrefPath("baccarat", "baccarat")) {
            storage = p;
            SDL_free(p);
        } else {
            storage = ".";
        }
    }
    if (!set_storage_dir(storage)) {
        std::fprintf(stderr, "cannot use storage folder %s\n", storage.c_str());
        SDL_Quit();
        return 1;
    }
    // One running copy per folder: a second would overwrite the first one's money when it leaves.
    if (!lock_storage_dir()) {
        std::fprintf(stderr, "another copy of the app is running on the storage folder %s: close it first\n",
                     storage_dir().c_str());
        SDL_Quit();
        return 3;
    }
    // A set of writes a kill cut short is finished before anything reads the folder, or logs it.
    finish_interrupted_writes();
    if (!o.write_log.empty() && !set_write_log(o.write_log)) {
        std::fprintf(stderr, "cannot write the log %s\n", o.write_log.c_str());
        SDL_Quit();
        return 1;
    }
    if (o.exit_at_write_step >= 0) set_exit_at_write_step_for_tests(o.exit_at_write_step);
    // Files are written by the storage's writer thread, so no frame waits for the disk.
    set_background_writes(true);

    // What the platform reports of the display, upright on a phone.
    if (o.display_set) {
        e.device_w = o.display_w;
        e.device_h = o.display_h;
    } else if (!o.headless) {
        SDL_DisplayMode dm;
        if (SDL_GetCurrentDisplayMode(0, &dm) == 0) {
            e.device_w = on_phone ? std::min(dm.w, dm.h) : dm.w;
            e.device_h = on_phone ? std::max(dm.w, dm.h) : dm.h;
        }
    }
    const bool phone = e.system != SystemType::Desktop;
    int w = phone ? (e.device_w > 0 ? e.device_w : 720) : 480;
    int h = phone ? (e.device_h > 0 ? e.device_h : 1280) : 854;
    e.window_w = w;
    e.window_h = h;

    std::string err;
    const bool ok = o.headless ? gfx().init_headless(w, h, err) : gfx().init_window(w, h, "Baccarat", err);
    if (!ok) {
        std::fprintf(stderr, "cannot open the display: %s\n", err.c_str());
        SDL_Quit();
        return 1;
    }
    // On a phone the window fills the display.
    if (!o.headless && on_phone) SDL_SetWindowFullscreen(gfx().window(), SDL_WINDOW_FULLSCREEN);
    if (o.headless) audio_init(false);
    else if (!quietly([] { return audio_init(true); })) std::fprintf(stderr, "no sound device: the app plays no sound\n");

    if (o.headless) set_clock_override(true, o.start_date_set ? o.start_date : date_now());

    FrameLog frame_log;
    if (!o.frame_times.empty() && !frame_log.open(o.frame_times)) {
        std::fprintf(stderr, "cannot write the frame log %s\n", o.frame_times.c_str());
        audio_shutdown();
        gfx().shutdown();
        SDL_Quit();
        return 1;
    }

    init();
    e.start(first_screen);

    int code = 0;
    if (o.headless) {
        // The window hears these through SDL's quit event; here nothing reads that queue.
        std::signal(SIGTERM, on_quit_signal);
        std::signal(SIGINT, on_quit_signal);
        Harness hz;
        hz.frame_limit = o.frames;
        hz.frame_log = &frame_log;
        hz.pace_while_ahead = true;
        if (!o.play_file.empty()) {
            std::ifstream f(o.play_file);
            if (!f) {
                std::fprintf(stderr, "cannot read script %s\n", o.play_file.c_str());
                code = 2;
            } else {
                std::stringstream ss;
                ss << f.rdbuf();
                std::vector<ScriptCommand> cmds;
                if (!parse_script(ss.str(), cmds, err) || !hz.run_script(cmds, err)) {
                    std::fprintf(stderr, "%s: %s\n", o.play_file.c_str(), err.c_str());
                    code = 2;
                }
            }
        } else {
            // Without a script a headless run needs an end: ten seconds of frames by default.
            if (hz.frame_limit < 0) hz.frame_limit = 600;
            hz.frames(hz.frame_limit);
        }
        std::fprintf(stderr, "headless run ended on %s at frame %llu\n", e.screen_name().c_str(),
                     static_cast<unsigned long long>(e.frame()));
    } else {
        drain_writes_when_sent_to_background();
        // The lifecycle is followed as the system sends it (iOS ends an app that draws once it is in
        // the background), not when the loop next polls.
        SDL_AddEventWatch(
            [](void*, SDL_Event* ev) {
                on_app_event(ev->type);
                return 0;
            },
            nullptr);
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool quit = false;
        while (!quit && !e.ended()) {
            if (in_background()) {
                // No frame, no drawing and no sound until the system brings the app back; input
                // meanwhile is dropped, and the queued writes are already on disk.
                SDL_Event ev;
                if (SDL_WaitEvent(&ev)) {
                    if (ev.type == SDL_QUIT) quit = true;
                    else if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) gfx().screen_copy_lose();
                }
                last = SDL_GetPerformanceCounter();
                continue;
            }
            int ow = 0, oh = 0, ww = 0, wh = 0;
            SDL_GetRendererOutputSize(gfx().renderer(), &ow, &oh);
            SDL_GetWindowSize(gfx().window(), &ww, &wh);
            const double kx = ww > 0 ? static_cast<double>(gfx().output_width()) / ww : 1;
            const double ky = wh > 0 ? static_cast<double>(e.window_h) / wh : 1;
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                    case SDL_QUIT: e.end_game(); break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.button == SDL_BUTTON_LEFT) e.input_touch_down(ev.button.x * kx, ev.button.y * ky);
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.button == SDL_BUTTON_LEFT) e.input_touch_up(ev.button.x * kx, ev.button.y * ky);
                        break;
                    case SDL_MOUSEMOTION: e.input_touch_move(ev.motion.x * kx, ev.motion.y * ky); break;
                    case SDL_KEYDOWN:
                        if (!ev.key.repeat) {
                            const KeyEvent k = key_from_sdl(ev.key.keysym);
                            if (k.key != Key::None) e.input_key_down(k);
                        }
                        break;
                    case SDL_KEYUP: {
                        const KeyEvent k = key_from_sdl(ev.key.keysym);
                        if (k.key != Key::None) e.input_key_up(k);
                        break;
                    }
                    case SDL_RENDER_TARGETS_RESET:
                    case SDL_RENDER_DEVICE_RESET:
                        // The canvas went with them: the next frame is drawn in full.
                        gfx().screen_copy_lose();
                        gfx().redraw_all();
                        break;
                    default: break;
                }
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            e.set_delta_seconds(std::min(0.25, (now - last) / freq));
            last = now;
            frame_log.before_frame();
            e.run_frame();
            frame_log.after_frame();
            if (o.frames >= 0 && static_cast<long long>(e.frame()) >= o.frames) break;
            // Pace to 60 frames a second when vsync does not.
            const double spent = (SDL_GetPerformanceCounter() - now) / freq;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000));
        }
    }
    e.reset();
    drain_writes();
    audio_shutdown();
    gfx().shutdown();
    SDL_Quit();
    return code;
}

}  // namespace plat

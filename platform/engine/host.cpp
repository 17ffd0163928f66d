// The app's main loop: SDL started, the storage folder opened, the canvas and sound set up, then
// frames run in the window in real time or stepped headless; and the phone's lifecycle as SDL
// reports it.
#include "platform/engine/host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/random.h"
#include "platform/storage.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>
#endif

namespace plat {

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
    // A large picture's texture can then take memory the picture worker faulted in.
    install_pixel_memory();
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

namespace {

void trace_to_stderr(Engine& e) {
    e.debug_sink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    e.set_screen_change_hook([](const std::string& name, uint64_t frame) {
        std::fprintf(stderr, "screen %s frame %llu\n", name.c_str(), static_cast<unsigned long long>(frame));
    });
}

// Random numbers: from entropy unless a seed is given.
void seed_random(const HostOptions& o) {
    rng_seed_fixed() = o.seed_set;
    if (o.seed_set) {
        rng().seed_with(o.seed);
    } else {
        std::random_device rd;
        rng().seed_with((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(SDL_GetPerformanceCounter()));
    }
}

// SDL's timers and events, and the display unless the run is headless: 0, or the exit code once
// the reason is told.
int start_sdl(const HostOptions& o) {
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
    return 0;
}

// The storage folder, held by this copy of the app, with its interrupted writes finished and its
// writer thread started: 0, or the exit code once the reason is told.
int open_storage(const HostOptions& o) {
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
        return 1;
    }
    // One running copy per folder: a second would overwrite the first one's money when it leaves.
    if (!lock_storage_dir()) {
        std::fprintf(stderr, "another copy of the app is running on the storage folder %s: close it first\n",
                     storage_dir().c_str());
        return 3;
    }
    // A set of writes a kill cut short is finished before anything reads the folder, or logs it.
    finish_interrupted_writes();
    if (!o.write_log.empty() && !set_write_log(o.write_log)) {
        std::fprintf(stderr, "cannot write the log %s\n", o.write_log.c_str());
        return 1;
    }
    if (o.exit_at_write_step >= 0) set_exit_at_write_step_for_tests(o.exit_at_write_step);
    // Files are written by the storage's writer thread, so no frame waits for the disk.
    set_background_writes(true);
    return 0;
}

// What the platform reports of the display, upright on a phone, and the window's size from it.
void size_window(Engine& e, const HostOptions& o, bool on_phone) {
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
    e.window_w = phone ? (e.device_w > 0 ? e.device_w : 720) : 480;
    e.window_h = phone ? (e.device_h > 0 ? e.device_h : 1280) : 854;
}

// The canvas (a window, or pixels in memory) and the sound: false once the reason is told.
bool open_canvas(const Engine& e, const HostOptions& o, bool on_phone) {
    std::string err;
    const int w = e.window_w, h = e.window_h;
    const bool ok = o.headless ? gfx().init_headless(w, h, err) : gfx().init_window(w, h, "Baccarat", err);
    if (!ok) {
        std::fprintf(stderr, "cannot open the display: %s\n", err.c_str());
        return false;
    }
    // On a phone the window fills the display.
    if (!o.headless && on_phone) SDL_SetWindowFullscreen(gfx().window(), SDL_WINDOW_FULLSCREEN);
    if (o.headless) audio_init(false);
    else if (!quietly([] { return audio_init(true); })) std::fprintf(stderr, "no sound device: the app plays no sound\n");
    return true;
}

// A headless run: the script's commands, or ten seconds of frames. Returns the exit code.
int run_headless(const HostOptions& o, FrameLog& frame_log) {
    int code = 0;
    // The window hears these through SDL's quit event; here nothing reads that queue.
    Harness::stop_on_quit_signals();
    Harness hz;
    hz.frame_limit = o.frames;
    hz.frame_log = &frame_log;
    hz.pace_while_ahead = true;
    hz.pace = o.pace;
    if (!o.play_file.empty()) {
        std::ifstream f(o.play_file);
        if (!f) {
            std::fprintf(stderr, "cannot read script %s\n", o.play_file.c_str());
            code = 2;
        } else {
            std::stringstream ss;
            ss << f.rdbuf();
            std::vector<ScriptCommand> cmds;
            std::string err;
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
    const Engine& e = engine();
    std::fprintf(stderr, "headless run ended on %s at frame %llu\n", e.screen_name().c_str(),
                 static_cast<unsigned long long>(e.frame()));
    return code;
}

// In the background no frame runs, nothing is drawn and no sound plays until the system brings the
// app back; input meanwhile is dropped, and the queued writes are already on disk. False on quit.
bool wait_in_background() {
    SDL_Event ev;
    if (SDL_WaitEvent(&ev)) {
        if (ev.type == SDL_QUIT) return false;
        if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) gfx().screen_copy_lose();
    }
    return true;
}

// The window's waiting events, as input for the next frame; window pixels become canvas pixels.
void poll_window_events(Engine& e) {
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
}

// The window's loop: frames in real time, paced to 60 a second, until the game ends or is quit.
void run_window(const HostOptions& o, FrameLog& frame_log) {
    Engine& e = engine();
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
    while (!e.ended()) {
        if (in_background()) {
            if (!wait_in_background()) break;
            last = SDL_GetPerformanceCounter();
            continue;
        }
        poll_window_events(e);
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

}  // namespace

int host_main(const HostOptions& o, const std::function<void()>& init, const std::string& first_screen) {
    Engine& e = engine();
    // A phone is known from SDL; --system stands in for one in tests.
    const bool on_phone = system_of_sdl() != SystemType::Desktop;
    e.system = o.system_set ? o.system : system_of_sdl();
    if (o.trace) trace_to_stderr(e);
    seed_random(o);
    if (const int code = start_sdl(o)) return code;
    if (const int code = open_storage(o)) {
        SDL_Quit();
        return code;
    }
    size_window(e, o, on_phone);
    if (!open_canvas(e, o, on_phone)) {
        SDL_Quit();
        return 1;
    }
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
    const int code = o.headless ? run_headless(o, frame_log) : (run_window(o, frame_log), 0);
    e.reset();
    drain_writes();
    audio_shutdown();
    gfx().shutdown();
    SDL_Quit();
    return code;
}

}  // namespace plat

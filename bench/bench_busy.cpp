// What a frame costs while something moves, drawn at phone sizes on the software renderer: every
// dealt table mid-deal, the shoe simulator and the ultra-high-speed run running, the history viewer
// on a page of a real run and turning its pages, a fade over the start menu, the app menu opening
// and closing, and each screen's first frame with its pictures not yet made. Run by hand:
//   build/bench/bench_busy [--benchmark_filter=1080/]
// Each state is reached as a user reaches it: by the recorded session of tests/replay/sessions that
// goes there, replayed up to the line named below, from an empty storage folder with the session's
// seed and date (a desktop session runs as on Android, so the display's size is used). Each scene
// runs in a child process of its own (the game's globals outlive a session) and hands back what
// each of its timed frames (or actions) cost: the time shown is their mean, p95_ms and max_ms the rest.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/engine/sprite.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "shell/routines.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kSessions = fs::path(BACCARAT_REPLAY_DIR) / "sessions";

plat::Harness hz;

// Starts the app as the headless host does, with a session's start options at a display size.
bool boot(const std::string& session, int w, int h, std::vector<plat::ScriptCommand>& commands) {
    std::ifstream f(kSessions / (session + ".play"));
    std::stringstream text;
    text << f.rdbuf();
    std::vector<std::string> args;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#!", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        for (std::string word; words >> word;) args.push_back(word);
    }
    plat::HostOptions o;
    std::string err;
    if (!plat::parse_host_options(args, o, err) || !plat::parse_script(text.str(), commands, err)) return false;
    const fs::path dir = fs::temp_directory_path() / ("baccarat-bench-busy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat::init_platform_headless();
    plat::set_storage_dir(dir.string());
    plat::set_background_writes(true);
    plat::Engine& e = plat::engine();
    e.reset();
    e.raster = true;
    e.system = o.system == plat::SystemType::Desktop ? plat::SystemType::Android : o.system;
    e.device_w = e.window_w = w;
    e.device_h = e.window_h = h;
    plat::gfx().shutdown();
    if (!plat::gfx().init_headless(w, h, err)) return false;
    plat::audio_init(false);
    plat::rng().seed_with(o.seed);
    plat::rng_seed_fixed() = true;
    plat::set_clock_override(true, o.start_date);
    app::game_init();
    e.start("FirstScreen");
    return true;
}

// Runs the session's commands up to and including the `nth` one whose text starts with `until`.
bool play_until(const std::vector<plat::ScriptCommand>& commands, const std::string& session, const std::string& until,
                int nth = 1) {
    std::ifstream f(kSessions / (session + ".play"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    std::string err;
    for (const plat::ScriptCommand& c : commands) {
        if (!hz.run_script({c}, err)) return false;
        const std::string& line = lines[static_cast<size_t>(c.line - 1)];
        if (line.rfind(until, 0) == 0 && --nth == 0) return true;
    }
    return false;
}

double ms_of(const std::function<void()>& f) {
    const Clock::time_point t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The next `n` frames as they come, each timed.
std::vector<double> frames(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(ms_of([] { hz.frame(); }));
    return out;
}

// Frames `n` times an action, each frame of it timed.
std::vector<double> each_frame_of(int n, const std::function<void()>& act, int settle) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(ms_of(act));
        for (int k = 0; k < settle; ++k) out.push_back(ms_of([] { hz.frame(); }));
    }
    return out;
}

struct Scene {
    const char* name;
    const char* session;
    const char* until;  // the line the session is replayed through
    int nth;
    std::function<std::vector<double>()> timed;
};

// Taps at room units, as the sessions do (the menu button of the app bar).
void tap(double x, double y) { hz.tap(x, y); }

std::vector<double> first_frames() {
    // Each screen entered from the start menu with no picture made yet: the frame that builds it and
    // its first drawn frame.
    struct Target {
        const char* mode;
        const char* screen;
    };
    const Target targets[] = {{"Tracker", "Tracker"},         {"Advisory_Play", "AdvisoryPlay"},
                              {"Normal_Play", "NormalPlay"},  {"Junket", "JunketPlay"},
                              {"Tambel", "TambelGame"},       {"Simulator", "Simulator_new"},
                              {"Brixel", "BrixelUltraSIM"},   {"", "StartMenu"}};
    std::vector<double> out;
    for (const Target& t : targets) {
        plat::engine().goto_screen("StartMenu");
        hz.frames(30);
        plat::drop_all_sprite_textures();
        g::mode = t.mode;
        plat::engine().goto_screen(t.screen);
        out.push_back(ms_of([] { hz.frames(2); }));
    }
    return out;
}

const Scene kScenes[] = {
    {"practice_dealing", "practice", "tapon obj_deal_button", 1, [] { return frames(150); }},
    {"casino_dealing", "casino", "tapon obj_deal_button", 1, [] { return frames(150); }},
    {"junket_dealing", "junket", "tapon obj_deal_button", 1, [] { return frames(150); }},
    {"eights_dealing", "eights", "tapon obj_deal_button_L", 1, [] { return frames(150); }},
    {"shoe_sim_running", "shoe_sim", "tapon obj_sim_start_button", 1, [] { return frames(300); }},
    {"ultra_running", "ultra", "tap 240 250", 1, [] { return frames(300); }},
    // The six-shoe run's first page, at rest, then its pages turned back and forth.
    {"viewer_page", "ultra", "tap 300 198", 2,
     [] {
         hz.frames(60);
         return frames(60);
     }},
    {"page_turn", "ultra", "tap 300 198", 2,
     [] {
         hz.frames(60);
         bool right = true;
         return each_frame_of(
             8,
             [&right] {
                 hz.key(plat::KeyEvent{right ? plat::Key::Right : plat::Key::Left, 0});
                 right = !right;
             },
             18);
     }},
    // Over the start menu at rest: a fade covering it (five frames) and one uncovering it (ten).
    {"fade", "startup", "wait 60", 1,
     [] {
         return each_frame_of(
             8,
             [] {
                 plat::instance_create<shell::ob_fadein>(0, 0);
                 hz.frame();
             },
             15);
     }},
    {"fade_out", "startup", "wait 60", 1,
     [] {
         return each_frame_of(
             8,
             [] {
                 plat::instance_create<shell::ob_fadeout>(0, 0);
                 hz.frame();
             },
             11);
     }},
    // The app menu opened and closed by its button, every frame of its eases.
    {"app_menu", "menus_options", "wait 60", 1,
     [] {
         std::vector<double> out;
         for (int i = 0; i < 6; ++i) {
             for (const double ms : each_frame_of(1, [] { tap(657, 62); }, 24)) out.push_back(ms);
             for (const double ms : each_frame_of(1, [] { tap(657, 62); }, 14)) out.push_back(ms);
         }
         return out;
     }},
    {"first_frames", "startup", "wait 60", 1, first_frames},
};

void run(benchmark::State& state, const Scene& s, int w, int h) {
    int fd[2];
    if (::pipe(fd) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        std::vector<plat::ScriptCommand> commands;
        std::vector<double> ms;
        if (boot(s.session, w, h, commands) && play_until(commands, s.session, s.until, s.nth)) ms = s.timed();
        plat::engine().reset();
        plat::drain_writes();
        for (const double v : ms)
            if (::write(fd[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) break;
        ::close(fd[1]);
        std::_Exit(ms.empty() ? 1 : 0);
    }
    ::close(fd[1]);
    std::vector<double> ms;
    for (double v; ::read(fd[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) ms.push_back(v);
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (ms.empty()) {
        state.SkipWithError("the session did not reach the scene");
        return;
    }
    double sum = 0;
    for (const double v : ms) sum += v;
    for (auto _ : state) state.SetIterationTime(sum / static_cast<double>(ms.size()) / 1000);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    state.counters["samples"] = static_cast<double>(ms.size());
}

const bool registered = [] {
    for (const Scene& s : kScenes)
        for (const auto& [w, h] : {std::pair{1080, 2400}, std::pair{1440, 3200}})
            benchmark::RegisterBenchmark((std::to_string(w) + "/" + s.name).c_str(),
                                         [&s, w = w, h = h](benchmark::State& st) { run(st, s, w, h); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    return true;
}();

}  // namespace

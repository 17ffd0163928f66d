// The wall time from the app's start to its start menu, as a phone at 60 frames a second sees it:
// the app runs headless on the software renderer as on Android (its window takes the display's size), every frame paced to 1/60 s (--pace), from a
// storage folder where the agreement was accepted (the splash is passed by). Run by hand:
//   build/bench/time_to_menu [--sizes 480x854,1080x2400,1440x3200] [--runs 3]
// Each run is a process of its own. Per run it prints the frame the start menu first runs in (it
// takes taps from that frame), the wall time from the start of host_main to the menu being built
// (at the end of the frame before) and to the end of its first frame (its picture shown), and what the app's first frame and the slowest later frame
// before the menu cost.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "bench/split.h"
#include "platform/engine/host.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    long long menu_frame = 0;   // the first frame run on the start menu
    double built_s = 0;         // wall seconds to the start of that frame
    double shown_s = 0;         // ... and to its end
    double first_ms = 0;        // the app's first frame
    double worst_ms = 0;        // the slowest frame after it, before the menu's first
    long long worst_frame = 0;
};

// One run in a child process; false when it failed or never reached the start menu.
bool run_once(const std::string& size, Run& out) {
    const fs::path dir = fs::temp_directory_path() / ("baccarat-time-to-menu-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "store");
    std::ofstream(dir / "store" / "Bug.ini") << "[Settings]\nAgreement = 1\n";
    const fs::path log = dir / "frames.txt", times = dir / "times.txt";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::FILE* f = std::freopen((dir / "stderr.txt").c_str(), "w", stderr)) (void)f;
        const Clock::time_point t0 = Clock::now();
        std::FILE* tf = std::fopen(times.c_str(), "w");
        // The hook runs as the screen is built, at the end of the frame before its first.
        plat::engine().set_screen_change_hook([&](const std::string& name, uint64_t frame) {
            if (!tf) return;
            std::fprintf(tf, "%s %llu %.6f\n", name.c_str(), static_cast<unsigned long long>(frame),
                         std::chrono::duration<double>(Clock::now() - t0).count());
            std::fflush(tf);
        });
        plat::HostOptions o;
        std::string err;
        const std::vector<std::string> args = {"--headless", "--pace", "--system", "android", "--seed", "1",
                                               "--display", size, "--storage", (dir / "store").string(),
                                               "--frames", "140", "--frame-times", log.string()};
        if (!plat::parse_host_options(args, o, err)) std::_Exit(2);
        const int code = plat::host_main(o, app::game_init, "FirstScreen");
        std::_Exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    bool found = false;
    double built = 0;
    {
        std::ifstream tf(times);
        std::string name;
        unsigned long long frame = 0;
        double s = 0;
        while (tf >> name >> frame >> s)
            if (name == "StartMenu" && !found) {
                found = true;
                out.menu_frame = static_cast<long long>(frame) + 1;
                built = s;
            }
    }
    std::ifstream f(log);
    double menu_ms = 0;
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        long long n = 0;
        std::string screen;
        double logic = 0, draw = 0;
        if (!(in >> n >> screen >> logic >> draw)) continue;
        const double ms = logic + draw;
        if (n == 1) out.first_ms = ms;
        else if (n < out.menu_frame && ms > out.worst_ms) {
            out.worst_ms = ms;
            out.worst_frame = n;
        }
        if (n == out.menu_frame) menu_ms = ms;
    }
    // The menu is built inside the frame before its first, which then waits out its 1/60 s (not
    // counted here: under 16.7 ms): shown is built plus the menu's first frame.
    out.built_s = built;
    out.shown_s = built + menu_ms / 1000;
    fs::remove_all(dir);
    return found && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> sizes = {"480x854", "1080x2400", "1440x3200"};
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--sizes" && has_value) sizes = split(argv[++i], ',');
        else if (a == "--runs" && has_value) runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: time_to_menu [--sizes WxH,...] [--runs N]\n");
            return 2;
        }
    }
    bool ok = true;
    std::printf("%-10s %4s %6s %9s %9s %10s %18s\n", "size", "run", "frame", "built s", "shown s", "first ms",
                "worst later ms");
    for (const std::string& size : sizes)
        for (int r = 1; r <= runs; ++r) {
            Run run;
            if (!run_once(size, run)) {
                std::printf("%-10s %4d  did not reach the start menu\n", size.c_str(), r);
                ok = false;
                continue;
            }
            std::printf("%-10s %4d %6lld %9.3f %9.3f %10.1f %10.1f (f%lld)\n", size.c_str(), r, run.menu_frame,
                        run.built_s, run.shown_s, run.first_ms, run.worst_ms, run.worst_frame);
        }
    std::printf("(the designed time: frame 110, 1.833 s)\n");
    return ok ? 0 : 1;
}

// Replays the recorded sessions (tests/replay/sessions) drawn at phone sizes and prints, per screen,
// what a frame costs (its logic and its drawing, from the frame log): p50, p95, p99 and the maximum,
// then every frame over 16.7 ms (one frame at 60 a second). Run by hand, on an otherwise quiet machine:
//   build/bench/replay_frames [--sizes 1080x2400,1440x3200] [--sessions casino,ultra] [--keep DIR]
// Each session runs in a process of its own, headless on the software renderer, from an empty
// storage folder, with the seed, date and system of its "#!" line at the size asked for (a desktop
// session runs as on Android, whose window takes the display's size). --keep DIR keeps the frame
// logs there (DIR/SESSION_WxH.txt). --pace runs them as on a display, each frame at least 1/60 s of
// the wall clock (the app's --pace), all of a size at once: the time a frame leaves over is the
// time the picture worker has to make what is asked ahead, as on a phone. A paced replay takes as
// long as its longest session (about 5.5 minutes a size).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "bench/split.h"
#include "platform/engine/host.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSessions = fs::path(BACCARAT_REPLAY_DIR) / "sessions";

// The "#!" words of a session file.
std::vector<std::string> start_words(const fs::path& play) {
    std::ifstream f(play);
    std::vector<std::string> words;
    for (std::string line; std::getline(f, line);)
        if (line.rfind("#!", 0) == 0)
            for (const std::string& w : split(line.substr(2), ' ')) words.push_back(w);
    return words;
}

struct Frame {
    long long number;
    std::string screen;
    double ms;
};

// One session's child process, started by start_session and read by finish_session.
struct Run {
    std::string name, size;
    fs::path log, storage, errors;
    pid_t pid = -1;
};

// Starts one session in a child process (paced to 60 frames a second when `pace`).
Run start_session(const std::string& name, const std::string& size, const fs::path& log, bool pace) {
    Run run{name, size, log, {}, {}, -1};
    const fs::path play = kSessions / (name + ".play");
    std::vector<std::string> args = start_words(play);
    for (std::string& a : args)
        if (a == "desktop") a = "android";
    run.storage = fs::temp_directory_path() /
                  ("baccarat-replay-frames-" + std::to_string(::getpid()) + "-" + name + "-" + size);
    fs::remove_all(run.storage);
    fs::create_directories(run.storage);
    run.errors = run.storage.string() + ".stderr";
    for (const std::string& a : {std::string("--headless"), std::string("--display"), size, std::string("--storage"),
                                 run.storage.string(), std::string("--play"), play.string(), std::string("--frame-times"),
                                 log.string()})
        args.push_back(a);
    if (pace) args.emplace_back("--pace");
    std::fflush(nullptr);
    run.pid = ::fork();
    if (run.pid == 0) {
        // The app's chatter (debug lines) goes to a file; only a failure is shown.
        if (std::FILE* f = std::freopen(run.errors.c_str(), "w", stderr)) (void)f;
        plat::HostOptions o;
        std::string err;
        if (!plat::parse_host_options(args, o, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            std::fflush(stderr);
            std::_Exit(2);
        }
        const int code = plat::host_main(o, app::game_init, "FirstScreen");
        std::fflush(stderr);
        std::_Exit(code);
    }
    return run;
}

// Waits for a session's process; its frames from the log, or false (with why on stderr).
bool finish_session(const Run& run, std::vector<Frame>& out) {
    int status = 0;
    if (run.pid > 0) ::waitpid(run.pid, &status, 0);
    fs::remove_all(run.storage);
    const bool ok = run.pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::ifstream e(run.errors);
        std::string line, last;
        // The failing script line is told before the run's end.
        while (std::getline(e, line))
            if (line.find("line ") != std::string::npos || last.empty()) last = line;
        std::fprintf(stderr, "%s at %s failed: %s\n", run.name.c_str(), run.size.c_str(), last.c_str());
    }
    fs::remove(run.errors);
    std::ifstream f(run.log);
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Frame fr;
        double logic = 0, draw = 0;
        if (in >> fr.number >> fr.screen >> logic >> draw) {
            fr.ms = logic + draw;
            out.push_back(fr);
        }
    }
    return ok;
}

// The nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<size_t>(std::max(1.0, std::ceil(p / 100 * static_cast<double>(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

void print_row(const std::string& screen, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-24s %7zu %8.2f %8.2f %8.2f %8.2f\n", screen.c_str(), ms.size(), percentile(ms, 50),
                percentile(ms, 95), percentile(ms, 99), ms.empty() ? 0 : ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> sizes = {"1080x2400", "1440x3200"}, sessions;
    fs::path keep;
    bool pace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--sizes" && has_value) sizes = split(argv[++i], ',');
        else if (a == "--sessions" && has_value) sessions = split(argv[++i], ',');
        else if (a == "--keep" && has_value) keep = argv[++i];
        else if (a == "--pace") pace = true;
        else {
            std::fprintf(stderr, "usage: replay_frames [--sizes WxH,...] [--sessions NAME,...] [--keep DIR] [--pace]\n");
            return 2;
        }
    }
    if (sessions.empty()) {
        for (const auto& e : fs::directory_iterator(kSessions))
            if (e.path().extension() == ".play") sessions.push_back(e.path().stem().string());
        std::sort(sessions.begin(), sessions.end());
    }
    const fs::path logs = keep.empty() ? fs::temp_directory_path() / ("baccarat-frame-logs-" + std::to_string(::getpid())) : keep;
    fs::create_directories(logs);
    bool all_ok = true;
    for (const std::string& size : sizes) {
        std::map<std::string, std::vector<double>> by_screen;
        std::vector<double> every, later;
        std::vector<std::string> over;
        // Paced, a session's process mostly waits for its next frame: the sessions run side by side.
        std::vector<Run> runs;
        if (pace)
            for (const std::string& name : sessions) runs.push_back(start_session(name, size, logs / (name + "_" + size + ".txt"), true));
        for (size_t k = 0; k < sessions.size(); ++k) {
            const std::string& name = sessions[k];
            std::vector<Frame> frames;
            all_ok &= finish_session(pace ? runs[k] : start_session(name, size, logs / (name + "_" + size + ".txt"), false), frames);
            std::string screen;
            long long on_screen = 0;
            for (const Frame& f : frames) {
                on_screen = f.screen == screen ? on_screen + 1 : 1;
                screen = f.screen;
                by_screen[f.screen].push_back(f.ms);
                every.push_back(f.ms);
                // The app's first frame opens every picture it has: it is not counted against the goal.
                if (f.number == 1) continue;
                later.push_back(f.ms);
                if (f.ms > 1000.0 / 60) {
                    char line[160];
                    std::snprintf(line, sizeof line, "  %-14s frame %6lld  %-24s (its frame %lld)  %7.2f ms",
                                  name.c_str(), f.number, f.screen.c_str(), on_screen, f.ms);
                    over.emplace_back(line);
                }
            }
        }
        std::printf("%s, ms a frame (logic and drawing)\n  %-24s %7s %8s %8s %8s %8s\n", size.c_str(), "screen",
                    "frames", "p50", "p95", "p99", "max");
        for (const auto& [screen, ms] : by_screen) print_row(screen, ms);
        print_row("(every frame)", every);
        print_row("(after the first)", later);
        std::printf("%zu frames over 16.7 ms after the app's first:\n", over.size());
        for (const std::string& l : over) std::printf("%s\n", l.c_str());
        std::printf("\n");
    }
    if (keep.empty()) fs::remove_all(logs);
    return all_ok ? 0 : 1;
}

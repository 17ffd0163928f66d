// A whole 38-shoe run of the ultra-high-speed simulator, headless, from the picker to the history
// list: every shoe dealt and tracked, its strip and scorecard written. Reports how much faster than
// real time (60 frames a second) the run went and the resident memory after shoe 1 and after shoe
// 38. Run by hand, one run per benchmark, e.g. under /usr/bin/time -v:
//   build/bench/bench_ultra_run --benchmark_filter=Drawn
// The resident memory at the start of every shoe is printed on stderr, to show that it stays flat.
// Files are written as the app writes them, by the storage's writer thread; the run's time includes
// waiting for the last of them to reach the disk.
// BACCARAT_BENCH_DISPLAY=WxH runs it on a phone's display of that size (the desktop's window else).
// BACCARAT_BENCH_KEEP=DIR keeps the run's storage (scorecards, strips, dumps) in DIR, so two builds
// can be compared file by file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "shell/start_menu.h"

namespace {

int ultra_starts = 0;
std::vector<double> rss_at_start;  // MB at every start of the simulator's screen

// Resident set now, in MB.
double rss_mb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

bool run_until(plat::Harness& hz, const char* screen, long long max_frames) {
    for (long long i = 0; i < max_frames; ++i) {
        if (plat::engine().screen_name() == screen) return true;
        hz.frame();
    }
    return plat::engine().screen_name() == screen;
}

void ultra_run(benchmark::State& state, bool raster) {
    static bool once = plat::init_platform_headless();
    (void)once;
    const char* keep = std::getenv("BACCARAT_BENCH_KEEP");
    const auto dir = keep ? std::filesystem::path(keep)
                          : std::filesystem::temp_directory_path() / "baccarat-bench-ultra";
    for (auto _ : state) {
        plat::drain_writes();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        plat::set_storage_dir(dir.string());
        plat::set_background_writes(true);
        if (!plat::file_write("Bug.ini", "[Settings]\nAgreement = 1\n")) {
            state.SkipWithError("cannot write Bug.ini");
            break;
        }
        plat::Engine& e = plat::engine();
        e.reset();
        e.raster = raster;
        int w = 480, h = 854;
        if (const char* d = std::getenv("BACCARAT_BENCH_DISPLAY"); d && std::sscanf(d, "%dx%d", &w, &h) == 2) {
            e.system = plat::SystemType::Android;
            e.device_w = w;
            e.device_h = h;
        }
        e.window_w = w;
        e.window_h = h;
        std::string err;
        plat::gfx().shutdown();
        plat::gfx().init_headless(w, h, err);
        plat::audio_init(false);
        plat::rng().seed_with(7);
        plat::rng_seed_fixed() = true;
        plat::set_clock_override(true, plat::date_create(2026, 12, 27, 12, 0, 0));
        ultra_starts = 0;
        rss_at_start.clear();
        app::game_init();
        e.set_screen_change_hook([](const std::string& name, uint64_t) {
            if (name == "BrixelUltraSIM") {
                ++ultra_starts;
                rss_at_start.push_back(rss_mb());
            }
        });
        e.start("FirstScreen");
        plat::Harness hz;
        if (!run_until(hz, "StartMenu", 400) || !hz.tap_on("obj_menu_brixel_ultra_sim") ||
            !run_until(hz, "BrixelUltraSIM", 40)) {
            state.SkipWithError("the simulator did not open");
            break;
        }
        hz.frames(10);
        hz.tap(601, g::y0 + 100);  // 38 shoes
        hz.frames(5);
        if (g::sim_cycles != 38) {
            state.SkipWithError("the picker did not take 38 shoes");
            break;
        }
        const double frame0 = static_cast<double>(e.frame());
        const auto t0 = std::chrono::steady_clock::now();
        double rss_shoe1 = 0;
        while (e.screen_name() != "ViewerMenu" && e.frame() - frame0 < 2e6) {
            hz.frame();
            // The screen restarts after every shoe: the second start ends shoe 1.
            if (rss_shoe1 == 0 && ultra_starts >= 3) rss_shoe1 = rss_mb();
        }
        plat::drain_writes();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double frames = static_cast<double>(e.frame()) - frame0;
        state.counters["frames"] = frames;
        state.counters["seconds"] = seconds;
        state.counters["x_real_time"] = frames / 60.0 / seconds;
        state.counters["rss_after_shoe1_MB"] = rss_shoe1;
        state.counters["rss_after_shoe38_MB"] = rss_mb();
        state.counters["shoes"] = static_cast<double>(ultra_starts - 1);
        // The picker's start, then one start per shoe: the figure at start n + 1 is the one after shoe n.
        std::fprintf(stderr, "resident MB after each shoe:");
        for (size_t n = 2; n < rss_at_start.size(); ++n) std::fprintf(stderr, " %.1f", rss_at_start[n]);
        std::fprintf(stderr, " | at the end %.1f\n", rss_mb());
        e.reset();
    }
}

void BM_Ultra38ShoeRunDrawn(benchmark::State& s) { ultra_run(s, true); }
void BM_Ultra38ShoeRunNoDrawing(benchmark::State& s) { ultra_run(s, false); }

BENCHMARK(BM_Ultra38ShoeRunDrawn)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Ultra38ShoeRunNoDrawing)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

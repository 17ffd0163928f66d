// Cost of one whole shoe of the shoe simulator, headless: the shown preparation (shuffle, random cut,
// lacing, burn) and every hand at the fastest speed until the screen restarts for the next shoe,
// with drawing. Reports the frames the shoe took. Run by hand: build/bench/bench_shoe_sim
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/screens.h"
#include "core/tracking.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "shell/globals.h"

namespace {

int restarts = 0;

void boot_simulator(int w, int h, bool raster) {
    static bool once = plat::init_platform_headless();
    (void)once;
    const auto dir = std::filesystem::temp_directory_path() / "baccarat-bench-shoe-sim";
    std::filesystem::remove_all(dir);
    plat::set_storage_dir(dir.string());
    (void)plat::file_write("Bug.ini", "[Settings]\nAgreement = 1\n");
    plat::Engine& e = plat::engine();
    e.reset();
    e.raster = raster;
    e.window_w = w;
    e.window_h = h;
    std::string err;
    plat::gfx().shutdown();
    plat::gfx().init_headless(w, h, err);
    plat::audio_init(false);
    plat::rng().seed_with(7);
    plat::rng_seed_fixed() = true;
    plat::set_clock_override(true, plat::date_create(2026, 12, 27));
    app::game_init();
    e.set_screen_change_hook([](const std::string& name, uint64_t) {
        if (name == "Simulator_new") ++restarts;
    });
    e.start("FirstScreen");
    plat::Harness hz;
    while (e.screen_name() != "StartMenu") hz.frame();
    // Shown ceremony with a random cut, the fastest speed, going on from shoe to shoe by itself.
    g::can_shuffle = 1;
    g::can_cutcards = 0;
    g::stop_simulator = 0;
    g::speed_sim = 3;
    g::mode = "Simulator";
    g::first_simulator = 0;
    e.goto_screen("Simulator_new");
    hz.frame();
}

void whole_shoe(benchmark::State& state, bool raster) {
    boot_simulator(480, 854, raster);
    plat::Harness hz;
    long long frames = 0, hands = 0, shoes = 0;
    for (auto _ : state) {
        const int at = restarts;
        const double before = plat::engine().frame();
        double dealt = 0;  // the screen's start clears the hand count, so keep the shoe's last
        while (restarts == at) {
            hz.frame();
            if (restarts == at) dealt = g::current_game;
        }
        frames += static_cast<long long>(plat::engine().frame() - before);
        hands += static_cast<long long>(dealt);
        ++shoes;
    }
    state.counters["frames_per_shoe"] = static_cast<double>(frames) / static_cast<double>(shoes);
    state.counters["hands_per_shoe"] = static_cast<double>(hands) / static_cast<double>(shoes);
    plat::engine().reset();
}

void BM_ShoeSimulatorShoeDrawn(benchmark::State& s) { whole_shoe(s, true); }
void BM_ShoeSimulatorShoeNoDrawing(benchmark::State& s) { whole_shoe(s, false); }

BENCHMARK(BM_ShoeSimulatorShoeDrawn)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ShoeSimulatorShoeNoDrawing)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

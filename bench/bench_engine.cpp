// Cost of one headless frame on the splash screen (the disclaimer page, every picture on it), with
// and without drawing pixels. Run by hand: build/bench/bench_engine
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/screens.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/storage.h"

namespace {

void boot_splash(int w, int h) {
    static bool once = plat::init_platform_headless();
    (void)once;
    const auto dir = std::filesystem::temp_directory_path() / "baccarat-bench";
    std::filesystem::remove_all(dir);
    plat::set_storage_dir(dir.string());
    plat::Engine& e = plat::engine();
    e.reset();
    e.system = w == 480 ? plat::SystemType::Desktop : plat::SystemType::Android;
    e.device_w = w;
    e.device_h = h;
    e.window_w = w;
    e.window_h = h;
    std::string err;
    plat::gfx().shutdown();
    plat::gfx().init_headless(w, h, err);
    plat::audio_init(false);
    plat::set_clock_override(true, plat::date_create(2026, 12, 27));
    app::game_init();
    e.start("FirstScreen");
    plat::Harness hz;
    while (e.screen_name() != "SplashScreen") hz.frame();
    hz.frames(120);  // the disclaimer page stands from frame 90
}

void frame(benchmark::State& state, bool raster, int w, int h) {
    boot_splash(w, h);
    plat::engine().raster = raster;
    for (auto _ : state) plat::engine().run_frame();
    // The splash screen has no end: it waits for the run button, so every frame is alike.
    state.counters["instances"] = static_cast<double>(plat::engine().all().size());
    plat::engine().reset();
}

void BM_SplashFrameDrawn480(benchmark::State& s) { frame(s, true, 480, 854); }
void BM_SplashFrameDrawn1080(benchmark::State& s) { frame(s, true, 1080, 2400); }
void BM_SplashFrameNoDrawing(benchmark::State& s) { frame(s, false, 480, 854); }

BENCHMARK(BM_SplashFrameDrawn480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashFrameDrawn1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashFrameNoDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

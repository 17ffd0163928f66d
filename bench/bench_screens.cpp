// Cost of one headless frame on each screen, drawn at 480x854 and at 1080x2400 and without
// drawing. Every screen is reached the way a user reaches it (taps on its real buttons), with a fixed
// seed and clock, then a fixed number of frames is timed as they come (few enough that every
// screen is still the one reached: the ultra-high-speed run does not end). Run by hand:
//   build/bench/bench_screens --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and the whole 38-shoe ultra-high-speed run: BENCH_ULTRA_RUN=1 build/bench/bench_screens --benchmark_filter=UltraRun
// Frames are drawn only where the picture changed (see platform/README.md); Whole480 and Whole1080
// draw every frame in full, the most a frame of each screen costs. Most of these scenes are screens
// at rest; bench_busy times the states where things move (deals, runs, fades, menus, page turns,
// first frames).
// With BENCH_SHOTS=DIR each screen's picture is saved there once, as DIR/NAME_WxH.png, before timing
// (pictures to compare before and after a change of the drawing code).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "app/screens.h"
#include "core/rules/bonfires.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "shell/globals.h"
#include "shell/start_menu.h"
#include "tables/mats.h"

namespace {

namespace fs = std::filesystem;

plat::Harness hz;
fs::path dir() { return fs::temp_directory_path() / ("baccarat-bench-screens-" + std::to_string(::getpid())); }

void write_file(const std::string& name, const std::string& text) {
    plat::drain_writes();  // behind the app's own queued writes
    std::ofstream f(dir() / name, std::ios::binary);
    f << text;
}

bool exists(const char* kind) {
    const plat::Kind* k = plat::engine().kind_by_name(kind);
    return k && plat::engine().first_of(k);
}

bool until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        hz.frame();
    }
    return done();
}

void boot(int w, int h, bool raster, const std::string& ini_extra = "") {
    static bool once = plat::init_platform_headless();
    (void)once;
    plat::drain_writes();
    fs::remove_all(dir());
    fs::create_directories(dir());
    plat::set_storage_dir(dir().string());
    // As the app writes: by the storage's writer thread.
    plat::set_background_writes(true);
    plat::Engine& e = plat::engine();
    e.reset();
    e.raster = raster;
    e.system = w == 480 ? plat::SystemType::Desktop : plat::SystemType::Android;
    e.device_w = w;
    e.device_h = h;
    e.window_w = w;
    e.window_h = h;
    std::string err;
    plat::gfx().shutdown();
    plat::gfx().init_headless(w, h, err);
    plat::audio_init(false);
    plat::rng().seed_with(7);
    plat::rng_seed_fixed() = true;
    plat::set_clock_override(true, plat::date_create(2026, 12, 27, 12, 0, 0));
    write_file("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n" + ini_extra);
    app::game_init();
    e.start("FirstScreen");
    until([] { return plat::engine().screen_name() == "StartMenu"; }, 300);
}

void go(const char* mode, const char* screen) {
    g::can_shuffle = 0;
    g::can_cutcards = 0;
    g::mode = mode;
    plat::engine().goto_screen(screen);
    hz.frame();
}

// ---------------- the screens ----------------

void start_menu() { hz.frames(60); }

// 80 entries that leave the shoe open (the method neither wins nor rejects it), found once.
const std::string& open_shoe_of_80() {
    static const std::string letters = [] {
        std::string s;
        uint32_t r = 12345;
        while (s.size() < 80) {
            r = r * 1103515245u + 12345u;
            const char first = (r >> 16) % 9 == 0 ? 'T' : ((r >> 16) & 1) ? 'B' : 'P';
            bool placed = false;
            for (char c : {first, first == 'P' ? 'B' : 'P', 'T'}) {
                core::scoreboard_state board;
                core::bonfire_state fires;
                core::shoe_record record;
                core::track_rules rules;
                core::replay(board, fires, record, rules, s + c);
                if (!fires.game_over) {
                    s += c;
                    placed = true;
                    break;
                }
            }
            if (!placed) s.erase(s.size() > 8 ? s.size() - 8 : 0);
        }
        return s;
    }();
    return letters;
}

void tracker() {
    go("Tracker", "Tracker");
    hz.frames(2);
    for (char c : open_shoe_of_80()) {
        hz.tap_on(c == 'P' ? "obj_player_button" : c == 'B' ? "obj_banker_button" : "obj_tie_button");
        hz.frames(1);
    }
    hz.frames(30);
}

// Stakes one chip on the player spot, deals, and stops with the hand on the table.
void stake_and_deal(const char* chip, const char* deal, const char* clear) {
    hz.tap_on(chip);
    hz.frame();
    const tables::anchor a = tables::kStackAnchors[0];
    hz.tap(330, g::y0 + a.y_rel - 5);
    hz.frames(2);
    hz.tap_on(deal);
    until([clear] { return exists(clear); }, 900);
    hz.frames(5);
}

void practice() {
    go("Advisory_Play", "AdvisoryPlay");
    until([] { return exists("obj_deal_button") && exists("obj_1K"); }, 900);
    hz.frames(2);
    stake_and_deal("obj_1K", "obj_deal_button", "obj_clear_button");
}

void casino() {
    go("Normal_Play", "NormalPlay");
    until([] { return exists("ob_level_normal") && exists("obj_deal_button"); }, 900);
    hz.frames(2);
    stake_and_deal("obj_1K", "obj_deal_button", "obj_clear_button");
}

void junket() {
    go("Junket", "JunketPlay");
    until([] { return exists("obj_deal_button") || exists("ob_message") || exists("obj_junket_proceed"); }, 2000);
    if (exists("ob_message")) {
        // The explainer of a first visit: Ok in the middle of the box.
        const plat::View& v = plat::engine().views[0];
        hz.frames(30);
        hz.tap(v.x + v.w / 2, v.y + v.h / 2 + 64);
        until([] { return exists("obj_deal_button"); }, 2000);
    }
    if (exists("obj_junket_proceed")) {
        hz.tap_on("obj_junket_proceed");
        until([] { return exists("obj_deal_button"); }, 2000);
    }
    hz.frames(2);
    // The junket rack's 5K chip on the player spot (the junket mat has its own spots), then the deal.
    hz.tap_on("obj_J_disp_5K");
    hz.frame();
    hz.tap(300, g::y0 + 637);
    hz.frames(2);
    hz.tap_on("obj_deal_button");
    until([] { return exists("obj_clear_button_J"); }, 900);
    hz.frames(5);
}

void eights() {
    write_file("Bug.ini",
               "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Balance]\nc_888 = 9\nc_8888 = 9\n"
               "c_88888 = 6\nc_888888 = 2\nComission = 0\n");
    go("Tambel", "TambelGame");
    until([] { return exists("obj_deal_button_L"); }, 900);
    hz.frames(2);
    hz.tap_on("obj_888");
    hz.frames(2);
    hz.tap(380, g::y0 + 468);
    hz.frames(2);
    hz.tap_on("obj_deal_button_L");
    until([] { return exists("obj_clear_button_L"); }, 900);
    hz.frames(5);
}

void shoe_sim() {
    g::speed_sim = 3;
    g::first_simulator = 1;
    go("Simulator", "Simulator_new");
    hz.frames(400);
}

void ultra() {
    // Left set by an earlier run in this process.
    g::cycles_selected = 0;
    g::cycles_done = 0;
    hz.tap_on("obj_menu_brixel_ultra_sim");
    until([] { return exists("obj_select_cycle"); }, 100);
    hz.tap(650, g::y0 + 100);  // 38 shoes
    // Into a shoe being dealt (without drawing the shoes go by far faster).
    until([] { return exists("obj_bvuhss_ctrl"); }, 600);
    hz.frames(plat::engine().raster ? 300 : 20);
}

// A stored run of 38 shoes, opened from the history list.
void viewer() {
    write_file("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Viewer]\nNumber = 2\n");
    g::viewernumber = 2;
    plat::drain_writes();
    for (int c = 1; c <= 38; ++c) {
        std::string card = "SRA=No\nCycles: 1\n";
        std::ofstream f(dir() / ("Scorecard_" + std::to_string(c) + "_1.txt"), std::ios::binary);
        f << card;
    }
    plat::engine().goto_screen("ViewerMenu");
    hz.frames(5);
    hz.tap(300, g::y0 + 48);
    until([] { return plat::engine().screen_name() == "BrixelViewer"; }, 20);
    hz.frames(60);
}

struct Scene {
    const char* name;
    void (*reach)();
};
const Scene kScenes[] = {
    {"start_menu", start_menu}, {"tracker", tracker}, {"practice", practice}, {"casino", casino},
    {"junket", junket},         {"eights", eights},   {"shoe_sim", shoe_sim}, {"ultra", ultra},
    {"viewer", viewer},
};

void run(benchmark::State& state, const Scene& s, bool raster, int w, int h, bool whole = false) {
    boot(w, h, raster);
    s.reach();
    if (const char* shots = std::getenv("BENCH_SHOTS"); shots && raster) {
        hz.frame();
        plat::gfx().save_frame_png((fs::path(shots) / (std::string(s.name) + "_" + std::to_string(w) + "x" +
                                                      std::to_string(h) + ".png"))
                                       .string());
    }
    long long redrawn = 0;
    for (auto _ : state) {
        if (whole) plat::gfx().redraw_all();
        plat::engine().run_frame();
        redrawn += plat::gfx().redrawn_pixels();
    }
    state.counters["instances"] = static_cast<double>(plat::engine().all().size());
    // The share of the canvas drawn again a frame (only where the picture changed).
    if (raster && state.iterations() > 0)
        state.counters["redrawn"] = static_cast<double>(redrawn) / static_cast<double>(state.iterations()) / (w * h);
    state.SetLabel(plat::engine().screen_name());
    plat::engine().reset();
    plat::drain_writes();
    fs::remove_all(dir());
}

void register_all() {
    for (const Scene& s : kScenes) {
        const std::string n = s.name;
        benchmark::RegisterBenchmark(("Drawn480/" + n).c_str(),
                                     [&s](benchmark::State& st) { run(st, s, true, 480, 854); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("Drawn1080/" + n).c_str(),
                                     [&s](benchmark::State& st) { run(st, s, true, 1080, 2400); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(100);
        // Every frame drawn in full, as after a change of screen or size (the most a frame costs).
        benchmark::RegisterBenchmark(("Whole480/" + n).c_str(),
                                     [&s](benchmark::State& st) { run(st, s, true, 480, 854, true); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("Whole1080/" + n).c_str(),
                                     [&s](benchmark::State& st) { run(st, s, true, 1080, 2400, true); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(100);
        benchmark::RegisterBenchmark(("NoDrawing/" + n).c_str(),
                                     [&s](benchmark::State& st) { run(st, s, false, 480, 854); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(1000);
    }
}
// A whole 38-shoe ultra-high-speed run, drawn at 480x854 with its strips and scorecards written, from
// the pick to the history list (BENCH_ULTRA_RUN=1 to include it): frames and seconds, against the
// 60 frames a second of real time.
void ultra_run(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        boot(480, 854, true);
        g::cycles_selected = 0;
        g::cycles_done = 0;
        hz.tap_on("obj_menu_brixel_ultra_sim");
        until([] { return exists("obj_select_cycle"); }, 100);
        state.ResumeTiming();
        const uint64_t f0 = plat::engine().frame();
        hz.tap(650, g::y0 + 100);
        until([] { return plat::engine().screen_name() == "ViewerMenu"; }, 400000);
        plat::drain_writes();
        state.counters["frames"] = static_cast<double>(plat::engine().frame() - f0);
        state.PauseTiming();
        state.counters["strips"] = 0;
        for (const auto& e : fs::directory_iterator(dir()))
            if (e.path().extension() == ".PNG") state.counters["strips"] += 1;
        plat::engine().reset();
        state.ResumeTiming();
    }
}

void register_ultra_run() {
    if (std::getenv("BENCH_ULTRA_RUN"))
        benchmark::RegisterBenchmark("UltraRun38/480", ultra_run)->Unit(benchmark::kSecond)->Iterations(1);
}

const bool registered = (register_all(), register_ultra_run(), true);

}  // namespace

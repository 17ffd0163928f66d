// Cost of the method's pure rules over one dealt shoe: every decision entered on the scoreboard
// and tracked (ties too, as the dealt modes do), and the tracker's undo at the end of a shoe,
// which rebuilds the board and replays the tracking.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/rules/bonfires.h"
#include "core/rules/eos.h"
#include "platform/random.h"

namespace {

// Shoes of about 80 decisions with baccarat's odds: Banker 45.86 %, Player 44.62 %, Tie 9.52 %.
std::vector<std::string> make_shoes(int count, int decisions) {
    plat::Rng rng(20240611);
    std::vector<std::string> shoes(count);
    for (auto& s : shoes) {
        for (int i = 0; i < decisions; ++i) {
            const double u = rng.unit();
            s += u < 0.4586 ? 'B' : u < 0.4586 + 0.4462 ? 'P' : 'T';
        }
    }
    return shoes;
}

void BM_TrackDealtShoe(benchmark::State& state) {
    const auto shoes = make_shoes(256, 80);
    const core::track_rules rules{core::track_mode::practice, 0};  // the shoe goes on after a rejection
    core::shoe_record record;
    size_t next = 0;
    for (auto _ : state) {
        core::scoreboard_state board;
        core::bonfire_state fires;
        for (char ch : shoes[next]) {
            auto step = core::enter_and_track(board, fires, record, rules, *core::decision_from_letter(ch));
            benchmark::DoNotOptimize(step);
        }
        benchmark::DoNotOptimize(fires);
        next = (next + 1) % shoes.size();
    }
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_TrackDealtShoe);

void BM_UndoAtEndOfShoe(benchmark::State& state) {
    const auto shoes = make_shoes(256, 80);
    const core::track_rules rules{core::track_mode::tracker, 0};
    core::shoe_record record;
    std::vector<core::scoreboard_state> boards(shoes.size());
    for (size_t i = 0; i < shoes.size(); ++i)
        for (char ch : shoes[i]) core::enter_decision(boards[i], *core::decision_from_letter(ch));
    size_t next = 0;
    for (auto _ : state) {
        core::scoreboard_state board = boards[next];
        core::bonfire_state fires;
        core::eos_state eos;
        auto steps = core::undo_last_entry(board, fires, eos, record, rules);
        benchmark::DoNotOptimize(steps);
        next = (next + 1) % shoes.size();
    }
}
BENCHMARK(BM_UndoAtEndOfShoe);

}  // namespace

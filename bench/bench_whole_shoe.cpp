// One whole shoe, side by side in one process: a bare reference loop against the project's own rule
// functions. Run by hand: build/bench/bench_whole_shoe
//
// The reference builds the eight decks, shuffles fourteen times with the project's generator, cuts
// and deals to card 402 by the drawing rules, all written out here on plain byte arrays. The
// project does the whole shoe through its real rules: the build and both cuts and the lacing
// (prepare_shoe_codes), every hand to the shoe's end (deal_shoe), and every decision entered on the
// scoreboard and tracked as the shoe simulator tracks it (enter_and_track, ties included, the last
// hand marked).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/rules/baccarat.h"
#include "core/rules/bonfires.h"
#include "core/rules/cards.h"
#include "core/rules/scoreboard.h"
#include "platform/random.h"

// Every allocation of the process is counted, so the benchmarks can report their heap work per shoe.
std::atomic<long long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The compiler cannot see that operator new above is malloc: its mismatch warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// ---- the bare reference ----

void fisher_yates(uint8_t* v, std::size_t n, plat::Rng& rng) {
    for (std::size_t i = n; i > 1; --i) std::swap(v[i - 1], v[rng.below(i)]);
}

int reference_shoe(plat::Rng& rng) {
    static constexpr uint8_t kValue[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0};
    std::array<uint8_t, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = static_cast<uint8_t>(kValue[i % 13]);
    std::array<uint8_t, 416> shoe;
    for (int d = 0; d < 8; ++d) {
        fisher_yates(deck.data(), 52, rng);
        std::copy(deck.begin(), deck.end(), shoe.begin() + d * 52);
    }
    for (int t = 0; t < 14; ++t) fisher_yates(shoe.data(), 416, rng);
    std::rotate(shoe.begin(), shoe.begin() + rng.range(3, 363), shoe.end());

    int at = 1 + (shoe[0] == 0 ? 10 : shoe[0]);
    int checksum = 0;
    bool last = false;
    while (at + 6 <= 416) {
        const bool this_is_last = last;
        int p = (shoe[at] + shoe[at + 2]) % 10, b = (shoe[at + 1] + shoe[at + 3]) % 10;
        int used = 4;
        if (p < 8 && b < 8) {
            bool banker_draws = b <= 5;
            if (p <= 5) {
                const int third = shoe[at + used++];
                p = (p + third) % 10;
                switch (b) {
                    case 0: case 1: case 2: banker_draws = true; break;
                    case 3: banker_draws = third != 8; break;
                    case 4: banker_draws = third >= 2 && third <= 7; break;
                    case 5: banker_draws = third >= 4 && third <= 7; break;
                    case 6: banker_draws = third == 6 || third == 7; break;
                    default: banker_draws = false;
                }
            }
            if (banker_draws) b = (b + shoe[at + used++]) % 10;
        }
        checksum += p > b ? 1 : p < b ? 2 : 3;
        if (at < 402 && at + used >= 402) last = true;
        at += used;
        if (this_is_last) break;
    }
    return checksum;
}

void BM_ReferenceShoe(benchmark::State& state) {
    plat::Rng rng(20240611);
    for (auto _ : state) benchmark::DoNotOptimize(reference_shoe(rng));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceShoe);

// ---- the project's whole shoe ----

void BM_ProjectShoe(benchmark::State& state) {
    plat::Rng rng(20240611);
    core::ShoeCodes shoe;
    core::DealtShoe dealt;
    core::scoreboard_state board;
    core::bonfire_state fires;
    core::shoe_record record;
    const core::track_rules rules{core::track_mode::shoe_simulator, 0};
    long long hands = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        core::prepare_shoe_codes(shoe, rng);
        core::deal_shoe(shoe.laced, dealt);
        core::reset_scoreboard(board, false);
        core::reset_bonfires(fires, rules.mode);
        core::reset_shoe_record(record);
        const std::size_t n = dealt.hands.size();
        for (std::size_t i = 0; i < n; ++i) {
            const core::decision d = *core::decision_from_letter(dealt.hands[i].decision);
            auto step = core::enter_and_track(board, fires, record, rules, d, i + 1 == n);
            benchmark::DoNotOptimize(step);
        }
        benchmark::DoNotOptimize(fires);
        hands += static_cast<long long>(n);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(state.iterations());
    const double shoes = static_cast<double>(state.iterations());
    state.counters["hands_per_shoe"] = static_cast<double>(hands) / shoes;
    state.counters["allocations_per_shoe"] = static_cast<double>(allocations) / shoes;
}
BENCHMARK(BM_ProjectShoe);

// The project's shoe as the shown preparation makes it, on texts with every stage kept, then dealt:
// what the whole shoe cost before the rules worked on codes.
void BM_ProjectShoeStagedTexts(benchmark::State& state) {
    plat::Rng rng(20240611);
    const long long before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const core::PreparedShoe p = core::prepare_shoe_random_cut(rng);
        benchmark::DoNotOptimize(core::deal_shoe(p.laced.laced));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations_per_shoe"] =
        static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProjectShoeStagedTexts);

}  // namespace

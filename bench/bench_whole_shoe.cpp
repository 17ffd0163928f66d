// One whole shoe, side by side in one process: a bare reference loop against the project's own rule
// functions. Run by hand: build/bench/bench_whole_shoe
//
// The reference does the same work as the project's shoe, written out here on plain byte arrays
// and independently of the project's code: the eight decks built and shuffled, the decks' order
// shuffled, fourteen shoe shuffles, the random cut and the automatic cut as one rotation, the 52
// cards of the chunk laced back in one insertion after another, and the hands dealt by the drawing
// rules to the hand after card 402, each decision tallied on a plain bead road (a run of equal
// decisions grows a column; ties are counted on the column). Every draw of the project's generator
// is made in the same order, so from the same seed both deal the same shoe: the benchmark checks
// that on a thousand shoes before it times anything. The project does the whole shoe through its
// real rules: the build and both cuts and the lacing (prepare_shoe_codes), every hand to the
// shoe's end (deal_shoe), and every decision entered on the scoreboard and tracked as the shoe
// simulator tracks it (enter_and_track, ties included, the last hand marked).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The decisions of one shoe as the reference deals them: 1 Player, 2 Banker, 3 tie, in order.
struct ReferenceResult {
    std::array<uint8_t, 90> decisions{};
    int hands = 0;
    int columns = 0, ties = 0;  // the bead road's tally
};

void reference_shoe(plat::Rng& rng, ReferenceResult& out) {
    static constexpr uint8_t kValue[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0};
    std::array<uint8_t, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = static_cast<uint8_t>(kValue[i % 13]);
    std::array<uint8_t, 416> shoe;
    for (int d = 0; d < 8; ++d) {
        fisher_yates(deck.data(), 52, rng);
        std::copy(deck.begin(), deck.end(), shoe.begin() + d * 52);
    }
    for (std::size_t i = 8; i > 1; --i) {
        const std::size_t j = rng.below(i);
        std::swap_ranges(shoe.begin() + (i - 1) * 52, shoe.begin() + i * 52, shoe.begin() + j * 52);
    }
    for (int t = 0; t < 14; ++t) fisher_yates(shoe.data(), 416, rng);
    const int cut = static_cast<int>(rng.range(3, 363));
    const int separator = 83 + static_cast<int>(rng.range(0, 249));
    // The cut shoe, its last 52 cards the chunk; the chunk's cards go back in one by one.
    std::rotate(shoe.begin(), shoe.begin() + (cut + separator + 52) % 416, shoe.end());
    std::array<uint8_t, 52> chunk;
    std::copy(shoe.begin() + 364, shoe.end(), chunk.begin());
    for (int k = 0, len = 364; k < 52; ++k, ++len) {
        const int at = static_cast<int>(rng.range(2, len));
        std::memmove(shoe.data() + at + 1, shoe.data() + at, static_cast<std::size_t>(len - at));
        shoe[static_cast<std::size_t>(at)] = chunk[static_cast<std::size_t>(k)];
    }

    int at = 1 + (shoe[0] == 0 ? 10 : shoe[0]);
    out.hands = out.columns = out.ties = 0;
    int last_side = 0;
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
        const int d = p > b ? 1 : p < b ? 2 : 3;
        if (out.hands < static_cast<int>(out.decisions.size())) out.decisions[static_cast<std::size_t>(out.hands)] = static_cast<uint8_t>(d);
        ++out.hands;
        if (d == 3) {
            ++out.ties;
        } else if (d != last_side) {
            ++out.columns;
            last_side = d;
        }
        if (at < 402 && at + used >= 402) last = true;
        at += used;
        if (this_is_last) break;
    }
}

void BM_ReferenceShoe(benchmark::State& state) {
    plat::Rng rng(20240611);
    ReferenceResult r;
    for (auto _ : state) {
        reference_shoe(rng, r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceShoe);

// ---- the project's whole shoe ----

// Whether the reference deals, from the same seed, the shoes the project deals: the same decisions
// hand by hand, for a thousand shoes.
bool reference_is_the_same_shoe() {
    plat::Rng a(20240611), b(20240611);
    core::ShoeCodes shoe;
    core::DealtShoe dealt;
    ReferenceResult r;
    for (int n = 0; n < 1000; ++n) {
        core::prepare_shoe_codes(shoe, a);
        core::deal_shoe(shoe.laced, dealt);
        reference_shoe(b, r);
        if (static_cast<std::size_t>(r.hands) != dealt.hands.size()) return false;
        for (std::size_t i = 0; i < dealt.hands.size() && i < r.decisions.size(); ++i) {
            const char want = r.decisions[i] == 1 ? 'P' : r.decisions[i] == 2 ? 'B' : 'T';
            if (dealt.hands[i].decision != want) return false;
        }
    }
    return true;
}

void BM_ProjectShoe(benchmark::State& state) {
    if (!reference_is_the_same_shoe()) {
        state.SkipWithError("the reference deals other shoes than the project: it does not do the same work");
        return;
    }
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

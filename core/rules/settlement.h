// The money rules of one dealt hand at the practice, casino and junket tables, without the engine:
// how each of the seven bet spots is valued from the two totals, how a stake splits into chips, which
// spot a press on the mat lands on, and the natural counters of a hand.
#pragma once
#include <array>
#include <optional>
#include <vector>

namespace core {

// The seven spots in the app's fixed order.
enum class bet_spot { p9 = 0, b9, p8, b8, tie, player, banker };
inline constexpr int kSpotCount = 7;
inline constexpr bool is_natural_spot(bet_spot s) { return static_cast<int>(s) < 4; }

enum class spot_outcome { empty, won, lost, push };

// What one spot gets: its outcome (the marker to show), net winnings and return (what the payout
// credits, stake included; 0 for lost or empty).
struct spot_value {
    spot_outcome outcome = spot_outcome::empty;
    double winnings = 0;
    double ret = 0;
};

// Values one spot. Naturals pay 7 to 1 on the exact total, Tie 8 to 1, Player 1 to 1, Banker 0.95 to
// 1 (the commission comes off the winnings only); Player and Banker push on equal totals.
spot_value settle_spot(bet_spot s, double stake, int p_total, int b_total);

// The natural counters a hand adds to: Player 9, Banker 9, Player 8, Banker 8 (0 or 1 each).
struct natural_counts {
    int p9 = 0, b9 = 0, p8 = 0, b8 = 0;
};
natural_counts count_naturals(int p_total, int b_total);

// The chip values of the practice, casino and junket racks, largest first.
inline constexpr std::array<double, 6> kChipValues = {1000000, 250000, 100000, 25000, 5000, 1000};
// A stake split greedily into chips, largest first (the bottom of the stack first). A rest below
// the smallest chip gets no chip.
std::vector<double> split_stake(double stake);

// The spot whose hit zone holds a press at room x and y - y0 (bounds included), or none outside
// the mat (x 277..679, y 440..715).
std::optional<bet_spot> spot_at(double x, double y_rel);

}  // namespace core

/*
 * Values a bet spot from the two hand totals, splits stakes into chips and maps a press on the mat
 * to a spot. Everything is computed from the arguments, and the caller moves the money.
 */
#include "core/rules/settlement.h"

#include <cmath>

namespace core {

spot_value settle_spot(bet_spot s, double stake, int p_total, int b_total) {
    spot_value v;
    // With no stake the default result stands: outcome empty, nothing returned, whatever the
    // totals.
    if (stake == 0) return v;
    auto won = [&](double winnings) {
        v.outcome = spot_outcome::won;
        v.winnings = winnings;
        v.ret = stake + winnings;
    };
    auto lost = [&] { v.outcome = spot_outcome::lost; };
    auto push = [&] {
        v.outcome = spot_outcome::push;
        v.ret = stake;
    };
    switch (s) {
        // Each spot is judged on its own, so several can win together: at 9 against 9 both nines
        // and the tie win while Player and Banker push.
        case bet_spot::p9: p_total == 9 ? won(7 * stake) : lost(); break;
        case bet_spot::b9: b_total == 9 ? won(7 * stake) : lost(); break;
        case bet_spot::p8: p_total == 8 ? won(7 * stake) : lost(); break;
        case bet_spot::b8: b_total == 8 ? won(7 * stake) : lost(); break;
        case bet_spot::tie: p_total == b_total ? won(8 * stake) : lost(); break;
        case bet_spot::player:
            if (p_total > b_total) won(stake);
            else if (p_total < b_total) lost();
            else push();
            break;
        case bet_spot::banker:
            // Stakes are whole multiples of 500, so 0.95 of one is whole; rounding keeps a stray
            // binary fraction out of the wallet.
            if (b_total > p_total) won(std::round(0.95 * stake * 100) / 100);
            else if (b_total < p_total) lost();
            else push();
            break;
    }
    return v;
}

natural_counts count_naturals(int p_total, int b_total) {
    natural_counts c;
    c.p9 = p_total == 9;
    c.b9 = b_total == 9;
    c.p8 = p_total == 8;
    c.b8 = b_total == 8;
    return c;
}

std::vector<double> split_stake(double stake) {
    std::vector<double> chips;
    double rest = stake;
    // This relies on kChipValues running from largest to smallest: 1,130,000 becomes 1,000,000,
    // 100,000, 25,000 and 5,000.
    for (double v : kChipValues)
        while (rest >= v) {
            chips.push_back(v);
            rest -= v;
        }
    return chips;
}

std::optional<bet_spot> spot_at(double x, double y) {
    if (x < 277 || x > 679 || y < 440 || y > 715) return std::nullopt;
    // The side matters only in the two natural rows; x = 482 itself belongs to Banker. The rows
    // are tested from the top down, so a shared edge such as y = 497 goes to the upper row.
    const bool banker_side = x >= 482;
    if (y <= 497) return banker_side ? bet_spot::b9 : bet_spot::p9;
    if (y <= 552) return banker_side ? bet_spot::b8 : bet_spot::p8;
    if (y <= 609) return bet_spot::tie;
    if (y <= 664) return bet_spot::player;
    return bet_spot::banker;
}

}  // namespace core

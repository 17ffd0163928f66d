/*
 * Turns taps, prompt answers and hand totals at the eights table into chip moves and payouts. A
 * point is first resolved to a spot, the counts held and staked choose the action, and a prompt's
 * answer is checked again against the counts before chips move. Settlement works on one spot at a
 * time and reports money, chips and commission separately. Only the trades change anything passed
 * in; the other functions return values for the caller to apply.
 */
#include "core/rules/eights_rules.h"

#include <cmath>
#include <limits>

namespace core::eights {

// The range tests come before the cast because converting an out-of-range double to int is
// undefined. NaN needs its own test, as it fails both comparisons. Fractions are cut toward zero,
// so 7.9 counts as 7.
int chip_count(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

namespace {

constexpr const char* kKindNames[kKinds] = {"chip888", "chip8888", "chip88888", "chip888888"};
// Indexed by the numeric value of bet_spot, so this order, the order of kZones and the enum must
// change together.
constexpr const char* kSpotNames[kSpotCount] = {"bplayer9", "bbanker9", "bplayer8", "bbanker8",
                                                "btie",     "bplayer",  "bbanker"};

// The tables fill this by position, both x bounds first and then both y bounds.
struct Zone {
    double left, right, top, bottom;
};
// In the spot order; y relative to y0.
constexpr Zone kZones[kSpotCount] = {{277, 481, 440, 497}, {482, 679, 440, 497}, {277, 481, 498, 552},
                                     {482, 679, 498, 552}, {277, 679, 553, 609}, {277, 679, 610, 664},
                                     {277, 679, 665, 715}};

bool in_zone(const Zone& z, double x, double y) { return x >= z.left && x <= z.right && y >= z.top && y <= z.bottom; }

// Keeps the exchange's array indexes in range: type - 1, type and kKinds - type all stay within 0
// to 3.
bool valid_type(int type) { return type >= 1 && type <= 3; }

}  // namespace

const char* kind_name(int kind) { return kind >= 0 && kind < kKinds ? kKindNames[kind] : "none"; }

std::optional<int> kind_of(const std::string& name) {
    for (int k = 0; k < kKinds; ++k)
        if (name == kKindNames[k]) return k;
    return std::nullopt;
}

const char* spot_name(bet_spot s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < kSpotCount ? kSpotNames[i] : "none";
}

std::optional<bet_spot> spot_of(const std::string& name) {
    for (int i = 0; i < kSpotCount; ++i)
        if (name == kSpotNames[i]) return static_cast<bet_spot>(i);
    return std::nullopt;
}

bool in_mat(double x, double y_rel) { return in_zone({277, 679, 440, 715}, x, y_rel); }

// The zones do not overlap, so the search order does not affect the result. At y 450, x 481 is the
// first spot, 482 the second, and 481.5 gives none.
std::optional<bet_spot> spot_at(double x, double y_rel) {
    for (int i = 0; i < kSpotCount; ++i)
        if (in_zone(kZones[i], x, y_rel)) return static_cast<bet_spot>(i);
    return std::nullopt;
}

tap_action tap_on_spot(int held, int on_spot) {
    if (held <= 0) return tap_action::nothing;
    // With eight or more held the player must choose between 1 and 8 units; with fewer, a single
    // chip goes down without a prompt.
    if (on_spot == 0) return held >= 8 ? tap_action::open_units : tap_action::stake_one;
    // Raising needs seven more chips to turn one into eight. Spots are meant to hold 0, 1 or 8 of
    // a kind, and another count, such as 3, does nothing.
    if (on_spot == 1) return held >= 7 ? tap_action::open_raise : tap_action::nothing;
    if (on_spot == 8) return tap_action::open_lower;
    return tap_action::nothing;
}

int units_answer(int units, int held) {
    if (units != 1 && units != 8) return 0;
    return held >= units ? units : 0;
}

int yes_answer(int previous_units, int on_spot, int held) {
    // The difference is moved, not the target: 1 + 7 makes 8, and 8 - 7 leaves 1. The spot must
    // still hold the count the prompt was opened for.
    if (previous_units == 1) return on_spot == 1 && held >= 7 ? 7 : 0;
    if (previous_units == 8) return on_spot == 8 ? -7 : 0;
    return 0;
}

spot_settlement settle(bet_spot s, double stake, int p_total, int b_total, bool natural_hand) {
    spot_settlement r;
    // An unstaked spot keeps the outcome empty, so it is neither won nor lost.
    if (stake == 0) return r;
    // The count back includes the stake itself. A stake of 888 with 8 back returns 7104, of which
    // 6216 is winnings, that is 7 to 1.
    auto win = [&](int back) {
        r.outcome = spot_outcome::won;
        r.chips_back = back;
        r.ret = back * stake;
        r.winnings = r.ret - stake;
    };
    auto lose = [&] { r.outcome = spot_outcome::lost; };
    switch (s) {
        case bet_spot::p9: natural_hand && p_total == 9 ? win(8) : lose(); break;
        case bet_spot::b9: natural_hand && b_total == 9 ? win(8) : lose(); break;
        case bet_spot::p8: natural_hand && p_total == 8 ? win(8) : lose(); break;
        case bet_spot::b8: natural_hand && b_total == 8 ? win(8) : lose(); break;
        case bet_spot::tie: p_total == b_total ? win(9) : lose(); break;
        case bet_spot::player:
        case bet_spot::banker: {
            // Equal totals return Player and Banker stakes with winnings left at 0, and no
            // commission arises.
            if (p_total == b_total) {
                r.outcome = spot_outcome::push;
                r.chips_back = 1;
                r.ret = stake;
                break;
            }
            const bool side_won = s == bet_spot::player ? p_total > b_total : b_total > p_total;
            if (!side_won) {
                lose();
                break;
            }
            win(2);
            // Commission is only reported, not taken from the return: a winning 888 gives back
            // 1776 and adds 44.40 to the tally.
            if (s == bet_spot::banker) r.commission = 0.05 * stake;
            break;
        }
    }
    return r;
}

double value_of(const Holdings& h) {
    double v = 0;
    for (int k = 0; k < kKinds; ++k) v += kChipValue[static_cast<size_t>(k)] * h[static_cast<size_t>(k)];
    return v;
}

bool can_trade_up(const Holdings& h, int type) { return valid_type(type) && h[static_cast<size_t>(type - 1)] >= 10; }

// Down types count from the largest kind: type 1 breaks kind 3 into ten of kind 2, so up type 1 is
// reversed by down type 3.
bool can_trade_down(const Holdings& h, int type) {
    return valid_type(type) && h[static_cast<size_t>(kKinds - type)] >= 1;
}

// Ten 888 chips are worth 8880 and one 8888 chip replaces them, so value_of rises by 8 with each
// trade up and falls by 8 with each trade down.
bool trade_up(Holdings& h, int type) {
    if (!can_trade_up(h, type)) return false;
    h[static_cast<size_t>(type - 1)] -= 10;
    h[static_cast<size_t>(type)] += 1;
    return true;
}

bool trade_down(Holdings& h, int type) {
    if (!can_trade_down(h, type)) return false;
    h[static_cast<size_t>(kKinds - type)] -= 1;
    h[static_cast<size_t>(kKinds - type - 1)] += 10;
    return true;
}

double round_tally(double tally) { return std::round(tally); }

// Rounding before the cast matters, since the cast alone would cut 44.6 to 44 instead of giving
// $45.
std::string tally_text(double tally) {
    const double r = round_tally(tally);
    return "$" + std::to_string(static_cast<long long>(r));
}

}  // namespace core::eights

// The rules of the eights table without the engine: the four chip kinds held by count, the tap zones
// of the seven spots, what a tap on a spot does with the chips held and staked, what the answers of
// the units and switch prompts move, how a settled spot pays back in chips and money with the Banker
// commission, and the trades of the chips-and-plaques exchange.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/rules/settlement.h"

namespace core::eights {

// The chip kinds by index 0..3: 888, 8,888, 88,888 and 888,888.
inline constexpr int kKinds = 4;
inline constexpr std::array<double, kKinds> kChipValue = {888, 8888, 88888, 888888};
// "chip888", "chip8888", "chip88888", "chip888888"; the kind of such a name, or none.
const char* kind_name(int kind);
std::optional<int> kind_of(const std::string& name);

// The spot names of the eights mat ("bplayer9" ... "bbanker") and back.
const char* spot_name(bet_spot s);
std::optional<bet_spot> spot_of(const std::string& name);

// The mat area and its seven tap zones, bounds included, y relative to y0. Points on the one-unit
// seams between zones lie in the mat area but in no zone.
bool in_mat(double x, double y_rel);
std::optional<bet_spot> spot_at(double x, double y_rel);

// A chip count as the rules take it: whole, with a count beyond what an int holds taken as the
// largest one (the rules only ask for at least 1 or 8), and anything not a number as 0.
int chip_count(double v);

// What a tap on a spot does, from the chips of the selected kind held and already on that spot.
enum class tap_action { nothing, stake_one, open_units, open_raise, open_lower };
tap_action tap_on_spot(int held, int on_spot);

// Chips that move from the holding onto the spot (negative: back to the holding) when an answer
// acts; 0 when its condition no longer holds.
int units_answer(int units, int held);                      // the 1-unit and 8-unit answers
int yes_answer(int previous_units, int on_spot, int held);  // raise 1 -> 8 or lower 8 -> 1

// One settled spot: its outcome, the money part (winnings and return) and the chip part (chips of
// each staked kind that come back per chip staked), and what it adds to the commission tally.
struct spot_settlement {
    spot_outcome outcome = spot_outcome::empty;
    double winnings = 0, ret = 0;
    int chips_back = 0;
    double commission = 0;
};
// A natural spot wins only on a natural hand, on its own side's two-card total. A natural stake that
// still stands on a hand without a natural is lost. Banker pays 1 to 1 in full; 5% of a winning
// Banker stake goes to the tally.
spot_settlement settle(bet_spot s, double stake, int p_total, int b_total, bool natural_hand);

// The value of chips held by count.
using Holdings = std::array<double, kKinds>;
double value_of(const Holdings& h);

// The exchange. Up type 1..3 trades ten chips of kind type-1 for one of kind type; down type 1..3
// trades one chip of kind 4-type for ten of kind 3-type. False (nothing changes) when too few are held.
bool can_trade_up(const Holdings& h, int type);
bool can_trade_down(const Holdings& h, int type);
bool trade_up(Holdings& h, int type);
bool trade_down(Holdings& h, int type);

// The commission tally as the bank step keeps it and the figure drawn: "$" and its whole digits.
double round_tally(double tally);
std::string tally_text(double tally);

}  // namespace core::eights

// The settlement of a dealt hand at the practice, casino and junket tables: each of the seven spots
// is valued from P_total and B_total (core/rules/settlement.h), its net winnings and return are
// recorded, a win, lose or tie marker goes on every staked spot and the spot's chips are flagged won
// or lost. No money moves here: the payout, the junket clear button or the leave-table settlement
// credit the returns later.
#pragma once
#include <array>
#include <functional>

#include "core/rules/settlement.h"
#include "platform/engine/engine.h"

namespace tables {

// Settles the four natural side bets and counts the hand's naturals; runs only on a natural.
void script_process_naturals();
// Settles Tie, Player and Banker; runs after every hand.
void script_process_other_bets();

// Where each spot's marker is made (y relative to y0); the practice and casino markers then stand
// 15 units further right. A marker (64 x 28, its origin at its left end's middle) stands at full
// size: on a narrow side-bet spot in its lower left, under the stake and left of the chips and the
// name; on a wide spot on its middle line, between the chips and the name.
struct spot_point {
    double x, y_rel;
};
inline constexpr std::array<spot_point, 7> kMarkerPoints = {
    {{278, 482}, {483, 482}, {278, 537}, {483, 537}, {450, 581}, {450, 637}, {450, 690}}};

// The stake and return globals of a spot.
double spot_stake(core::bet_spot s);
double spot_return(core::bet_spot s);
double& spot_winnings(core::bet_spot s);

// The junket table's chips are told apart by position: the rectangle of each spot (bounds included,
// y relative to y0; Tie, Player and Banker take any x).
bool in_junket_spot(core::bet_spot s, double x, double y_rel);

// The kind that marks the junket chips (obj_J_chip_parent), found by name; null until it exists.
const plat::Kind* junket_chip_kind();
// Sets move_win (won true) or move_lose on one junket chip; set by the junket table's subsystem,
// whose chips carry those fields.
inline std::function<void(plat::Instance& chip, bool won)> junket_flag_chip;

}  // namespace tables

// The app's shared globals of the shell, as plain variables in namespace g. Each list below names
// them once: the variables, their registration (for dumps and scripts) and nothing else come from it.
// Numbers are reals; strings are strings.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

// Mode and shoe, run flags, the hand at a table, stakes and returns, junket, geometry, settings.
#define SHELL_NUMBERS(X)                                                                                    \
    X(success) X(curr_card_num) X(current_game) X(naturals) X(ddcoltie) X(first_simulator)                \
    X(firstfile) X(fowarded)                                                                              \
    X(playing_hand) X(hand_finished) X(chips_created) X(current_amt) X(clear_win_bets) X(clear_lose_bets) \
    X(clear_tie_bets) X(show_junket) X(chip_selected_status)                                              \
    X(bet_player9) X(bet_banker9) X(bet_player8) X(bet_banker8) X(bet_tie) X(bet_player) X(bet_banker)    \
    X(bet_total)                                                                                          \
    X(p9_total) X(b9_total) X(p8_total) X(b8_total) X(tie_total) X(player_total) X(banker_total)          \
    X(junket_balance) X(J_bet_player9) X(J_bet_banker9) X(J_bet_player8) X(J_bet_banker8) X(J_bet_tie)    \
    X(J_bet_player) X(J_bet_banker) X(J_bet_total)                                                        \
    X(multiplier) X(last_multiplier) X(multiplier_used)                                                   \
    X(y0) X(sc_mu) X(display_w) X(display_h)                                                              \
    X(agreement) X(viewernumber) X(sound_activated) X(sound_on)                                           \
    X(num_888_chips_bal) X(num_8888_chips_bal) X(num_88888_chips_bal) X(num_888888_chips_bal)             \
    X(house_comm) X(balance) X(balance_tambel)                                                            \
    X(can_cutcards) X(can_shuffle) X(can_restart) X(can_restart_sim) X(can_autostart_sim)                 \
    X(stop_simulator) X(speed_sim) X(can_restart_tracker) X(can_restart_advisory) X(can_restart_normal)   \
    X(can_restart_junket) X(can_restart_tambel) X(balance_max) X(balance_won) X(normal_level) X(refilled)

#define SHELL_STRINGS(X)                                                                                  \
    X(mode)                                                                                               \
    X(bet_player9_str) X(bet_banker9_str) X(bet_player8_str) X(bet_banker8_str) X(bet_tie_str)            \
    X(bet_player_str) X(bet_banker_str) X(bet_total_str)                                                  \
    X(J_bet_player9_str) X(J_bet_banker9_str) X(J_bet_player8_str) X(J_bet_banker8_str) X(J_bet_tie_str)  \
    X(J_bet_player_str) X(J_bet_banker_str) X(J_bet_total_str) X(junket_balance_str)                     \
    X(amount_str) X(amount_str1)

// The 28 eights stake counters: chips of one kind on one spot.
#define EIGHTS_STAKE_KINDS(X, spot) X(spot##_888chips) X(spot##_8888chips) X(spot##_88888chips) X(spot##_888888chips)
#define EIGHTS_STAKES(X)                                                                                  \
    EIGHTS_STAKE_KINDS(X, bet_player9) EIGHTS_STAKE_KINDS(X, bet_player8) EIGHTS_STAKE_KINDS(X, bet_banker9) \
    EIGHTS_STAKE_KINDS(X, bet_banker8) EIGHTS_STAKE_KINDS(X, bet_tie) EIGHTS_STAKE_KINDS(X, bet_player)     \
    EIGHTS_STAKE_KINDS(X, bet_banker)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
SHELL_NUMBERS(BACCARAT_NUM)
EIGHTS_STAKES(BACCARAT_NUM)
SHELL_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR

// Chip stacks on the seven spots: 200 x 200 tables of chip instances (empty handle = no chip).
using ChipStack = std::vector<plat::Handle<>>;
inline std::array<ChipStack, 7> chip_stacks;  // p9, b9, p8, b8, bt, bp, bb
}  // namespace g

namespace shell {
// Registers every shell global by name.
void register_globals();
}  // namespace shell

// The method's engine-side scripts: they apply the pure rules of core/rules (scoreboard, bonfires,
// end-of-shoe advice, per-shoe record) to the shared globals and turn the rules' results into icons,
// markers, sounds and controller alarms on the screen in use.
//
// Every script takes no arguments and returns nothing; they work on the globals below. Callers:
//  - the tracker's Player, Banker, Tie buttons: script_*_clicked, then script_bonfires_light
//    (Player and Banker only, and not for the final entry of a declared last round);
//  - the dealing's script_process_scoreboard: script_*_clicked, then script_bonfires_light in the
//    tracked modes (ties included there);
//  - the tracker's last-round button and the dealing's advice check: script_EOS;
//  - the app bar's end-of-step judgement (judge_final_hand, its hook): script_EOS_won / script_EOS_lost;
//  - the tracker's undo: script_undo (after the fresh controller has reset the shoe).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/rules/bonfires.h"
#include "core/rules/eos.h"
#include "core/rules/scoreboard.h"
#include "core/rules/shoe_record.h"
#include "platform/engine/engine.h"
#include "shell/globals.h"

// Numbers of the method that are not fields of the rules' state: the tracker's advice-shown flag,
// the app bar's judgement-done flag, the seconds a simulated shoe took to be decided and the shoe's
// counts shown by the statistics board.
#define TRACKING_NUMBERS(X)                                                        \
    X(EOS_placed) X(EOS_to_read) X(sec_lapsed)                                     \
    X(P_wins_count) X(B_wins_count) X(P9_count) X(P8_count) X(B9_count) X(B8_count)

#define TRACKING_STRINGS(X) X(game_outcome)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
TRACKING_NUMBERS(BACCARAT_NUM)
TRACKING_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR

// The method's state as the rules' structs. Each field is registered under its own name
// (`sequence`, `seq_count`, `curr_col`, `ox_lit`, `EOS1`, `BVUHSS_SRA`, ...). Two names live in the
// shell's globals and are kept in step by every script here: `success` (g::success, mirrored in
// fires.success) and `ddcoltie` (g::ddcoltie, mirrored in board.ddcoltie).
inline core::scoreboard_state board;
inline core::bonfire_state fires;
inline core::eos_state eos;
inline core::shoe_record record;
// The icon or tie marker made for each decision, by decision number (index 0 unused).
inline std::vector<plat::Handle<>> seq_id;
}  // namespace g

namespace core {

// The tracker's controller `obj_tracker_ctrl` derives from this: the win displays stop its bet
// hints through draw_last (1 while the hints of a two- or three-bet end-of-shoe advice are drawn).
class tracker_ctrl_base : public plat::Instance {
    BACCARAT_KIND(tracker_ctrl_base, plat::Instance)
public:
    double draw_last = 0;
};

// Makes the new-shoe button at a position; set by the button's own subsystem when it registers, so
// the rejection message on the shoe simulator's screen can create it. Unset: no button is made.
inline std::function<plat::Instance*(double x, double y)> make_new_shoe_button;

// Registers the tracking globals by name and defines the method's own sounds.
void register_tracking_globals();

// Resets the per-shoe record (start-up, and after each written scorecard).
void script_initializer();

// ---- scoreboard and decision entry ----
void script_player_clicked();  // enters a Player decision and places its icon
void script_banker_clicked();  // enters a Banker decision
void script_tie_clicked();     // enters a Tie and places (or replaces) the tie marker
// Create the object of the latest decision at its cell (the entry scripts call them).
void script_player_clicked_codes();
void script_banker_clicked_codes();
void script_tie_clicked_codes();
// Replays `sequence_retained` but its last letter, Player and Banker with the tracking, ties without.
// The caller has cleared the screen and created a fresh tracker controller first.
void script_undo();

// ---- the bonfire tracking ----
void script_bonfires_light();

// ---- end-of-shoe advice ----
void script_EOS();       // computes EOS_solutions and EOS1..EOS3
void script_EOS_won();   // the end-of-shoe win display
void script_EOS_lost();  // the end-of-shoe loss display

// ---- the app bar's hooks (core/screens.cpp registers them) ----
// A new screen: no won shoe, no last round, no judged final hand.
void reset_screen_state();
// The end of every frame: the final hand of a shoe is judged once, where the tracking runs, and only
// while the method has not already decided the shoe; the verdict shows its display.
void judge_final_hand();

// ---- resets the mode controllers call when a shoe starts ----
// The tracker's controller: board (with dcol, drow, t_col, t_row), bonfires (success included),
// end-of-shoe advice, EOS_placed, game_outcome and the last-round flags. mode and draw_last are the
// controller's own.
void reset_tracker_shoe();
// The dealt modes' controllers: the board (dcol and drow kept), the shoe's counts, the advice and
// the last-round flags; the bonfires too when `tracked` (practice table and both simulators).
void reset_dealt_shoe(bool tracked);

// The frame the pulsing markers copy: the Ox animal's once Ox is lit, the Sheep's before (0 when
// that animal is not on the screen).
double pulse_frame();
// The rules of the mode in play (g::mode), or none for a mode that does not track.
bool current_track_rules(track_rules& out);

}  // namespace core

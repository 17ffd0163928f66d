// End-of-shoe advice: when the shoe's end is announced, up to three bets for the final hand, read
// from the shapes of the last four runs and the calling bonfire; then the judgement of the final
// decision against them and the two outcome displays.
#pragma once
#include <string>
#include <vector>

#include "core/rules/bonfires.h"

namespace core {

struct eos_state {
    int EOS_solutions = 0;       // advised bets, 0 to 3
    std::string EOS1 = "N";      // "Blue" (Player), "Red" (Banker), "Tie"; "N" (or "none") when unset
    std::string EOS2 = "N";
    std::string EOS3 = "N";
    int EOS_processed = 0;       // the dealt modes' guard: advice computed for this shoe
    int EOS_won = 0;             // the final decision matched an advised bet
    int EOS_not_completed = 0;   // the final decision matched none

    bool operator==(const eos_state&) const = default;
};

// A new shoe's advice: no bets, "N" in each slot ("none" in the ultra-high-speed simulator, which
// writes them to its scorecard), not processed. The judgement flags are left alone.
void reset_eos_advice(eos_state& e, track_mode mode);
// Clears EOS_won and EOS_not_completed (the app bar's creation, the tracker's undo).
void reset_eos_judgement(eos_state& e);

// Shapes of runs c-3 .. c, oldest first, as "SSLS"; empty while any of them does not exist.
std::string last_four_shape(const scoreboard_state& board);

struct eos_advice {
    std::string shape;     // the shape that was read; empty when fewer than four runs exist
    bool changed = false;  // the advice in the state was written
};

// Computes the end-of-shoe advice once the end is announced. A cell of n bets sets EOS_solutions
// to n and the first n slots; a cell of none sets EOS_solutions to 0 and leaves the slots. With no
// calling bonfire only the shapes LSLL and SLSL act (EOS_solutions 0). With fewer than four runs
// nothing changes.
eos_advice compute_eos_advice(eos_state& e, const scoreboard_state& board, const bonfire_state& fires);

// The advised bets in display order (one colour, the other, then Tie).
std::vector<std::string> advised_bets(const eos_state& e);

// The advice letter a final decision wins: "P" "Blue", "B" "Red", "T" "Tie"; empty for others.
std::string winning_letter(const std::string& curr_win);

enum class eos_verdict { not_judged, won, lost };
// Judges the final decision: sets EOS_won (a slot holds its letter) or EOS_not_completed (none
// does). A curr_win other than "P", "B", "T" judges nothing, so the caller tries again later.
// The caller then runs eos_won or eos_lost by the verdict.
eos_verdict judge_final_decision(eos_state& e, const std::string& curr_win);

// The end-of-shoe win: won marker and message (at the mode's end-of-shoe win place), the calling
// animal animated, game over, success and the mode's alarm as for a won opportunity (the
// ultra-high-speed simulator goes on after 5 frames instead of 15); EOS_not_completed = 0.
method_effects eos_won(eos_state& e, bonfire_state& fires, const track_rules& rules);
// The end-of-shoe loss: lost marker and a hidden next-bet message, one more failed attempt, the
// lost sound, no pending advice, EOS_won = 0.
method_effects eos_lost(eos_state& e, bonfire_state& fires, shoe_record& record, const track_rules& rules);

// The tracker's undo: takes back the last entry by rebuilding the shoe from its decisions. Keeps
// the sequence in sequence_retained, resets the board, the bonfires and the end-of-shoe advice and
// judgement as a new tracker controller does, sets the failed-attempt count to 0 and replays every
// decision but the last through the tracking, so calls, advice, lost opportunities and their count
// come back as they were first made. The wrapper clears the screen first and then applies the
// returned steps in order (icons and markers, sounds and alarms included). With nothing on the
// board it changes nothing and returns no steps. The last-round flags, EOS_placed and EOS_to_read
// belong to the tracker and the app bar; the wrapper clears them as well.
std::vector<decision_step> undo_last_entry(scoreboard_state& board, bonfire_state& fires, eos_state& eos,
                                           shoe_record& record, const track_rules& rules);

}  // namespace core

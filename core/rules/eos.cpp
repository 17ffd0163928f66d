/*
 * Reads the shape of the last four scoreboard runs, looks up the bets advised for the bonfire that
 * called, and judges them against the hand's result. Advice lives in the text slots and count of
 * eos_state, so it has to be computed before a hand is judged. The verdict sets a flag there, and
 * the won and lost steps then turn it into effects for the caller while updating the bonfires or
 * the shoe record. Undo clears all of this and rebuilds the board by replaying the shortened
 * sequence.
 */
#include "core/rules/eos.h"

#include <array>

namespace core {

void reset_eos_advice(eos_state& e, track_mode mode) {
    // The placeholder depends on the mode, but neither text equals Blue, Red or Tie, so an unset
    // slot can never match a result.
    const std::string unset = mode == track_mode::ultra_simulator ? "none" : "N";
    e.EOS_solutions = 0;
    e.EOS1 = e.EOS2 = e.EOS3 = unset;
    e.EOS_processed = 0;
}

void reset_eos_judgement(eos_state& e) { e.EOS_won = e.EOS_not_completed = 0; }

// Letters run from the oldest run to the current one. One column without a shape empties the whole
// text, so the caller gets four letters or none.
std::string last_four_shape(const scoreboard_state& board) {
    std::string shape;
    for (int col = board.curr_col - 3; col <= board.curr_col; ++col) {
        switch (shape_of(board, col)) {
            case run_shape::single: shape += 'S'; break;
            case run_shape::long_run: shape += 'L'; break;
            case run_shape::none: return {};
        }
    }
    return shape;
}

namespace {

// Bets of one cell: 's' the current run's colour, 'o' the other colour, 't' Tie.
struct shape_row {
    const char* shape;
    // Each letter is one bet and fills the slots in order; an empty cell advises nothing. A cell
    // may hold three letters at most, as there are three slots.
    std::array<const char*, 4> cells;  // by calling bonfire: OX, SHEEP, GOAT, BIRD
};

// All sixteen S and L combinations appear once, so a complete shape always finds its row.
constexpr shape_row kAdvice[] = {
    {"SSSS", {"", "", "s", ""}},      {"LSSS", {"", "", "s", ""}},
    {"SSSL", {"o", "", "sot", ""}},   {"LSSL", {"o", "", "sot", ""}},
    {"SSLS", {"t", "", "ot", "s"}},   {"LSLS", {"", "o", "ot", "s"}},
    {"SSLL", {"o", "", "", ""}},      {"LSLL", {"", "", "", ""}},
    {"SLSL", {"", "", "", ""}},       {"SLSS", {"s", "ot", "", ""}},
    {"LLSS", {"s", "ot", "s", ""}},   {"LLSL", {"", "", "ost", ""}},
    {"SLLS", {"t", "o", "", ""}},     {"LLLS", {"t", "o", "", ""}},
    {"SLLL", {"o", "", "", ""}},      {"LLLL", {"o", "", "", ""}},
};

// The numbers must follow the order of the cells in shape_row; bird takes the last column.
int column_of(bonfire b) {
    switch (b) {
        case bonfire::ox: return 0;
        case bonfire::sheep: return 1;
        case bonfire::goat: return 2;
        case bonfire::bird: break;
    }
    return 3;
}

}  // namespace

eos_advice compute_eos_advice(eos_state& e, const scoreboard_state& board, const bonfire_state& fires) {
    eos_advice out;
    out.shape = last_four_shape(board);
    if (out.shape.empty()) return out;  // fewer than four runs: nothing to read

    const auto caller = bonfire_from_call_name(fires.last_bonfire);
    if (!caller) {
        // These two shapes have empty cells for every bonfire, so the answer is no bets whoever
        // calls. For other shapes without a caller the earlier advice stays as it was and changed
        // remains false.
        if (out.shape == "LSLL" || out.shape == "SLSL") {
            e.EOS_solutions = 0;
            out.changed = true;
        }
        return out;
    }

    const char* cell = "";
    for (const auto& row : kAdvice)
        if (out.shape == row.shape) cell = row.cells[column_of(*caller)];

    // Advice is relative to the latest colour: B means Red, anything else Blue. For LSSL called by
    // goat after B, the cell "sot" becomes Red, Blue, Tie and the count 3.
    const std::string same = board.lastcolor == "B" ? "Red" : "Blue";
    const std::string other = same == "Red" ? "Blue" : "Red";
    std::string* slots[] = {&e.EOS1, &e.EOS2, &e.EOS3};
    int n = 0;
    for (const char* p = cell; *p; ++p, ++n)
        *slots[n] = *p == 's' ? same : *p == 'o' ? other : "Tie";
    e.EOS_solutions = n;
    out.changed = true;
    return out;
}

std::vector<std::string> advised_bets(const eos_state& e) {
    const std::string slots[] = {e.EOS1, e.EOS2, e.EOS3};
    std::vector<std::string> bets;
    // The count decides how many slots are current, since slots beyond it are not cleared when
    // advice is computed. The cap of 3 protects the array should the count be larger.
    for (int i = 0; i < e.EOS_solutions && i < 3; ++i) bets.push_back(slots[i]);
    return bets;
}

// Yields the same words the advice slots hold, which is what lets the judgement compare them
// directly.
std::string winning_letter(const std::string& curr_win) {
    if (curr_win == "P") return "Blue";
    if (curr_win == "B") return "Red";
    if (curr_win == "T") return "Tie";
    return {};
}

eos_verdict judge_final_decision(eos_state& e, const std::string& curr_win) {
    const std::string letter = winning_letter(curr_win);
    // An unrecognised result leaves both flags untouched, so it counts neither as a win nor as a
    // loss.
    if (letter.empty()) return eos_verdict::not_judged;
    if (e.EOS1 == letter || e.EOS2 == letter || e.EOS3 == letter) {
        e.EOS_won = 1;
        return eos_verdict::won;
    }
    e.EOS_not_completed = 1;
    return eos_verdict::lost;
}

method_effects eos_won(eos_state& e, bonfire_state& fires, const track_rules& rules) {
    method_effects fx;
    const bool ultra = rules.mode == track_mode::ultra_simulator;
    fx.won = true;
    fx.sounds.push_back(ultra ? method_sound::won_ultra : method_sound::won);
    fx.animate = bonfire_from_call_name(fires.last_bonfire);  // no animal moves when none was called
    fx.restart_animals = fx.animate.has_value();
    fires.game_over = 1;
    fx.stamp_sec_lapsed = ultra;
    detail::arm_won_effects(fx, fires, rules, 5);
    // Clears the opposite flag, so a loss judged earlier does not stand beside this win; eos_lost
    // does the same with EOS_won.
    e.EOS_not_completed = 0;
    return fx;
}

method_effects eos_lost(eos_state& e, bonfire_state& fires, shoe_record& record, const track_rules& rules) {
    method_effects fx;
    fx.lost = true;
    fx.next_bet_hidden = true;
    // Every loss adds one to the shoe's count, which here is set back to zero only by an undo.
    record.BVUHSS_FaliedAttempts += 1;
    fx.sounds.push_back(method_sound::lost);
    fires.recommended.clear();
    e.EOS_won = 0;
    return fx;
}

std::vector<decision_step> undo_last_entry(scoreboard_state& board, bonfire_state& fires, eos_state& eos,
                                           shoe_record& record, const track_rules& rules) {
    // Besides skipping an empty board, this keeps size() - 1 from wrapping below zero, provided
    // seq_count agrees with the sequence's length.
    if (board.seq_count <= 0) return {};
    // The replay reads from this copy because the board's own sequence is reset and refilled
    // meanwhile. The view passed to replay points into it, so it must live until that call
    // returns.
    const std::string retained = board.sequence;
    reset_scoreboard(board, true);
    board.sequence_retained = retained;
    reset_bonfires(fires, track_mode::tracker);
    reset_eos_advice(eos, track_mode::tracker);
    reset_eos_judgement(eos);
    record.BVUHSS_FaliedAttempts = 0;
    return replay(board, fires, record, rules, std::string_view(retained).substr(0, retained.size() - 1));
}

}  // namespace core

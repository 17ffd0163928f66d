/*
 * Resets the scorecard record and tallies the board's runs by length into it.
 */
#include "core/rules/shoe_record.h"

namespace core {

void reset_shoe_record(shoe_record& r) { r = shoe_record{}; }

void count_runs(shoe_record& r, const scoreboard_state& board) {
    r.BVUHSS_Tot_Col = board.curr_col;
    // Zeroed first, so counting the same board again gives the same numbers instead of adding to
    // them.
    r.BVUHSS_Num_1decisions = r.BVUHSS_Num_2decisions = r.BVUHSS_Num_3Mdecisions = 0;
    for (int col = 1; col <= board.curr_col; ++col) {
        const int n = run_length(board, col);
        if (n == 1) ++r.BVUHSS_Num_1decisions;
        else if (n == 2) ++r.BVUHSS_Num_2decisions;
        else if (n >= 3) ++r.BVUHSS_Num_3Mdecisions;
    }
}

}  // namespace core

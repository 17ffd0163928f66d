// The scoreboard of one shoe: the decision string, the run lengths the method reads, and the grid
// of display cells where each decision's icon or tie marker goes. Plain state and plain functions;
// the engine objects create the icons where the results say.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace core {

enum class decision { player, banker, tie };

// 'P', 'B' or 'T'; anything else is no decision.
std::optional<decision> decision_from_letter(char letter);
char letter_of(decision d);

enum class mark_kind { player, banker, tie };

// One icon (or tie marker) on the board: its display cell and, for a tie marker, its frame.
struct board_mark {
    mark_kind kind = mark_kind::player;
    int col = 0;
    int row = 0;
    int frame = 0;
    bool operator==(const board_mark&) const = default;
};

// Columns the board starts with; both tables grow past them when a shoe needs more.
inline constexpr int kBoardColumns = 50;
// Rows of the cell grid (0 to 25); only rows 0 to 6 are ever drawn on.
inline constexpr int kGridRows = 26;

struct scoreboard_state {
    std::string sequence;          // "P", "B", "T" per decision, in order
    int seq_count = 0;             // decisions, ties included
    int tie_count = 0;
    int tie_streak = 0;            // ties since the latest Player or Banker decision
    std::string curr_win = "N";    // latest decision: "N", "P", "B" or "T"
    std::string last_win = "N";    // curr_win as it was before the latest Player/Banker entry
    std::string lastcolor = "N";   // colour of the current run
    int curr_col = 0;              // run number of the current run, 1-based
    int curr_row = 0;              // position of the latest decision in its run, 1-based
    // Run lengths by run column; index 0 is never written and reads as 0. Grows with the shoe.
    std::vector<int> numicons = std::vector<int>(kBoardColumns + 1, 0);
    // Display cells, 1 free, 0 taken: cell (col, row) at col * kGridRows + row. Grows as runs or
    // tails reach further columns.
    // One flat block, column after column of kGridRows cells (one allocation for the whole board).
    std::vector<int> cellfree = std::vector<int>((kBoardColumns + 1) * kGridRows, 1);
    int dcol = 0;                  // display cell of the latest icon; in a tail, one column past it
    int drow = 0;
    int turn = 0;                  // 1 while the current run is drawn rightwards along a row
    std::vector<board_mark> seq_id;  // the mark made for each decision, by decision number (index 0 unused)
    int t_col = 0;                 // cell of a tie marker placed before any Player/Banker decision
    int t_row = 0;
    int ddcoltie = 0;              // column of the latest tie marker placed after an icon
    std::string sequence_retained; // copy of sequence kept by the tracker's undo for its replay

    bool operator==(const scoreboard_state&) const = default;
};

// A fresh board for a new shoe. The tracker's controller also zeroes dcol, drow, t_col and t_row;
// the dealt modes keep dcol and drow until their first Player/Banker decision sets them.
// ddcoltie and sequence_retained are left alone (the screen set-up and the undo own them).
void reset_scoreboard(scoreboard_state& s, bool tracker);

enum class run_shape { none, single, long_run };

// Length of run column col; 0 for any column the shoe has not reached, including col < 1.
inline int run_length(const scoreboard_state& s, int col) {
    if (col < 1 || col >= static_cast<int>(s.numicons.size())) return 0;
    return s.numicons[static_cast<std::size_t>(col)];
}
// Single (one decision), long (more), or none for a run that does not exist (col < 1 included).
inline run_shape shape_of(const scoreboard_state& s, int col) {
    const int n = run_length(s, col);
    if (n == 1) return run_shape::single;
    if (n > 1) return run_shape::long_run;
    return run_shape::none;
}
// A cell outside the grid so far is free.
// Columns the grid holds now (it grows on demand).
int board_columns(const scoreboard_state& s);
bool cell_free(const scoreboard_state& s, int col, int row);

// What one entry put on the board.
struct entry_result {
    int decision_number = 0;       // seq_count after the entry
    board_mark mark;               // icon or tie marker to create at its cell
    bool clear_tie_markers = false;// remove every tie marker standing on mark's cell first (ties only)
    bool starts_run = false;       // a Player/Banker icon that opened a new run
};

// Enters one decision: records it and places its icon or tie marker. Runs no tracking.
entry_result enter_decision(scoreboard_state& s, decision d);

struct board_point {
    double x = 0;
    double y = 0;
};
// Room position of a cell's centre: cells are 14 units square, cell (1, 1) at (17, y0 + 307).
// On the table screens the whole board sits 70 units higher (lifted).
board_point cell_centre(int col, int row, double y0, bool lifted);
// The screens whose board is lifted: AdvisoryPlay, NormalPlay, TambelGame, JunketPlay.
bool board_lifted_on(const std::string& room);

}  // namespace core

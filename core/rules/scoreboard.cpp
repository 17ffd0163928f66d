#include "core/rules/scoreboard.h"

namespace core {

std::optional<decision> decision_from_letter(char letter) {
    switch (letter) {
        case 'P': return decision::player;
        case 'B': return decision::banker;
        case 'T': return decision::tie;
        default: return std::nullopt;
    }
}

char letter_of(decision d) {
    switch (d) {
        case decision::player: return 'P';
        case decision::banker: return 'B';
        case decision::tie: break;
    }
    return 'T';
}

void reset_scoreboard(scoreboard_state& s, bool tracker) {
    s.sequence.clear();
    s.seq_count = s.tie_count = s.tie_streak = 0;
    s.curr_win.assign(1, 'N');
    s.last_win.assign(1, 'N');
    s.lastcolor.assign(1, 'N');
    s.curr_col = s.curr_row = 0;
    s.numicons.assign(kBoardColumns + 1, 0);
    s.cellfree.assign((kBoardColumns + 1) * kGridRows, 1);
    s.turn = 0;
    s.seq_id.clear();
    if (tracker) s.dcol = s.drow = s.t_col = s.t_row = 0;
}

int board_columns(const scoreboard_state& s) { return static_cast<int>(s.cellfree.size()) / kGridRows; }

bool cell_free(const scoreboard_state& s, int col, int row) {
    if (col < 0 || col >= board_columns(s) || row < 0 || row >= kGridRows) return true;
    return s.cellfree[static_cast<size_t>(col) * kGridRows + static_cast<size_t>(row)] != 0;
}

namespace {

constexpr std::size_t kShoeDecisionsReserve = 128;

void take_cell(scoreboard_state& s, int col, int row) {
    // Unreachable outside the grid: tails turn up to row 0 at the lowest, runs turn at row 7.
    if (col < 0 || row < 0 || row >= kGridRows) return;
    if (col >= board_columns(s)) s.cellfree.resize(static_cast<size_t>(col + 1) * kGridRows, 1);
    s.cellfree[static_cast<size_t>(col) * kGridRows + static_cast<size_t>(row)] = 0;
}

void add_to_run(scoreboard_state& s, int col) {
    if (col < 1) return;
    if (col >= static_cast<int>(s.numicons.size())) s.numicons.resize(col + 1, 0);
    s.numicons[col] += 1;
}

void store_mark(scoreboard_state& s, const board_mark& m) {
    if (static_cast<int>(s.seq_id.size()) <= s.seq_count) s.seq_id.resize(s.seq_count + 1);
    s.seq_id[s.seq_count] = m;
}

// The one-letter state fields ("N", "P", "B", "T") are compared and set as letters: no text is
// made per decision.
bool is_letter(const std::string& field, char letter) { return field.size() == 1 && field[0] == letter; }
void set_letter(std::string& field, char letter) { field.assign(1, letter); }

// Places the icon of the Player or Banker decision just recorded.
entry_result place_icon(scoreboard_state& s, char letter) {
    const char other = letter == 'P' ? 'B' : 'P';
    entry_result r;
    r.decision_number = s.seq_count;
    r.starts_run = !is_letter(s.lastcolor, letter);

    if (is_letter(s.last_win, 'N')) {  // the shoe's first decision
        s.curr_col = 1;
        s.curr_row = 1;
    }
    if (is_letter(s.lastcolor, other)) {
        s.turn = 0;
        s.curr_col += 1;
        s.curr_row = 1;
    } else if (s.curr_win == s.last_win || is_letter(s.last_win, 'T')) {
        // The run goes on; after leading ties this is the first icon, so it lands in row 1.
        s.curr_row += 1;
    }
    add_to_run(s, s.curr_col);

    if (s.turn == 0) {
        s.dcol = s.curr_col;
        s.drow = s.curr_row;
        // A full column (seven down) or a cell taken by an earlier tail turns the run right along
        // the row above.
        if (!cell_free(s, s.dcol, s.drow) || s.drow >= 7) {
            s.turn = 1;
            s.dcol += 1;
            s.drow -= 1;
        }
    }
    take_cell(s, s.dcol, s.drow);
    r.mark = board_mark{letter == 'P' ? mark_kind::player : mark_kind::banker, s.dcol, s.drow, 0};
    store_mark(s, r.mark);

    set_letter(s.lastcolor, letter);
    if (s.turn == 1) s.dcol += 1;  // the tail's next icon goes one column further right
    return r;
}

// Frames 0 to 5 show one to six ties in a row; longer streaks stay on the six-tie frame.
int tie_frame(int streak) {
    if (streak < 1) return 0;
    return streak > 6 ? 5 : streak - 1;
}

entry_result place_tie_marker(scoreboard_state& s) {
    entry_result r;
    r.decision_number = s.seq_count;
    r.clear_tie_markers = true;
    r.mark.kind = mark_kind::tie;
    r.mark.frame = tie_frame(s.tie_streak);
    if (is_letter(s.lastcolor, 'N')) {
        // Ties before any Player or Banker decision share cell (1, 1) with the first icon to come.
        s.t_col = s.t_row = 1;
        r.mark.col = r.mark.row = 1;
        set_letter(s.last_win, 'T');
        s.curr_col = 1;
    } else {
        s.ddcoltie = s.turn == 1 ? s.dcol - 1 : s.dcol;
        r.mark.col = s.ddcoltie;
        r.mark.row = s.drow;
    }
    store_mark(s, r.mark);
    return r;
}

}  // namespace

entry_result enter_decision(scoreboard_state& s, decision d) {
    // A shoe holds at most 104 decisions: one allocation for each list, at the shoe's first entry.
    if (s.sequence.capacity() < kShoeDecisionsReserve) s.sequence.reserve(kShoeDecisionsReserve);
    if (s.seq_id.capacity() < kShoeDecisionsReserve) s.seq_id.reserve(kShoeDecisionsReserve);
    if (d == decision::tie) {
        s.tie_streak += 1;
        s.tie_count += 1;
        s.sequence += 'T';
        s.seq_count += 1;
        set_letter(s.curr_win, 'T');
        return place_tie_marker(s);
    }
    const char letter = letter_of(d);
    s.tie_streak = 0;
    s.sequence += letter;
    s.seq_count += 1;
    s.last_win = s.curr_win;
    set_letter(s.curr_win, letter);
    return place_icon(s, letter);
}

board_point cell_centre(int col, int row, double y0, bool lifted) {
    return {14.0 * col + 3.0, y0 + 293.0 + 14.0 * row - (lifted ? 70.0 : 0.0)};
}

bool board_lifted_on(const std::string& room) {
    return room == "AdvisoryPlay" || room == "NormalPlay" || room == "TambelGame" || room == "JunketPlay";
}

}  // namespace core

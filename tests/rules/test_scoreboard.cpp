#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/rules/eos.h"
#include "core/rules/scoreboard.h"

using namespace core;

namespace {

scoreboard_state board_of(std::string_view letters) {
    scoreboard_state b;
    for (char ch : letters) enter_decision(b, *decision_from_letter(ch));
    return b;
}

std::vector<entry_result> enter_all(scoreboard_state& b, std::string_view letters) {
    std::vector<entry_result> out;
    for (char ch : letters) out.push_back(enter_decision(b, *decision_from_letter(ch)));
    return out;
}

std::vector<int> runs(const scoreboard_state& b) {
    std::vector<int> out;
    for (int c = 1; c <= b.curr_col; ++c) out.push_back(run_length(b, c));
    return out;
}

struct cell {
    int col, row;
    bool operator==(const cell&) const = default;
};

std::vector<cell> icon_cells(const std::vector<entry_result>& entries) {
    std::vector<cell> out;
    for (const auto& e : entries)
        if (e.mark.kind != mark_kind::tie) out.push_back({e.mark.col, e.mark.row});
    return out;
}

}  // namespace

TEST(Scoreboard, OpeningTieSharesCellOneOneWithTheFirstIcon) {
    scoreboard_state b;
    const auto tie = enter_decision(b, decision::tie);
    EXPECT_EQ(tie.mark, (board_mark{mark_kind::tie, 1, 1, 0}));
    EXPECT_TRUE(tie.clear_tie_markers);
    EXPECT_EQ(b.t_col, 1);
    EXPECT_EQ(b.t_row, 1);
    EXPECT_EQ(b.last_win, "T");
    EXPECT_EQ(b.curr_col, 1);
    EXPECT_EQ(b.curr_row, 0);
    EXPECT_EQ(run_length(b, 1), 0);

    const auto first = enter_decision(b, decision::banker);
    EXPECT_EQ(first.mark, (board_mark{mark_kind::banker, 1, 1, 0}));
    EXPECT_TRUE(first.starts_run);
    EXPECT_EQ(runs(b), (std::vector<int>{1}));
    EXPECT_EQ(b.sequence, "TB");
    EXPECT_EQ(b.seq_count, 2);
    EXPECT_EQ(b.tie_count, 1);
    EXPECT_EQ(b.tie_streak, 0);
}

// Ties never break a run; their marker goes on the latest icon's cell.
TEST(Scoreboard, TiesKeepTheRunAndMarkTheLatestIcon) {
    struct row {
        const char* letters;
        std::vector<int> runs;
        cell tie_cell;
        std::string last_win;
    };
    const row rows[] = {
        {"PTP", {2}, {1, 1}, "T"},
        {"PTB", {1, 1}, {1, 1}, "T"},
        {"PPTP", {3}, {1, 2}, "T"},
        {"PBTTB", {1, 2}, {2, 1}, "T"},
        {"PBBTP", {1, 2, 1}, {2, 2}, "T"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letters);
        scoreboard_state b;
        const auto entries = enter_all(b, r.letters);
        EXPECT_EQ(runs(b), r.runs);
        const auto& tie = entries[std::string_view(r.letters).find('T')];
        EXPECT_EQ((cell{tie.mark.col, tie.mark.row}), r.tie_cell);
        EXPECT_EQ(b.last_win, r.last_win);
    }
}

TEST(Scoreboard, TieStreakPicksTheMarkerFrameOnOneCell) {
    scoreboard_state b;
    enter_decision(b, decision::player);
    const int expected_frames[] = {0, 1, 2, 3, 4, 5, 5, 5};  // streaks past six stay on the last frame
    for (int streak = 1; streak <= 8; ++streak) {
        const auto e = enter_decision(b, decision::tie);
        EXPECT_EQ(e.mark, (board_mark{mark_kind::tie, 1, 1, expected_frames[streak - 1]})) << streak;
        EXPECT_TRUE(e.clear_tie_markers);
        EXPECT_EQ(b.tie_streak, streak);
    }
    enter_decision(b, decision::player);
    EXPECT_EQ(b.tie_streak, 0);
    EXPECT_EQ(enter_decision(b, decision::tie).mark.frame, 0);
    EXPECT_EQ(b.tie_count, 9);
    EXPECT_EQ(runs(b), (std::vector<int>{2}));
}

// Nine Players fill rows 1-6 and turn right along row 6; the Banker run that follows meets the
// tail at (2, 6) and turns along row 5.
TEST(Scoreboard, LongRunTurnsIntoATailAndTheNextRunTurnsAboveIt) {
    scoreboard_state b;
    const auto entries = enter_all(b, "PPPPPPPPPBBBBBB");
    EXPECT_EQ(icon_cells(entries), (std::vector<cell>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                      {2, 6}, {3, 6}, {4, 6},
                                                      {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}}));
    EXPECT_EQ(runs(b), (std::vector<int>{9, 6}));
    EXPECT_EQ(b.curr_row, 6);
    EXPECT_EQ(b.turn, 1);
    EXPECT_EQ(b.dcol, 4);  // one past the tail's latest icon

    // A tie now marks the tail's latest icon, not the cell dcol points at.
    const auto tie = enter_decision(b, decision::tie);
    EXPECT_EQ((cell{tie.mark.col, tie.mark.row}), (cell{3, 5}));
    EXPECT_EQ(b.ddcoltie, 3);
}

// Each run turns one row higher than the one before, until run 7 finds (7, 1) taken and is drawn
// from (8, 0) along the row above the grid's first row.
TEST(Scoreboard, NewRunWhoseFirstCellIsTakenTurnsIntoRowZero) {
    scoreboard_state b;
    const auto entries = enter_all(b, "PPPPPPP" "BBBBBB" "PPPPP" "BBBB" "PPP" "BB" "P" "B");
    const auto cells = icon_cells(entries);
    EXPECT_EQ(cells[6], (cell{2, 6}));    // run 1's tail
    EXPECT_EQ(cells[12], (cell{3, 5}));   // run 2 turned above it
    EXPECT_EQ(cells[17], (cell{4, 4}));
    EXPECT_EQ(cells[21], (cell{5, 3}));
    EXPECT_EQ(cells[24], (cell{6, 2}));
    EXPECT_EQ(cells[26], (cell{7, 1}));   // run 6's tail takes (7, 1)
    EXPECT_EQ(cells[27], (cell{8, 0}));   // run 7 starts turned
    EXPECT_EQ(cells[28], (cell{8, 1}));   // run 8 is back in its own column
    EXPECT_EQ(runs(b), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 1}));
    for (const auto& c : cells) EXPECT_FALSE(cell_free(b, c.col, c.row));
}

// A shoe of many short runs reaches past column 50, and a long run late in the shoe takes its
// tail further still: both tables grow instead of being indexed past their end.
TEST(Scoreboard, RunsAndTailsPastColumnFiftyGrowTheBoard) {
    std::string letters;
    for (int i = 0; i < 60; ++i) letters += i % 2 ? 'B' : 'P';
    letters += std::string(19, 'P');  // run 61, whose tail runs from (62, 6) to (74, 6)
    scoreboard_state b;
    const auto entries = enter_all(b, letters);
    EXPECT_EQ(b.curr_col, 61);
    EXPECT_EQ(run_length(b, 55), 1);
    EXPECT_EQ(run_length(b, 61), 19);
    EXPECT_EQ(run_length(b, 62), 0);
    EXPECT_GE(b.numicons.size(), 62u);
    EXPECT_EQ(icon_cells(entries).back(), (cell{74, 6}));
    EXPECT_FALSE(cell_free(b, 74, 6));
    EXPECT_TRUE(cell_free(b, 500, 3));   // beyond anything drawn
    EXPECT_TRUE(cell_free(b, 3, 400));
    EXPECT_EQ(b.cellfree.size() % kGridRows, 0u);
    EXPECT_GE(board_columns(b), 75);
    EXPECT_EQ(shape_of(b, 0), run_shape::none);
    EXPECT_EQ(shape_of(b, -2), run_shape::none);
}

TEST(Scoreboard, ResetClearsTheShoeAndTheTrackerAlsoItsCells) {
    scoreboard_state b = board_of("TPPBBBT");
    b.ddcoltie = 7;
    b.sequence_retained = "PB";

    scoreboard_state dealt = b;
    reset_scoreboard(dealt, false);
    EXPECT_EQ(dealt.sequence, "");
    EXPECT_EQ(dealt.seq_count, 0);
    EXPECT_EQ(dealt.curr_win, "N");
    EXPECT_EQ(dealt.lastcolor, "N");
    EXPECT_EQ(run_length(dealt, 1), 0);
    EXPECT_TRUE(cell_free(dealt, 1, 1));
    EXPECT_EQ(dealt.dcol, b.dcol);  // kept until the next Player/Banker decision sets them
    EXPECT_EQ(dealt.drow, b.drow);
    EXPECT_EQ(dealt.ddcoltie, 7);
    EXPECT_EQ(dealt.sequence_retained, "PB");

    scoreboard_state tracker = b;
    reset_scoreboard(tracker, true);
    EXPECT_EQ(tracker.dcol, 0);
    EXPECT_EQ(tracker.drow, 0);
    EXPECT_EQ(tracker.t_col, 0);
    EXPECT_EQ(tracker.t_row, 0);
    // Apart from the screen's own ddcoltie and the undo's copy, it is a fresh board.
    tracker.ddcoltie = 0;
    tracker.sequence_retained.clear();
    EXPECT_EQ(tracker, scoreboard_state{});
}

// The undo rebuilds the board of every decision but the last, ties in their places.
TEST(Scoreboard, UndoRebuildsTheBoardWithoutTheLastEntry) {
    const char* shoes[] = {"PBTB", "P", "T", "TTPBBT", "PPPPPPPPPBBBBBB", "PBBPBPTPBPTPBTB"};
    for (const char* letters : shoes) {
        SCOPED_TRACE(letters);
        scoreboard_state b = board_of(letters);
        bonfire_state fires;
        eos_state eos;
        shoe_record record;
        const auto steps = undo_last_entry(b, fires, eos, record, track_rules{});
        const std::string shorter(letters, std::string_view(letters).size() - 1);
        scoreboard_state expected = board_of(shorter);
        expected.sequence_retained = letters;
        // ddcoltie is the screen's, not the shoe's: the last tie marker's column survives the reset
        // and is written again before it is next read.
        expected.ddcoltie = b.ddcoltie;
        EXPECT_EQ(b, expected);
        EXPECT_EQ(steps.size(), shorter.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].entry.mark, expected.seq_id[i + 1]);
    }
}

TEST(Scoreboard, UndoOnAnEmptyBoardChangesNothing) {
    scoreboard_state b;
    bonfire_state fires;
    fires.game_over = 1;
    eos_state eos;
    shoe_record record;
    record.BVUHSS_FaliedAttempts = 4;
    EXPECT_TRUE(undo_last_entry(b, fires, eos, record, track_rules{}).empty());
    EXPECT_EQ(b, scoreboard_state{});
    EXPECT_EQ(fires.game_over, 1);
    EXPECT_EQ(record.BVUHSS_FaliedAttempts, 4);
}

TEST(Scoreboard, CellCentresAndTheLiftedTableBoards) {
    const auto p = cell_centre(1, 1, 120, false);
    EXPECT_DOUBLE_EQ(p.x, 17);
    EXPECT_DOUBLE_EQ(p.y, 120 + 307);
    const auto q = cell_centre(8, 0, 120, true);
    EXPECT_DOUBLE_EQ(q.x, 115);
    EXPECT_DOUBLE_EQ(q.y, 120 + 293 - 70);
    for (const char* room : {"AdvisoryPlay", "NormalPlay", "TambelGame", "JunketPlay"})
        EXPECT_TRUE(board_lifted_on(room)) << room;
    for (const char* room : {"Tracker", "Simulator_new", "BrixelUltraSIM"})
        EXPECT_FALSE(board_lifted_on(room)) << room;
}

// The scoreboard on screen: every entry makes its icon or tie marker at its cell, ties share the
// latest icon's cell, the board grows past 50 runs, the table screens lift it, and the undo rebuilds
// it from the kept sequence.
#include <cmath>
#include <map>

#include "picture_check.h"
#include "core/info_board.h"
#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/routines.h"
#include "test_method_bench.h"

using namespace method_bench;
using core::obj_banker_icon;
using core::obj_player_icon;
using core::obj_tie_icon;

namespace {

struct shown {
    char kind;  // 'P', 'B', 'T'
    double x, y;
    int frame;
    bool operator==(const shown&) const = default;
};

std::ostream& operator<<(std::ostream& o, const shown& s) {
    return o << s.kind << "@(" << s.x << "," << s.y << ")f" << s.frame;
}

// What stands on the board, in creation order.
std::vector<shown> board_objects() {
    std::vector<shown> out;
    for (plat::Instance* i : plat::engine().all()) {
        if (!i->alive() || !i->active()) continue;
        char k = 0;
        if (i->is_a(obj_player_icon::static_kind())) k = 'P';
        else if (i->is_a(obj_banker_icon::static_kind())) k = 'B';
        else if (i->is_a(obj_tie_icon::static_kind())) k = 'T';
        if (k) out.push_back({k, i->x, i->y, static_cast<int>(i->image_index)});
    }
    return out;
}

shown at_cell(char kind, int col, int row, int frame = 0, double lift = 0) {
    return {kind, 14.0 * col + 3, g::y0 + 293 + 14.0 * row - lift, frame};
}

class MethodBoard : public MethodTest {};

// The cases of the entry rules, checked as the objects a user sees.
TEST_F(MethodBoard, EntriesPlaceIconsAndTieMarkersOnTheirCells) {
    struct Case {
        const char* letters;
        std::vector<std::tuple<char, int, int, int>> cells;  // kind, col, row, frame, in creation order
        const char* numicons_prefix;
    };
    const Case cases[] = {
        // A leading tie sits on (1, 1); the first icon joins it there and starts run 1.
        {"TP", {{'T', 1, 1, 0}, {'P', 1, 1, 0}}, "1,0,"},
        // A tie inside a run marks its latest icon; the run goes on under it.
        {"PTP", {{'P', 1, 1, 0}, {'T', 1, 1, 0}, {'P', 1, 2, 0}}, "2,0,"},
        {"PTB", {{'P', 1, 1, 0}, {'T', 1, 1, 0}, {'B', 2, 1, 0}}, "1,1,0,"},
        // Two ties in a row leave one marker, on frame 1 (the second replaces the first).
        {"PTT", {{'P', 1, 1, 0}, {'T', 1, 1, 1}}, "1,0,"},
        // A run of nine turns right along row 6; the next run meets that tail and turns on row 5.
        {"PPPPPPPPPBBBBBB",
         {{'P', 1, 1, 0}, {'P', 1, 2, 0}, {'P', 1, 3, 0}, {'P', 1, 4, 0}, {'P', 1, 5, 0}, {'P', 1, 6, 0},
          {'P', 2, 6, 0}, {'P', 3, 6, 0}, {'P', 4, 6, 0}, {'B', 2, 1, 0}, {'B', 2, 2, 0}, {'B', 2, 3, 0},
          {'B', 2, 4, 0}, {'B', 2, 5, 0}, {'B', 3, 5, 0}},
         "9,6,0,"},
    };
    open_tracker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        plat::engine().set_screen_content("Tracker", place_tracker);
        plat::engine().restart_screen();
        h.frame();
        ASSERT_EQ(count<obj_player_icon>() + count<obj_banker_icon>() + count<obj_tie_icon>(), 0);
        enter(c.letters);
        std::vector<shown> want;
        for (const auto& [k, col, row, frame] : c.cells) want.push_back(at_cell(k, col, row, frame));
        EXPECT_EQ(board_objects(), want);
        EXPECT_EQ(plat::vars().text("sequence"), c.letters);
        EXPECT_EQ(plat::vars().text("numicons").rfind(c.numicons_prefix, 0), 0u) << plat::vars().text("numicons");
    }
}

// Every decision's object is the one the board recorded for it (seq_id), over a long mixed shoe;
// the icons stand over the panel and the tie markers over the icons.
TEST_F(MethodBoard, EveryDecisionKeepsItsObjectAndDrawsOverThePanel) {
    open_tracker();
    const std::string letters = "PBBPBPTPBPTPBTBBBBBBBBBPPTTTTTTTPBPBPPPBBPT";
    enter(letters);
    ASSERT_EQ(g::seq_id.size(), letters.size() + 1);
    const double panel_depth = plat::instance_first<core::ob_scoreboard>()->depth;
    for (size_t n = 1; n <= letters.size(); ++n) {
        SCOPED_TRACE(n);
        const core::board_mark& m = g::board.seq_id[n];
        plat::Instance* i = g::seq_id[n].get();
        if (letters[n - 1] == 'T' && n < letters.size() && letters[n] == 'T') {
            EXPECT_EQ(i, nullptr);  // replaced by the next tie of the streak
            continue;
        }
        ASSERT_NE(i, nullptr);
        const core::board_point p = core::cell_centre(m.col, m.row, g::y0, false);
        EXPECT_EQ(i->x, p.x);
        EXPECT_EQ(i->y, p.y);
        EXPECT_LT(i->depth, panel_depth);
        if (letters[n - 1] == 'T') {
            EXPECT_EQ(i->image_index, m.frame);
        }
    }
    EXPECT_LT(plat::instance_first<obj_tie_icon>()->depth, plat::instance_first<obj_player_icon>()->depth);
}

// More than 50 runs: the board keeps growing instead of writing past its tables.
TEST_F(MethodBoard, AShoeOfMoreThanFiftyRunsKeepsGrowing) {
    open_tracker();
    std::string letters;
    for (int i = 0; i < 35; ++i) letters += "PB";
    enter(letters);
    EXPECT_EQ(g::board.curr_col, 70);
    EXPECT_EQ(count<obj_player_icon>() + count<obj_banker_icon>(), 70);
    const plat::Instance* last = g::seq_id.back().get();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 14.0 * 70 + 3);
    EXPECT_EQ(last->y, g::y0 + 307);
    EXPECT_EQ(plat::vars().text("seq_count"), "70");
    h.frames(3);  // and the screen goes on
}

// The table screens draw the board 70 units higher; a tie on a lifted cell still replaces the
// marker standing on it.
TEST_F(MethodBoard, TableScreensLiftEveryIconAndTieMarker) {
    open_tracker();
    plat::engine().set_screen_content("AdvisoryPlay", [] {});
    g::mode = "Advisory_Play";
    plat::engine().goto_screen("AdvisoryPlay");
    ASSERT_TRUE(run_until_screen("AdvisoryPlay", 5));
    core::reset_dealt_shoe(true);
    core::script_player_clicked();
    core::script_tie_clicked();
    core::script_tie_clicked();
    core::script_banker_clicked();
    EXPECT_EQ(board_objects(),
              (std::vector<shown>{at_cell('P', 1, 1, 0, 70), at_cell('T', 1, 1, 1, 70), at_cell('B', 2, 1, 0, 70)}));
}

// The undo: the kept sequence but its last letter comes back, whether or not the caller cleared
// the screen first; with one decision it leaves an empty board.
TEST_F(MethodBoard, UndoRebuildsTheBoardWithoutTheLastEntry) {
    open_tracker();
    enter("PBTB");
    g::board.sequence_retained = g::board.sequence;
    shell::instance_destroy_region(0, 0, 720, 2000, 0, nullptr);
    plat::instance_create<obj_tracker_ctrl>(16, 16);
    core::script_undo();
    EXPECT_EQ(g::board.sequence, "PBT");
    EXPECT_EQ(board_objects(), (std::vector<shown>{at_cell('P', 1, 1), at_cell('B', 2, 1), at_cell('T', 2, 1)}));
    EXPECT_EQ(count<core::ob_scoreboard>(), 1);  // spared by the clear

    // Icons left standing are taken away by the undo itself.
    g::board.sequence_retained = g::board.sequence;
    core::script_undo();
    EXPECT_EQ(board_objects(), (std::vector<shown>{at_cell('P', 1, 1), at_cell('B', 2, 1)}));

    g::board.sequence_retained = "P";
    core::script_undo();
    EXPECT_TRUE(board_objects().empty());
    EXPECT_EQ(g::board.seq_count, 0);
    EXPECT_EQ(plat::vars().text("curr_win"), "N");
}

// The state's fields are in the dump under their own names, and the shell's `success` and
// `ddcoltie` follow the tracking's copies.
TEST_F(MethodBoard, TheDumpNamesTheBoardAndFollowsSharedGlobals) {
    open_tracker();
    enter("PPTB");
    const std::string dump = plat::vars().dump();
    for (const char* line : {"sequence=PPTB\n", "seq_count=4\n", "tie_count=1\n", "curr_win=B\n", "last_win=T\n",
                             "lastcolor=B\n", "curr_col=2\n", "curr_row=1\n", "dcol=2\n", "drow=1\n",
                             "ddcoltie=1\n", "numicons=2,1,0,", "seq_id=P1:1 P1:2 T1:2 B2:1\n",
                             "last_bonfire=None\n", "BVUHSS_SRA=No\n", "EOS1=N\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    EXPECT_NE(dump.find("cellfree=1:1 1:2 2:1\n"), std::string::npos);
}

}  // namespace

namespace {

// Draws a busy board with every kind of marker, at a small and a large phone display, so the
// pictures can be looked at (and drawing with pixels on runs through every painter).
TEST_F(MethodBoard, PicturesOfABusyBoardAtTwoDisplaySizes) {
    struct Size {
        plat::SystemType system;
        int w, h;
        const char* name;
    };
    for (const Size s : {Size{plat::SystemType::Desktop, 480, 854, "method_board_480.png"},
                         Size{plat::SystemType::Android, 1080, 2400, "method_board_1080.png"}}) {
        SCOPED_TRACE(s.name);
        Start st;
        st.system = s.system;
        st.display_w = s.w;
        st.display_h = s.h;
        st.raster = true;
        open_tracker(st);
        // A shoe under way: a long first run, tails, ties, then Sheep called with advice coming
        // and going.
        enter("BPPBBPBBPB" "TTBTPPPPPPPPPBBBBBBTPTTBPBPPBBBPBBPTTTT" "BTBBPPTBBBBBBBPPBPTPB");
        h.frames(3);
        const std::string stem = std::string(s.name).substr(0, std::string(s.name).size() - 4);
        // The whole screen: the road, the bonfires and the markers with it.
        EXPECT_TRUE(matches_reference(h, stem));
        // The end-of-shoe advice of three bets and the statistics board.
        act([] {
            const double y0 = g::y0;
            plat::instance_create<core::obj_EOS_3_msg>(21, y0 + 545);
            plat::instance_create<core::obj_bet_banker>(21, y0 + 641);
            plat::instance_create<core::obj_bet_player>(137, y0 + 641);
            plat::instance_create<core::obj_bet_tie1>(354, y0 + 641);
            plat::instance_create<core::obj_info_board>(20, y0 + 803);
        });
        h.frames(3);
        EXPECT_TRUE(matches_reference(h, stem + "_eos"));
    }
}

}  // namespace

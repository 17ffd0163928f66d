// The history list and the run page: which runs are listed and how, deleting behind the question,
// opening a run, turning its pages, and the ways back.
#include <chrono>
#include <thread>

#include "picture_check.h"
#include "platform/engine/gfx.h"
#include "platform/datetime.h"
#include "platform/storage.h"
#include "test_ultra_fixture.h"

namespace {

class ViewerHistory : public UltraGame {
protected:
    void SetUp() override {
        UltraGame::SetUp();
        boot_to_start_menu();
        g::viewernumber = 5;
        plat::set_clock_override(true, plat::date_create(2024, 3, 5, 9, 7));
    }
    // Opens run `run` from the list (its row `row`) and waits until the page is shown.
    void open_page(int row) {
        h.tap(300, row_y(row));
        ASSERT_TRUE(run_until_screen("BrixelViewer", 10));
        ASSERT_TRUE(run_until([this] { return page() && page()->loaded && page()->overlay <= 0; }, 40));
    }
    simulators::ob_viewer* page() { return plat::instance_first<simulators::ob_viewer>(); }
    // Real strips of cycles 1 to `last` of a run, cut from the screen copy as the simulator cuts them.
    void save_strips(long run, int last) {
        plat::engine().raster = true;
        h.frames(2);
        for (int c = 1; c <= last; ++c)
            ASSERT_TRUE(plat::gfx().screen_copy_save_png(plat::storage_path(simulators::strip_name(c, run)), 0,
                                                         g::y0 + 300, 720, 210));
    }
    template <class T>
    T* button() {
        return plat::instance_first<T>();
    }
};

TEST_F(ViewerHistory, ListsRunsWithAFirstScorecardNewestFirstWithNoDataForMissingKeys) {
    store_run(1, 3, 3, plat::date_create(2024, 1, 2, 13, 4));
    store_run(2, 1, 0, 0);  // keys missing
    store_run(5, 2, 6, 0);  // left before its last shoe: the chosen count, no date
    store_run(4, 0, 9, 1);  // no scorecard left: not listed
    write_storage(simulators::scorecard_name(2, 4), "SRA=No\n");
    open_list();
    const auto& rows = list()->rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].run, 5);
    EXPECT_EQ(rows[0].cycles, "6");
    EXPECT_EQ(rows[0].date, "No data.");
    EXPECT_EQ(rows[1].run, 2);
    EXPECT_EQ(rows[1].cycles, "No data.");
    EXPECT_EQ(rows[1].date, "No data.");
    EXPECT_EQ(rows[2].run, 1);
    EXPECT_EQ(rows[2].cycles, "3");
    EXPECT_EQ(rows[2].date, "Jan 2, 2024 - 13:04");
    // The close button stands 10 units under the last row.
    auto* close = plat::instance_first<simulators::ob_close_history>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->y, g::y0 + 3 * simulators::kRowH + 10);
    // A short list does not move when dragged.
    const double from = row_y(1);
    h.press(300, from);
    for (int k = 1; k <= 6; ++k) h.move(300, from - 10 * k);
    EXPECT_EQ(list()->offset, 0);
    h.release(300, from - 60);
    h.frames(3);
    EXPECT_EQ(list()->offset, 0);
}

// A scripted drag: the finger goes down on a row, moves up in steps while held and is lifted. The
// list follows the finger frame by frame, glides on after the lift, stops at its ends, and the drag
// opens no run.
TEST_F(ViewerHistory, AScriptedDragScrollsALongListWithinItsEnds) {
    g::viewernumber = 15;
    for (long run = 1; run <= 15; ++run) store_run(run, 1, 1, 1);
    open_list();
    ASSERT_EQ(list()->rows.size(), 15u);
    const double y = row_y(5);
    auto run_lines = [this](const std::string& text) {
        std::vector<plat::ScriptCommand> cmds;
        std::string err;
        ASSERT_TRUE(plat::parse_script(text, cmds, err)) << err;
        ASSERT_TRUE(h.run_script(cmds, err)) << err;
    };
    std::string script = "press 300 " + std::to_string(y) + "\n";
    for (int k = 1; k <= 10; ++k) script += "move 300 " + std::to_string(y - 30 * k) + "\n";
    run_lines(script);
    EXPECT_DOUBLE_EQ(list()->offset, -300) << "the list follows the held finger";
    auto* close = plat::instance_first<simulators::ob_close_history>();
    ASSERT_NE(close, nullptr);
    EXPECT_DOUBLE_EQ(close->y, g::y0 - 300 + 15 * simulators::kRowH + 10) << "the close button moves with it";
    run_lines("release 300 " + std::to_string(y - 300) + "\nwait 40\n");
    EXPECT_LT(list()->offset, -300) << "it glides on after the lift";
    EXPECT_EQ(plat::engine().screen_name(), "ViewerMenu") << "a drag is no tap";
    EXPECT_FALSE(plat::instance_exists<shell::ob_questionbox>());

    // Dragged far past its end it stops with its last row in view; dragged back past its top, at 0.
    const double bottom = (plat::engine().views[0].h - g::y0) - list()->content_height();
    for (const double step : {-120.0, 120.0}) {
        const double from = g::y0 + 400;
        script = "press 300 " + std::to_string(from) + "\n";
        for (int k = 1; k <= 20; ++k) script += "move 300 " + std::to_string(from + step * k / 4) + "\n";
        run_lines(script + "release 300 " + std::to_string(from + step * 5) + "\nwait 40\n");
        EXPECT_DOUBLE_EQ(list()->offset, step < 0 ? bottom : 0.0) << step;
    }
}

TEST_F(ViewerHistory, DeleteBehindTheQuestionKeepsReportAndKeysAndShowsTheToast) {
    store_run(5, 38, 38, 1);
    for (int c = 1; c <= 38; ++c) write_storage(simulators::strip_name(c, 5), "png");
    write_storage("5_Report.txt", "[ADVERTISEMENT]\n");
    store_run(2, 1, 1, 1);
    open_list();
    // No answers nothing.
    h.tap(plat::engine().views[0].w - 30, row_y(0));
    h.frame();
    EXPECT_EQ(question_text(), "Do you want to delete Simulation 5?");
    EXPECT_FALSE(plat::engine().screen_name() == "BrixelViewer");
    answer(false);
    h.frames(3);
    EXPECT_TRUE(plat::file_exists(simulators::scorecard_name(1, 5)));
    EXPECT_EQ(list()->rows.size(), 2u);
    // Yes deletes every scorecard text and picture of the run, and nothing else.
    h.tap(plat::engine().views[0].w - 30, row_y(0));
    answer(true);
    h.frames(3);
    for (int c = 1; c <= 38; ++c) {
        EXPECT_FALSE(plat::file_exists(simulators::scorecard_name(c, 5))) << c;
        EXPECT_FALSE(plat::file_exists(simulators::strip_name(c, 5))) << c;
    }
    EXPECT_TRUE(plat::file_exists("5_Report.txt"));
    EXPECT_TRUE(plat::file_exists(simulators::scorecard_name(1, 2)));
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 5), 38);
    ASSERT_EQ(list()->rows.size(), 1u);
    EXPECT_EQ(list()->rows[0].run, 2);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<shell::ob_toast>(); }, 15));
    EXPECT_EQ(plat::instance_first<shell::ob_toast>()->text, "History Entry Deleted.");
    EXPECT_EQ(g::viewernumber, 5) << "deleting never lowers the latest run's number";
}

TEST_F(ViewerHistory, AHoldAsksOnTheThirtyFirstFrameOnceAndLiftingOpensNothing) {
    store_run(1, 1, 1, 1);
    open_list();
    h.press(300, row_y(0));  // held frame 1
    h.frames(29);
    EXPECT_FALSE(plat::instance_exists<shell::ob_questionbox>()) << "30 frames held ask nothing";
    h.frame();
    ASSERT_TRUE(plat::instance_exists<shell::ob_questionbox>());
    h.frames(40);
    EXPECT_EQ(plat::instance_number<shell::ob_questionbox>(), 1) << "no second question";
    h.release(300, row_y(0));
    h.frames(8);
    EXPECT_EQ(plat::engine().screen_name(), "ViewerMenu");
    h.back();  // the Back key answers No and leaves for the simulator
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 20));
    EXPECT_TRUE(plat::file_exists(simulators::scorecard_name(1, 1)));
    EXPECT_EQ(g::cycles_selected, 1) << "the picker is shown again";
}

TEST_F(ViewerHistory, EmptyHistoryShowsOneRowAndTheCloseButtonStartsANewRun) {
    g::attempt3 = 4;
    g::attempt3_str = " 4";
    g::EOS_reached_count = 2;
    open_list();
    EXPECT_TRUE(list()->rows.empty());
    EXPECT_EQ(list()->rows_drawn(), 1);
    h.tap(300, row_y(0));
    h.frames(8);
    EXPECT_EQ(plat::engine().screen_name(), "ViewerMenu") << "the empty row opens nothing";
    ASSERT_TRUE(h.tap_on("ob_close_history"));
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 10));
    EXPECT_EQ(g::mode, "Brixel");
    EXPECT_EQ(g::attempt3, 0);
    EXPECT_EQ(g::attempt3_str, " 0");
    EXPECT_EQ(g::EOS_reached_count, 0);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_select_cycle>(); }, 5));
}

// The next page's strips are read ahead while a page stands: a strip file changed or removed before
// the turn shows as it stands at the turn, not as it was read ahead.
TEST_F(ViewerHistory, APageTurnShowsTheStripsAsTheirFilesStandAtTheTurn) {
    struct Case {
        const char* what;
        int height;   // of cycle 4's strip at the turn, room units (0: removed)
        int held;
    };
    const Case cases[] = {{"unchanged", 210, 1}, {"cut again shorter", 150, 1}, {"removed", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store_run(3, 4, 4, 0, {});
        plat::engine().raster = true;
        h.frames(2);
        for (int c : {1, 4})
            ASSERT_TRUE(plat::gfx().screen_copy_save_png(plat::storage_path(simulators::strip_name(c, 3)), 0,
                                                         g::y0 + 300, 720, 210));
        open_list();
        open_page(0);
        simulators::ob_viewer* p = page();
        ASSERT_EQ(p->pages, 2);
        ASSERT_EQ(p->strips_held(), 1);
        h.frames(5);  // page 2's strips read ahead meanwhile
        const std::string file = plat::storage_path(simulators::strip_name(4, 3));
        if (k.height == 0) {
            ASSERT_TRUE(plat::file_delete(simulators::strip_name(4, 3)));
        } else if (k.height != 210) {
            ASSERT_TRUE(plat::gfx().screen_copy_save_png(file, 0, g::y0 + 300, 720, k.height));
        }
        h.key(plat::KeyEvent{plat::Key::Right});
        ASSERT_TRUE(run_until([p] { return p->page == 1 && p->loaded && p->alarm_idle(8); }, 5));
        EXPECT_EQ(p->strips_held(), k.held);
        if (k.held) {
            ASSERT_NE(p->strips[0], nullptr);
            EXPECT_NEAR(p->strips[0]->height / p->strips[0]->width, k.height / 720.0, 0.01);
        }
        ASSERT_TRUE(h.tap_on("ob_back_brixel"));
        ASSERT_TRUE(run_until_screen("ViewerMenu", 10));
    }
}

// Turned forwards or backwards, a page takes strips decoded on a worker while the page before it
// stood (its neighbours on both sides are read ahead, the page left is kept): no turn decodes in
// its frame.
TEST_F(ViewerHistory, EveryPageTurnTakesStripsDecodedAhead) {
    store_run(3, 9, 9, 1);
    save_strips(3, 9);
    open_list();
    const long long decoded = simulators::ob_viewer::decoded_in_frames;
    // The first page is read ahead by the tap that opens it, through the list's fade; the page then
    // reads only its next neighbour.
    const long long read = simulators::ob_viewer::pages_read_ahead;
    h.tap(300, row_y(0));
    EXPECT_EQ(plat::engine().screen_name(), "ViewerMenu");
    EXPECT_EQ(simulators::ob_viewer::pages_read_ahead, read + 1);
    ASSERT_TRUE(run_until_screen("BrixelViewer", 10));
    ASSERT_TRUE(run_until([this] { return page() && page()->loaded && page()->overlay <= 0; }, 40));
    EXPECT_EQ(simulators::ob_viewer::pages_read_ahead, read + 2);
    simulators::ob_viewer* p = page();
    ASSERT_EQ(p->pages, 3);
    EXPECT_EQ(p->strips_held(), 3);
    struct Turn {
        plat::Key key;
        int page;
    };
    const Turn turns[] = {{plat::Key::Right, 1}, {plat::Key::Right, 2}, {plat::Key::Left, 1},
                          {plat::Key::Left, 0},  {plat::Key::Right, 1}, {plat::Key::Left, 0}};
    for (const Turn& t : turns) {
        h.frames(5);  // the user reads the page
        h.key(plat::KeyEvent{t.key});
        ASSERT_TRUE(run_until([p, &t] { return p->page == t.page && p->loaded && p->alarm_idle(8); }, 5));
        SCOPED_TRACE(t.page);
        EXPECT_EQ(p->strips_held(), 3);
        EXPECT_EQ(simulators::ob_viewer::decoded_in_frames, decoded) << "a turn decoded its strips in its frame";
    }
}

// The run page on a phone's display, where the strips are drawn at the size they were cut at.
class ViewerOnAPhone : public ViewerHistory {
protected:
    void SetUp() override {
        UltraGame::SetUp();
        Start s;
        s.system = plat::SystemType::Android;
        boot_to_start_menu(s);
        g::viewernumber = 5;
    }
};

// While "Loading..." covers the page, the page's card, report and captions are made a few at a time
// under the opaque cover: the frames that show the page paint no shape and make no text.
TEST_F(ViewerOnAPhone, ThePageFirstShowsFromPicturesMadeWhileItLoads) {
    store_run(3, 3, 3, 1, {2});
    write_storage("3_Report.txt",
                  "[ADVERTISEMENT]\n\nMar 5, 2024 - 09:07\nNumber of Shoes = 3\nNumber of SRAs shoes = 1\n"
                  "Pella Ruon not completed = 0\n 1st Opportunity =  2,   1 Banker, 1 Player\n");
    save_strips(3, 3);
    open_list();
    h.tap(300, row_y(0));
    ASSERT_TRUE(run_until_screen("BrixelViewer", 10));
    // Every frame that draws the page: the overlay's fade, its first frame included, and after it.
    int shown = 0;
    // Nor do they make a picture of the screen's size for the overlay's fade, or a strip's texture:
    // both are made under the cover. The page is drawn under the cover as its parts come, so the
    // overlay's first blend draws little of it.
    const long long whole = static_cast<long long>(plat::gfx().width()) * plat::gfx().height();
    for (int f = 0; f < 40 && shown < 14; ++f) {
        const long long texts = plat::gfx().made_unforeseen(), covers = plat::gfx().cover_pictures_made();
        const long long uploads = plat::uploaded_in_frames();
        h.frame();
        // The cover stands some ten frames, a sixth of a second on a phone, while the strips are
        // decoded on another thread: here frames follow each other at once, so each is given a
        // phone frame's time (on a busy machine the decoding could outlast ten bare frames).
        if (!page() || !page()->loaded) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        if (!page() || !page()->loaded) continue;
        ++shown;
        SCOPED_TRACE(shown);
        EXPECT_EQ(plat::gfx().painted_pixels(), 0) << "overlay " << page()->overlay;
        EXPECT_EQ(plat::gfx().made_unforeseen(), texts);
        EXPECT_EQ(plat::gfx().cover_pictures_made(), covers);
        EXPECT_EQ(plat::uploaded_in_frames(), uploads);
        if (shown == 1) {
            EXPECT_LT(plat::gfx().redrawn_under_pixels(), whole / 4);
        }
    }
    EXPECT_EQ(shown, 14);
    EXPECT_LE(page()->overlay, 0);
    EXPECT_EQ(page()->strips_held(), 3);
}

// A turn's overlay blends over the new page from the frame after the press. That frame keeps the
// page in the picture the page's earlier fades used and copies strips whose textures the press
// frame made: it makes no picture of the screen's size and no texture, and draws under the overlay
// only the rows the strips changed. Forwards to pages read ahead and back to pages left alike.
TEST_F(ViewerOnAPhone, ATurnsFirstOverlayFrameMakesNoPictureAndDrawsOnlyTheStrips) {
    store_run(3, 9, 9, 1);
    save_strips(3, 9);
    open_list();
    open_page(0);
    simulators::ob_viewer* p = page();
    ASSERT_EQ(p->pages, 3);
    plat::Gfx& g = plat::gfx();
    const long long whole = static_cast<long long>(g.width()) * g.height();
    const std::pair<plat::Key, int> turns[] = {
        {plat::Key::Right, 1}, {plat::Key::Right, 2}, {plat::Key::Left, 1}, {plat::Key::Left, 0}, {plat::Key::Right, 1}};
    for (const auto& [key, to] : turns) {
        SCOPED_TRACE(to);
        h.frames(5);  // the user reads the page, and the pages beside it are decoded meanwhile
        for (int i = 0; i < 400 && !p->pages_ahead_decoded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(p->pages_ahead_decoded());
        plat::engine().input_key_down(plat::KeyEvent{key});
        h.frame();  // the press: the page turns
        plat::engine().input_key_up(plat::KeyEvent{key});
        ASSERT_EQ(p->page, to);
        const long long covers = g.cover_pictures_made(), uploads = plat::uploaded_in_frames();
        h.frame();
        ASSERT_TRUE(p->loaded && p->overlay > 0 && p->overlay < 1) << "not the overlay's first blend";
        EXPECT_EQ(g.cover_pictures_made(), covers) << "a fresh picture under the overlay";
        EXPECT_EQ(plat::uploaded_in_frames(), uploads) << "strip textures made in the overlay's first frame";
        EXPECT_TRUE(g.keeps_under_cover());
        EXPECT_GT(g.redrawn_under_pixels(), 0);
        EXPECT_LT(g.redrawn_under_pixels(), whole * 3 / 4);
        EXPECT_EQ(p->strips_held(), 3);
    }
    // The spare picture goes with the page: none is held once the list's fade has ended.
    ASSERT_TRUE(h.tap_on("ob_back_brixel"));
    ASSERT_TRUE(run_until_screen("ViewerMenu", 40));
    h.frames(30);
    EXPECT_FALSE(g.holds_spare_copy());
    EXPECT_FALSE(g.keeps_under_cover());
}

TEST_F(ViewerHistory, RunPageTurnsWithArrowKeysAndShowsStripsMarksAndReport) {
    store_run(3, 7, 7, 1, {2});
    // Real strips of shoes 1, 2 and 7, cut from the screen copy as the simulator cuts them.
    plat::engine().raster = true;
    h.frames(2);
    for (int c : {1, 2, 7})
        ASSERT_TRUE(plat::gfx().screen_copy_save_png(plat::storage_path(simulators::strip_name(c, 3)), 0, g::y0 + 300,
                                                     720, 210));
    const std::string report =
        "[ADVERTISEMENT]\n\nMar 5, 2024 - 09:07\nNumber of Shoes = 7\nNumber of SRAs shoes = 1\n"
        "Pella Ruon not completed = 0\n 1st Opportunity =  6,   3 Banker, 3 Player\n";
    write_storage("3_Report.txt", report);
    open_list();
    open_page(0);
    simulators::ob_viewer* p = page();
    EXPECT_EQ(p->run, 3);
    EXPECT_EQ(p->pages, 3);
    EXPECT_TRUE(p->report_found);
    EXPECT_EQ(p->report[2], "Number of Shoes = 7");
    EXPECT_FALSE(p->tie_line);
    ASSERT_EQ(p->strips_held(), 2);
    EXPECT_EQ(p->marks[0], "");
    EXPECT_EQ(p->marks[1], "- Shoe Rejected");
    EXPECT_TRUE(matches_reference(h, "viewer_page"));
    EXPECT_TRUE(button<simulators::ob_backk>()->greyed);
    EXPECT_FALSE(button<simulators::ob_next>()->greyed);
    h.key(plat::KeyEvent{plat::Key::Left});
    h.frames(2);
    EXPECT_EQ(p->page, 0) << "Left on the first page changes nothing";
    h.key(plat::KeyEvent{plat::Key::Right});
    h.frame();
    EXPECT_EQ(p->page, 1);
    EXPECT_FALSE(button<simulators::ob_backk>()->greyed) << "the previous arrow answers again";
    ASSERT_TRUE(h.tap_on("ob_next"));
    h.frames(3);
    EXPECT_EQ(p->page, 2);
    EXPECT_TRUE(button<simulators::ob_next>()->greyed);
    h.key(plat::KeyEvent{plat::Key::Right});
    h.frames(2);
    EXPECT_EQ(p->page, 2) << "Right on the last page changes nothing";
    ASSERT_TRUE(run_until([p] { return p->loaded && p->alarm_idle(8); }, 5));
    EXPECT_EQ(p->strips_held(), 1) << "cycle 7 only; 8 and 9 stay empty";
    ASSERT_TRUE(h.tap_on("ob_backk"));
    h.frames(3);
    EXPECT_EQ(p->page, 1);
    EXPECT_EQ(p->strips_held(), 0) << "no strips stored for cycles 4 to 6";
    // Back to the list.
    ASSERT_TRUE(h.tap_on("ob_back_brixel"));
    ASSERT_TRUE(run_until_screen("ViewerMenu", 10));
    EXPECT_EQ(list()->rows.size(), 1u);
}

TEST_F(ViewerHistory, RunPageWithoutReportAndItsTrashReturnsToTheListWithTheMessage) {
    store_run(4, 2, 0, 0);  // left early, keys gone: the count is "No data."
    open_list();
    EXPECT_EQ(list()->rows[0].cycles, "No data.");
    open_page(0);
    EXPECT_FALSE(page()->report_found);
    EXPECT_EQ(page()->pages, 1) << "the pages its stored scorecards need";
    EXPECT_TRUE(button<simulators::ob_backk>()->greyed);
    EXPECT_TRUE(button<simulators::ob_next>()->greyed);
    ASSERT_TRUE(h.tap_on("ob_trash"));
    h.frame();
    EXPECT_EQ(question_text(), "Do you want to delete Simulation 4?");
    ASSERT_TRUE(h.tap_on("ob_trash"));  // frozen under its question: asks nothing more
    h.frame();
    EXPECT_EQ(plat::instance_number<shell::ob_questionbox>(), 1);
    answer(true);
    ASSERT_TRUE(run_until_screen("ViewerMenu", 20));
    ASSERT_TRUE(run_until([] { return plat::instance_exists<shell::ob_message>(); }, 10));
    EXPECT_EQ(plat::instance_first<shell::ob_message>()->text, "History Entry Deleted.");
    EXPECT_TRUE(list()->rows.empty());
    EXPECT_FALSE(plat::file_exists(simulators::scorecard_name(2, 4)));
}

TEST_F(ViewerHistory, BackKeyFromTheRunPageGoesToTheList) {
    store_run(1, 1, 1, 1);
    open_list();
    open_page(0);
    h.back();
    ASSERT_TRUE(run_until_screen("ViewerMenu", 10));
}

}  // namespace

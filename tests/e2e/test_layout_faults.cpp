// What the screens show at three phone sizes: texts that must be seen are not hidden by a picture
// drawn over them, stay on their plates and keep their spacing.
#include <array>
#include <cmath>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core_globals.h"
#include "core/dealing.h"
#include "core/scoreboard_panel.h"
#include "core/shoe_prep.h"
#include "core/info_board.h"
#include "core/method_markers.h"
#include "core/rules/bonfires.h"
#include "core/new_shoe_button.h"
#include "core/tracker.h"
#include "core/tracking.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "game_fixture.h"
#include "layout_check.h"
#include "layout_probe.h"
#include "platform/engine/gfx.h"
#include "platform/storage.h"
#include "shell/app_bar.h"
#include "shell/dialogs.h"
#include "shell/options.h"
#include "shell/globals.h"
#include "shell/start_menu.h"
#include "shell/startup.h"
#include "shell/look.h"
#include "simulators/record.h"
#include "simulators/shoe_sim.h"
#include "simulators/ultra.h"
#include "simulators/viewer.h"
#include "tables/chips.h"
#include "tables/junket.h"
#include "tables/table_buttons.h"
#include "tables/tables_globals.h"

namespace {

struct Size {
    plat::SystemType system;
    int w, h;
    const char* name;
};
const Size kSizes[] = {{plat::SystemType::Desktop, 480, 854, "480x854"},
                       {plat::SystemType::Android, 1080, 2400, "1080x2400"},
                       {plat::SystemType::Android, 1200, 1600, "1200x1600"}};

struct Table {
    const char* mode;
    const char* screen;
};

class Layout : public GameTest {
protected:
    // Boots at a size with pixels drawn; the screens are reached with drawing off (faster) and
    // `look()` draws again.
    void boot_at(const Size& z, const std::string& ini = "") {
        Start s;
        s.system = z.system;
        s.display_w = z.w;
        s.display_h = z.h;
        s.raster = true;
        boot_to_start_menu(s);
        g::can_shuffle = 0;
        g::can_cutcards = 0;
        write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n" + ini);
        plat::engine().raster = false;
    }
    void look() {
        plat::engine().raster = true;
        h.frames(2);
    }
    bool until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            h.frame();
        }
        return done();
    }
    // Opens a dealt table and runs until its first deal button stands.
    void open_table(const Table& t) {
        if (std::string(t.mode) == "Junket") {
            write_storage(tables::kWalletFile, "2600000");
            write_storage(tables::kFundFile, "1000000000");
        }
        g::mode = t.mode;
        plat::engine().raster = false;
        plat::engine().goto_screen(t.screen);
        h.frame();
        ASSERT_TRUE(until([] {
            return plat::instance_exists<tables::obj_deal_button>() || plat::instance_exists<eights::obj_deal_button_L>();
        }, 1500)) << t.screen;
        h.frames(3);
        look();
    }
    static plat::Instance* first(const char* kind) {
        const plat::Kind* k = plat::engine().kind_by_name(kind);
        if (!k) return nullptr;
        const auto all = plat::engine().of_kind(k);
        return all.empty() ? nullptr : all.front();
    }
    // The whole view.
    static probe::Box view_box() {
        const plat::View& v = plat::engine().views[0];
        return {v.x, v.y, v.x + v.w, v.y + v.h};
    }
};

bool overlap(const probe::Box& a, const probe::Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

// White label pixels in the band just inside a plate's right end: a label running past its plate.
int label_at_right_end(const probe::Box& b, double band = 7) {
    return probe::near_colour({b.r - band, b.t + 4, b.r, b.b - 6}, 0xFFFFFF, 30, 0.5);
}

const Table kMoneyTables[] = {{"Advisory_Play", "AdvisoryPlay"}, {"Normal_Play", "NormalPlay"}, {"Junket", "JunketPlay"}};

TEST_F(Layout, EndOfShoeAtTheMoneyTablesIsSeenWholeAndNotUnderTheScoreboard) {
    for (const Size& z : kSizes) {
        boot_at(z);
        for (const Table& t : kMoneyTables) {
            SCOPED_TRACE(std::string(t.screen) + " " + z.name);
            open_table(t);
            auto* board = plat::instance_first<core::ob_scoreboard>();
            ASSERT_NE(board, nullptr);
            auto show = [](bool on) { g::display_end_shoe_msg = on ? 1 : 0; };
            const probe::Seen under = probe::look_under(h, show, board, probe::bounds_of(board));
            EXPECT_EQ(under.covered, 0) << "END OF SHOE drawn under the scoreboard panel";
            // Seen at all: red letters about 48 units high and 300 wide leave many samples.
            probe::Box top = view_box();
            top.b = board->y;
            const probe::Seen seen = probe::look_under(h, show, nullptr, top, 2);
            EXPECT_GT(seen.drawn, 400) << "END OF SHOE barely shows";
            g::display_end_shoe_msg = 0;
        }
    }
}

TEST_F(Layout, TheTotalOfTheTableLimitIsNotUnderClearBets) {
    struct Case {
        Table table;
        const char* clear_bets;
        double total;  // the most a hand's stakes can come to
    };
    const Case cases[] = {{{"Normal_Play", "NormalPlay"}, "ob_clear_bets", 1000000},
                          {{"Junket", "JunketPlay"}, "ob_clear_bets_J", 2600000},
                          {{"Tambel", "TambelGame"}, "ob_clear_bets_L", 88888888}};
    for (const Size& z : kSizes) {
        boot_at(z, "[Balance]\nc_888 = 9\nc_8888 = 9\nc_88888 = 6\nc_888888 = 2\n");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.table.screen) + " " + z.name);
            open_table(c.table);
            money_set_by_hand();  // the total is set for the picture
            plat::Instance* button = first(c.clear_bets);
            ASSERT_NE(button, nullptr);
            auto total = [&c](bool on) { g::bet_total = on ? c.total : 0; };
            const probe::Seen s = probe::look_under(h, total, button, probe::bounds_of(button));
            EXPECT_EQ(s.covered, 0) << "digits of the total under CLEAR BETS";
            h.shot(out_path(std::string("total_") + c.table.screen + "_" + z.name + ".png"));
            g::bet_total = 0;
        }
    }
}

// 1536 x 2048 lays out as 1200 x 1600 (the same 4:3 room).
const Size kStartSizes[] = {{plat::SystemType::Desktop, 480, 854, "480x854"},
                            {plat::SystemType::Android, 1200, 1600, "1200x1600"},
                            {plat::SystemType::Android, 1440, 3200, "1440x3200"}};

TEST_F(Layout, TheDisclaimerAndTheStartMenuStayAboveTheBannerAndTheRunButton) {
    for (const Size& z : kStartSizes) {
        SCOPED_TRACE(z.name);
        Start s;
        s.system = z.system;
        s.display_w = z.w;
        s.display_h = z.h;
        s.raster = true;
        s.agreed = false;
        plat::drain_writes();
        std::filesystem::remove(storage + "/Bug.ini");
        boot(s);
        plat::engine().raster = false;
        ASSERT_TRUE(run_until_screen("SplashScreen", 300));
        ASSERT_TRUE(until([] { return plat::instance_exists<shell::obj_run_app>(); }, 200));
        h.frames(60);  // the run button has moved in
        look();
        const probe::Box banner = probe::banner_box();
        plat::Instance* run = plat::instance_first<shell::obj_run_app>();
        EXPECT_LE(probe::bounds_of(run).b, banner.t);
        // The disclaimer's last line is not under the run button.
        run->visible = false;
        h.frame();
        EXPECT_EQ(probe::near_colour(probe::bounds_of(run), 0xF2EEE3, 30), 0) << "disclaimer text under the button";
        run->visible = true;
        // The maker's name is not under the banner.
        plat::gfx().banner_shown = false;
        h.frame();
        EXPECT_EQ(probe::near_colour(banner, 0xC9CED6, 12), 0) << "maker's name under the banner";
        plat::gfx().banner_shown = true;
        h.shot(out_path(std::string("disclaimer_") + z.name + ".png"));

        write_storage("Bug.ini", "[Settings]\nAgreement = 1\n");
        plat::engine().goto_screen("StartMenu");
        h.frames(3);
        ASSERT_EQ(plat::engine().screen_name(), "StartMenu");
        h.frames(2);
        for (plat::Instance* m : plat::engine().of_kind(shell::ob_menu_parent::static_kind()))
            EXPECT_LE(probe::bounds_of(m).b, banner.t) << "menu row under the banner";
        h.shot(out_path(std::string("start_menu_") + z.name + ".png"));
    }
}

TEST_F(Layout, ARunPageShowsItsThreeStripsAboveTheBannerAndItsColumnsApart) {
    for (const Size& z : {kSizes[0], kSizes[1]}) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        // A run of three shoes: scorecards, a report with padded counts, and strips (a strip's size
        // cut from the screen copy, as the simulator cuts them: the viewer decodes no larger picture).
        look();
        const std::string strip = storage + "/strip.png";
        ASSERT_TRUE(plat::gfx().screen_copy_save_png(strip, 0, g::y0 + 300, 720, 210));
        plat::engine().raster = false;
        std::string report = "[ADVERTISEMENT]\n\nMar 5, 2024 - 09:07\nNumber of Shoes = 3\n"
                             "Number of SRAs shoes = 0\nPella Ruon not completed = 0\n";
        const char* ord[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
        for (const char* o : ord) report += std::string(o) + " Opportunity = 1000,   500 Banker, 500 Player\n";
        report += "\n[ADVERTISEMENT]";
        // An empty history says so in type that stands out from its row.
        g::mode = "Brixel";
        plat::engine().goto_screen("ViewerMenu");
        ASSERT_TRUE(run_until_screen("ViewerMenu", 5));
        look();
        int bright = 0;
        for (uint32_t c : probe::grab({20, g::y0 + 50, 420, g::y0 + 80}))
            bright += ((c >> 16 & 0xFF) > 0xA0 && (c >> 8 & 0xFF) > 0xA0 && (c & 0xFF) > 0xA0) ? 1 : 0;
        EXPECT_GT(bright, 150) << "\"No simulation history.\" is hard to read";
        plat::engine().raster = false;
        write_storage("7_Report.txt", report);
        for (int c = 1; c <= 3; ++c) {
            write_storage(simulators::scorecard_name(c, 7), "SRA=No\nCycles: 1\n");
            std::filesystem::copy_file(strip, storage + "/" + simulators::strip_name(c, 7),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        g::mode = "Brixel";
        g::viewernumber = 8;
        plat::engine().goto_screen("ViewerMenu");
        ASSERT_TRUE(run_until_screen("ViewerMenu", 5));
        h.frames(2);
        auto* list = plat::instance_first<simulators::ob_viewer_menu>();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->rows.empty());
        h.tap(300, g::y0 + list->offset + 48);
        ASSERT_TRUE(run_until_screen("BrixelViewer", 10));
        auto* page = plat::instance_first<simulators::ob_viewer>();
        ASSERT_TRUE(until([page] { return page->loaded && page->overlay <= 0; }, 40));
        ASSERT_EQ(page->strips_held(), 3);
        look();
        const plat::View& v = plat::engine().views[0];
        const probe::Box banner = probe::banner_box();
        // Nothing of the strips below the banner's top (its sides would show them).
        std::array<std::unique_ptr<plat::Sprite>, 3> held;
        auto strips = [page, &held](bool on) {
            if (on != (page->strips[0] != nullptr)) std::swap(held, page->strips);
        };
        EXPECT_EQ(probe::look_under(h, strips, nullptr, {v.x, banner.t, v.x + v.w, v.y + v.h}, 2).drawn, 0)
            << "a strip runs under the banner";
        // The third strip shows: its band above the banner changes.
        EXPECT_GT(probe::look_under(h, strips, nullptr, {v.x, v.y + v.h * 0.6, v.x + v.w, banner.t}, 2).drawn, 200);
        strips(true);
        // The left column ends before the right one starts.
        std::array<std::string, 5> left;
        for (int i = 0; i < 5; ++i) left[static_cast<size_t>(i)] = page->report[static_cast<size_t>(5 + i)];
        auto left_column = [page, left](bool on) {
            for (int i = 0; i < 5; ++i) page->report[static_cast<size_t>(5 + i)] = on ? left[static_cast<size_t>(i)] : "";
        };
        EXPECT_EQ(probe::look_under(h, left_column, nullptr, {352, g::y0 + 205, 720, g::y0 + 350}).drawn, 0)
            << "the left column runs into the right one";
        left_column(true);
        h.frame();
        h.shot(out_path(std::string("run_page_") + z.name + ".png"));
    }
}

TEST_F(Layout, TheShoePreparationsTitleIsBelowTheAppBarAndItsCountsInsideTheView) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        open_table({"Normal_Play", "NormalPlay"});
        auto* prep = plat::instance_first<core::obj_cut_lace_burn_ctrl>();
        ASSERT_NE(prep, nullptr);
        auto* bar = plat::instance_first<shell::ob_bar>();
        ASSERT_NE(bar, nullptr);
        auto title = [prep](bool on) { prep->room_info = on ? 1 : 0; };
        const probe::Seen under = probe::look_under(h, title, bar, {0, 0, 720, g::y0});
        EXPECT_EQ(under.covered, 0) << "the title is under the app bar";
        EXPECT_GT(probe::look_under(h, title, nullptr, {0, g::y0, 720, g::y0 + 60}).drawn, 100);
        // The ultra-high-speed simulator's counts: "Cycles selected:" starts inside the view.
        g::mode = "Brixel";
        EXPECT_EQ(probe::look_under(h, title, nullptr, {0, g::y0 + 398, 2, g::y0 + 418}, 0.5).drawn, 0)
            << "\"Cycles selected:\" is cut at the left edge";
        EXPECT_GT(probe::look_under(h, title, nullptr, {2, g::y0 + 398, 120, g::y0 + 418}).drawn, 100);
        title(false);
        g::mode = "Normal_Play";
    }
}

TEST_F(Layout, TheShoeSimulatorsEndOfShoeSitsBetweenItsMarkersAndClearOfItsButtons) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z, "Stop = 1\nSpeed = 3\n");
        g::stop_simulator = 1;
        g::mode = "Simulator";
        g::first_simulator = 1;
        plat::engine().goto_screen("Simulator_new");
        ASSERT_TRUE(until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 100));
        ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
        ASSERT_TRUE(until([] { return plat::instance_exists<simulators::obj_pause_button>(); }, 30));
        look();
        // PAUSE and RESUME stay on their plate.
        auto* pause = plat::instance_first<simulators::obj_pause_button>();
        const probe::Box pb = probe::bounds_of(pause);
        EXPECT_EQ(label_at_right_end(pb), 0) << "PAUSE runs past its plate";
        pause->tap_release();
        h.frames(2);
        EXPECT_EQ(label_at_right_end(pb), 0) << "RESUME runs past its plate";
        EXPECT_GT(probe::near_colour(pb, 0xFFFFFF, 30, 0.5), 50) << "RESUME is not seen";
        pause->tap_release();
        h.frames(2);
        plat::engine().raster = false;

        auto* ctrl = plat::instance_first<simulators::obj_sim_ctrl_new>();
        g::fires.game_over = 0;
        g::eos.EOS_solutions = 3;
        g::eos.EOS1 = "Red";
        ctrl->alarm(2);
        // The new-shoe button takes the pause button's place.
        ctrl->alarm(11);
        look();
        auto* fresh = plat::instance_first<core::obj_new_shoe_button>();
        ASSERT_NE(fresh, nullptr);
        const probe::Box nb = probe::bounds_of(fresh);
        EXPECT_NEAR((nb.l + nb.r) / 2, (pb.l + pb.r) / 2, 1);
        EXPECT_NEAR((nb.t + nb.b) / 2, (pb.t + pb.b) / 2, 1);
        // The message fits the view and stands beside the speed selector, which stays seen and in
        // use until the next shoe; the markers keep above the statistics board.
        plat::Instance* msg = first("obj_EOS_3_msg");
        ASSERT_NE(msg, nullptr);
        EXPECT_LE(probe::bounds_of(msg).r, 720);
        auto* speed = plat::instance_first<simulators::obj_speed_button>();
        ASSERT_NE(speed, nullptr);
        EXPECT_FALSE(overlap(probe::bounds_of(msg), probe::bounds_of(speed))) << "the message lies on the selector";
        for (int f = 0; f < 3; ++f) {
            h.frame();
            EXPECT_TRUE(speed->visible) << "frame " << f;
        }
        for (const char* k : {"obj_bet_player", "obj_bet_banker", "obj_bet_tie1"})
            for (plat::Instance* m : plat::engine().of_kind(plat::engine().kind_by_name(k)))
                EXPECT_FALSE(overlap(probe::bounds_of(m), probe::bounds_of(plat::instance_first<core::obj_info_board>())))
                    << k << " on the statistics board";
        g::speed_sim = 3;
        h.tap(467, speed->y);  // SLOW
        EXPECT_EQ(g::speed_sim, 1) << "the selector took no tap beside the message";
        // The hints lie in the markers' row, between the markers, and never on one (the dealing and
        // the rest of the table held still meanwhile).
        plat::engine().deactivate_all({core::obj_bet_player::static_kind(), core::obj_bet_banker::static_kind(),
                                       core::obj_bet_tie1::static_kind()},
                                      ctrl);
        auto hints = [ctrl](bool on) { ctrl->draw_last = on ? 1 : 0; };
        const double row = first("obj_bet_tie1")->y;
        EXPECT_EQ(probe::look_under(h, hints, nullptr, {0, g::y0, 720, row - 4}, 2).drawn, 0) << "hints above the row";
        EXPECT_GT(probe::look_under(h, hints, nullptr, {0, row - 4, 720, row + 54}).drawn, 100);
        for (const char* k : {"obj_bet_player", "obj_bet_banker", "obj_bet_tie1"})
            for (plat::Instance* m : plat::engine().of_kind(plat::engine().kind_by_name(k)))
                EXPECT_EQ(probe::look_under(h, hints, nullptr, probe::bounds_of(m)).drawn, 0) << "a hint on " << k;
        hints(true);
        plat::engine().activate_all();
        h.frame();
        h.shot(out_path(std::string("sim_end_of_shoe_") + z.name + ".png"));
    }
}

// SHOE REJECTED stands beside the board it judges, in every mode that rejects a shoe: it covers
// neither the board nor the statistics board nor a control, and stays inside the view above the
// banner. The tracker is rejected by its own entries; the dealt modes get the message where their
// tracking makes it.
TEST_F(Layout, ShoeRejectedStandsBesideTheBoardItJudges) {
    const char* controls[] = {"obj_speed_button", "obj_new_shoe_button", "obj_last_round_button", "obj_pella_ruon",
                              "obj_pause_button", "obj_deal_button", "obj_clear_button", "ob_clear_bets",
                              "obj_undo_button", "obj_player_button", "obj_banker_button", "obj_tie_button"};
    for (const Size& z : kSizes) {
        for (const char* mode : {"Tracker", "Advisory_Play", "Simulator", "Brixel"}) {
            SCOPED_TRACE(std::string(mode) + " " + z.name);
            boot_at(z, "Stop = 1\n");
            g::stop_simulator = 1;
            const std::string m = mode;
            if (m == "Tracker") {
                g::mode = "Tracker";
                g::can_restart_tracker = 0;
                plat::engine().goto_screen("Tracker");
                ASSERT_TRUE(until([] { return plat::instance_exists<core::obj_player_button>(); }, 30));
                for (int i = 0; i < 12; ++i) {
                    ASSERT_TRUE(h.tap_on("obj_player_button"));
                    ASSERT_TRUE(h.tap_on("obj_banker_button"));
                }
                ASSERT_TRUE(h.tap_on("obj_player_button"));  // decision 25, nothing frozen
            } else {
                core::track_mode tm = core::track_mode::practice;
                if (m == "Advisory_Play") {
                    open_table({"Advisory_Play", "AdvisoryPlay"});
                } else if (m == "Simulator") {
                    tm = core::track_mode::shoe_simulator;
                    g::mode = "Simulator";
                    plat::engine().goto_screen("Simulator_new");
                    ASSERT_TRUE(until([] { return plat::instance_exists<simulators::obj_sim_start_button>(); }, 100));
                    ASSERT_TRUE(h.tap_on("obj_sim_start_button"));
                    h.frames(30);
                } else {
                    tm = core::track_mode::ultra_simulator;
                    g::mode = "Brixel";
                    plat::engine().goto_screen("BrixelUltraSIM");
                    h.frames(20);
                    h.tap(80, g::y0 + 100);  // one shoe
                    h.frames(60);
                    ASSERT_EQ(plat::engine().screen_name(), "BrixelUltraSIM");
                }
                const core::method_places at = core::places_for(tm, g::y0);
                plat::instance_create<core::obj_SRA25>(at.rejection_message.x, at.rejection_message.y);
            }
            h.frames(2);
            plat::Instance* msg = first("obj_SRA25");
            ASSERT_NE(msg, nullptr);
            const probe::Box mb = probe::bounds_of(msg);
            auto* board = plat::instance_first<core::ob_scoreboard>();
            ASSERT_NE(board, nullptr);
            EXPECT_FALSE(overlap(mb, probe::bounds_of(board))) << "SHOE REJECTED lies on the board";
            if (auto* stats = plat::instance_first<core::obj_info_board>()) {
                EXPECT_FALSE(overlap(mb, probe::bounds_of(stats))) << "SHOE REJECTED lies on the statistics board";
            }
            for (const char* k : controls) {
                plat::Instance* c = first(k);
                if (c != nullptr && c->visible) {
                    EXPECT_FALSE(overlap(mb, probe::bounds_of(c))) << "SHOE REJECTED lies on " << k;
                }
            }
            const probe::Box v = view_box();
            const double banner = plat::gfx().banner_shown ? plat::gfx().banner_h() / plat::gfx().raster_scale() : 0;
            EXPECT_GE(mb.l, v.l);
            EXPECT_LE(mb.r, v.r);
            EXPECT_LE(mb.b, v.b - banner) << "SHOE REJECTED under the banner";
        }
    }
}

TEST_F(Layout, TheTrackersEndOfShoeMessageLeavesNewShoeFreeAndUndoKeepsToItsPlate) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        g::fires.EOS_reached = "No";
        g::mode = "Tracker";
        plat::engine().goto_screen("Tracker");
        ASSERT_TRUE(run_until_screen("Tracker", 10));
        h.frames(2);
        look();
        plat::Instance* undo = first("obj_undo_button");
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(label_at_right_end(probe::bounds_of(undo), 9), 0) << "UNDO runs past its plate";
        // The end-of-shoe advice with three bets.
        g::eos.EOS_solutions = 3;
        g::eos.EOS1 = "Red";
        g::last_round_alert = 1;
        g::EOS_placed = 0;
        h.frames(2);
        auto* shoe = plat::instance_first<core::obj_new_shoe_button>();
        ASSERT_NE(shoe, nullptr);
        const probe::Box nb = probe::bounds_of(shoe);
        int messages = 0;
        for (plat::Instance* m : plat::engine().of_kind(core::eos_message::static_kind())) {
            ++messages;
            const probe::Box mb = probe::bounds_of(m);
            const bool apart = mb.r <= nb.l || nb.r <= mb.l || mb.b <= nb.t || nb.b <= mb.t;
            EXPECT_TRUE(apart) << "the end-of-shoe message covers NEW SHOE";
            EXPECT_LE(mb.b, g::y0 + 641) << "the message runs into its markers";
        }
        EXPECT_EQ(messages, 1);
        h.shot(out_path(std::string("tracker_end_of_shoe_") + z.name + ".png"));
    }
}

TEST_F(Layout, ThePracticeAdvicePanelHoldsItsBadgeAndItsEndOfShoeMessage) {
    boot_at(kSizes[0]);
    open_table({"Advisory_Play", "AdvisoryPlay"});
    const plat::View& panel = plat::engine().views[2];  // the world region the panel shows
    const double right = panel.x + panel.w - 4;
    auto* badge = plat::instance_first<core::obj_pella_ruon>();
    ASSERT_NE(badge, nullptr);
    EXPECT_LE(probe::bounds_of(badge).r, right) << "the method badge is cut at the panel's edge";
    g::last_round_alert = 1;
    g::eos.EOS_processed = 0;
    h.frames(2);
    int messages = 0;
    for (plat::Instance* m : plat::engine().of_kind(core::eos_message::static_kind())) {
        ++messages;
        const probe::Box b = probe::bounds_of(m);
        EXPECT_GE(b.l, panel.x + 4);
        EXPECT_LE(b.r, right) << "the end-of-shoe message is cut at the panel's edge";
    }
    EXPECT_EQ(messages, 1);
    // The markers stand under the message, clear of the badge.
    const probe::Box bb = probe::bounds_of(badge);
    for (const plat::Kind* k : {core::obj_bet_player::static_kind(), core::obj_bet_banker::static_kind(),
                                core::obj_bet_tie1::static_kind()})
        for (plat::Instance* m : plat::engine().of_kind(k)) EXPECT_GE(probe::bounds_of(m).t, bb.b);
    plat::engine().views[2].visible = true;
    look();
    h.shot(out_path("practice_panel_480x854.png"));
}

// The junket panel's view draws no background and culls what lies outside it; the practice table
// sets up the same view for its advice panel after a junket visit, and it must start from a view of
// its own: with the junket's choices carried over, the panel showed no table under its instances.
TEST_F(Layout, ThePracticeAdvicePanelKeepsNothingOfTheJunketPanelsView) {
    boot_at(kSizes[0]);
    open_table({"Junket", "JunketPlay"});
    ASSERT_FALSE(plat::engine().views[2].background) << "the junket panel draws its own backdrop";
    open_table({"Advisory_Play", "AdvisoryPlay"});
    const plat::View& panel = plat::engine().views[2];
    EXPECT_TRUE(panel.background) << "the advice panel shows the table under its instances";
    EXPECT_FALSE(panel.cull);
}

TEST_F(Layout, ADialogOverTheJunketPanelShowsTheTableThePanelHid) {
    for (const Size& z : {kSizes[0]}) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        // The left margin of the area the panel takes, beside where the dialogs' boxes stand.
        const probe::Box strip{24, g::y0 + 420, 44, g::y0 + 790};
        auto open = [](int which) {
            if (which == 0) shell::show_question_async_new("Leave the table?", nullptr, 0, 0);
            else shell::show_message_async_new("A message.");
        };
        auto close = [this] {
            for (plat::Instance* d : plat::engine().of_kind(shell::ob_modal::static_kind())) {
                static_cast<shell::ob_modal*>(d)->wake_recorded();
                plat::instance_destroy(d);
            }
            h.frames(2);
        };
        for (int which = 0; which < 2; ++which) {
            SCOPED_TRACE(which == 0 ? "question" : "message");
            plat::engine().goto_screen("StartMenu");
            h.frames(2);
            open_table({"Junket", "JunketPlay"});
            // What the dialog shows behind it over the table without the panel.
            open(which);
            h.frames(20);
            const std::vector<uint32_t> expected = probe::grab(strip);
            close();
            ASSERT_TRUE(h.tap_on("obj_show_junket"));
            h.frames(3);
            ASSERT_EQ(g::show_junket, 1);
            open(which);
            h.frames(20);
            const std::vector<uint32_t> behind = probe::grab(strip);
            int same = 0;
            for (size_t i = 0; i < expected.size(); ++i) same += probe::differs(expected[i], behind[i]) ? 0 : 1;
            EXPECT_GT(same, static_cast<int>(expected.size() * 9 / 10)) << "the copy behind the dialog shows the panel";
            h.shot(out_path(std::string("junket_dialog_") + z.name + ".png"));
            close();
        }
    }
}

TEST_F(Layout, AShoesStripIsTakenWithoutThePauseButton) {
    boot_at(kSizes[0]);
    g::mode = "Brixel";
    plat::engine().goto_screen("BrixelUltraSIM");
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 40));
    ASSERT_TRUE(until([] { return plat::instance_exists<simulators::obj_select_cycle>(); }, 20));
    h.tap(80, g::y0 + 100);  // a run of one shoe
    ASSERT_TRUE(until([] { return plat::instance_exists<simulators::obj_pause_button>(); }, 600));
    h.frames(5);
    auto* ctrl = plat::instance_first<simulators::obj_bvuhss_ctrl>();
    ASSERT_NE(ctrl, nullptr);
    look();
    // The band of the picture's rectangle (y0 + 300 to y0 + 510) that the pause button reaches into
    // when it stands higher (it stands below the method badge, just under the band: moved up 30
    // units, it lies in it and the strip must still be taken without it).
    auto* pause = plat::instance_first<simulators::obj_pause_button>();
    pause->y -= 30;
    h.frame();
    probe::Box band = probe::bounds_of(pause);
    ASSERT_LT(band.t, g::y0 + 510);
    band.b = g::y0 + 510;
    auto shown = [pause](bool on) { pause->visible = on; };
    ASSERT_GT(probe::look_under(h, shown, nullptr, band).drawn, 20) << "the button is not in the band";
    pause->visible = true;
    // The shoe ends: the picture is copied from the frame before its timer fires.
    ctrl->alarm(11);
    std::string copied;
    for (int f = 0; f < 10 && plat::file_exists(g::img_filename) == false; ++f) {
        const std::vector<uint32_t> before = probe::grab(band);
        h.frame();
        if (plat::file_exists(g::img_filename)) {
            // The last frame drawn before the copy was taken shows no pause button in the band.
            pause->visible = false;
            h.frame();
            const std::vector<uint32_t> without = probe::grab(band);
            int diff = 0;
            for (size_t i = 0; i < before.size(); ++i) diff += probe::differs(before[i], without[i]) ? 1 : 0;
            EXPECT_LT(diff, 10) << "the strip carries the pause button";
            copied = g::img_filename;
        }
    }
    EXPECT_FALSE(copied.empty()) << "no strip was saved";
}

TEST_F(Layout, TheJunketRateBoardsStakeTableIsLegibleOnTheSmallWindow) {
    boot_at(kSizes[0]);
    open_table({"Junket", "JunketPlay"});
    ASSERT_TRUE(h.tap_on("obj_show_junket"));
    h.frames(3);
    // The panel shows its room region in a port over the table: find the stake table's first row
    // there (the board's rows start 28 units under its top, the table column ends at x + 330).
    const plat::View& v2 = plat::engine().views[2];
    auto* board = plat::instance_first<tables::obj_junket_multiplier>();
    ASSERT_NE(board, nullptr);
    const double k = v2.port_w / v2.w;
    auto to_port = [&](double rx, double ry, double& px, double& py) {
        px = v2.port_x + (rx - v2.x) * k;
        py = v2.port_y + (ry - v2.y) * k;
    };
    double l = 0, t = 0, r = 0, b = 0;
    to_port(board->x + 230, board->y + 20, l, t);
    to_port(board->x + 334, board->y + 36, r, b);
    const std::string was = g::bet_player9_str;
    auto stake = [was](bool on) { g::bet_player9_str = on ? "$8,888" : "$"; };
    EXPECT_GE(probe::drawn_rows(h, stake, {l, t, r, b}), 9) << "the stake table's digits are too small to read";
    g::bet_player9_str = was;
}

// The junket's explainer page wraps its paragraphs between its two gold rules (24 to 696 units),
// each line keeping the plates' margin from the rules' ends: lines once wrapped at 700 units ran
// past them to the page's edges.
TEST_F(Layout, TheJunketExplainersLinesStandBetweenItsGoldRules) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        g::mode = "Junket";
        plat::engine().goto_screen("JunketPlay");
        h.frame();
        ASSERT_TRUE(until([] { return plat::engine().kind_by_name("obj_junket_proceed") &&
                                      !plat::engine().of_kind(plat::engine().kind_by_name("obj_junket_proceed")).empty(); },
                          600));
        plat::gfx().record_draws(true);
        look();
        const double k = plat::gfx().raster_scale();
        const plat::View& v = plat::engine().views[0];
        const double margin = layout::limits_for(k).plate_margin / k;
        int lines = 0;
        for (const plat::DrawRecord& r : plat::gfx().draw_records()) {
            if (r.kind != plat::DrawRecord::Text || r.by != "obj_junket_proceed") continue;
            ++lines;
            EXPECT_GE(r.x1 / k + v.x, 24 + margin) << '"' << r.what << "\" starts left of the rules";
            EXPECT_LE(r.x2 / k + v.x, 696 - margin) << '"' << r.what << "\" ends right of the rules";
        }
        EXPECT_GT(lines, 10) << "the explainer's paragraphs were not drawn";
        plat::gfx().record_draws(false);
    }
}

// The seven spots of the mats (room units, y from y0), in spot order.
const probe::Box kSpots[7] = {{277, 440, 481, 497}, {482, 440, 679, 497}, {277, 498, 481, 552}, {482, 498, 679, 552},
                              {277, 553, 679, 609}, {277, 610, 679, 664}, {277, 665, 679, 715}};

// True when the marker's picture lies inside one spot.
bool inside_one_spot(const plat::Instance* m) {
    const probe::Box b = probe::bounds_of(m);
    for (const probe::Box& s : kSpots)
        if (b.l >= s.l && b.r <= s.r && b.t >= g::y0 + s.t && b.b <= g::y0 + s.b) return true;
    return false;
}

// Where a spot chip is drawn: its picture at its stack's place on the spot.
probe::Box drawn_bounds(const plat::Instance* c) {
    probe::Box b = probe::bounds_of(c);
    double dx = 0, dy = 0;
    if (const auto* t = dynamic_cast<const tables::spot_chip*>(c)) dx = t->place.dx, dy = t->place.dy;
    if (const auto* j = dynamic_cast<const tables::obj_J_chip_parent*>(c)) dx = j->place.dx, dy = j->place.dy;
    return {b.l + dx, b.t + dy, b.r + dx, b.b + dy};
}

TEST_F(Layout, OutcomeMarkersStandInsideTheirSpots) {
    boot_at(kSizes[0]);
    open_table({"Normal_Play", "NormalPlay"});
    ASSERT_TRUE(h.tap_on("obj_1K"));
    h.frames(2);
    for (int s : {0, 1, 2, 3, 4, 5, 6}) {
        const probe::Box& b = kSpots[s];
        h.tap((b.l + b.r) / 2 - 40, g::y0 + (b.t + b.b) / 2);
        h.frames(2);
    }
    ASSERT_EQ(g::bet_total, 7000);
    ASSERT_TRUE(h.tap_on("obj_deal_button"));
    ASSERT_TRUE(until([] { return plat::instance_number<tables::outcome_marker>() >= 3; }, 400));
    h.frames(2);
    for (plat::Instance* m : plat::engine().of_kind(tables::outcome_marker::static_kind()))
        EXPECT_TRUE(inside_one_spot(m)) << m->kind_name() << " at " << m->x << ", " << m->y - g::y0;
    // Each marker at full size (its word legible), clear of every stake amount and every chip.
    plat::gfx().record_draws(true);
    look();
    const double k = plat::gfx().raster_scale();
    const plat::View& v = plat::engine().views[0];
    auto apart = [](const probe::Box& a, const probe::Box& b) {
        return a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t;
    };
    int stakes = 0;
    for (plat::Instance* m : plat::engine().of_kind(tables::outcome_marker::static_kind())) {
        EXPECT_GE(m->image_yscale, 1.0) << m->kind_name() << " at " << m->x << ", " << m->y - g::y0 << " is shrunk";
        const probe::Box mb = probe::bounds_of(m);
        for (const plat::DrawRecord& r : plat::gfx().draw_records()) {
            if (r.kind != plat::DrawRecord::Text || r.by != "obj_mat_normal" || r.what.rfind("$1000", 0) != 0) continue;
            ++stakes;
            // The amount's letters (the line box less its ascent and descent), in room units.
            const probe::Box letters{r.x1 / k + v.x, (r.y1 + 0.2 * r.text_px) / k + v.y, r.x2 / k + v.x,
                                     (r.y1 + r.text_px) / k + v.y};
            EXPECT_TRUE(apart(mb, letters)) << m->kind_name() << " at " << m->x << ", " << m->y - g::y0
                                            << " covers the stake at " << letters.l << ", " << letters.t - g::y0;
        }
        for (plat::Instance* c : plat::engine().of_kind(tables::spot_chip::static_kind()))
            EXPECT_TRUE(apart(mb, drawn_bounds(c))) << m->kind_name() << " at " << m->x << ", " << m->y - g::y0
                                                          << " covers a chip at " << c->x << ", " << c->y - g::y0;
    }
    EXPECT_GT(stakes, 0) << "no stake amount was drawn";
    plat::gfx().record_draws(false);
    h.shot(out_path("casino_markers_480x854.png"));
}

TEST_F(Layout, AStakedChipsValueKeepsInsideItsInnerFace) {
    boot_at(kSizes[1]);
    open_table({"Normal_Play", "NormalPlay"});
    ASSERT_TRUE(h.tap_on("obj_100K"));
    h.frames(2);
    h.tap(560, g::y0 + 637);  // the Player spot
    h.frames(3);
    ASSERT_EQ(g::bet_total, 100000);
    plat::Instance* chip = first("obj_p_chip");
    ASSERT_NE(chip, nullptr);
    look();
    // The chip lies on the felt, its face an ellipse 58 by 26 units whose inner face reaches 23.8
    // units left and right of the middle: there, just past the ends of "100K", it shows the dark
    // body, not the gold print; the print itself is in the middle.
    const probe::Box d = drawn_bounds(chip);
    const double cx = (d.l + d.r) / 2, cy = d.t + 1 + 13;
    int print = 0;
    for (const probe::Box& b : {probe::Box{cx - 23.3, cy - 2, cx - 21.5, cy + 2}, probe::Box{cx + 21.5, cy - 2, cx + 23.3, cy + 2}})
        print += probe::near_colour(b, 0xF5D77A, 60, 0.5);
    EXPECT_EQ(print, 0) << "the value runs into the chip's ring";
    EXPECT_GT(probe::near_colour({cx - 18, cy - 5, cx + 18, cy + 5}, 0xF5D77A, 60, 0.5), 20) << "no value on the chip";
    h.shot(out_path("casino_chip_1080x2400.png"));
}

// Several chips on a spot read as a stack: each chip drawn above the one under it, the stack kept on
// its spot. The stack's top edge is the highest row that the chips change on the empty spot.
TEST_F(Layout, ChipsOnASpotReadAsAStackThatStaysOnItsSpot) {
    for (const Table& t : kMoneyTables)
        for (const Size& z : {kSizes[1], kSizes[2]}) {
            SCOPED_TRACE(std::string(t.screen) + " at " + z.name);
            boot_at(z);
            open_table(t);
            const probe::Box tie{kSpots[4].l, g::y0 + kSpots[4].t, kSpots[4].r, g::y0 + kSpots[4].b};
            // The chips stand between the stake and the middle of the row.
            const probe::Box column{395, tie.t, 470, tie.b};
            const std::vector<uint32_t> empty = probe::grab(column, 0.5);
            const int cols = static_cast<int>(std::ceil((column.r - column.l) / 0.5));
            auto top_and_bottom = [&](double& top, double& bottom) {
                look();
                const std::vector<uint32_t> now = probe::grab(column, 0.5);
                top = bottom = -1;
                for (size_t i = 0; i < now.size(); ++i) {
                    if (!probe::differs(now[i], empty[i])) continue;
                    const double y = column.t + 0.5 * static_cast<double>(i / cols);
                    if (top < 0) top = y;
                    bottom = y;
                }
            };
            auto stake = [&](const char* chip) {
                ASSERT_TRUE(h.tap_on(chip));
                h.frames(2);
                h.tap(600, g::y0 + 581);
                h.frames(2);
            };
            double top1 = 0, bottom1 = 0, top2 = 0, bottom2 = 0, top5 = 0, bottom5 = 0;
            const bool junket = std::string(t.mode) == "Junket";
            stake(junket ? "obj_J_disp_1K" : "obj_1K");  // one chip: 1,000
            top_and_bottom(top1, bottom1);
            stake(junket ? "obj_J_disp_5K" : "obj_5K");  // two: 5,000 and 1,000
            top_and_bottom(top2, bottom2);
            for (const char* c : {"25K", "1K", "1K"}) stake((std::string(junket ? "obj_J_disp_" : "obj_") + c).c_str());
            top_and_bottom(top5, bottom5);  // five: 25,000, 5,000 and three of 1,000
            ASSERT_EQ(g::bet_tie, 33000);
            ASSERT_GT(top1, 0) << "no chip on the spot";
            EXPECT_LE(top2, top1 - 2.5) << "two chips look like one";
            EXPECT_LE(top5, top2 - 2.5) << "five chips look like two";
            EXPECT_GE(top5, tie.t) << "the stack rises off its spot";
            EXPECT_LE(bottom5, tie.b) << "the stack runs under its spot";
            EXPECT_NEAR(bottom5, bottom1, 1.0) << "the stack does not stand where its first chip lay";
        }
}

// A chip on a side-bet spot leaves the spot's name in sight: the name's letters look the same with
// the spot empty, with one chip of the widest value on it, and with a stack of the tallest kind.
TEST_F(Layout, ASpotsNameStaysInSightWithChipsOnIt) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        open_table({"Normal_Play", "NormalPlay"});
        // The names stand in the top right corner of the four side-bet spots.
        const char* names[] = {"PLAYER 9", "BANKER 9", "PLAYER 8", "BANKER 8"};
        std::vector<std::vector<uint32_t>> before;
        auto name_box = [](int s) {
            return probe::Box{kSpots[s].r - 84, g::y0 + kSpots[s].t + 4, kSpots[s].r - 10, g::y0 + kSpots[s].t + 14.5};
        };
        for (int s = 0; s < 4; ++s) before.push_back(probe::grab(name_box(s), 0.5));
        const double px[] = {330, 540, 330, 540};
        const double py[] = {470, 470, 525, 525};
        // P9 and B9: one 100K and one 250K chip; P8 and B8: five chips each.
        const std::vector<std::vector<const char*>> chips = {
            {"obj_100K"}, {"obj_250K"}, {"obj_25K", "obj_5K", "obj_1K", "obj_1K", "obj_1K"},
            {"obj_25K", "obj_5K", "obj_1K", "obj_1K", "obj_1K"}};
        for (int s = 0; s < 4; ++s)
            for (const char* c : chips[s]) {
                ASSERT_TRUE(h.tap_on(c));
                h.frames(2);
                h.tap(px[s], g::y0 + py[s]);
                h.frames(2);
            }
        ASSERT_EQ(g::bet_player9, 100000);
        ASSERT_EQ(g::bet_banker8, 33000);
        look();
        for (int s = 0; s < 4; ++s) {
            const std::vector<uint32_t> now = probe::grab(name_box(s), 0.5);
            int changed = 0;
            for (size_t i = 0; i < now.size(); ++i) changed += probe::differs(now[i], before[s][i]) ? 1 : 0;
            EXPECT_EQ(changed, 0) << names[s] << " is hidden by its chips";
        }
        h.shot(out_path(std::string("casino_side_bets_") + z.name + ".png"));
    }
}

TEST_F(Layout, DrawnTextKeepsItsRunsOfSpaces) {
    boot_at(kSizes[0]);
    plat::Gfx& gx = plat::gfx();
    const plat::TextStyle st = look::text(plat::Face::Mono, 12, 0xFFFFFF);
    // Padded counts keep their columns: lines are drawn as given, wrapped or not.
    EXPECT_EQ(gx.wrap("Shoes    12\nHands   960", -1, st), (std::vector<std::string>{"Shoes    12", "Hands   960"}));
    EXPECT_EQ(gx.wrap("  indented", -1, st), std::vector<std::string>{"  indented"});
    const double one = gx.text_width("a b", st);
    const std::vector<std::string> wrapped = gx.wrap("a   b a   b", one * 2.2, st);
    EXPECT_EQ(wrapped, (std::vector<std::string>{"a   b", "a   b"})) << "a break drops the run it falls on";
}

class EightsLayout : public Layout {
protected:
    void open_eights(const std::string& balance) {
        write_storage("Bug.ini", "[Settings]\nAgreement = 1\nCutcards = 0\nShuffle = 0\n[Balance]\n" + balance);
        open_table({"Tambel", "TambelGame"});
    }
};

TEST_F(EightsLayout, TheShoesEndIsSignedAndTheWalletAndTallyStayOnTheirPlaces) {
    for (const Size& z : kSizes) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        // Nine digits of wallet (200 plaques of 888,888) and seven of tally.
        open_eights("c_888 = 0\nc_8888 = 0\nc_88888 = 0\nc_888888 = 200\nComission = 1234567\n");
        ASSERT_GE(g::balance, 100000000);
        auto* ctrl = plat::instance_first<eights::obj_tambel_ctrl>();
        ASSERT_NE(ctrl, nullptr);

        // The wallet is not under the EXCHANGE button, whose label keeps to its plate.
        plat::Instance* exchange = first("ob_color_up");
        ASSERT_NE(exchange, nullptr);
        EXPECT_EQ(label_at_right_end(probe::bounds_of(exchange), 9), 0) << "EXCHANGE runs past its plate";
        money_set_by_hand();  // the wallet is blanked for the picture
        const double held = g::balance;
        auto wallet = [held](bool on) { g::balance = on ? held : 0; };
        EXPECT_EQ(probe::look_under(h, wallet, exchange, probe::bounds_of(exchange)).covered, 0);

        // The tally stays on its board: nothing of it left or right of the board.
        plat::Instance* board = first("obj_house_comm");
        ASSERT_NE(board, nullptr);
        const probe::Box b = probe::bounds_of(board);
        const std::string tally = g::house_comm_str;
        ASSERT_EQ(tally, "$1234567");
        auto show_tally = [tally](bool on) { g::house_comm_str = on ? tally : ""; };
        EXPECT_GT(probe::look_under(h, show_tally, nullptr, b).drawn, 20);
        EXPECT_EQ(probe::look_under(h, show_tally, nullptr, {b.l - 60, b.t, b.l, b.b}).drawn, 0);
        EXPECT_EQ(probe::look_under(h, show_tally, nullptr, {b.r, b.t, b.r + 60, b.b}).drawn, 0);

        // After the shoe's last hand the table says the shoe is over, above the table.
        g::last_round = 1;
        for (plat::Instance* d : plat::engine().of_kind(eights::obj_deal_button_L::static_kind())) plat::instance_destroy(d);
        g::show_place_bet_msg = 0;
        h.frames(2);
        const probe::Box top{0, g::y0, 620, g::y0 + 70};
        const std::vector<uint32_t> before = probe::grab(top, 2);
        ctrl->alarm_set(4, 1);
        h.frames(3);
        EXPECT_EQ(plat::instance_number<eights::obj_deal_button_L>(), 0);
        const std::vector<uint32_t> after = probe::grab(top, 2);
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) changed += probe::differs(before[i], after[i]) ? 1 : 0;
        EXPECT_GT(changed, 400) << "no sign that the shoe is over";
        h.shot(out_path(std::string("eights_shoe_over_") + z.name + ".png"));
    }
}

TEST_F(EightsLayout, TheExchangePageShowsValueAndBalanceAndWhatATradeCosts) {
    for (const Size& z : {kSizes[0], kSizes[1]}) {
        SCOPED_TRACE(z.name);
        boot_at(z);
        open_eights("c_888 = 12\nc_8888 = 9\nc_88888 = 6\nc_888888 = 2\n");
        ASSERT_TRUE(h.tap_on("ob_color_up"));
        h.frames(30);
        ASSERT_TRUE(plat::instance_exists<shell::ob_draw_options>());
        // Ivory lines of value and balance under the title, the gold note above the buttons.
        EXPECT_GT(probe::near_colour({20, g::y0 + 100, 700, g::y0 + 180}, look::ivory, 24), 300);
        EXPECT_GT(probe::near_colour({20, g::y0 + 605, 700, g::y0 + 635}, look::gold_light, 24), 150);
        h.shot(out_path(std::string("eights_exchange_") + z.name + ".png"));
    }
}

TEST_F(EightsLayout, BadgesAreTheTablesOutcomeMarkersOnTheTablesBlinkClock) {
    boot_at(kSizes[0]);
    open_eights("c_888 = 9\nc_8888 = 9\nc_88888 = 6\nc_888888 = 2\n");
    EXPECT_EQ(plat::instance_number<tables::obj_synchro>(), 1);
    // One 888 chip on Player and one on Banker; Player is dealt a natural 9 against Banker's 5.
    for (double spot_y : {637.0, 690.0}) {
        ASSERT_TRUE(h.tap_on("obj_888"));
        h.frames(2);
        h.tap(600, g::y0 + spot_y);
        h.frames(2);
        if (eights::prompt_open()) {
            ASSERT_TRUE(h.tap_on("obj_1unit"));
            h.frames(12);
        }
    }
    const auto c = static_cast<size_t>(g::curr_card_num);
    const char* cards[] = {"s4", "h2", "c5", "d3"};
    for (size_t i = 0; i < 4; ++i) g::laced_shoe[c + i] = cards[i];
    ASSERT_EQ(g::bet_total, 1776);
    ASSERT_TRUE(h.tap_on("obj_deal_button_L"));
    ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_clear_button_L>(); }, 300));
    h.frames(2);
    EXPECT_EQ(plat::instance_number<tables::obj_bet_win>(), 1);
    EXPECT_EQ(plat::instance_number<tables::obj_bet_lose>(), 1);
    for (plat::Instance* m : plat::engine().of_kind(tables::outcome_marker::static_kind()))
        EXPECT_TRUE(inside_one_spot(m)) << "a badge straddles two spots";
    EXPECT_EQ(plat::instance_number<eights::obj_eights_badge>(), 0);
    // Both badges show the clock's frame.
    for (plat::Instance* m : plat::engine().of_kind(tables::outcome_marker::static_kind()))
        EXPECT_EQ(m->image_index, tables::synchro_frame());
    h.shot(out_path("eights_badges_480x854.png"));
}

// A natural settles all seven spots with a badge each, beside markers of one kind and beside a full
// row of all four kinds (the side-bet spots' rows as long as they get). No badge may lie over a
// marker, a stake, a spot's name or its odds, nor leave its spot.
TEST_F(EightsLayout, EveryBadgeFindsAFreePlaceBesideTheMarkersOfItsSpot) {
    struct Case {
        const char* name;
        std::vector<const char*> kinds;
        double each;  // the value staked on each spot
    };
    const Case cases[] = {{"an 88,888 chip", {"obj_88888"}, 88888},
                          {"an 888,888 chip", {"obj_888888"}, 888888},
                          {"one chip of each kind", {"obj_888", "obj_8888", "obj_88888", "obj_888888"}, 987552}};
    for (const Size& z : kSizes)
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(z.name) + ", " + k.name + " on every spot");
            boot_at(z);
            // Recording from the start: the badges' and markers' words are painted into their
            // pictures when they are first drawn.
            plat::gfx().record_draws(true);
            // Seven of each kind: a tap stakes one chip (eight or more in hand would ask how many).
            open_eights("c_888 = 7\nc_8888 = 7\nc_88888 = 7\nc_888888 = 7\n");
            for (const char* kind : k.kinds) {
                ASSERT_TRUE(h.tap_on(kind)) << kind;
                h.frames(2);
                for (const probe::Box& b : kSpots) {
                    h.tap((b.l + b.r) / 2, g::y0 + (b.t + b.b) / 2);
                    h.frames(2);
                }
            }
            ASSERT_EQ(g::bet_total, 7 * k.each);
            // Player 4 + 5 = 9 against Banker 2 + 3: a natural, so the side bets settle too.
            const auto c = static_cast<size_t>(g::curr_card_num);
            const char* cards[] = {"s4", "h2", "c5", "d3"};
            for (size_t i = 0; i < 4; ++i) g::laced_shoe[c + i] = cards[i];
            ASSERT_TRUE(h.tap_on("obj_deal_button_L"));
            ASSERT_TRUE(until([] { return plat::instance_exists<eights::obj_clear_button_L>(); }, 300));
            h.frames(2);
            ASSERT_EQ(plat::instance_number<tables::outcome_marker>(), 7);
            for (plat::Instance* m : plat::engine().of_kind(tables::outcome_marker::static_kind()))
                EXPECT_TRUE(inside_one_spot(m)) << m->kind_name() << " at " << m->x << ", " << m->y - g::y0;
            look();
            ASSERT_FALSE(plat::gfx().painted_records().empty());
            const auto found = layout::check(plat::gfx().draw_records(), plat::gfx().painted_records(),
                                             plat::gfx().width(), plat::gfx().height(),
                                             layout::limits_for(plat::gfx().raster_scale()));
            for (const layout::Finding& f : found)
                EXPECT_TRUE(f.by.find("obj_bet_") == std::string::npos && f.other.find("obj_bet_") == std::string::npos)
                    << f.describe();
            plat::gfx().record_draws(false);
        }
}

}  // namespace

namespace {

// Draws one picture, twice its size, on a magenta ground.
class corner_probe : public plat::Instance {
    BACCARAT_KIND(corner_probe, plat::Instance)
public:
    const plat::Sprite* pic = nullptr;
    void draw() override {
        plat::gfx().rect(0, 0, 720, 2000, 0xFF00FF);
        if (pic) plat::gfx().sprite(*pic, 0, 100 + pic->origin_x * 2, 300 + pic->origin_y * 2, 2, 2);
    }
};

}  // namespace

// A rounded button's gradient keeps inside its rounded outline: a pixel inside the corner of the
// gradient's square shows the button's plate or the ground behind it, never the fill's top colour.
TEST_F(Layout, RoundedButtonsHaveNoSquareCornersOfTheirFill) {
    boot_at(kSizes[1]);
    plat::engine().goto_screen("StartMenu");
    h.frames(3);
    look();
    auto* probe_at = plat::instance_create<corner_probe>(0, 0);
    probe_at->depth = -100000;
    struct Case {
        const char* picture;
        double corner;  // where the fill's square starts in the picture (both ways)
        uint32_t top;   // the fill's colour at its top
    };
    const Case cases[] = {{"spr_options_close", 4, 0xE8C15A}, {"spr_eights_deal", 3, 0x2FA35F},
                          {"spr_eights_clear", 3, 0xC0392B},  {"spr_eights_exchange", 3, 0xB08A2E},
                          {"spr_sim_pause", 3, 0x2B4A9A},     {"spr_junket_panel_button", 4, 0x23407A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        probe_at->pic = plat::sprite_get(c.picture);
        ASSERT_NE(probe_at->pic, nullptr);
        h.frame();
        const double x = 100 + (c.corner + 0.75) * 2, y = 300 + (c.corner + 0.75) * 2;
        EXPECT_EQ(probe::near_colour({x - 0.5, y - 0.5, x + 0.5, y + 0.5}, c.top, 14, 0.25), 0)
            << "the fill's square corner sticks out of the rounded outline";
    }
    plat::instance_destroy(probe_at);
}

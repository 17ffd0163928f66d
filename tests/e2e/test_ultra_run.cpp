// The ultra-high-speed run: the picker, whole runs of 1 and 3 shoes, what each shoe leaves behind,
// and the ways out.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/method_markers.h"
#include "core/shoe_prep.h"
#include "platform/engine/picture_file.h"
#include "platform/engine/sprite.h"
#include "platform/storage.h"
#include "test_ultra_fixture.h"

namespace {

using simulators::picker_count_at;

// Checks each zone at its edges. Inner edges belong to the zone on their right: x 120 still gives
// 1 shoe and x 121 gives 3. The outer edges both fall outside, so 41 gives 0 while 41.5 gives 1,
// and 680.9 gives 38 while 681 gives 0.
TEST(UltraPicker, ZonesOfTheStripWithTheirEdges) {
    struct Case {
        double x;
        int shoes;
    };
    const Case cases[] = {{41, 0},  {41.5, 1}, {120, 1}, {121, 3},  {200, 3}, {201, 6}, {281, 8},
                          {361, 9}, {441, 18}, {521, 28}, {601, 38}, {680.9, 38}, {681, 0}, {20, 0}, {700, 0}};
    for (const Case& c : cases) EXPECT_EQ(picker_count_at(c.x), c.shoes) << "x " << c.x;
}

TEST_F(UltraGame, AReleaseOutsideTheStripsSpanDoesNothing) {
    open_ultra();
    // Half a unit left of the first zone. The picker must stay open with no shoe started, so a
    // near miss leaves the player free to tap again.
    h.tap(40.5, g::y0 + 100);  // on the strip's picture, left of x 41
    h.frames(10);
    EXPECT_TRUE(plat::instance_exists<simulators::obj_select_cycle>());
    EXPECT_FALSE(plat::instance_exists<core::obj_cut_lace_burn_ctrl>());
    EXPECT_EQ(g::sim_cycles, 0);
}

TEST_F(UltraGame, ARunOfOneShoeRecordsItsScorecardStripAndReportThenOpensTheHistory) {
    Start s;
    s.raster = true;  // the scorecard strip is a picture of the screen
    open_ultra(s);
    // The last run number in use. The new run takes 4 + 1 = 5, which is why the files below end in
    // _5. The number itself moves on only when the first shoe is recorded, so four_digits is 5
    // straight after the pick and viewernumber is checked at the end.
    g::viewernumber = 4;
    pick_at(80);
    h.frames(5);
    EXPECT_EQ(g::sim_cycles, 1);
    EXPECT_EQ(g::four_digits, 5);
    EXPECT_FALSE(plat::instance_exists<simulators::obj_select_cycle>());
    EXPECT_FALSE(plat::instance_exists<simulators::ob_viewer_ob>());
    EXPECT_TRUE(plat::instance_exists<core::obj_cut_lace_burn_ctrl>()) << "the first shoe starts on this screen";
    // While the shoe is dealt the controller deals at full speed and the opportunity shown is 0.
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_bvuhss_ctrl>(); }, 600));
    EXPECT_EQ(g::card_speed, 800);
    EXPECT_EQ(g::time_delay, 1);
    EXPECT_EQ(g::orvik_opp, 0);
    // The 4000 is a limit on the wait in frames, not an expected length. How long a shoe lasts
    // depends on how it is decided.
    run_out(4000);
    EXPECT_EQ(g::cycles_done, 0);

    const auto card = lines_of(read_storage("Scorecard_1_5.txt"));
    ASSERT_EQ(card.size(), 31u);
    // The labels stand in the order of the card's lines, so the index of a label is also its line.
    // Code that reads a card by line number, as the record test does, depends on this order.
    const char* labels[] = {"SRA=", "1st Bonfire=", "2nd Bonfire=", "3rd Bonfire=", "Column 3rd Bonfire Frozen=",
                            "Hand at 3rd Bonfire Frozen=", "Calling Bonfire=", "Failed Attempts=",
                            "Success at Attempt=", "Success at Hand=", "Total Columns=", "Number of Oxen=",
                            "Number of Sheep=", "Number of Goats=", "Number of Birds=", "Number of 1 decision=",
                            "Number of 2 decisions=", "Number of 3 or more decisions=", "Number of Player Wins=",
                            "Number of Banker Wins=", "Number of Ties=", "Number of Player Natural 9s=",
                            "Number of Player Natural 8s=", "Number of Banker Natural 9s=",
                            "Number of Banker Natural 8s=", "EOS reached?=", "EOS solutions=", "EOS solution1=",
                            "EOS solution2=", "EOS solution3=", "Cycles: "};
    // A search from the end limited to position 0 can match only at the start of the line. The
    // label is checked and the value after it is left free, since the shoe's result is not fixed
    // here.
    for (size_t i = 0; i < 31; ++i) EXPECT_EQ(card[i].rfind(labels[i], 0), 0u) << "line " << i + 1 << ": " << card[i];
    EXPECT_EQ(card[30], "Cycles: 1");
    // The run lengths add up to the columns.
    const int runs = std::stoi(value_of(card, "Number of 1 decision=")) + std::stoi(value_of(card, "Number of 2 decisions=")) +
                     std::stoi(value_of(card, "Number of 3 or more decisions="));
    // A column counts in just one of the three lines, by its length. Columns of 1, 2 and 5
    // decisions give 1 + 1 + 1 = 3 columns.
    EXPECT_EQ(runs, std::stoi(value_of(card, "Total Columns=")));

    // The strip: 720 by 210 units of the screen copy.
    ASSERT_TRUE(plat::file_exists("Scorecard_1_5.PNG"));
    // file_exists can say yes while a write is still queued, but the picture loaders below get a
    // path on the disk. The queue has to be emptied before they read.
    plat::drain_writes();
    auto strip = plat::sprite_from_png(plat::storage_path("Scorecard_1_5.PNG"));
    ASSERT_NE(strip, nullptr);
    // Compares the shape, about 3.43 to 1, and not a size in pixels, so the scale of the screen
    // copy does not matter.
    EXPECT_NEAR(strip->width / strip->height, 720.0 / 210.0, 0.02);
    {
        // It shows the scoreboard as it stood: the board's light cells, with its marks.
        plat::PixelPicture pic;
        ASSERT_TRUE(plat::picture_load_png(plat::storage_path("Scorecard_1_5.PNG"), pic));
        size_t light = 0, marks = 0;
        for (uint32_t c : pic.rgb) {
            const int r = c >> 16 & 0xFF, gr = c >> 8 & 0xFF, b = c & 0xFF;
            // Light means all three channels above 208. A mark needs red and blue more than 96
            // apart, so greys and black count as neither.
            if (r > 0xD0 && gr > 0xD0 && b > 0xD0) ++light;
            else if (std::abs(r - b) > 0x60) ++marks;  // the red and blue rings
        }
        EXPECT_GT(light, pic.rgb.size() / 5) << "the strip does not show the board";
        EXPECT_GT(marks, 50u) << "the strip shows no decision";
    }

    const auto report = lines_of(read_storage("5_Report.txt"));
    // A report has 18 lines, or 19 when a shoe was won on a last-hand tie, so only the lower bound
    // is sure here.
    ASSERT_GE(report.size(), 18u);
    EXPECT_EQ(report[0], "[ADVERTISEMENT]");
    EXPECT_EQ(report[1], "");
    EXPECT_EQ(report[3], "Number of Shoes = 1");
    EXPECT_EQ(report.back(), "[ADVERTISEMENT]");
    // Splitting into lines gives the same result with or without a final line break, so this has
    // to look at the raw text.
    EXPECT_NE(read_storage("5_Report.txt").back(), '\n') << "no line break after the last line";

    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    EXPECT_EQ(shell::read_setting(ini, shell::key::Number), 5);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 5), 1);
    EXPECT_GT(shell::read_run_setting(ini, shell::key::Date, 5), 0);
    EXPECT_EQ(g::viewernumber, 5);
    h.frames(3);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->rows.size(), 1u);
    EXPECT_EQ(list()->rows[0].run, 5);
}

TEST_F(UltraGame, ARunOfThreeShoesRestartsForEveryShoeAndItsReportCountsEachShoeOnce) {
    open_ultra();
    // x 160 lies in the zone from 121 to 201, which stands for 3 shoes.
    pick_at(160);
    h.frames(5);
    ASSERT_EQ(g::sim_cycles, 3);
    run_out(9000);
    int starts = 0;
    for (const auto& sc : screens) starts += sc.first == "BrixelUltraSIM" ? 1 : 0;
    EXPECT_EQ(starts, 4) << "the picker's start, then one restart after every shoe";

    // The results of the shoes are not known beforehand. Each shoe is sorted into one of four
    // groups from its own scorecard, and the report must then agree with these counts.
    int won = 0, rejected = 0, missed = 0, late = 0;
    for (int c = 1; c <= 3; ++c) {
        const auto card = lines_of(read_storage(simulators::scorecard_name(c, 1)));
        ASSERT_EQ(card.size(), 31u) << "shoe " << c;
        const int at = std::stoi(value_of(card, "Success at Attempt="));
        // This has to come before the test for attempt 0: a rejected shoe also shows 0 there and
        // would otherwise be counted as missed.
        if (value_of(card, "SRA=") == "Yes") {
            ++rejected;
            EXPECT_EQ(at, 0);
            EXPECT_EQ(value_of(card, "Failed Attempts="), "0");
            EXPECT_EQ(value_of(card, "Success at Hand="), "0");
        } else if (at == 0) {
            ++missed;
            EXPECT_EQ(value_of(card, "EOS reached?="), "Yes");
            EXPECT_EQ(value_of(card, "Failed Attempts="), "0");
            EXPECT_NE(value_of(card, "Success at Hand="), "0");
        } else if (at > 10) {
            // The report has rows for opportunities 1 to 10 only. A win at the 11th or later adds
            // to no row, so it is kept apart from the wins compared with the histogram.
            ++late;
        } else {
            ++won;
            // Lost opportunities come before the winning one: 2 failed attempts mean success at
            // attempt 3.
            EXPECT_EQ(std::stoi(value_of(card, "Failed Attempts=")) + 1, at);
        }
    }
    EXPECT_FALSE(plat::file_exists(simulators::scorecard_name(4, 1)));
    const auto report = lines_of(read_storage("1_Report.txt"));
    ASSERT_GE(report.size(), 18u);
    EXPECT_EQ(report[3], "Number of Shoes = 3");
    EXPECT_EQ(report[4], "Number of SRAs shoes = " + std::to_string(rejected));
    EXPECT_EQ(report[5], "Pella Ruon not completed = " + std::to_string(missed));
    int histogram = 0;
    for (int n = 1; n <= 10; ++n) {
        const std::string& line = report[static_cast<size_t>(5 + n)];
        const auto eq = line.find(" = ");
        ASSERT_NE(eq, std::string::npos) << line;
        // In a row such as " 3rd Opportunity =  2,   1 Banker, 1 Player" the text after the first
        // " = " starts with the padded count. stoi skips the blank and stops at the comma, giving
        // 2.
        histogram += std::stoi(line.substr(eq + 3));
    }
    EXPECT_EQ(histogram, won);
    // Every shoe must land in exactly one group, so the four counts add up to the length of the
    // run.
    EXPECT_EQ(won + rejected + missed + late, 3);
}

TEST_F(UltraGame, TheRejectionMessageIsGoneBeforeTheStripAndTheShoeRestartsFifteenFramesAfterIt) {
    open_ultra();
    pick_at(80);
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_bvuhss_ctrl>(); }, 600));
    auto* ctrl = plat::instance_first<simulators::obj_bvuhss_ctrl>();
    // Stand in a rejection as the tracking makes it: the message, the flag, timer 11 in 15 frames.
    plat::instance_create<core::obj_SRA25>(239, g::y0 + 300);
    g::record.BVUHSS_SRA = "Yes";
    g::fires.game_over = 1;
    ctrl->alarm_set(11, 15);  // armed between frames: counts from the frame about to run
    h.frames(15);
    // Checked on both sides of the timer: nothing is recorded after 15 frames, and the next frame
    // records the shoe.
    EXPECT_FALSE(ctrl->recorded);
    h.frame();
    EXPECT_TRUE(ctrl->recorded);
    EXPECT_FALSE(plat::instance_exists<core::obj_SRA25>()) << "removed before the picture";
    EXPECT_EQ(g::SRA_counted, 1);
    EXPECT_FALSE(plat::file_exists("Scorecard_1_1.txt")) << "the shoe was stored before its strip";
    // A second arming of timer 11 records nothing more.
    ctrl->alarm_set(11, 1);
    h.frame();
    EXPECT_EQ(g::SRA_counted, 1);
    // Read one frame after the recording, because the frame for the second arming has run in
    // between. The expected gap below therefore subtracts 1.
    const uint64_t recorded_at = plat::engine().frame();
    // The scorecard is stored with the strip, as one unit.
    ASSERT_TRUE(run_until([] { return plat::file_exists("Scorecard_1_1.txt"); }, 10));
    EXPECT_EQ(value_of(lines_of(read_storage("Scorecard_1_1.txt")), "SRA="), "Yes");
    ASSERT_TRUE(run_until_screen("ViewerMenu", 40));
    // The expected gap is 5 + 15 - 1 = 19 frames, and the tolerance accepts 17 to 21.
    EXPECT_NEAR(static_cast<double>(screens.back().second - recorded_at), 5 + 15 - 1, 2);
}

TEST_F(UltraGame, TestKeysSetTheSpeedsAndBringTheCutCardNear) {
    open_ultra();
    pick_at(80);
    // The keys are sent once the shoe's controller exists. Each one is followed by a frame, so
    // that it is handled before the values are read.
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_bvuhss_ctrl>(); }, 600));
    h.key(plat::KeyEvent{plat::Key::Char, 'Z'});
    h.frame();
    // The run deals at speed 800 with a delay of 1, so Z slows it down strongly. S then replaces
    // both values with a middle pace.
    EXPECT_EQ(g::card_speed, 50);
    EXPECT_EQ(g::time_delay, 40);
    h.key(plat::KeyEvent{plat::Key::Char, 'S'});
    h.frame();
    EXPECT_EQ(g::card_speed, 80);
    EXPECT_EQ(g::time_delay, 15);
    h.key(plat::KeyEvent{plat::Key::Char, 'L'});
    h.frame();
    // A lower bound and not an exact card. Eight decks hold 416 cards, so this is close to the end
    // of the shoe.
    EXPECT_GE(g::curr_card_num, 401);
}

TEST_F(UltraGame, BackDuringARunGoesToTheStartMenuAndTheHistoryButtonOpensTheList) {
    open_ultra();
    ASSERT_TRUE(h.tap_on("ob_viewer_ob"));
    ASSERT_TRUE(run_until_screen("ViewerMenu", 10));
    // The first recorded shoe of a run writes the Number key. Its absence shows that a visit to
    // the history stores nothing.
    EXPECT_FALSE(read_storage("Bug.ini").find("Number") != std::string::npos) << "nothing recorded";
    h.back();  // the list's Back leaves for a new run: the picker again
    ASSERT_TRUE(run_until_screen("BrixelUltraSIM", 10));
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_select_cycle>(); }, 5));
    pick_at(80);
    // Waits until the shoe is under way, so that Back interrupts a real run and not the picker.
    ASSERT_TRUE(run_until([] { return plat::instance_exists<simulators::obj_bvuhss_ctrl>(); }, 600));
    h.back();
    ASSERT_TRUE(run_until_screen("StartMenu", 10));
    EXPECT_EQ(g::cycles_selected, 0);
}

}  // namespace

namespace {

// With the app's background writing, a shoe's files are queued while the run goes on; the app ended
// right after the shoe's strip was taken still leaves every file of the shoe whole on the disk.
TEST_F(UltraGame, EndingTheAppRightAfterAShoeLeavesEveryFileOfItOnTheDisk) {
    Start s;
    s.raster = true;  // the strip is a picture of the screen
    open_ultra(s);
    // Switched on after the picker is open, so the run's own files are the ones that go through
    // the queue.
    plat::set_background_writes(true);
    g::viewernumber = 4;
    pick_at(80);
    // The writer waits: everything the shoe writes stays queued until the app ends.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(run_until([] { return plat::file_exists("Scorecard_1_5.PNG"); }, 4000));
    // Asks the file system directly, past the game's own lookup. The lookup above already finds
    // the strip, so the two together show that the files are only queued.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(storage) / "Scorecard_1_5.txt"))
        << "the writer was not held";
    // The game reads its own queued files: the scorecard as written.
    const auto queued = plat::file_read("Scorecard_1_5.txt");
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(lines_of(*queued).size(), 31u);

    // The hold on the writer is not lifted in this test, so it is the ending itself that must
    // bring the queued files out. One frame is run for the request to take effect.
    plat::engine().end_game();
    h.frame();
    ASSERT_TRUE(plat::engine().ended());
    // Compared with the text read from the queue, so a file that was cut short or changed on the
    // way would fail.
    EXPECT_EQ(read_storage("Scorecard_1_5.txt"), *queued);
    plat::PixelPicture pic;
    EXPECT_TRUE(plat::picture_load_png(plat::storage_path("Scorecard_1_5.PNG"), pic)) << "the strip is not whole";
    EXPECT_EQ(lines_of(read_storage("5_Report.txt")).at(3), "Number of Shoes = 1");
    for (const char* dump : {"A_standard_deck.txt", "0 - eight decks.txt", "Laced_Shoe.txt", "Shoe_list.txt"})
        EXPECT_NE(read_storage(dump), "") << dump;
    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    EXPECT_EQ(shell::read_setting(ini, shell::key::Number), 5);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 5), 1);
    // The setting belongs to the whole process and not to this fixture, so it is turned off again
    // for the tests that follow.
    plat::set_background_writes(false);
}

}  // namespace

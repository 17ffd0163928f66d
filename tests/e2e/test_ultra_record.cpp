// The record of one decided shoe, from a made-up end state: what the scorecard, the run's tallies,
// the report and the keys get in each way a shoe can end.
#include "platform/storage.h"
#include "test_ultra_fixture.h"

namespace {

struct ShoeEnd {
    const char* name;
    const char* sra;    // BVUHSS_SRA
    int failed;         // lost opportunities counted by the tracking
    int eos_won, eos_missed, success;
    const char* curr_win;
    // Expected: scorecard lines 8 to 10, the histogram row that grows (0: none) and its side.
    int line8, line9, line10, row;
    int banker, player;
    int sra_counted, eos_count;
    bool tie_line;
};

class UltraRecord : public UltraGame, public ::testing::WithParamInterface<ShoeEnd> {
protected:
    void SetUp() override {
        UltraGame::SetUp();
        boot_to_start_menu();
        g::mode = "Brixel";
        g::four_digits = 7;
        g::viewernumber = 6;
        g::firstfile = 0;
        g::sim_cycles = 2;
        g::cycles_done = 1;
        // What the picker and the shoe's controller clear before a run and a shoe.
        g::SRA_counted = 0;
        g::eos_tie_msg = 0;
        simulators::clear_run_tallies();
        core::script_initializer();
        g::board.seq_count = 41;
        g::board.curr_col = 3;
        g::board.numicons.assign(g::board.numicons.size(), 0);
        g::board.numicons[1] = 1;
        g::board.numicons[2] = 2;
        g::board.numicons[3] = 5;
    }
    void end_as(const ShoeEnd& c) {
        g::record.BVUHSS_SRA = c.sra;
        g::record.BVUHSS_FaliedAttempts = c.failed;
        g::eos.EOS_won = c.eos_won;
        g::eos.EOS_not_completed = c.eos_missed;
        g::success = c.success;
        g::board.curr_win = c.curr_win;
    }
};

TEST_P(UltraRecord, ScorecardTalliesAndReport) {
    const ShoeEnd c = GetParam();
    // The run's first shoe: an ordinary win at the first opportunity by Banker.
    end_as({"", "No", 0, 0, 0, 1, "B", 0, 0, 0, 0, 0, 0, 0, 0, false});
    simulators::script_record_shoe();
    simulators::store_recorded_shoe(nullptr);
    EXPECT_EQ(g::viewernumber, 7) << "the run's first recorded shoe takes its number";
    EXPECT_EQ(g::firstfile, 1);
    EXPECT_FALSE(plat::file_exists("7_Report.txt")) << "no report before the run's last shoe";
    EXPECT_EQ(g::record, core::shoe_record{}) << "the record is reset after every scorecard";
    // The run's last shoe, ended as the case says.
    g::cycles_done = 2;
    g::board.seq_count = 41;
    end_as(c);
    simulators::script_record_shoe();
    // Nothing of the last shoe is stored before its strip: the report least of all.
    EXPECT_FALSE(plat::file_exists("Scorecard_2_7.txt"));
    EXPECT_FALSE(plat::file_exists("7_Report.txt"));
    simulators::store_recorded_shoe([] { return std::string("strip"); });
    EXPECT_EQ(read_storage("Scorecard_2_7.PNG"), "strip");
    EXPECT_EQ(g::viewernumber, 7) << "Number is written once per run";

    const auto card = lines_of(read_storage("Scorecard_2_7.txt"));
    ASSERT_EQ(card.size(), 31u);
    EXPECT_EQ(card[0], std::string("SRA=") + c.sra);
    EXPECT_EQ(card[7], "Failed Attempts=" + std::to_string(c.line8));
    EXPECT_EQ(card[8], "Success at Attempt=" + std::to_string(c.line9));
    EXPECT_EQ(card[9], "Success at Hand=" + std::to_string(c.line10));
    EXPECT_EQ(card[10], "Total Columns=3");
    EXPECT_EQ(card[15], "Number of 1 decision=1");
    EXPECT_EQ(card[16], "Number of 2 decisions=1");
    EXPECT_EQ(card[17], "Number of 3 or more decisions=1");
    EXPECT_EQ(card[30], "Cycles: 2");
    EXPECT_EQ(g::orvik_opp, c.line9);
    EXPECT_EQ(g::img_filename, "Scorecard_2_7.PNG");
    EXPECT_EQ(g::SRA_counted, c.sra_counted);
    EXPECT_EQ(g::EOS_reached_count, c.eos_count);

    const auto report = lines_of(read_storage("7_Report.txt"));
    ASSERT_EQ(report.size(), c.tie_line ? 19u : 18u);
    EXPECT_EQ(report[4], "Number of SRAs shoes = " + std::to_string(c.sra_counted));
    EXPECT_EQ(report[5], "Pella Ruon not completed = " + std::to_string(c.eos_count));
    // The first shoe's row, and the case's row when it is another one.
    for (int n = 1; n <= 10; ++n) {
        int count = 0, b = 0, p = 0;
        if (n == 1) count = 1, b = 1;
        if (n == c.row) count += 1, b += c.banker, p += c.player;
        static const char* const ord[] = {" 1st", " 2nd", " 3rd", " 4th", " 5th", " 6th", " 7th", " 8th", " 9th", "10th"};
        const std::string pad = count < 10 ? " " : "";
        EXPECT_EQ(report[static_cast<size_t>(5 + n)], std::string(ord[n - 1]) + " Opportunity = " + pad +
                                                          std::to_string(count) + ",   " + std::to_string(b) +
                                                          " Banker, " + std::to_string(p) + " Player");
    }
    if (c.tie_line) {
        EXPECT_EQ(report[16], "Very Rare Pella Ruon completed on Last Hand Tie = 1 at Opportunity n\xC2\xBA " +
                                  std::to_string(c.line9));
    }
    EXPECT_EQ(report[report.size() - 2], "");
    EXPECT_EQ(report.back(), "[ADVERTISEMENT]");

    plat::IniFile ini;
    ini.open(shell::kSettingsFile);
    EXPECT_EQ(shell::read_setting(ini, shell::key::Number), 7);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 7), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UltraRecord,
    ::testing::Values(
        // name, SRA, failed, EOS won, EOS missed, success, last decision; lines 8-10, row, B, P, SRAs, EOS
        ShoeEnd{"WonAtThirdByPlayer", "No", 2, 0, 0, 1, "P", 2, 3, 41, 3, 0, 1, 0, 0, false},
        ShoeEnd{"WonAtFirstByBanker", "No", 0, 0, 0, 1, "B", 0, 1, 41, 1, 1, 0, 0, 0, false},
        ShoeEnd{"Rejected", "Yes", 3, 0, 0, 0, "B", 0, 0, 0, 0, 0, 0, 1, 0, false},
        ShoeEnd{"EndOfShoeBetMissed", "No", 4, 0, 1, 0, "P", 0, 0, 41, 0, 0, 0, 0, 1, false},
        ShoeEnd{"EndOfShoeTieWon", "No", 1, 1, 0, 1, "T", 1, 2, 41, 2, 0, 0, 0, 0, true},
        ShoeEnd{"WonAtEleventh", "No", 10, 0, 0, 1, "B", 10, 11, 41, 0, 0, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<ShoeEnd>& i) { return std::string(i.param.name); });

TEST(UltraNames, FileNamesAreMadeOfWholeNumbersOnly) {
    EXPECT_EQ(simulators::scorecard_name(3, 12), "Scorecard_3_12.txt");
    EXPECT_EQ(simulators::strip_name(38, 1000001), "Scorecard_38_1000001.PNG");
    EXPECT_EQ(simulators::report_name(12), "12_Report.txt");
    EXPECT_EQ(simulators::scorecard_name(-1, 1.0 / 0.0), "Scorecard_0_0.txt");
    EXPECT_EQ(simulators::report_name(0.0 / 0.0), "0_Report.txt");
    EXPECT_EQ(simulators::count_text(4), " 4");
    EXPECT_EQ(simulators::count_text(12), "12");
}

}  // namespace

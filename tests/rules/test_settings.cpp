/*
 * Checks that settings survive the trip to the settings file and back, and that missing or bad
 * stored values turn into usable ones. A table of keys carries each key's section, name, default
 * and range; single reads and writes, the grouped loads and the grouped saves all go through those
 * keys. The tests either write the file as raw text and read it through the settings functions, or
 * save through those functions and look at the raw text. Grouped saves must replace the file once,
 * keep unrelated keys and leave the old file whole when they fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/storage.h"
#include "tests/common/temp_storage.h"
#include "shell/rules/settings.h"

namespace fs = std::filesystem;

namespace {

// The helpers read the file as plain text and bypass the ini reader, so a test can see the order
// and names that are really on disk.
class SettingsTest : public TempStorageTest {
protected:
    // A missing file reads as empty text, so keys_of then returns an empty list and does not fail.
    static std::string file_text() { return plat::file_read(shell::kSettingsFile).value_or(""); }
    // "key" of every "key = value" line of one section, in file order.
    static std::vector<std::string> keys_of(const std::string& section) {
        // Keys are kept in the order of their lines and repeats are not merged, so a key written
        // twice would show up twice in the comparison.
        std::istringstream in(file_text());
        std::vector<std::string> out;
        std::string line, current;
        while (std::getline(in, line)) {
            if (!line.empty() && line.front() == '[') {
                // The length is the position of the closing bracket less one: in "[Balance]" the
                // bracket is at 8, which leaves the 7 letters of the name.
                current = line.substr(1, line.find(']') - 1);
            } else if (current == section && line.find('=') != std::string::npos) {
                // The text before the equals sign still ends in a space, as in "Speed ", so
                // trailing spaces are trimmed before the key is compared.
                std::string k = line.substr(0, line.find('='));
                while (!k.empty() && k.back() == ' ') k.pop_back();
                out.push_back(k);
            }
        }
        return out;
    }
};

// A value in the key's range that differs from its default: large amounts and fractional
// date-times included, since those are where a text form loses digits.
double sample_for(const shell::Limits& lim) {
    // A flag has two values, so the sample is the other one: a default of 1 gives 0 and a default
    // of 0 gives 1.
    if (lim.out == shell::OutOfRange::flag) return 1 - lim.def;
    // A key that may hold a fraction gets one with ten decimals, which a short text form would cut
    // off.
    if (!lim.whole) return 46384.5123456789;
    // A wide range gets a 13-digit amount, too large for a 32-bit integer; a narrow one gets its
    // upper bound, such as 6 for the honor level.
    return lim.hi >= 1e12 ? 1234567890123.0 : lim.hi;
}

TEST_F(SettingsTest, TableKeysAreUniqueAndDefaultsLieInTheirRanges) {
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const shell::SettingKey* k : shell::all_setting_keys()) {
        SCOPED_TRACE(std::string(k->key));
        // The second member of insert's result is false when the pair is already present. Section
        // and key are taken together, so the same key name may occur in two sections.
        EXPECT_TRUE(seen.insert({k->section, k->key}).second) << "listed twice";
        EXPECT_GE(k->limits.def, k->limits.lo);
        EXPECT_LE(k->limits.def, k->limits.hi);
        // The round trip test depends on this: if a sample equalled its default, a key that was
        // never stored would read back as expected.
        EXPECT_NE(sample_for(k->limits), k->limits.def);
    }
    // Adding or removing a key changes this number, so the count has to be updated along with the
    // table.
    EXPECT_EQ(seen.size(), 30u);
    // Every key of the groups is a key of the table.
    auto listed = [&](const shell::SettingKey* k) { return seen.count({k->section, k->key}) == 1; };
    // Each group is looked up by section and name, so a group field that points to a key outside
    // the table is caught here.
    for (const auto& f : shell::option_fields()) EXPECT_TRUE(listed(f.key));
    for (const auto& f : shell::eights_fields()) EXPECT_TRUE(listed(f.key));
    for (const auto& f : shell::startup_fields()) EXPECT_TRUE(listed(f.key));
    for (const auto& f : shell::start_menu_fields()) EXPECT_TRUE(listed(f.key));
}

TEST_F(SettingsTest, EveryKeyRoundTripsThroughTheFile) {
    {
        // This object lives in its own block and is closed before the file is opened again, so the
        // values below come from the file and not from memory.
        plat::IniFile ini;
        ASSERT_TRUE(ini.open(shell::kSettingsFile));
        for (const shell::SettingKey* k : shell::all_setting_keys())
            ASSERT_TRUE(shell::write_setting(ini, *k, sample_for(k->limits))) << k->key;
        // The same run number is written for both keys, to show that the key name as well as the
        // number keeps run entries apart.
        ASSERT_TRUE(shell::write_run_setting(ini, shell::key::Cycles, 12, 38));
        ASSERT_TRUE(shell::write_run_setting(ini, shell::key::Date, 12, 46384.5123456789));
        ASSERT_TRUE(ini.close());
    }
    plat::IniFile ini;
    ASSERT_TRUE(ini.open(shell::kSettingsFile));
    // The comparison is exact, with no tolerance: a real must be written with enough digits to
    // give back the same double.
    for (const shell::SettingKey* k : shell::all_setting_keys())
        EXPECT_EQ(shell::read_setting(ini, *k), sample_for(k->limits)) << k->key;
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 12), 38);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Date, 12), 46384.5123456789);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 11), 0);  // another run: default
    // Reads the entry by its literal section and name. Renaming it would still pass the round
    // trip, but would lose the values in files already stored.
    EXPECT_EQ(ini.read_real("Brixel Simulator", "Cycles_12", -1), 38);   // the stored name
    EXPECT_EQ(shell::run_key_name(shell::key::Date, 0), "Date_0");
}

TEST_F(SettingsTest, NoFileGivesTheFirstRunValues) {
    const shell::StartupValues s = shell::load_startup();
    EXPECT_EQ(s.agreement, 0);
    EXPECT_EQ(s.viewernumber, 0);
    EXPECT_EQ(s.sound_activated, 1);
    EXPECT_EQ(s.c_888, 9);
    EXPECT_EQ(s.c_8888, 9);
    EXPECT_EQ(s.c_88888, 6);
    EXPECT_EQ(s.c_888888, 2);
    EXPECT_EQ(s.house_comm, 0);
    // The wallet is made from the chip counts: 9 x 888 + 9 x 8888 + 6 x 88888 + 2 x 888888 = 7992
    // + 79992 + 533328 + 1777776 = 2399088.
    EXPECT_EQ(s.balance(), 2399088);
    // The default of Tambel has to equal that sum, so changing a default chip count means changing
    // this default as well.
    EXPECT_EQ(s.balance(), shell::key::Tambel.limits.def);

    const shell::StartMenuValues m = shell::load_start_menu();
    EXPECT_EQ(m.can_cutcards, 1);
    EXPECT_EQ(m.can_shuffle, 1);
    EXPECT_EQ(m.stop_simulator, 1);
    EXPECT_EQ(m.speed_sim, 2);
    EXPECT_EQ(m.can_restart_tracker, 0);
    EXPECT_EQ(m.can_restart_advisory, 0);
    EXPECT_EQ(m.balance_max, 1000000);
    EXPECT_EQ(m.balance_won, 0);
    EXPECT_EQ(m.normal_level, 1);
    EXPECT_EQ(shell::load_setting(shell::key::Normal_Play), 1000000);
    EXPECT_EQ(shell::load_setting(shell::key::Auto_normal), 1000000);
    EXPECT_EQ(shell::load_setting(shell::key::Next_normal), 0);
    EXPECT_FALSE(plat::file_exists(shell::kSettingsFile));  // reads never create the file
}

TEST_F(SettingsTest, StartupReadsFillTheirOwnFields) {
    // Distinct values per key expose a reader that fills the wrong field.
    ASSERT_TRUE(plat::file_write(shell::kSettingsFile,
                                 "[Settings]\nAgreement = 1\nSound = 0\nCutcards = 0\nShuffle = 0\n"
                                 "Restart = 0\nRestart_Simulator = 1\nAutostart = 1\nStop = 0\nSpeed = 3\n"
                                 "Restart_Tracker = 1\nRestart_Advisory = 1\nRestart_Normal = 1\n"
                                 "Restart_Junket = 1\nRestart_Tambel = 1\n"
                                 "[Balance]\nNormal_Play = 5000000000\nTambel = 77\nc_888 = 1\nc_8888 = 0\n"
                                 "c_88888 = 0\nc_888888 = 0\nComission = 1234.4\nNormal_Max = 2000000\n"
                                 "Balance_Won = 1500000000\n"
                                 "[General]\nNormal_Level = 4\n"
                                 "[Viewer]\nNumber = 17\n"));
    const shell::StartupValues s = shell::load_startup();
    EXPECT_EQ(s.agreement, 1);
    EXPECT_EQ(s.viewernumber, 17);
    // Five thousand million does not fit in a 32-bit integer, so this also shows that the amount
    // is carried as a real all the way.
    EXPECT_EQ(s.normal_play, 5000000000.0);
    EXPECT_EQ(s.balance_tambel, 77);
    EXPECT_EQ(s.house_comm, 1234.4);  // the tally is kept with its fraction
    EXPECT_EQ(s.sound_activated, 0);
    // Counts 1, 0, 0, 0 give a wallet of 888, whatever Normal_Play and Tambel hold.
    EXPECT_EQ(s.balance(), 888);

    const shell::StartMenuValues m = shell::load_start_menu();
    // Each value is paired with its field name so that a failure says which field is wrong. The
    // order must match the list of wanted values below, since the two are compared by index.
    const std::vector<std::pair<const char*, double>> got = {
        {"can_cutcards", m.can_cutcards}, {"can_shuffle", m.can_shuffle}, {"can_restart", m.can_restart},
        {"can_restart_sim", m.can_restart_sim}, {"can_autostart_sim", m.can_autostart_sim},
        {"stop_simulator", m.stop_simulator}, {"speed_sim", m.speed_sim},
        {"can_restart_tracker", m.can_restart_tracker}, {"can_restart_advisory", m.can_restart_advisory},
        {"can_restart_normal", m.can_restart_normal}, {"can_restart_junket", m.can_restart_junket},
        {"can_restart_tambel", m.can_restart_tambel}, {"balance_max", m.balance_max},
        {"balance_won", m.balance_won}, {"normal_level", m.normal_level},
    };
    const std::vector<double> want = {0, 0, 0, 1, 1, 0, 3, 1, 1, 1, 1, 1, 2000000, 1500000000, 4};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].second, want[i]) << got[i].first;

    // Reading inside a lambda limits the ini object to this one read, so nothing stays open
    // afterwards.
    const shell::EightsValues e = [] {
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        return shell::read_eights(ini);
    }();
    EXPECT_EQ(e.tambel, 77);
    EXPECT_EQ(e.c_888, 1);
    EXPECT_EQ(e.comission, 1234.4);
}

TEST_F(SettingsTest, ReadOrdersAreThoseOfTheirReaders) {
    // A generic lambda, so one body can list the keys of both groups whatever container type each
    // returns.
    auto names = [](auto fields) {
        std::vector<std::string> out;
        for (const auto& f : fields) out.emplace_back(f.key->key);
        return out;
    };
    // The order is part of the check, not just the contents: moving a field within its group fails
    // the test even if the same keys are read.
    EXPECT_EQ(names(shell::startup_fields()),
              (std::vector<std::string>{"Agreement", "Number", "Normal_Play", "Tambel", "c_888", "c_8888",
                                        "c_88888", "c_888888", "Comission", "Sound"}));
    EXPECT_EQ(names(shell::start_menu_fields()),
              (std::vector<std::string>{"Cutcards", "Shuffle", "Restart", "Restart_Simulator", "Autostart",
                                        "Stop", "Speed", "Restart_Tracker", "Restart_Advisory",
                                        "Restart_Normal", "Restart_Junket", "Restart_Tambel", "Normal_Max",
                                        "Balance_Won", "Normal_Level"}));
}

// Garbled, non-finite and out-of-range stored values, and what each key makes of them.
TEST_F(SettingsTest, UnreadableAndOutOfRangeValues) {
    // Out-of-range numbers are handled in one of three ways, depending on the key. A level of 9 is
    // moved to the nearest bound, 6; a speed of 7 falls back to the default, 2, and not to the
    // nearest speed, 3; a flag of 5 becomes 1. Text that is no finite number gives the default for
    // each of these kinds.
    struct Case {
        const shell::SettingKey* key;
        const char* stored;
        double expect;
    };
    const std::vector<Case> cases = {
        {&shell::key::Normal_Play, "lots", 1000000},       // garbled: default
        {&shell::key::Normal_Play, "nan", 1000000},        // not finite: default
        {&shell::key::Normal_Play, "-inf", 1000000},
        {&shell::key::Normal_Play, "", 1000000},
        {&shell::key::Normal_Play, "-500", 0},             // a wallet is never below 0
        {&shell::key::Normal_Play, "1500000000.4", 1500000000},  // amounts are whole
        {&shell::key::Normal_Level, "9", 6},               // level clamped to 1..6
        {&shell::key::Normal_Level, "0", 1},
        {&shell::key::Normal_Level, "3.4", 3},
        {&shell::key::c_888, "-3", 0},                     // counts never below 0
        {&shell::key::c_888, "2.6", 3},
        {&shell::key::Comission, "-1", 0},
        {&shell::key::Comission, "12.2", 12.2},            // the tally keeps its fraction
        {&shell::key::Speed, "7", 2},                      // no such speed: default
        {&shell::key::Speed, "0", 2},
        {&shell::key::Speed, "3", 3},
        {&shell::key::Cutcards, "5", 1},                   // flags: non-zero is on
        {&shell::key::Cutcards, "-1", 1},
        {&shell::key::Cutcards, "0", 0},
        {&shell::key::Agreement, "0.0", 0},
        {&shell::key::Agreement, "yes", 0},                // garbled flag: default
        {&shell::key::Next_normal, "-1", 0},               // impossible date: not set
        {&shell::key::Next_normal, "1e9", 0},
        {&shell::key::Next_normal, "46387.25", 46387.25},
        {&shell::key::Actual, "177", 177},                 // the junket marker is a plain number
        {&shell::key::Number, "-2", 0},
        {&shell::key::Number, "1e15", 1000000},
    };
    for (const Case& c : cases) {
        // Several cases share a key, so the stored text is added to the trace to tell them apart.
        SCOPED_TRACE(std::string(c.key->key) + " = '" + c.stored + "'");
        // The file is replaced for each case and holds just this one key, so no value from an
        // earlier case can be read by mistake.
        ASSERT_TRUE(plat::file_write(shell::kSettingsFile, "[" + std::string(c.key->section) + "]\n" +
                                                               std::string(c.key->key) + " = " + c.stored +
                                                               "\n"));
        EXPECT_EQ(shell::load_setting(*c.key), c.expect);
    }
    ASSERT_TRUE(plat::file_write(shell::kSettingsFile, "[Brixel Simulator]\nCycles_4 = 40\nDate_4 = x\n"
                                                       "Cycles_5 = 18\n"));
    plat::IniFile ini;
    ASSERT_TRUE(ini.open(shell::kSettingsFile));
    // A cycle count of 40 is dropped to the default and not moved to a bound, while 18 here and 38
    // in the round trip test are kept.
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 4), 0);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Date, 4), 0);
    EXPECT_EQ(shell::read_run_setting(ini, shell::key::Cycles, 5), 18);
}

TEST_F(SettingsTest, OptionPressWritesTheTwelveKeysInOrderInOneAccess) {
    // A file that already holds other keys of the section, among them one of the twelve.
    ASSERT_TRUE(plat::file_write(shell::kSettingsFile, "[Settings]\nAgreement = 1\nSpeed = 3\n"));
    // The values start from their defaults and two are changed, so the checks below can tell a
    // changed option from one that was stored as it stood.
    shell::OptionValues v;
    v.shuffle = 0;
    v.restart_tracker = 1;

    // The counter is read before the save and compared as a difference, so file replacements made
    // earlier do not matter.
    const long before = plat::replace_count_for_tests();
    ASSERT_TRUE(shell::save_options(v));
    // One replacement for twelve keys: saving them one at a time would raise the count by more and
    // could leave a half-saved group.
    EXPECT_EQ(plat::replace_count_for_tests(), before + 1);

    // Agreement and Speed keep their places at the top, and the twelve option keys follow in the
    // order they are written.
    EXPECT_EQ(keys_of("Settings"),
              (std::vector<std::string>{"Agreement", "Speed", "Cutcards", "Shuffle", "Restart", "Sound",
                                        "Restart_Simulator", "Autostart", "Stop", "Restart_Tracker",
                                        "Restart_Advisory", "Restart_Normal", "Restart_Junket",
                                        "Restart_Tambel"}));
    const shell::StartMenuValues m = shell::load_start_menu();
    EXPECT_EQ(m.can_shuffle, 0);
    EXPECT_EQ(m.can_restart_tracker, 1);
    EXPECT_EQ(m.can_cutcards, 1);  // unchanged options stored too
    EXPECT_EQ(m.speed_sim, 3);     // keys outside the group stay
    EXPECT_EQ(shell::load_setting(shell::key::Agreement), 1);

    // All twelve land together or none: a failed save leaves the earlier file.
    const std::string saved = file_text();
    // Both values differ from what is stored, so a save that got through in spite of the forced
    // failure would change the text compared below.
    v.shuffle = 1;
    v.sound = 0;
    plat::set_fail_before_rename_for_tests(true);
    EXPECT_FALSE(shell::save_options(v));
    // Switched off again at once, because while it is on a save fails before the new file takes
    // the old one's place.
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_EQ(file_text(), saved);
}

TEST_F(SettingsTest, EightsSaveWritesItsSixKeysInOrderInOneAccess) {
    shell::EightsValues v;
    // One chip of 888 and none of the others make a wallet of 888, the same amount that is stored
    // under Tambel.
    v.c_888 = 1;
    v.c_8888 = 0;
    v.c_88888 = 0;
    v.c_888888 = 0;
    v.tambel = 888;
    v.comission = 1234.6;
    const long before = plat::replace_count_for_tests();
    ASSERT_TRUE(shell::save_eights(v));
    EXPECT_EQ(plat::replace_count_for_tests(), before + 1);
    // There was no file before this save, so the list shows the group's own write order with no
    // older keys ahead of it.
    EXPECT_EQ(keys_of("Balance"),
              (std::vector<std::string>{"Tambel", "c_888", "c_8888", "c_88888", "c_888888", "Comission"}));
    const shell::StartupValues s = shell::load_startup();
    EXPECT_EQ(s.balance(), 888);
    EXPECT_EQ(s.house_comm, 1234.6);
}

TEST_F(SettingsTest, SingleKeySaveKeepsTheRestOfTheFile) {
    // Saves the defaults of the whole group first, so that there are other keys for the single
    // saves to disturb; c_88888 must still read 6 afterwards.
    ASSERT_TRUE(shell::save_eights({}));
    ASSERT_TRUE(shell::save_setting(shell::key::Agreement, 1));
    ASSERT_TRUE(shell::save_setting(shell::key::Speed, 1));
    EXPECT_EQ(shell::load_setting(shell::key::Agreement), 1);
    EXPECT_EQ(shell::load_setting(shell::key::Speed), 1);
    EXPECT_EQ(shell::load_setting(shell::key::c_88888), 6);
    // The save reports failure and leaves the file as it was. If it were stored, a NaN would read
    // back as the default of 2 and the chosen speed of 1 would be lost.
    EXPECT_FALSE(shell::save_setting(shell::key::Speed, std::nan("")));  // refused, stored value kept
    EXPECT_EQ(shell::load_setting(shell::key::Speed), 1);
}

}  // namespace

namespace {

// Stored counts and amounts beyond what their uses hold read as the largest they can be: a chip count
// stays inside an int (and the wallet it makes inside a whole real), a wallet inside a whole real.
TEST_F(SettingsTest, CountsAndAmountsBeyondTheirUsesReadAsTheLargest) {
    ASSERT_TRUE(plat::file_write(shell::kSettingsFile,
                                 "[Balance]\nc_888 = 3000000000\nc_8888 = 1e20\nc_88888 = 2147483648\n"
                                 "c_888888 = 1e308\nNormal_Play = 1e20\nTambel = 1e300\n"));
    // Values far above the range come down to the upper bound and not to the default. The count
    // 2147483648 is just one more than a 32-bit int can hold, so it tests the edge, while 1e308
    // tests the far end.
    const shell::StartupValues v = shell::load_startup();
    for (double c : {v.c_888, v.c_8888, v.c_88888, v.c_888888}) {
        EXPECT_EQ(c, shell::limits::kMaxChips);
        EXPECT_LE(c, 2147483647.0);
    }
    EXPECT_LE(v.balance(), shell::limits::kMaxWhole);
    // 987552 is 888 + 8888 + 88888 + 888888, the value of one chip of each kind. With all four
    // counts at their cap the wallet is that sum times kMaxChips, and it must still be exact, so
    // raising kMaxChips means checking it against kMaxWhole.
    EXPECT_EQ(v.balance(), 987552 * shell::limits::kMaxChips);
    EXPECT_EQ(v.normal_play, shell::limits::kMaxWhole);
    EXPECT_EQ(v.balance_tambel, shell::limits::kMaxWhole);
}

}  // namespace

// The ini store keeps a file's keys once parsed: openings of an unchanged file parse nothing, every
// write through it is seen by the next reads and reaches the disk, and a file changed any other way
// (by the storage calls, or beside them) or left as it was by a failed write is read again. Each
// case runs with writes done at once and with writes queued, as the app does them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ini.h"
#include "platform/storage.h"
#include "tests/common/writes_at_once_or_queued.h"

namespace {

class KeptIni : public WritesAtOnceOrQueued {
protected:
    static bool write_key(const std::string& key, double v) {
        plat::IniFile ini;
        if (!ini.open("Bug.ini") || !ini.write_real("S", key, v)) return false;
        return ini.close();
    }
    static double read_key(const std::string& key) {
        plat::IniFile ini;
        ini.open("Bug.ini");
        return ini.read_real("S", key, -1);
    }
};

TEST_P(KeptIni, AnUnchangedFileIsParsedOnceAndItsReadsSeeEveryWrite) {
    ASSERT_TRUE(write_key("k", 1));
    EXPECT_EQ(read_key("k"), 1);
    const long parses = plat::IniFile::parse_count_for_tests();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(read_key("k"), 1);
    ASSERT_TRUE(write_key("k", 2));
    ASSERT_TRUE(write_key("other", 5));
    EXPECT_EQ(read_key("k"), 2);
    EXPECT_EQ(read_key("other"), 5);
    EXPECT_EQ(on_disk("Bug.ini"), "[S]\nk = 2\nother = 5\n");
    // Once the writes are on the disk the kept keys still stand for the file.
    EXPECT_EQ(read_key("k"), 2);
    EXPECT_EQ(plat::IniFile::parse_count_for_tests(), parses);
}

TEST_P(KeptIni, AFileChangedBesideTheIniStoreIsReadAgain) {
    const std::string path = dir_ + "/Bug.ini";
    struct Change {
        const char* what;
        std::function<void()> make;
        double expect;  // the key's value after the change, -1 for gone
    };
    const Change changes[] = {
        {"file_write", [] { ASSERT_TRUE(plat::file_write("Bug.ini", "[S]\nk = 7\n")); }, 7},
        {"file_append", [] { ASSERT_TRUE(plat::file_append("Bug.ini", "[S]\nk = 8\n")); }, 8},
        {"file_delete", [] { ASSERT_TRUE(plat::file_delete("Bug.ini")); }, -1},
        // Written in place: the file keeps its identity, its size and times tell.
        {"rewritten in place",
         [&] {
             plat::drain_writes();
             std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nk = 40\n";
         },
         40},
        {"replaced by a rename",
         [&] {
             plat::drain_writes();
             std::ofstream(path + ".new") << "[S]\nk = 9\n";
             std::filesystem::rename(path + ".new", path);
         },
         9},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_key("k", 3));
        ASSERT_EQ(read_key("k"), 3);
        c.make();
        EXPECT_EQ(read_key("k"), c.expect);
        // And the keys kept from that reading stand for the file: a write keeps the change.
        ASSERT_TRUE(write_key("n", 1));
        EXPECT_EQ(read_key("k"), c.expect);
    }
}

TEST_P(KeptIni, AFailedWriteLeavesTheReadsWithTheFileOnTheDisk) {
    ASSERT_TRUE(write_key("k", 1));
    ASSERT_EQ(read_key("k"), 1);
    plat::drain_writes();
    plat::set_fail_before_rename_for_tests(true);
    const bool taken = write_key("k", 2);
    // Written at once the failure is told by close(); queued, it is counted when it happens.
    EXPECT_EQ(taken, GetParam());
    plat::drain_writes();
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_EQ(read_key("k"), 1);
    EXPECT_EQ(on_disk("Bug.ini"), "[S]\nk = 1\n");
}

INSTANTIATE_TEST_SUITE_P(WritesAtOnceAndQueued, KeptIni, ::testing::Bool());

}  // namespace

namespace {

// A write saves the whole file as before: every section, comment and key in its place, whichever
// sections were written to since the file was read, in one opening or over several.
TEST_P(KeptIni, AWriteSavesEverySectionAsTheFileHadIt) {
    const std::string start =
        "top = 1\n"
        "; about the settings\n"
        "[Settings]\n"
        "; the sound\n"
        "Sound = 1\n"
        "Music=0\n"
        "[Balance]\n"
        "Normal = 5\n"
        "# runs\n"
        "[Runs]\n"
        "Cycles1 = 38\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> writes;  // section and key, one opening each
        std::string expect;
    };
    const Case cases[] = {
        {"one section written",
         {{"Balance", "Normal"}},
         "top = 1\n\n\n; about the settings\n[Settings]\n\n; the sound\nSound = 1\nMusic = 0\n\n\n"
         "[Balance]\nNormal = 9\n\n\n# runs\n[Runs]\nCycles1 = 38\n"},
        {"two sections, one after the other, then the first again",
         {{"Runs", "Cycles2"}, {"Settings", "Sound"}, {"Runs", "Cycles1"}},
         "top = 1\n\n\n; about the settings\n[Settings]\n\n; the sound\nSound = 9\nMusic = 0\n\n\n"
         "[Balance]\nNormal = 5\n\n\n# runs\n[Runs]\nCycles1 = 9\nCycles2 = 9\n"},
        {"a new section and a key outside any",
         {{"New", "k"}, {"", "top"}},
         "top = 9\n\n\n; about the settings\n[Settings]\n\n; the sound\nSound = 1\nMusic = 0\n\n\n"
         "[Balance]\nNormal = 5\n\n\n# runs\n[Runs]\nCycles1 = 38\n\n\n[New]\nk = 9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(plat::file_write("Bug.ini", start));
        for (const auto& [section, key] : c.writes) {
            plat::IniFile ini;
            ASSERT_TRUE(ini.open("Bug.ini"));
            ASSERT_TRUE(ini.write_real(section, key, 9));
            ASSERT_TRUE(ini.close());
        }
        EXPECT_EQ(on_disk("Bug.ini"), c.expect);
    }
}

}  // namespace

namespace {

// Keys handed to a set of writes with other files: the reads after it see them, they reach the
// disk with the set, and a set that fails leaves the reads with the file on disk.
TEST_P(KeptIni, KeysWrittenInASetOfFilesAreKeptAsTheSetLands) {
    const auto write_in_set = [](double v) {
        std::vector<std::pair<std::string, std::string>> files = {{"card.txt", "scorecard"}};
        plat::IniFile ini;
        ini.open("Bug.ini");
        ini.write_real("S", "k", v);
        ini.close_into(files);
        return plat::file_write_set(files);
    };
    ASSERT_TRUE(write_key("k", 1));
    ASSERT_EQ(read_key("k"), 1);
    ASSERT_TRUE(write_in_set(2));
    EXPECT_EQ(read_key("k"), 2);
    EXPECT_EQ(on_disk("Bug.ini"), "[S]\nk = 2\n");
    EXPECT_EQ(on_disk("card.txt"), "scorecard");
    EXPECT_EQ(read_key("k"), 2);

    plat::set_fail_before_rename_for_tests(true);
    (void)write_in_set(3);
    plat::drain_writes();
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_EQ(read_key("k"), 2);
}

}  // namespace

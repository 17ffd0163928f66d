// The ini store keeps a file's keys once parsed: openings of an unchanged file parse nothing, every
// write through it is seen by the next reads and reaches the disk, and a file changed any other way
// (by the storage calls, or beside them) or left as it was by a failed write is read again. Each
// case runs with writes done at once and with writes queued, as the app does them.
#include <gtest/gtest.h>

#include <algorithm>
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
        std::vector<plat::SetFile> files = {{"card.txt", "scorecard", nullptr}};
        plat::IniFile ini;
        ini.open("Bug.ini");
        ini.write_real("S", "k", v);
        return ini.close_with(files);
    };
    ASSERT_TRUE(write_key("k", 1));
    ASSERT_EQ(read_key("k"), 1);
    const long parses = plat::IniFile::parse_count_for_tests();
    ASSERT_TRUE(write_in_set(2));
    EXPECT_EQ(read_key("k"), 2);
    // The keys kept stand for the text the set wrote: reading them again parses nothing.
    EXPECT_EQ(plat::IniFile::parse_count_for_tests(), parses);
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

namespace {

// A large file's sections not written to are saved as it had them, whether the write comes at once
// after the file is read (while the texts of its sections are still being made beside it) or after
// earlier writes reached the disk; and every key written, in any opening, is in the saved text.
TEST_P(KeptIni, AWriteToALargeFileSavesEverySectionAsTheFileHadIt) {
    // Written compactly, saved as "key = value": a section passed over by a save would show.
    std::string grown_in = "[Grown]\n", grown_out = "[Grown]\n";
    for (int i = 0; grown_in.size() < (600u << 10); ++i) {
        grown_in += "Key" + std::to_string(i) + "=1234567.5\n";
        grown_out += "Key" + std::to_string(i) + " = 1234567.5\n";
    }
    const std::string start = "[Settings]\n; the sound\nSound=1\nMusic=0\n" + grown_in + "[Balance]\nNormal=5\n";
    const auto saved = [&](const std::string& settings, const std::string& grown_tail, const std::string& balance) {
        return "[Settings]\n\n; the sound\n" + settings + "\n\n" + grown_out + grown_tail + "\n\n[Balance]\n" + balance;
    };
    struct Write {
        std::string section, key;
        bool drained_before = false;  // the writes before it reached the disk first
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        std::string expect;
    };
    const Case cases[] = {
        {"one key, at once", {{"Settings", "Sound"}}, saved("Sound = 9\nMusic = 0\n", "", "Normal = 5\n")},
        {"the grown section and another, at once",
         {{"Settings", "Sound"}, {"Grown", "Late"}, {"Balance", "Normal"}},
         saved("Sound = 9\nMusic = 0\n", "Late = 9\n", "Normal = 9\n")},
        {"the same section again after the first write landed",
         {{"Settings", "Sound"}, {"Settings", "Music", true}},
         saved("Sound = 9\nMusic = 9\n", "", "Normal = 5\n")},
        {"another section after the first write landed",
         {{"Balance", "Normal"}, {"Settings", "Music", true}, {"Balance", "Extra"}},
         saved("Sound = 1\nMusic = 9\n", "", "Normal = 9\nExtra = 9\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(plat::file_write("Bug.ini", start));
        for (const Write& w : c.writes) {
            if (w.drained_before) plat::drain_writes();
            plat::IniFile ini;
            ASSERT_TRUE(ini.open("Bug.ini"));
            ASSERT_TRUE(ini.write_real(w.section, w.key, 9));
            ASSERT_TRUE(ini.close());
        }
        // Told by where the texts part (a 600 KiB text in full would bury it).
        const std::string got = on_disk("Bug.ini");
        const auto diff = std::mismatch(got.begin(), got.end(), c.expect.begin(), c.expect.end());
        const size_t at = static_cast<size_t>(diff.first - got.begin());
        EXPECT_TRUE(got == c.expect) << "the saved text differs at byte " << at << " of " << c.expect.size()
                                     << ": \"" << got.substr(at > 40 ? at - 40 : 0, 120) << "\"";
        plat::IniFile ini;
        ini.open("Bug.ini");
        EXPECT_EQ(ini.read_real("Grown", "Key1", -1), 1234567.5);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/storage.h"
#include "tests/common/temp_storage.h"

namespace fs = std::filesystem;

namespace {

class StorageTest : public TempStorageTest {
protected:
    // Every entry of the folder, hidden ones included.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(StorageTest, WriteReadAppendDeleteExists) {
    EXPECT_FALSE(plat::file_exists("a.txt"));
    EXPECT_FALSE(plat::file_read("a.txt").has_value());
    EXPECT_FALSE(plat::file_delete("a.txt"));

    ASSERT_TRUE(plat::file_write("a.txt", "one\n"));
    EXPECT_TRUE(plat::file_exists("a.txt"));
    ASSERT_TRUE(plat::file_append("a.txt", "two\n"));
    EXPECT_EQ(plat::file_read("a.txt"), "one\ntwo\n");

    // Append creates a missing file; write replaces, it does not add.
    ASSERT_TRUE(plat::file_append("b.txt", "x"));
    EXPECT_EQ(plat::file_read("b.txt"), "x");
    ASSERT_TRUE(plat::file_write("a.txt", ""));
    EXPECT_EQ(plat::file_read("a.txt"), "");

    EXPECT_TRUE(plat::file_delete("a.txt"));
    EXPECT_FALSE(plat::file_exists("a.txt"));
    // Names with blanks, dashes and brackets, as the shoe dumps use, are plain names.
    ASSERT_TRUE(plat::file_write("0 - eight decks.txt", "s1,s2"));
    ASSERT_TRUE(plat::file_write("lace chunk (52 cards).txt", "h1"));
    EXPECT_EQ(plat::storage_path("0 - eight decks.txt"), dir_ + "/0 - eight decks.txt");
    EXPECT_TRUE(fs::exists(dir_ + "/lace chunk (52 cards).txt"));
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefusedAndTouchNothing) {
    // A file just outside the folder that a refused name could reach.
    const std::string outside = dir_ + "_outside.txt";
    ASSERT_TRUE(plat::file_write("inside.txt", "keep"));
    {
        FILE* f = std::fopen(outside.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("outside", f);
        std::fclose(f);
    }
    const std::string outside_rel = "../" + fs::path(outside).filename().string();
    const std::vector<std::string> bad = {
        "", ".", "..", outside_rel, outside, "sub/x.txt", "sub\\x.txt", "a..b", "C:x.txt",
        std::string("nul\0x", 5), std::string(241, 'n'),
    };
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(plat::valid_file_name(name));
        EXPECT_EQ(plat::storage_path(name), "");
        EXPECT_FALSE(plat::file_write(name, "bad"));
        EXPECT_FALSE(plat::file_append(name, "bad"));
        EXPECT_FALSE(plat::file_read(name).has_value());
        EXPECT_FALSE(plat::file_exists(name));
        EXPECT_FALSE(plat::file_delete(name));
        plat::IniFile ini;
        EXPECT_FALSE(ini.open(name));
        EXPECT_FALSE(ini.write_real("S", "k", 1));
    }
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "outside");
    EXPECT_EQ(plat::file_read("inside.txt"), "keep");
    EXPECT_EQ(entries(), std::vector<std::string>{"inside.txt"});
    fs::remove(outside);
}

TEST_F(StorageTest, FailedReplaceKeepsOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(plat::file_write("Bug.ini", "old"));
    const long before = plat::replace_count_for_tests();

    plat::set_fail_before_rename_for_tests(true);
    EXPECT_FALSE(plat::file_write("Bug.ini", "new"));
    EXPECT_FALSE(plat::file_write("fresh.txt", "new"));  // a file that did not exist stays absent
    plat::set_fail_before_rename_for_tests(false);

    EXPECT_EQ(plat::file_read("Bug.ini"), "old");
    EXPECT_FALSE(plat::file_exists("fresh.txt"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Bug.ini"});
    EXPECT_EQ(plat::replace_count_for_tests(), before);

    ASSERT_TRUE(plat::file_write("Bug.ini", "new"));
    EXPECT_EQ(plat::file_read("Bug.ini"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"Bug.ini"});
}

TEST_F(StorageTest, StorageDirIsCreatedAndUsed) {
    const std::string sub = dir_ + "/nested/deeper/";
    ASSERT_TRUE(plat::set_storage_dir(sub));
    EXPECT_EQ(plat::storage_dir(), dir_ + "/nested/deeper");
    ASSERT_TRUE(plat::file_write("x.txt", "1"));
    EXPECT_TRUE(fs::exists(dir_ + "/nested/deeper/x.txt"));
    // A path that cannot be a folder leaves the folder as it was.
    EXPECT_FALSE(plat::set_storage_dir(dir_ + "/nested/deeper/x.txt"));
    EXPECT_EQ(plat::storage_dir(), dir_ + "/nested/deeper");
}

using IniTest = StorageTest;

TEST_F(IniTest, NumbersRoundTripExactly) {
    const std::vector<double> values = {
        0, 1, -1, 1e9, 1e12, 2399088, 9007199254740992.0, 46384.5123456789, 0.1, 1.0 / 3, -2.5e-7, 12345.6,
    };
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(ini.write_real("Balance", "k" + std::to_string(i), values[i]));
        ASSERT_TRUE(ini.close());
    }
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(ini.read_real("Balance", "k" + std::to_string(i), -99), values[i]) << i;
    // Large whole amounts are stored as plain digits, not in exponent form.
    const std::string text = *plat::file_read("Bug.ini");
    EXPECT_NE(text.find("1000000000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("e+"), std::string::npos) << text;
}

TEST_F(IniTest, DefaultsForMissingFileKeySectionAndUnreadableValues) {
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));  // no file yet
    EXPECT_EQ(ini.read_real("Settings", "Sound", 7), 7);
    EXPECT_EQ(ini.read_string("Settings", "Sound", "d"), "d");
    ASSERT_TRUE(ini.close());
    EXPECT_FALSE(plat::file_exists("Bug.ini"));  // reading alone never creates the file

    ASSERT_TRUE(plat::file_write("Bug.ini",
                                 "[Settings]\n"
                                 "ok = 5\n"
                                 "garbled = 12abc\n"
                                 "nan = nan\n"
                                 "inf = inf\n"
                                 "neginf = -inf\n"
                                 "empty =\n"
                                 "hex = 0x10\n"
                                 "two = 1 2\n"
                                 "huge = 1e400\n"));
    ASSERT_TRUE(ini.open("Bug.ini"));
    EXPECT_EQ(ini.read_real("Settings", "ok", 7), 5);
    for (const char* k : {"garbled", "nan", "inf", "neginf", "empty", "hex", "two", "huge", "missing"})
        EXPECT_EQ(ini.read_real("Settings", k, 7), 7) << k;
    EXPECT_EQ(ini.read_real("Other", "ok", 7), 7);
    EXPECT_EQ(ini.read_string("Settings", "garbled", ""), "12abc");
    // Writing a non-finite number is refused and the stored value stays.
    EXPECT_FALSE(ini.write_real("Settings", "ok", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(ini.write_real("Settings", "ok", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(ini.read_real("Settings", "ok", 7), 5);
}

TEST_F(IniTest, GarbageFileReadsAsDefaultsAndIsReplacedOnlyOnWrite) {
    static const char raw[] = "\x01\x02=\xff[[[\n\0\0garbage";
    const std::string junk(raw, sizeof raw - 1);
    ASSERT_TRUE(plat::file_write("Bug.ini", junk));
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        EXPECT_EQ(ini.read_real("Settings", "Sound", 1), 1);
    }
    EXPECT_EQ(plat::file_read("Bug.ini"), junk);
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        ASSERT_TRUE(ini.write_real("Settings", "Sound", 0));
    }  // the destructor saves
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));
    EXPECT_EQ(ini.read_real("Settings", "Sound", 1), 0);
}

TEST_F(IniTest, SectionsWithBlanksAndUpdatesKeepOtherKeys) {
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        ASSERT_TRUE(ini.write_real("Brixel Simulator", "Cycles_3", 18));
        ASSERT_TRUE(ini.write_real("Brixel Simulator", "Date_3", 46384.5123456789));
        ASSERT_TRUE(ini.write_real("Viewer", "Number", 3));
        ASSERT_TRUE(ini.write_string("Notes", "Label", "two words"));
        ASSERT_TRUE(ini.close());
    }
    EXPECT_NE(plat::file_read("Bug.ini")->find("[Brixel Simulator]"), std::string::npos);
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        ASSERT_TRUE(ini.write_real("Brixel Simulator", "Cycles_3", 28));  // replaces, no second entry
        ASSERT_TRUE(ini.close());
    }
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));
    EXPECT_EQ(ini.read_real("Brixel Simulator", "Cycles_3", 0), 28);
    EXPECT_EQ(ini.read_real("Brixel Simulator", "Date_3", 0), 46384.5123456789);
    EXPECT_EQ(ini.read_real("Viewer", "Number", 0), 3);
    EXPECT_EQ(ini.read_string("Notes", "Label", ""), "two words");
    EXPECT_EQ(ini.read_real("Brixel", "Cycles_3", 0), 0);  // a different section
    const std::string text = *plat::file_read("Bug.ini");
    EXPECT_EQ(text.find("Cycles_3"), text.rfind("Cycles_3")) << text;
}

TEST_F(IniTest, NamesAndTextsTheFileCannotHoldAreRefused) {
    plat::IniFile ini;
    EXPECT_FALSE(ini.write_real("S", "k", 1));  // nothing open
    ASSERT_TRUE(ini.open("Bug.ini"));
    EXPECT_FALSE(ini.write_real("S", "", 1));
    EXPECT_FALSE(ini.write_real("S", "a=b", 1));
    EXPECT_FALSE(ini.write_real("S", "a\nb", 1));
    EXPECT_FALSE(ini.write_real("S", " k", 1));
    EXPECT_FALSE(ini.write_real("S]x", "k", 1));
    EXPECT_FALSE(ini.write_real("S\n", "k", 1));
    EXPECT_FALSE(ini.write_string("S", "k", "line\nbreak"));
    EXPECT_FALSE(ini.write_string("S", "k", " padded "));
    ASSERT_TRUE(ini.close());
    EXPECT_FALSE(plat::file_exists("Bug.ini"));  // nothing was written, so nothing was saved
}

TEST_F(IniTest, CloseWritesOnceAtomicallyAndOnlyWhenSomethingChanged) {
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        ini.write_real("Balance", "c_888", 9);
        ini.write_real("Balance", "c_8888", 9);
        ASSERT_TRUE(ini.close());
    }
    const std::string old_text = *plat::file_read("Bug.ini");
    long count = plat::replace_count_for_tests();
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        EXPECT_EQ(ini.read_real("Balance", "c_888", 0), 9);
        ASSERT_TRUE(ini.close());
    }
    EXPECT_EQ(plat::replace_count_for_tests(), count);  // a read-only access writes nothing

    // A group written in one opening is saved by one replace, or not at all.
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));
    ini.write_real("Balance", "c_888", 1);
    ini.write_real("Balance", "c_8888", 2);
    plat::set_fail_before_rename_for_tests(true);
    EXPECT_FALSE(ini.close());
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_FALSE(ini.is_open());
    EXPECT_EQ(plat::file_read("Bug.ini"), old_text);
    EXPECT_EQ(entries(), std::vector<std::string>{"Bug.ini"});
    EXPECT_EQ(plat::replace_count_for_tests(), count);
}

}  // namespace

// Damaged and hostile files: the ini store loses only a damaged line and keeps every other key
// through later writes; links planted in the folder are never written through or read; reads that
// need the start of a file stop there; an unwritable folder is told; numbers of scripts and options
// that no integer holds are refused with a clear message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/host.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "tests/common/temp_storage.h"

namespace fs = std::filesystem;

namespace {

class DamagedFiles : public TempStorageTest {
protected:
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    std::string outside() const { return dir_ + "_outside.txt"; }
    std::string outside_text() const {
        std::ifstream in(outside(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(outside(), ec);
        TempStorageTest::TearDown();
    }
};

constexpr double kMissing = -1;

// Each file holds these keys around one kind of damage; every key but the spoiled one reads back,
// in its own section, before and after a later write of another key.
TEST_F(DamagedFiles, DamageSpoilsOnlyItsOwnLineAndLaterWritesKeepTheRest) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        double cutcards, normal_play, tambel, level;  // kMissing: the key is lost
    } cases[] = {
        {"NUL on a line of its own", "[Settings]\nCutcards=0\n\0\n[Balance]\nNormal_Play=5\nTambel=7\n[General]\nNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"NUL inside a value", "[Settings]\nCutcards=0\n[Balance]\nNormal_Play=5\0" "9\nTambel=7\n[General]\nNormal_Level=3\n"s,
         0, kMissing, 7, 3},
        {"NUL at the very start", "\0[Settings]\nCutcards=0\n[Balance]\nNormal_Play=5\nTambel=7\n[General]\nNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"control bytes and broken UTF-8", "[Settings]\nCutcards=0\n\x01\xff\xfe garbage\n[Balance]\nNormal_Play=5\nTambel=7\xc3\n"
                                           "[General]\nNormal_Level=3\n"s,
         0, 5, kMissing, 3},
        {"byte-order mark at the start", "\xEF\xBB\xBF[Settings]\nCutcards=0\n[Balance]\nNormal_Play=5\nTambel=7\n[General]\nNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"byte-order mark before a section", "[Settings]\nCutcards=0\n\xEF\xBB\xBF[Balance]\nNormal_Play=5\nTambel=7\n"
                                             "[General]\nNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"byte-order mark before a key", "[Settings]\n\xEF\xBB\xBF" "Cutcards=0\n[Balance]\nNormal_Play=5\nTambel=7\n[General]\n"
                                         "\xEF\xBB\xBF\xEF\xBB\xBFNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"section header after damage on its line", "[Settings]\nCutcards=0\n\x02\x03[Balance]\nNormal_Play=5\nTambel=7\n"
                                                    "[General]\x7f\nNormal_Level=3\n"s,
         0, 5, 7, 3},
        {"a section header that never closes", "[\n[Settings]\nCutcards=0\n[Balance\nNormal_Play=5\n[Balance]\nTambel=7\n"
                                               "[General]\nNormal_Level=3\n"s,
         0, kMissing, 7, 3},
        {"carriage returns", "[Settings]\r\nCutcards=0\r\n[Balance]\rNormal_Play=5\r\nTambel=7\r\n[General]\r\nNormal_Level=3"s,
         0, 5, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("Bug.ini", c.text);
        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            plat::IniFile ini;
            ASSERT_TRUE(ini.open("Bug.ini"));
            EXPECT_EQ(ini.read_real("Settings", "Cutcards", kMissing), c.cutcards);
            EXPECT_EQ(ini.read_real("Balance", "Normal_Play", kMissing), c.normal_play);
            EXPECT_EQ(ini.read_real("Balance", "Tambel", kMissing), c.tambel);
            EXPECT_EQ(ini.read_real("General", "Normal_Level", kMissing), c.level);
            // Nothing lands in a section it was not written in.
            EXPECT_FALSE(ini.has_key("Settings", "Tambel"));
            EXPECT_FALSE(ini.has_key("Balance", "Normal_Level"));
        };
        check("as found");
        {
            plat::IniFile ini;
            ASSERT_TRUE(ini.open("Bug.ini"));
            ASSERT_TRUE(ini.write_real("Settings", "Sound", 0));  // an option tick
            ASSERT_TRUE(ini.close());
        }
        check("after a write");
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        EXPECT_EQ(ini.read_real("Settings", "Sound", kMissing), 0);
    }
}

TEST_F(DamagedFiles, LinksInTheFolderAreNeverWrittenThroughOrRead) {
    { std::ofstream(outside()) << "outside"; }
    const char* names[] = {"Bug.ini", "Scorecard_1_1.PNG", "0 - eight decks.txt", "junket_balance.dat"};
    for (const char* n : names) fs::create_symlink(outside(), dir_ + "/" + n);
    EXPECT_FALSE(plat::file_exists("Bug.ini"));
    EXPECT_FALSE(plat::file_read("Bug.ini").has_value());
    EXPECT_FALSE(plat::file_read_first_line("junket_balance.dat").has_value());
    ASSERT_TRUE(plat::file_write("Scorecard_1_1.PNG", "png"));
    ASSERT_TRUE(plat::file_append("0 - eight decks.txt", "s1,s2\n"));
    {
        plat::IniFile ini;
        ASSERT_TRUE(ini.open("Bug.ini"));
        EXPECT_FALSE(ini.has_key("x", "y"));
        ASSERT_TRUE(ini.write_real("Settings", "Sound", 1));
        ASSERT_TRUE(ini.close());
    }
    EXPECT_EQ(outside_text(), "outside");
    EXPECT_EQ(plat::file_read("Scorecard_1_1.PNG"), "png");
    EXPECT_EQ(plat::file_read("0 - eight decks.txt"), "s1,s2\n");
    for (const char* n : {"Bug.ini", "Scorecard_1_1.PNG", "0 - eight decks.txt"}) EXPECT_FALSE(fs::is_symlink(dir_ + "/" + n)) << n;
    // Deleting removes the link itself, never its target.
    EXPECT_TRUE(plat::file_delete("junket_balance.dat"));
    EXPECT_FALSE(fs::is_symlink(dir_ + "/junket_balance.dat"));
    EXPECT_EQ(outside_text(), "outside");
}

TEST_F(DamagedFiles, AppendsAreWholeOrNothing) {
    ASSERT_TRUE(plat::file_write("0 - eight decks.txt", "deck1\n"));
    plat::set_fail_before_rename_for_tests(true);
    EXPECT_FALSE(plat::file_append("0 - eight decks.txt", "deck2\n"));
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_EQ(plat::file_read("0 - eight decks.txt"), "deck1\n");
    ASSERT_TRUE(plat::file_append("0 - eight decks.txt", "deck2\n"));
    EXPECT_EQ(plat::file_read("0 - eight decks.txt"), "deck1\ndeck2\n");
}

TEST_F(DamagedFiles, HeadReadsStopWhereTheirLinesEnd) {
    put("card.txt", "SRA=Yes\nline 2\nline 3\n");
    EXPECT_EQ(plat::file_read_first_line("card.txt"), "SRA=Yes");
    EXPECT_EQ(plat::file_read_head("card.txt", 2, 4096), "SRA=Yes\nline 2\n");
    EXPECT_EQ(plat::file_read_head("card.txt", 9, 4096), "SRA=Yes\nline 2\nline 3\n");
    put("crlf.txt", "SRA=No\r\nx");
    EXPECT_EQ(plat::file_read_first_line("crlf.txt"), "SRA=No");
    // A 300 MB file (sparse) with no line break: the read stops at its bound.
    put("huge.txt", "SRA=Yes");
    fs::resize_file(dir_ + "/huge.txt", 300u << 20);
    const auto first = plat::file_read_first_line("huge.txt", 4096);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 4096u);
    EXPECT_EQ(first->substr(0, 7), "SRA=Yes");
    // A file larger than asked for is not read at all.
    EXPECT_FALSE(plat::file_read_at_most("huge.txt", 16u << 20).has_value());
    EXPECT_EQ(plat::file_read_at_most("card.txt", 64), "SRA=Yes\nline 2\nline 3\n");
    EXPECT_FALSE(plat::file_read_at_most("card.txt", 8).has_value());
}

TEST_F(DamagedFiles, UnwritableFolderIsToldOnStderrAndWritesFailLoudly) {
    // A folder no one, not even root, can create files in.
    const std::string ro = geteuid() == 0 ? "/proc" : dir_ + "/ro";
    if (ro != "/proc") {
        fs::create_directories(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_TRUE(plat::storage_writable());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::set_storage_dir(ro));
    const long failures = plat::write_failure_count();
    EXPECT_FALSE(plat::file_write("Bug.ini", "x"));
    plat::IniFile ini;
    ASSERT_TRUE(ini.open("Bug.ini"));
    ASSERT_TRUE(ini.write_real("Settings", "Sound", 0));
    EXPECT_FALSE(ini.close());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(plat::storage_writable());
    EXPECT_EQ(plat::write_failure_count(), failures + 2);
    EXPECT_NE(said.find("storage folder " + ro + " cannot be written"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot save Bug.ini"), std::string::npos) << said;
    ASSERT_TRUE(plat::set_storage_dir(dir_));
    EXPECT_TRUE(plat::storage_writable());
    if (ro != "/proc") fs::permissions(ro, fs::perms::owner_all);
}

TEST_F(DamagedFiles, AFailedWriteNamesItsCause) {
    using plat::WriteTrouble;
    struct Case {
        int err;
        bool folder_exists;
        WriteTrouble cause;
    };
    for (const Case c : {Case{ENOSPC, true, WriteTrouble::full}, Case{EDQUOT, true, WriteTrouble::full},
                         Case{EACCES, true, WriteTrouble::not_writable}, Case{EROFS, true, WriteTrouble::not_writable},
                         Case{ENOENT, true, WriteTrouble::not_writable}, Case{ENOENT, false, WriteTrouble::gone},
                         Case{ENOSPC, false, WriteTrouble::gone}, Case{0, true, WriteTrouble::not_writable}}) {
        SCOPED_TRACE(std::to_string(c.err) + (c.folder_exists ? " folder stands" : " folder gone"));
        EXPECT_EQ(plat::write_trouble_of(c.err, c.folder_exists), c.cause);
    }
    // The folder itself: nothing failed yet; removed under the app, its next write names it gone;
    // a folder that refuses files names that; a good folder set again clears the cause.
    const std::string sub = dir_ + "/sub";
    fs::create_directories(sub);
    ASSERT_TRUE(plat::set_storage_dir(sub));
    EXPECT_EQ(plat::last_write_trouble(), WriteTrouble::none);
    fs::remove_all(sub);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plat::file_write("Bug.ini", "x"));
    EXPECT_EQ(plat::last_write_trouble(), WriteTrouble::gone);
    const std::string ro = geteuid() == 0 ? "/proc" : dir_ + "/ro";
    if (ro != "/proc") {
        fs::create_directories(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    }
    ASSERT_TRUE(plat::set_storage_dir(ro));
    EXPECT_EQ(plat::last_write_trouble(), WriteTrouble::not_writable);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(plat::set_storage_dir(dir_));
    EXPECT_EQ(plat::last_write_trouble(), WriteTrouble::none);
    if (ro != "/proc") fs::permissions(ro, fs::perms::owner_all);
}

TEST_F(DamagedFiles, StaleTemporariesAreRecognisedAndRemoved) {
    for (const char* n : {".Bug.ini.a1B2c3", ".Scorecard_3_12.PNG.ZZZZZZ", ".global_balance.dat.000000"})
        EXPECT_TRUE(plat::is_temporary_name(n)) << n;
    for (const char* n : {"Bug.ini", ".hidden", ".Bug.ini.a1B2", ".Bug.ini.a1B2c!", "Bug.ini.a1B2c3"})
        EXPECT_FALSE(plat::is_temporary_name(n)) << n;
    put(".Bug.ini.a1B2c3", "[Sett");
    put("Bug.ini", "[Settings]\n");
    EXPECT_EQ(plat::file_list(), std::vector<std::string>{"Bug.ini"});
    EXPECT_EQ(plat::remove_stale_temporaries(), 1);
    EXPECT_FALSE(fs::exists(dir_ + "/.Bug.ini.a1B2c3"));
    EXPECT_TRUE(fs::exists(dir_ + "/Bug.ini"));
}

// Whole numbers of the command line and of play scripts: what a long long holds is read exactly,
// anything beyond is refused with a message that says the range.
TEST(IntegerOptions, OutOfRangeNumbersAreRefusedWithAClearError) {
    plat::HostOptions o;
    std::string err;
    ASSERT_TRUE(plat::parse_host_options({"--frames", "9223372036854775807", "--seed", "9223372036854775807"}, o, err))
        << err;
    EXPECT_EQ(o.frames, 9223372036854775807LL);
    EXPECT_EQ(o.seed, 9223372036854775807ULL);
    ASSERT_TRUE(plat::parse_host_options({"--frames", "1e3"}, o, err)) << err;
    EXPECT_EQ(o.frames, 1000);
    for (const char* opt : {"--seed", "--frames"}) {
        for (const char* bad : {"9223372036854775808", "1e19", "18446744073709551616", "-9223372036854775809", "1e300"}) {
            err.clear();
            EXPECT_FALSE(plat::parse_host_options({opt, bad}, o, err)) << opt << " " << bad;
            EXPECT_NE(err.find("9223372036854775807"), std::string::npos) << err;
        }
    }
    std::vector<plat::ScriptCommand> cmds;
    ASSERT_TRUE(plat::parse_script("wait 9007199254740992\n", cmds, err)) << err;
    EXPECT_EQ(cmds[0].a, 9007199254740992.0);
    for (const char* bad : {"wait 9007199254740993\n", "wait 9223372036854775802\n", "wait 9223372036854775808\n",
                            "wait 1e19\n", "wait 99999999999999999999999\n"}) {
        cmds.clear();
        err.clear();
        EXPECT_FALSE(plat::parse_script(bad, cmds, err)) << bad;
        EXPECT_NE(err.find("line 1: wait takes a frame count from 0 to 9007199254740992"), std::string::npos) << err;
    }
    // A named int global takes only what an int holds.
    int small = 4;
    plat::vars().add("test_small_int", &small);
    EXPECT_FALSE(plat::vars().set("test_small_int", "3000000000"));
    EXPECT_FALSE(plat::vars().set("test_small_int", "2.5"));
    EXPECT_EQ(small, 4);
    EXPECT_TRUE(plat::vars().set("test_small_int", "-2147483648"));
    EXPECT_EQ(small, -2147483648);
}

}  // namespace

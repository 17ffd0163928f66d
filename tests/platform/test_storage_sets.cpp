// Files written as one unit, the lock of the running copy, and listings while the writer renames.
// A kill is made real: a child process of this test ends itself at a chosen step of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage.h"
#include "tests/common/temp_storage.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::string on_disk(const std::string& dir, const std::string& name) {
    std::ifstream f(dir + "/" + name, std::ios::binary);
    if (!f) return "<missing>";
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void put(const std::string& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
}

// Runs one test of this binary in a child process with the given environment; its exit status.
int run_child(const std::string& filter, const std::vector<std::string>& env) {
    std::vector<std::string> vars = env;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string f = "--gtest_filter=" + filter;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, f.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const Files kOldPair = {{"fund.txt", "1000000000\n"}, {"wallet.txt", "2600000\n"}};
const Files kNewPair = {{"fund.txt", "1000500000\n"}, {"wallet.txt", "2650000\n"}};

// Run only as the child of the test below: stores the old pair, then the new pair as one unit, and
// ends itself (as a kill would) at the write step the parent names.
TEST(StorageSetChild, WritesThePairAndEndsAtAStep) {
    const char* dir = std::getenv("BACCARAT_SET_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "the child of ACutShortSetLeavesAPairThatExisted";
    ASSERT_TRUE(plat::set_storage_dir(dir));
    plat::set_background_writes(std::getenv("BACCARAT_SET_CHILD_QUEUED") != nullptr);
    ASSERT_TRUE(plat::file_write_set(kOldPair));
    plat::drain_writes();
    plat::set_exit_at_write_step_for_tests(std::atol(std::getenv("BACCARAT_SET_CHILD_STEP")));
    if (std::getenv("BACCARAT_SET_CHILD_LATE")) {
        // The second file's text is made when the set is carried out, as a picture's bytes are.
        const std::string wallet = kNewPair[1].second;
        ASSERT_TRUE(plat::file_write_set_late(
            {{kNewPair[0].first, kNewPair[0].second, nullptr}, {kNewPair[1].first, "", [wallet] { return wallet; }}}));
    } else {
        ASSERT_TRUE(plat::file_write_set(kNewPair));
    }
    plat::drain_writes();
    std::exit(4);  // the step was never reached
}

struct CutCase {
    long step;           // the write step the child ends at
    bool torn_on_disk;   // the two files disagree until start-up finishes the set
    bool new_pair;       // the pair start-up leaves
};

// A kill before the journal is complete leaves the old pair; any later kill leaves the journal,
// from which start-up finishes the new pair. The pair is never one that was never written.
TEST_F(TempStorageTest, ACutShortSetLeavesAPairThatExisted) {
    const CutCase cases[] = {
        {0, false, false},  // before the journal's rename
        {1, false, true},   // journal done, no file yet
        {2, true, true},    // between the two files
        {3, false, true},   // both files done, the journal not yet removed
    };
    for (int way = 0; way < 4; ++way) {
      const bool queued = way & 1, late = way & 2;  // a member made late: the kill is no less safe
      for (const CutCase& c : cases) {
            SCOPED_TRACE(std::string(queued ? "queued" : "at once") + (late ? ", made late" : "") + ", step " +
                         std::to_string(c.step));
            const std::string dir = dir_ + "/cut" + std::to_string(c.step) + (queued ? "q" : "") + (late ? "l" : "");
            fs::create_directories(dir);
            std::vector<std::string> env = {"BACCARAT_SET_CHILD_DIR=" + dir,
                                            "BACCARAT_SET_CHILD_STEP=" + std::to_string(c.step)};
            if (queued) env.emplace_back("BACCARAT_SET_CHILD_QUEUED=1");
            if (late) env.emplace_back("BACCARAT_SET_CHILD_LATE=1");
            ASSERT_EQ(run_child("StorageSetChild.WritesThePairAndEndsAtAStep", env), 0);
            const bool fund_new = on_disk(dir, "fund.txt") == kNewPair[0].second;
            const bool wallet_new = on_disk(dir, "wallet.txt") == kNewPair[1].second;
            EXPECT_EQ(fund_new != wallet_new, c.torn_on_disk) << "the kill did not land where meant";

            ASSERT_TRUE(plat::set_storage_dir(dir));
            plat::finish_interrupted_writes();
            const Files& want = c.new_pair ? kNewPair : kOldPair;
            for (const auto& [name, text] : want) EXPECT_EQ(on_disk(dir, name), text) << name;
            EXPECT_EQ(plat::file_list(), (std::vector<std::string>{"fund.txt", "wallet.txt"}));
            EXPECT_FALSE(fs::exists(dir + "/.file-set")) << "the journal stayed after start-up";
            // Start-up once more changes nothing.
            EXPECT_EQ(plat::finish_interrupted_writes(), 0);
            for (const auto& [name, text] : want) EXPECT_EQ(on_disk(dir, name), text) << name;
        }
    }
}

// A journal that is not one the storage wrote whole is removed and writes nothing.
TEST_F(TempStorageTest, ADamagedJournalWritesNothing) {
    const std::string good = "file set 1\nwallet.txt\n8\n2650000\n\nend\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut in its text", good.substr(0, 30)},
        {"no end line", good.substr(0, good.size() - 4)},
        {"a length past the end", "file set 1\nwallet.txt\n80\n2650000\n\nend\n"},
        {"a length short of the text", "file set 1\nwallet.txt\n5\n2650000\n\nend\n"},
        {"a name out of the folder", "file set 1\n../wallet.txt\n8\n2650000\n\nend\n"},
        {"a length that is no number", "file set 1\nwallet.txt\n-8\n2650000\n\nend\n"},
        {"another first line", "file set 2\nwallet.txt\n8\n2650000\n\nend\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        put(dir_, "wallet.txt", "2600000\n");
        put(dir_, ".file-set", text);
        EXPECT_EQ(plat::finish_interrupted_writes(), 0);
        EXPECT_EQ(on_disk(dir_, "wallet.txt"), "2600000\n");
        EXPECT_FALSE(fs::exists(dir_ + "/.file-set"));
    }
    // The whole journal, for contrast: its file is written.
    put(dir_, ".file-set", good);
    EXPECT_EQ(plat::finish_interrupted_writes(), 1);
    EXPECT_EQ(on_disk(dir_, "wallet.txt"), "2650000\n");
}

// While a set is queued every read sees its files; the listing names them, never the journal, and
// a later write of one of them goes after the set.
TEST_F(TempStorageTest, AQueuedSetIsSeenByReadsAndListings) {
    plat::set_background_writes(true);
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write_set(kNewPair));
    EXPECT_EQ(plat::file_read("wallet.txt"), kNewPair[1].second);
    EXPECT_TRUE(plat::file_exists("fund.txt"));
    EXPECT_EQ(plat::file_list(), (std::vector<std::string>{"fund.txt", "wallet.txt"}));
    ASSERT_TRUE(plat::file_write("wallet.txt", "7\n"));
    EXPECT_EQ(plat::file_read("wallet.txt"), "7\n");
    plat::drain_writes();
    EXPECT_EQ(on_disk(dir_, "wallet.txt"), "7\n");
    EXPECT_EQ(on_disk(dir_, "fund.txt"), kNewPair[0].second);
    EXPECT_FALSE(fs::exists(dir_ + "/.file-set"));
    // A refused name refuses the whole set.
    EXPECT_FALSE(plat::file_write_set({{"fund.txt", "1\n"}, {"../out.txt", "2\n"}}));
    plat::drain_writes();
    EXPECT_EQ(on_disk(dir_, "fund.txt"), kNewPair[0].second);
    plat::set_background_writes(false);
}

// A member made late is made once, by the writer thread and not by the caller, before the set's
// journal; a read while it is queued makes it then and sees its text; one that makes no text is
// left out of the set, and the file it names keeps its text.
TEST_F(TempStorageTest, ASetMemberMadeLateIsMadeOnceByTheWriter) {
    plat::set_background_writes(true);
    plat::hold_background_writer_for_tests(true);
    std::atomic<int> made{0};
    std::atomic<bool> by_caller{false};
    const auto caller = std::this_thread::get_id();
    auto maker = [&](std::string text) {
        return [&, text] {
            ++made;
            if (std::this_thread::get_id() == caller) by_caller = true;
            // The journal is written after the member is made, never before.
            if (fs::exists(dir_ + "/.file-set")) return std::string("journal first");
            return text;
        };
    };
    ASSERT_TRUE(plat::file_write_set_late({{"strip.png", "", maker("PNG 1")}, {"card.txt", "card 1\n", nullptr}}));
    EXPECT_EQ(made, 0) << "made when asked, by the caller";
    plat::drain_writes();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(by_caller) << "made by the caller's thread";
    EXPECT_EQ(on_disk(dir_, "strip.png"), "PNG 1");
    EXPECT_EQ(on_disk(dir_, "card.txt"), "card 1\n");
    EXPECT_FALSE(fs::exists(dir_ + "/.file-set"));

    // Read while queued: made then, once, and the same text reaches the disk.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write_set_late({{"strip.png", "", maker("PNG 2")}, {"card.txt", "card 2\n", nullptr}}));
    EXPECT_EQ(plat::file_read("strip.png"), "PNG 2");
    plat::drain_writes();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(on_disk(dir_, "strip.png"), "PNG 2");

    // No text made: the file is left as it was, and no read or listing sees a queued empty file.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write_set_late({{"strip.png", "", [] { return std::string(); }},
                                           {"other.png", "", [] { return std::string(); }},
                                           {"card.txt", "card 3\n", nullptr}}));
    EXPECT_EQ(plat::file_read("strip.png"), "PNG 2");
    EXPECT_FALSE(plat::file_exists("other.png"));
    EXPECT_EQ(plat::file_list(), (std::vector<std::string>{"card.txt", "strip.png"}));
    plat::drain_writes();
    EXPECT_EQ(on_disk(dir_, "strip.png"), "PNG 2");
    EXPECT_EQ(on_disk(dir_, "other.png"), "<missing>");
    EXPECT_EQ(on_disk(dir_, "card.txt"), "card 3\n");
    // A set without background writing makes its member at once.
    plat::set_background_writes(false);
    ASSERT_TRUE(plat::file_write_set_late({{"strip.png", "", maker("PNG 4")}}));
    EXPECT_EQ(on_disk(dir_, "strip.png"), "PNG 4");
}

// A file whose queued write is renamed while the listing runs is still listed: the writer is let go
// and the queue written out between the listing's two looks, the worst moment for it.
TEST_F(TempStorageTest, AListingSeesAFileRenamedWhileItRuns) {
    plat::set_background_writes(true);
    ASSERT_TRUE(plat::file_write("old.txt", "x"));
    plat::drain_writes();
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("Scorecard_1_4.txt", "SRA=No\n"));
    plat::set_listing_pause_for_tests([] { plat::drain_writes(); });
    const std::vector<std::string> listed = plat::file_list();
    plat::set_listing_pause_for_tests(nullptr);
    EXPECT_EQ(listed, (std::vector<std::string>{"Scorecard_1_4.txt", "old.txt"}));
    plat::set_background_writes(false);
}

// Run only as the child of the test below: tries to take the folder, says so in its exit code, and
// when told, is killed while it holds it.
TEST(StorageLockChild, TakesTheFolder) {
    const char* dir = std::getenv("BACCARAT_LOCK_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "the child of OneProcessHoldsTheFolder";
    ASSERT_TRUE(plat::set_storage_dir(dir));
    const bool taken = plat::lock_storage_dir();
    if (taken && std::getenv("BACCARAT_LOCK_CHILD_DIE")) std::raise(SIGKILL);
    std::exit(taken ? 10 : 11);
}

TEST_F(TempStorageTest, OneProcessHoldsTheFolder) {
    const std::string env = "BACCARAT_LOCK_CHILD_DIR=" + dir_;
    const char* child = "StorageLockChild.TakesTheFolder";
    // A copy killed while it held the folder leaves no lock behind.
    EXPECT_EQ(run_child(child, {env, "BACCARAT_LOCK_CHILD_DIE=1"}), 128 + SIGKILL);
    ASSERT_TRUE(plat::lock_storage_dir());
    EXPECT_EQ(run_child(child, {env}), 11) << "a second process took the folder";
    EXPECT_FALSE(plat::lock_storage_dir()) << "taken twice from one process";
    EXPECT_EQ(plat::file_list(), std::vector<std::string>{}) << "the lock file is listed";
    // Another folder is free.
    const std::string other = dir_ + "/other";
    fs::create_directories(other);
    EXPECT_EQ(run_child(child, {"BACCARAT_LOCK_CHILD_DIR=" + other}), 10);
}

}  // namespace

namespace {

// A link planted at the lock's name is replaced by a lock file of the folder; what it pointed to
// stays as it was.
TEST_F(TempStorageTest, ALinkAtTheLockNameIsNotFollowed) {
    const std::string outside = dir_ + "_outside_lock";
    put("/", outside.substr(1), "outside\n");
    ASSERT_EQ(::symlink(outside.c_str(), (dir_ + "/.lock").c_str()), 0);
    EXPECT_TRUE(plat::lock_storage_dir());
    EXPECT_FALSE(fs::is_symlink(dir_ + "/.lock"));
    EXPECT_EQ(on_disk("/", outside.substr(1)), "outside\n");
    fs::remove(outside);
}

}  // namespace

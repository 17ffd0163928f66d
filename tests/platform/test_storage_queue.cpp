// Background writing: replacing writes queued for the storage's writer thread. The writer is held
// where a test must see the folder while writes are still queued, so nothing here depends on timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include "platform/engine/host.h"
#include "platform/ini.h"
#include "platform/storage.h"
#include "tests/common/temp_storage.h"

namespace fs = std::filesystem;

namespace {

class QueuedStorage : public TempStorageTest {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        plat::set_background_writes(true);
    }
    void TearDown() override {
        plat::hold_background_writer_for_tests(false);
        plat::set_background_writes(false);
        TempStorageTest::TearDown();
    }
    // The file as it stands on the disk, "<missing>" when there is none.
    std::string on_disk(const std::string& name) const {
        std::ifstream f(dir_ + "/" + name, std::ios::binary);
        if (!f) return "<missing>";
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Every entry of the folder, hidden ones included.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(QueuedStorage, AQueuedWriteIsSeenByEveryReadBeforeItReachesTheDisk) {
    ASSERT_TRUE(plat::file_write("old.txt", "before\n"));
    plat::drain_writes();
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("a.txt", "one\ntwo\nthree\n"));
    ASSERT_TRUE(plat::file_write("old.txt", "after\n"));
    // Still queued: the disk has the old state.
    ASSERT_EQ(on_disk("a.txt"), "<missing>");
    ASSERT_EQ(on_disk("old.txt"), "before\n");

    EXPECT_TRUE(plat::file_exists("a.txt"));
    EXPECT_EQ(plat::file_read("a.txt"), "one\ntwo\nthree\n");
    EXPECT_EQ(plat::file_read("old.txt"), "after\n");
    EXPECT_EQ(plat::file_read_at_most("a.txt", 14), "one\ntwo\nthree\n");
    EXPECT_FALSE(plat::file_read_at_most("a.txt", 13).has_value());
    EXPECT_EQ(plat::file_read_head("a.txt", 2, 100), "one\ntwo\n");
    EXPECT_EQ(plat::file_read_head("a.txt", 5, 5), "one\nt");
    EXPECT_EQ(plat::file_read_first_line("a.txt"), "one");
    std::vector<std::string> listed = plat::file_list();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"a.txt", "old.txt"}));

    // An append and an ini opening build on the queued text, not on the disk's.
    ASSERT_TRUE(plat::file_append("a.txt", "four\n"));
    EXPECT_EQ(plat::file_read("a.txt"), "one\ntwo\nthree\nfour\n");
    ASSERT_TRUE(plat::file_write("s.ini", "[S]\nk = 1\n"));
    {
        plat::IniFile ini;
        ini.open("s.ini");
        EXPECT_EQ(ini.read_real("S", "k", 0), 1);
        ini.write_real("S", "j", 2);
    }
    EXPECT_EQ(on_disk("s.ini"), "<missing>");

    plat::drain_writes();
    EXPECT_EQ(on_disk("a.txt"), "one\ntwo\nthree\nfour\n");
    EXPECT_EQ(on_disk("old.txt"), "after\n");
    EXPECT_EQ(on_disk("s.ini"), "[S]\nk = 1\nj = 2\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.txt", "old.txt", "s.ini"})) << "a temporary was left";
}

// A text made late is made once, by the writer when it carries the write out, and not by the
// caller that asked for it; until then the queue shows the file without making its text, and a read
// that needs the text makes it (once) for the writer too.
TEST_F(QueuedStorage, ALateTextIsMadeOnceByWhoeverNeedsItFirst) {
    struct Made {
        int count = 0;
        std::thread::id by;
    };
    auto late = [](Made& m, std::string text) {
        return [&m, text] {
            ++m.count;
            m.by = std::this_thread::get_id();
            return text;
        };
    };
    Made a, b;
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write_late("a.txt", late(a, "made by the writer\n")));
    ASSERT_TRUE(plat::file_write_late("b.txt", late(b, "read first\n")));
    EXPECT_TRUE(plat::file_exists("a.txt"));
    EXPECT_EQ(plat::file_list(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(a.count, 0) << "the asking thread made the text";
    EXPECT_EQ(plat::file_read("b.txt"), "read first\n");
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(on_disk("a.txt"), "<missing>");

    plat::drain_writes();
    EXPECT_EQ(on_disk("a.txt"), "made by the writer\n");
    EXPECT_EQ(on_disk("b.txt"), "read first\n");
    EXPECT_EQ(a.count, 1);
    EXPECT_NE(a.by, std::this_thread::get_id());
    EXPECT_EQ(b.count, 1) << "the text read was made again for the write";
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.txt", "b.txt"})) << "a temporary was left";
}

#ifdef __linux__
// The writer renames the files into place in the order the writes were asked for, the same name
// several times included; every write of a new text is carried out.
TEST_F(QueuedStorage, WritesReachTheDiskInTheOrderTheyWereAskedFor) {
    const int fd = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_GE(inotify_add_watch(fd, dir_.c_str(), IN_MOVED_TO), 0);
    plat::hold_background_writer_for_tests(true);
    std::vector<std::string> asked;
    for (int i = 0; i < 30; ++i) {
        const std::string name = i % 3 == 0 ? "Bug.ini" : "f" + std::to_string(i % 7) + ".txt";
        ASSERT_TRUE(plat::file_write(name, "text " + std::to_string(i) + "\n"));
        asked.push_back(name);
    }
    plat::drain_writes();
    std::vector<std::string> renamed;
    alignas(inotify_event) char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t p = 0; p < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + p);
            if (ev->len > 0) renamed.emplace_back(ev->name);
            p += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    close(fd);
    EXPECT_EQ(renamed, asked);
    EXPECT_EQ(on_disk("Bug.ini"), "text 27\n");
}
#endif

// The version a write is asked under is told with the asking: the file keeps it once the write has
// landed and moves on from it when the write fails. (Read back after the write was queued, it could
// already be the version of the writer's failure, and a reader keeping the unsaved text would
// take that text for the file's.)
TEST_F(QueuedStorage, AWriteTellsTheVersionItWasAskedUnderWhichLastsOnlyIfItLands) {
    struct Case {
        const char* what;
        bool set, fails;
    };
    for (const Case c : {Case{"a write", false, false}, Case{"a write that fails", false, true},
                         Case{"a set", true, false}, Case{"a set that fails", true, true}}) {
        SCOPED_TRACE(c.what);
        plat::set_fail_before_rename_for_tests(c.fails);
        uint64_t asked = 0;
        // (A text of its own each time: one the folder holds already is not written again.)
        const auto make = [c] { return std::string("made late for ") + c.what; };
        const bool ok = c.set ? plat::file_write_set_late({{"other.txt", "x", nullptr}, {"v.txt", {}, make, &asked}})
                              : plat::file_write_late("v.txt", make, &asked);
        EXPECT_TRUE(ok) << "queued";
        EXPECT_NE(asked, 0u);
        EXPECT_EQ(plat::file_version("v.txt"), asked) << "while it is queued";
        plat::drain_writes();
        plat::set_fail_before_rename_for_tests(false);
        if (c.fails) {
            EXPECT_NE(plat::file_version("v.txt"), asked) << "the write failed";
        } else {
            EXPECT_EQ(plat::file_version("v.txt"), asked) << "the write landed";
            EXPECT_EQ(on_disk("v.txt"), std::string("made late for ") + c.what);
        }
    }
}

TEST_F(QueuedStorage, ADeletionOrAFolderChangeWaitsForTheQueue) {
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("gone.txt", "x"));
    // Deleted after its queued write: it must not come back when the queue is written out.
    EXPECT_TRUE(plat::file_delete("gone.txt"));
    plat::drain_writes();
    EXPECT_EQ(on_disk("gone.txt"), "<missing>");
    EXPECT_FALSE(plat::file_exists("gone.txt"));

    // A write queued for one folder lands there even when the folder changes before the writer
    // reaches it.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("here.txt", "first folder"));
    char other[] = "/tmp/baccarat_storage_other_XXXXXX";
    ASSERT_NE(::mkdtemp(other), nullptr);
    ASSERT_TRUE(plat::set_storage_dir(other));
    EXPECT_FALSE(fs::exists(std::string(other) + "/here.txt"));
    EXPECT_FALSE(plat::file_exists("here.txt"));
    ASSERT_TRUE(plat::set_storage_dir(dir_));
    fs::remove_all(other);
    EXPECT_EQ(on_disk("here.txt"), "first folder");

    // Start-up's sweep of stale temporaries does not take those of queued writes.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("late.txt", "y"));
    EXPECT_EQ(plat::remove_stale_temporaries(), 0);
    EXPECT_EQ(on_disk("late.txt"), "y");
}

TEST_F(QueuedStorage, AFailedQueuedWriteIsCountedAndLeavesTheOldFile) {
    ASSERT_TRUE(plat::file_write("keep.txt", "old"));
    plat::drain_writes();
    const long failures = plat::write_failure_count();
    plat::set_fail_before_rename_for_tests(true);
    EXPECT_TRUE(plat::file_write("keep.txt", "new")) << "a queued write is taken";
    plat::drain_writes();
    plat::set_fail_before_rename_for_tests(false);
    EXPECT_EQ(plat::write_failure_count(), failures + 1);
    EXPECT_EQ(on_disk("keep.txt"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"keep.txt"})) << "the temporary of the failed write stayed";
}

TEST_F(QueuedStorage, BeingSentToTheBackgroundWritesTheQueueOut) {
    ASSERT_TRUE(plat::init_platform_headless());
    plat::drain_writes_when_sent_to_background();
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("Bug.ini", "[Settings]\nAgreement = 1\n"));
    ASSERT_TRUE(plat::file_write("Scorecard_1_1.txt", "SRA=No\n"));
    ASSERT_EQ(on_disk("Bug.ini"), "<missing>");
    plat::send_to_background_for_tests();
    EXPECT_EQ(on_disk("Bug.ini"), "[Settings]\nAgreement = 1\n");
    EXPECT_EQ(on_disk("Scorecard_1_1.txt"), "SRA=No\n");
}

// Run only as the child process of the test below: queues writes behind a held writer and ends the
// program at once.
TEST(QueuedStorageChild, QueuesWritesAndEnds) {
    const char* dir = std::getenv("BACCARAT_QUEUE_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "the child of TheProgramEndsOnlyAfterTheQueueIsWritten";
    ASSERT_TRUE(plat::set_storage_dir(dir));
    plat::set_background_writes(true);
    plat::hold_background_writer_for_tests(true);
    bool ok = true;
    for (int i = 0; i < 5; ++i) ok = plat::file_write("c" + std::to_string(i) + ".txt", std::to_string(i)) && ok;
    std::exit(ok ? 0 : 3);
}

TEST_F(QueuedStorage, TheProgramEndsOnlyAfterTheQueueIsWritten) {
    const std::string env = "BACCARAT_QUEUE_CHILD_DIR=" + dir_;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    char filter[] = "--gtest_filter=QueuedStorageChild.QueuesWritesAndEnds";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(on_disk("c" + std::to_string(i) + ".txt"), std::to_string(i)) << i;
}

// The same bytes again leave the file alone, queued or not; any other text, or a link planted at
// the name, is replaced.
TEST_F(TempStorageTest, AWriteOfTheBytesTheFileHoldsLeavesItAlone) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "queued" : "at once");
        plat::set_background_writes(background);
        const std::string name = background ? "q.txt" : "s.txt";
        ASSERT_TRUE(plat::file_write(name, "same\n"));
        plat::drain_writes();
        struct stat before {};
        ASSERT_EQ(::stat(plat::storage_path(name).c_str(), &before), 0);
        const long count = plat::replace_count_for_tests();
        ASSERT_TRUE(plat::file_write(name, "same\n"));
        ASSERT_TRUE(plat::file_write(name, "same\n"));
        plat::drain_writes();
        EXPECT_EQ(plat::replace_count_for_tests(), count);
        struct stat after {};
        ASSERT_EQ(::stat(plat::storage_path(name).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";

        // Same length, other bytes.
        ASSERT_TRUE(plat::file_write(name, "sane\n"));
        plat::drain_writes();
        EXPECT_EQ(plat::replace_count_for_tests(), count + 1);
        EXPECT_EQ(plat::file_read(name), "sane\n");
        // Back and forth while queued: the newest text wins.
        ASSERT_TRUE(plat::file_write(name, "same\n"));
        ASSERT_TRUE(plat::file_write(name, "sane\n"));
        plat::drain_writes();
        EXPECT_EQ(plat::file_read(name), "sane\n");

        // A link whose target holds the text is still replaced by a file of its own.
        const std::string outside = dir_ + "_outside_" + name;
        { std::ofstream(outside) << "link\n"; }
        const std::string linked = "l" + name;
        ASSERT_EQ(::symlink(outside.c_str(), plat::storage_path(linked).c_str()), 0);
        ASSERT_TRUE(plat::file_write(linked, "link\n"));
        plat::drain_writes();
        EXPECT_FALSE(fs::is_symlink(plat::storage_path(linked)));
        EXPECT_EQ(plat::file_read(linked), "link\n");
        fs::remove(outside);
    }
    plat::set_background_writes(false);
}

}  // namespace

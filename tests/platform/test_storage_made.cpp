// Writes whose text is made by the writer thread (a picture encoded off the frame): every read sees
// the made text as soon as the write is asked for, they keep their place among the other writes, and
// one that makes nothing leaves the file as it was. Each case runs with writes done at once and
// with writes queued.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/storage.h"
#include "tests/common/writes_at_once_or_queued.h"

namespace {

using MadeWrites = WritesAtOnceOrQueued;

TEST_P(MadeWrites, AReadSeesTheMadeTextAndTheWritesLandInTheOrderAsked) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> made_elsewhere{false};
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write_made("strip.png", [&]() -> std::optional<std::string> {
        made_elsewhere = std::this_thread::get_id() != caller;
        return std::string("made");
    }));
    EXPECT_TRUE(plat::file_exists("strip.png"));
    EXPECT_EQ(plat::file_read("strip.png"), "made");
    EXPECT_EQ(on_disk("strip.png"), "made");
    EXPECT_EQ(made_elsewhere.load(), GetParam());  // queued: made by the writer thread

    // A made write between two plain ones of the same name keeps its place.
    plat::hold_background_writer_for_tests(true);
    ASSERT_TRUE(plat::file_write("a.txt", "one"));
    ASSERT_TRUE(plat::file_write_made("a.txt", [] { return std::optional<std::string>("two"); }));
    EXPECT_EQ(plat::file_read("a.txt"), "two");
    ASSERT_TRUE(plat::file_write("a.txt", "three"));
    EXPECT_EQ(on_disk("a.txt"), "three");
}

TEST_P(MadeWrites, AWriteThatMakesNothingLeavesTheFileAsItWas) {
    ASSERT_TRUE(plat::file_write("strip.png", "old"));
    plat::drain_writes();
    const long failures = plat::write_failure_count();
    (void)plat::file_write_made("strip.png", [] { return std::optional<std::string>(); });
    (void)plat::file_write_made("fresh.png", [] { return std::optional<std::string>(); });
    EXPECT_EQ(plat::file_read("strip.png"), "old");
    EXPECT_EQ(on_disk("strip.png"), "old");
    EXPECT_EQ(on_disk("fresh.png"), "<missing>");
    EXPECT_EQ(plat::write_failure_count(), failures);
    // A refused name makes nothing and writes nothing.
    bool made = false;
    EXPECT_FALSE(plat::file_write_made("../out.png", [&] {
        made = true;
        return std::optional<std::string>("x");
    }));
    EXPECT_FALSE(made);
}

INSTANTIATE_TEST_SUITE_P(WritesAtOnceAndQueued, MadeWrites, ::testing::Bool());

}  // namespace

// A storage test run twice: with writes done at once, and with writes queued for the writer thread
// as the app does them (the parameter). Each test has an empty folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage.h"
#include "tests/common/temp_storage.h"

class WritesAtOnceOrQueued : public TempStorageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        plat::set_background_writes(GetParam());
    }
    void TearDown() override {
        plat::hold_background_writer_for_tests(false);
        plat::set_background_writes(false);
        TempStorageTest::TearDown();
    }
    // The file as it stands on the disk once the queue is written out, "<missing>" when there is none.
    std::string on_disk(const std::string& name) const {
        plat::drain_writes();
        std::ifstream f(dir_ + "/" + name, std::ios::binary);
        if (!f) return "<missing>";
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

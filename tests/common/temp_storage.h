// A test fixture that gives each test an empty storage folder of its own, removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage.h"

class TempStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/baccarat_storage_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(plat::set_storage_dir(dir_));
    }
    void TearDown() override {
        plat::set_fail_before_rename_for_tests(false);
        plat::set_storage_dir(".");
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

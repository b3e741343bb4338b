/*
 * Base fixture that brackets a test: SetUp swaps in a log sink that appends to log_, and TearDown
 * puts the earlier sink back. A derived SetUp has to call this one before it uses Path() or
 * expects Logged() to find anything.
 */
#pragma once
// A fresh folder per test, removed afterwards, and the log captured while the test runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace platform::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's names make the folder name distinct for tests running in
    // parallel processes.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("orbelia-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this, so it must be gone before the fixture is destroyed.
    engine::SetLogSink(previous_);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  bool Logged(const std::string& part) const {
    for (const auto& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir_;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previous_;
};

}  // namespace platform::testing

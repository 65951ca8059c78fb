/*
 * Gives a test its own settings folder under the temporary directory, then starts the console with
 * the headless back end. The folder and the two environment variables are set before InitConsole,
 * and TearDown deletes the folder again.
 */
#pragma once
// A fresh headless console for each test: default display settings, settings folder empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/back_end.h"
#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/keyboard.h"

class HeadlessConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("console_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("AUDIRA_CONFIG", folder_.c_str(), 1);
    setenv("AUDIRA_SYSTEM", (folder_ / "system").c_str(), 1);
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    console::OverrideDisplaySettings(console::TDisplaySettings{});
    console::InitConsole();
  }
  void TearDown() override {
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    // Empty functions replace what a test installed, such as a lambda that holds a pointer to the
    // fixture about to be destroyed.
    console::SetToneFunctions({}, {});
    std::filesystem::remove_all(folder_);
  }

  // Every code queued right now.
  static std::vector<int> TakeCodes() {
    // A two-code key fills two entries, 0 first.
    std::vector<int> codes;
    while (console::KeyWaiting()) codes.push_back(console::GetKey());
    return codes;
  }

  std::filesystem::path folder_;
};

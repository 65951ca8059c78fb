// The BRLTTY display's helper against listeners that are not a working daemon: one that never
// answers and one that hangs up at once. Showing a line never waits, and a failed connection is
// tried again only after the retry interval. (A real daemon is driven in tests/e2e.)
#include "platform/brltty_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/braille_server.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// BrlAPI's host ":N" is TCP port 4101 + N.
constexpr int kBrlapiBasePort = 4101;

class BrlttyDisplay : public ::testing::Test {
 protected:
  void StartListener(bool hang_up) {
    int number = 2000 + ::getpid() % 20000;
    folder_ = std::filesystem::temp_directory_path() / ("brltty_" + std::to_string(::getpid()));
    server_ = std::make_unique<braille_test::ListeningServer>(folder_, "listener", kBrlapiBasePort + number, hang_up);
    ASSERT_EQ(server_->port(), kBrlapiBasePort + number);
    setenv("BRLAPI_HOST", ("127.0.0.1:" + std::to_string(number)).c_str(), 1);
  }
  // Shows lines for a while, each call timed.
  Clock::duration ShowLinesFor(Clock::duration period) {
    Clock::duration slowest{};
    for (auto end = Clock::now() + period; Clock::now() < end; std::this_thread::sleep_for(20ms)) {
      auto start = Clock::now();
      platform::ShowOnBrlttyDisplay("Nome do arquivo: livro.txt", 18);
      slowest = std::max(slowest, Clock::now() - start);
    }
    return slowest;
  }
  void TearDown() override {
    platform::StopBrlttyDisplay();
    server_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::unique_ptr<braille_test::ListeningServer> server_;
  test_support::SavedEnvironment environment_{"BRLAPI_HOST"};
};

TEST_F(BrlttyDisplay, ADaemonThatNeverAnswersDelaysNothing) {
  StartListener(false);
  platform::StartBrlttyDisplay(1min);
  EXPECT_LT(ShowLinesFor(500ms), 50ms);
  EXPECT_EQ(server_->Connections(), 1);
  auto start = Clock::now();
  platform::StopBrlttyDisplay(200ms);
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(BrlttyDisplay, AFailedConnectionIsTriedAgainOnlyAfterTheInterval) {
  StartListener(true);
  platform::StartBrlttyDisplay(1min);
  ShowLinesFor(500ms);
  EXPECT_EQ(server_->Connections(), 1);
  platform::StopBrlttyDisplay();

  platform::StartBrlttyDisplay(100ms);
  ShowLinesFor(700ms);
  EXPECT_GE(server_->Connections(), 3);
}

}  // namespace

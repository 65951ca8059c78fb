/*
 * Tests how the engine functions pass calls on to the adapter of the current engine kind.
 * Recording adapters sit in the slots 3, 4, 54 and 5 and write to one shared list, so a test
 * compares the calls and their order across engines. EngineOpen sets the global EngineKind, which
 * later calls follow, so the fixture resets it after each test.
 */
#include "engines/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/event_loop.h"

namespace {

// Records the calls it gets; busy for a given number of strict questions after opening.
class RecordingAdapter : public engines::TEngineAdapter {
 public:
  explicit RecordingAdapter(std::string name) : name_(std::move(name)) {}
  bool Open(int voice, int rate, int pitch, const std::string& output_file) override {
    calls.push_back(name_ + ".open " + std::to_string(voice) + " " + std::to_string(rate) + " " +
                    std::to_string(pitch));
    return open_result;
  }
  void Speak(const std::string& text) override { calls.push_back(name_ + ".speak " + text); }
  bool IsBusy(bool strict) override {
    calls.push_back(name_ + (strict ? ".busy strict" : ".busy"));
    // Counts down at each question, strict or not: 2 gives true, true and then false. Below zero
    // it stays false, so a wait for silence ends.
    return busy_answers-- > 0;
  }
  void Stop() override { calls.push_back(name_ + ".stop"); }
  void Close() override { calls.push_back(name_ + ".close"); }

  // Static, so that a call reaching the wrong adapter shows up in the same list. It outlives a
  // test and is cleared in SetUp.
  static std::vector<std::string> calls;
  bool open_result = true;
  int busy_answers = 0;

 private:
  std::string name_;
};
std::vector<std::string> RecordingAdapter::calls;

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    RecordingAdapter::calls.clear();
    engines::InstallEngineAdapter(3, &own_);
    engines::InstallEngineAdapter(4, &dispatcher_);
    engines::InstallEngineAdapter(54, &voices54_);
    engines::InstallEngineAdapter(5, &voices_);
  }
  void TearDown() override {
    // The adapters are members of the fixture and die with it, so their pointers must leave the
    // slots first.
    for (int slot : {3, 4, 54, 5}) engines::InstallEngineAdapter(slot, nullptr);
    engines::EngineKind = 5;
  }
  RecordingAdapter own_{"own"}, dispatcher_{"speechd"}, voices54_{"v54"}, voices_{"v5"};
};

TEST_F(Dispatcher, RoutesByTheKindOfTheLastOpenAndSendsUnknownKindsToTheVoices) {
  struct Case {
    int kind;
    std::string adapter;
  };
  // The last four kinds have no slot of their own and go to slot 5, yet EngineKind keeps the
  // number that was asked for.
  const Case cases[] = {{3, "own"}, {4, "speechd"}, {54, "v54"}, {5, "v5"},
                        {0, "v5"},  {1, "v5"},      {6, "v5"},   {-7, "v5"}};
  for (const Case& c : cases) {
    RecordingAdapter::calls.clear();
    ASSERT_TRUE(engines::EngineOpen(1, 2, 3, "", c.kind));
    EXPECT_EQ(engines::EngineKind, c.kind);
    engines::EngineSpeak("ola");
    engines::EngineStop();
    engines::EngineClose();
    const std::string& a = c.adapter;
    EXPECT_EQ(RecordingAdapter::calls,
              (std::vector<std::string>{a + ".open 1 2 3", a + ".busy strict", a + ".speak ola",
                                        a + ".stop", a + ".close"}))
        << "kind " << c.kind;
  }
}

TEST_F(Dispatcher, BeforeAnyOpenEverythingGoesToTheVoices) {
  EXPECT_EQ(engines::EngineKind, 5);
  engines::EngineSpeak("x");
  EXPECT_FALSE(engines::EngineIsBusy(false));
  EXPECT_EQ(RecordingAdapter::calls, (std::vector<std::string>{"v5.speak x", "v5.busy"}));
}

TEST_F(Dispatcher, SuccessfulOpenWaitsUntilTheEngineIsIdle) {
  own_.busy_answers = 2;
  EXPECT_TRUE(engines::EngineOpen(0, 0, 0, "", 3));
  // Two busy answers take three questions: the third one gets false and ends the wait.
  EXPECT_EQ(RecordingAdapter::calls,
            (std::vector<std::string>{"own.open 0 0 0", "own.busy strict", "own.busy strict",
                                      "own.busy strict"}));
}

TEST_F(Dispatcher, FailedOpenReturnsAtOnceAndKeepsTheAskedKind) {
  dispatcher_.open_result = false;
  EXPECT_FALSE(engines::EngineOpen(2, 0, 0, "", 4));
  EXPECT_EQ(engines::EngineKind, 4);
  // No busy question follows the open, so a failed open does not wait.
  EXPECT_EQ(RecordingAdapter::calls, std::vector<std::string>{"speechd.open 2 0 0"});
}

TEST_F(Dispatcher, KindWithoutAdapterCannotBeOpened) {
  // An empty slot of a known kind does not fall back to the voices in slot 5: the open fails, and
  // later calls do nothing.
  engines::InstallEngineAdapter(54, nullptr);
  EXPECT_FALSE(engines::EngineOpen(1, 0, 0, "", 54));
  EXPECT_FALSE(engines::EngineIsBusy(true));
  engines::EngineSpeak("nada");
  EXPECT_TRUE(RecordingAdapter::calls.empty());
}

TEST_F(Dispatcher, BusyTestHandlesWaitingEventsFirst) {
  bool ran = false;
  platform::RunOnLoop([&ran] { ran = true; });
  // Nothing else in the test runs the loop, so the queued function can only have run inside this
  // call.
  engines::EngineIsBusy(false);
  EXPECT_TRUE(ran);
}

}  // namespace

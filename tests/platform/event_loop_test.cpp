/*
 * Exercises the event loop by calling HandleEvents on the test thread, once with a given timeout
 * or repeatedly through RunUntil. Timers, descriptor, signal and child watchers register a
 * callback when constructed, and the callbacks report back through captured locals. HandleEvents
 * is expected to return false when nothing was handled, which is how the tests show that a timer
 * or watcher no longer takes part.
 */
#include "platform/event_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Runs the loop until done() or the time is up.
template <typename Done>
bool RunUntil(Done done, std::chrono::milliseconds limit = 3000ms) {
  auto deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) HandleEvents(50);
  // Asked once more, so a condition met by the last HandleEvents still counts when the deadline
  // has just passed.
  return done();
}

TEST(EventLoop, TimersFireInDeadlineOrderAndCanRearm) {
  std::vector<int> fired;
  int repeats = 0;
  TTimer late(Clock::now() + 30ms, [&](TTimer&) { fired.push_back(2); });
  TTimer early(Clock::now() + 5ms, [&](TTimer&) { fired.push_back(1); });
  TTimer again(Clock::now(), [&](TTimer& timer) {
    // Runs 1 and 2 set a new deadline and run 3 does not, so repeats stops at 3.
    if (++repeats < 3) timer.SetDeadline(Clock::now() + 1ms);
  });
  TTimer disabled(Clock::time_point::max(), [&](TTimer&) { fired.push_back(99); });
  EXPECT_TRUE(RunUntil([&] { return fired.size() == 2 && repeats == 3; }));
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  EXPECT_FALSE(HandleEvents(0));
}

TEST(EventLoop, WaitEndsAtTheNearestTimerNotTheTimeout) {
  bool fired = false;
  TTimer timer(Clock::now() + 20ms, [&](TTimer&) { fired = true; });
  auto start = Clock::now();
  while (!fired) HandleEvents(5000);
  // The bound lies far above the timer's 20 ms and far below the 5000 ms timeout, so sleeping out
  // the timeout fails.
  EXPECT_LT(Clock::now() - start, 1000ms);
}

TEST(EventLoop, FdWatcherSeesDataAndLeavesOnDestruction) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string received;
  {
    TFdWatcher watcher(fds[0], TFdWatcher::kRead, [&](TFdWatcher& w, unsigned ready) {
      char buffer[16];
      ssize_t n = read(w.Fd(), buffer, sizeof buffer);
      if (n > 0) received.append(buffer, n);
    });
    EXPECT_FALSE(HandleEvents(0));
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    EXPECT_TRUE(RunUntil([&] { return received == "ab"; }));
  }
  ASSERT_EQ(write(fds[1], "c", 1), 1);
  // The byte "c" stays unread in the pipe, so a watcher still registered would be called here.
  EXPECT_FALSE(HandleEvents(20));
  EXPECT_EQ(received, "ab");
  close(fds[0]);
  close(fds[1]);
}

TEST(EventLoop, OtherThreadsWakeTheLoopAndHandWork) {
  int done_on_loop = 0;
  std::thread helper([&] {
    std::this_thread::sleep_for(20ms);
    PostWakeup(2980);
    RunOnLoop([&] { done_on_loop = 1; });
  });
  auto start = Clock::now();
  EXPECT_TRUE(RunUntil([&] { return done_on_loop == 1; }));
  helper.join();
  EXPECT_LT(Clock::now() - start, 2000ms);
  // Posted before RunOnLoop, the wakeup is already there once done_on_loop is 1; taking it also
  // clears it.
  EXPECT_EQ(TakeWakeups(2980), 1);
  EXPECT_EQ(TakeWakeups(2980), 0);
}

TEST(EventLoop, SignalRunsItsCallbackOnTheLoop) {
  int caught = 0;
  {
    TSignalWatcher watcher(SIGUSR1, [&] { ++caught; });
    // The watcher must exist by now, because the default action of SIGUSR1 ends the process.
    kill(getpid(), SIGUSR1);
    EXPECT_TRUE(RunUntil([&] { return caught == 1; }));
  }
  EXPECT_EQ(caught, 1);
}

TEST(EventLoop, ChildWatcherWakesWhenTheChildEnds) {
  pid_t pid = fork();
  if (pid == 0) {
    usleep(50 * 1000);
    // Leaves without running the exit handlers or flushing the buffers copied from the test
    // process.
    _exit(7);
  }
  ASSERT_GT(pid, 0);
  int status = -1;
  TChildWatcher watcher(pid, [&](int wait_status) { status = wait_status; });
  EXPECT_FALSE(watcher.Finished());
  auto start = Clock::now();
  EXPECT_TRUE(RunUntil([&] { return watcher.Finished(); }));
  EXPECT_LT(Clock::now() - start, 2000ms);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(WEXITSTATUS(watcher.WaitStatus()), 7);
}

TEST(EventLoop, CallbackMayDestroyItsOwnWatcher) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  auto* watcher = new TFdWatcher(fds[0], TFdWatcher::kRead, [&](TFdWatcher& w, unsigned) { delete &w; });
  (void)watcher;
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(HandleEvents(1000));
  // The "x" is still unread, yet nothing watches the pipe once the callback has deleted its
  // watcher.
  EXPECT_FALSE(HandleEvents(10));
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

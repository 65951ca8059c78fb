/*
 * Runs callbacks for descriptors, signals, posted work and timers from one poll call. Watchers
 * enter a list when constructed and leave it when destroyed; each HandleEvents pass waits, then
 * serves ready descriptors, caught signals, posted work and due timers, in that order. Signal
 * handlers and other threads reach the loop through the self-pipe, whose bytes end the wait. Only
 * the posted work and wake-up counts are locked, so watchers must be created, changed and
 * destroyed on the thread that runs the loop.
 */
#include "platform/event_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Never destroyed: watchers held in other modules' static state leave these lists during exit.
auto& fd_watchers = *new std::vector<TFdWatcher*>;
auto& timers = *new std::vector<TTimer*>;
auto& signal_watchers = *new std::vector<TSignalWatcher*>;

// Self-pipe: byte 0 is a wake-up from another thread, any other byte a caught signal.
int wake_read_fd = -1;
int wake_write_fd = -1;

std::mutex posted_mutex;
std::vector<std::function<void()>> posted_work;
std::map<int, int> posted_wakeups;
// Counts move here from posted_wakeups during a HandleEvents pass, so TakeWakeups sees a wake-up
// only after the loop has handled it.
std::map<int, int> handled_wakeups;

struct sigaction saved_actions[NSIG];

constexpr int kChildPollMs = 10;

std::once_flag self_pipe_once;

void EnsureSelfPipe() {
  std::call_once(self_pipe_once, [] {
    int fds[2];
    // Non-blocking at both ends: a signal handler must not stall on a full pipe, and draining
    // reads until the pipe is empty.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wake_read_fd = fds[0];
    wake_write_fd = fds[1];
  });
}

void WriteWakeByte(unsigned char byte) {
  if (wake_write_fd < 0) return;
  // A full pipe already guarantees a wake-up, so a failed write loses nothing.
  ssize_t ignored = write(wake_write_fd, &byte, 1);
  (void)ignored;
}

// Runs in signal context, so it only calls write, and it restores errno for the code it
// interrupted.
void OnSignal(int signal_number) {
  int saved_errno = errno;
  WriteWakeByte(static_cast<unsigned char>(signal_number));
  errno = saved_errno;
}

template <typename T>
void Unregister(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Compares addresses without dereferencing `item`, so it can be asked about a watcher that has
// been destroyed.
template <typename T>
bool Registered(const std::vector<T*>& list, T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

int MillisecondsUntil(Clock::time_point deadline) {
  auto now = Clock::now();
  if (deadline <= now) return 0;
  // Rounded up: with 0.3 ms left, a wait of 0 would make the loop spin until the deadline.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  // The cap, about 12 days, keeps the value within an int; a longer wait just takes another pass.
  return static_cast<int>(std::min<long long>(ms, 1 << 30));
}

// Drains the self-pipe; returns whether anything was in it and keeps the caught signals.
bool DrainSelfPipe(std::vector<int>& caught_signals) {
  unsigned char bytes[256];
  bool any = false;
  for (;;) {
    ssize_t n = read(wake_read_fd, bytes, sizeof bytes);
    if (n <= 0) break;
    any = true;
    for (ssize_t i = 0; i < n; ++i)
      if (bytes[i] != 0) caught_signals.push_back(bytes[i]);
  }
  return any;
}

}  // namespace

TFdWatcher::TFdWatcher(int fd, unsigned events, Callback callback)
    : fd_(fd), events_(events), callback_(std::move(callback)) {
  fd_watchers.push_back(this);
}

TFdWatcher::~TFdWatcher() { Unregister(fd_watchers, this); }

TTimer::TTimer(Clock::time_point deadline, Callback callback)
    : deadline_(deadline), callback_(std::move(callback)) {
  timers.push_back(this);
}

TTimer::~TTimer() { Unregister(timers, this); }

TSignalWatcher::TSignalWatcher(int signal_number, std::function<void()> callback)
    : signal_number_(signal_number), callback_(std::move(callback)) {
  EnsureSelfPipe();
  signal_watchers.push_back(this);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, &saved_actions[signal_number]);
}

TSignalWatcher::~TSignalWatcher() {
  Unregister(signal_watchers, this);
  sigaction(signal_number_, &saved_actions[signal_number_], nullptr);
}

TChildWatcher::TChildWatcher(int pid, std::function<void(int)> on_exit)
    : pid_(pid), on_exit_(std::move(on_exit)) {
  // A pidfd becomes readable when the process exits. Where the kernel refuses one, a timer polls
  // every kChildPollMs instead.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd_ >= 0) {
    fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
    fd_watcher_ = new TFdWatcher(pidfd_, TFdWatcher::kRead, [this](TFdWatcher&, unsigned) { Reap(); });
  } else {
    poll_timer_ = new TTimer(Clock::now(), [this](TTimer& timer) {
      Reap();
      if (!finished_) timer.SetDeadline(Clock::now() + std::chrono::milliseconds(kChildPollMs));
    });
  }
}

TChildWatcher::~TChildWatcher() {
  // The watcher goes before its descriptor is closed, so the loop never polls a closed or reused
  // number.
  delete fd_watcher_;
  delete poll_timer_;
  if (pidfd_ >= 0) close(pidfd_);
}

void TChildWatcher::Reap() {
  if (finished_) return;
  int status = 0;
  pid_t result = waitpid(pid_, &status, WNOHANG);
  // Zero means the child is still running.
  if (result == 0) return;
  finished_ = true;
  wait_status_ = result == pid_ ? status : 0;
  // An exited child's pidfd stays readable and would otherwise wake every later pass.
  if (fd_watcher_) fd_watcher_->SetEvents(0);
  if (poll_timer_) poll_timer_->Disable();
  if (on_exit_) on_exit_(wait_status_);
}

bool HandleEvents(int timeout_ms) {
  EnsureSelfPipe();

  Clock::time_point next_deadline = Clock::time_point::max();
  for (TTimer* timer : timers) next_deadline = std::min(next_deadline, timer->deadline_);
  int wait_ms = timeout_ms;
  // A negative timeout waits without limit and 0 does not wait. With a timer due in 120 ms,
  // timeouts of 500 and -1 both become 120, while 50 stays 50.
  if (next_deadline != Clock::time_point::max() && timeout_ms != 0) {
    int until_timer = MillisecondsUntil(next_deadline);
    wait_ms = timeout_ms < 0 ? until_timer : std::min(timeout_ms, until_timer);
  }
  {
    std::lock_guard<std::mutex> lock(posted_mutex);
    if (!posted_work.empty()) wait_ms = 0;
  }

  std::vector<pollfd> fds;
  std::vector<TFdWatcher*> polled;
  fds.push_back({wake_read_fd, POLLIN, 0});
  for (TFdWatcher* watcher : fd_watchers) {
    short events = 0;
    if (watcher->events_ & TFdWatcher::kRead) events |= POLLIN;
    if (watcher->events_ & TFdWatcher::kWrite) events |= POLLOUT;
    if (events == 0 || watcher->fd_ < 0) continue;
    fds.push_back({watcher->fd_, events, 0});
    polled.push_back(watcher);
  }

  int ready = poll(fds.data(), fds.size(), wait_ms);
  bool handled = false;

  std::vector<int> caught;
  // When a signal interrupts poll the result is negative and this pass skips the descriptors; the
  // signal's byte stays in the pipe for the next pass.
  if (ready > 0) {
    if (fds[0].revents & POLLIN) handled |= DrainSelfPipe(caught);
    for (size_t i = 0; i < polled.size(); ++i) {
      // Entry 0 is the self-pipe, so polled[i] belongs to fds[i + 1].
      short revents = fds[i + 1].revents;
      if (revents == 0) continue;
      TFdWatcher* watcher = polled[i];
      // An earlier callback in this pass may have destroyed this watcher.
      if (!Registered(fd_watchers, watcher)) continue;
      unsigned fired = 0;
      // Hang-ups and errors count as readable, so the owner learns of them from its next read.
      if (revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) fired |= TFdWatcher::kRead;
      if (revents & POLLOUT) fired |= TFdWatcher::kWrite;
      // A copy, so that a callback may destroy its own watcher.
      TFdWatcher::Callback callback = watcher->callback_;
      callback(*watcher, fired);
      handled = true;
    }
  }

  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(posted_mutex);
    for (auto& [message, count] : posted_wakeups) handled_wakeups[message] += count;
    posted_wakeups.clear();
    // Swapped out so that the work runs without the lock and may itself call RunOnLoop; what it
    // posts waits for the next pass.
    work.swap(posted_work);
  }
  for (int signal_number : caught) {
    std::vector<TSignalWatcher*> snapshot = signal_watchers;
    for (TSignalWatcher* watcher : snapshot) {
      if (!Registered(signal_watchers, watcher) || watcher->signal_number_ != signal_number) continue;
      std::function<void()> callback = watcher->callback_;
      callback();
      handled = true;
    }
  }
  for (auto& item : work) {
    item();
    handled = true;
  }

  auto now = Clock::now();
  // Collected first, because callbacks may add or remove timers while the list is being walked.
  std::vector<TTimer*> due;
  for (TTimer* timer : timers)
    if (timer->deadline_ <= now) due.push_back(timer);
  for (TTimer* timer : due) {
    // An earlier callback may have destroyed this timer or moved its deadline.
    if (!Registered(timers, timer) || timer->deadline_ > now) continue;
    // Disabled before the callback, so a timer fires once unless the callback sets a new deadline.
    timer->Disable();
    TTimer::Callback callback = timer->callback_;
    callback(*timer);
    handled = true;
  }
  return handled;
}

void PostWakeup(int message) {
  EnsureSelfPipe();
  {
    std::lock_guard<std::mutex> lock(posted_mutex);
    posted_wakeups[message] += 1;
  }
  // Written after the count is stored, so the pass this byte wakes finds it.
  WriteWakeByte(0);
}

void RunOnLoop(std::function<void()> work) {
  EnsureSelfPipe();
  {
    std::lock_guard<std::mutex> lock(posted_mutex);
    posted_work.push_back(std::move(work));
  }
  WriteWakeByte(0);
}

// Returns the handled count and resets it: three handled posts of one message give 3, then 0.
int TakeWakeups(int message) {
  std::lock_guard<std::mutex> lock(posted_mutex);
  auto it = handled_wakeups.find(message);
  if (it == handled_wakeups.end()) return 0;
  int count = it->second;
  handled_wakeups.erase(it);
  return count;
}

}  // namespace platform

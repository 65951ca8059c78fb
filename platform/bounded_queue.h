#pragma once
// A queue between two threads that holds at most a few items, so that a producer running ahead
// of its consumer waits instead of filling memory.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

template <typename T>
class TBoundedQueue {
 public:
  explicit TBoundedQueue(std::size_t capacity) : Capacity(capacity) {}

  // Waits for room, then adds the item; once the queue is closed, drops it at once.
  void Push(T item) {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return Closed || Items.size() < Capacity; });
    if (Closed) return;
    Items.push_back(std::move(item));
    Changed.notify_all();
  }

  // Waits for an item; nothing once the queue is closed and empty.
  std::optional<T> Pop() {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return Closed || !Items.empty(); });
    if (Items.empty()) return std::nullopt;
    T item = std::move(Items.front());
    Items.pop_front();
    Changed.notify_all();
    return item;
  }

  // No more items come: Pop gives what is left, then nothing; Push drops what it is given.
  void Close() {
    std::lock_guard lock(Mutex);
    Closed = true;
    Changed.notify_all();
  }

 private:
  const std::size_t Capacity;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<T> Items;
  bool Closed = false;
};

}  // namespace platform

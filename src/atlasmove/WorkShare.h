#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Work shared out over a few threads for the length of one call. The caller runs the first task;
// a task running anywhere may hand part of its work on while a thread would take it up, and
// threads start only then, so a small piece of work never starts one. No task waits on another,
// and every thread has ended when run returns.
class WorkShare {
 public:
  using Task = std::function<void()>;

  // At most most threads, the caller's included.
  explicit WorkShare(std::size_t most);
  WorkShare(const WorkShare&) = delete;
  WorkShare& operator=(const WorkShare&) = delete;
  ~WorkShare();

  // Runs first on the caller, then what was handed on, on the caller and the threads started,
  // until nothing is left; the first exception of any task is thrown again here.
  void run(const Task& first);
  // True when a task handed on now would be taken up at once: a thread waits for one, or another
  // may start.
  bool wanted() const {
    return queued_.load(std::memory_order_relaxed) <
           waiting_.load(std::memory_order_relaxed) + startable_.load(std::memory_order_relaxed);
  }
  // Queues task for the first thread free, starting one when none waits and another may start.
  void handOn(Task task);

 private:
  // Takes tasks until none is queued or running.
  void serve();

  std::mutex mutex_;
  std::condition_variable more_;
  std::deque<Task> tasks_;
  // Tasks queued or running.
  std::size_t active_ = 0;
  std::atomic<int> queued_{0};
  std::atomic<int> waiting_{0};
  // Threads that may still start: none once starting one failed.
  std::atomic<int> startable_;
  std::vector<std::thread> threads_;
  std::exception_ptr failure_;
};

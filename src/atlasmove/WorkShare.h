#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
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

  // Jobs 0 to count-1, each done once by the first thread that takes it. Held by every thread
  // that may take one: one that comes late finds every job taken, and does none.
  class Jobs {
   public:
    Jobs(std::size_t count, std::function<void(std::size_t)> job)
        : state_(count), job_(std::move(job)) {}
    std::size_t count() const { return state_.size(); }
    // Does job k unless another thread took it; false then.
    bool take(std::size_t k);
    // Returns once job k is done: done here, unless another thread took it.
    void await(std::size_t k);

   private:
    std::vector<std::atomic<int>> state_;  // 0: free, 1: being done, 2: done
    std::function<void(std::size_t)> job_;
  };
  // Hands jobs on to at most helpers threads that would take them up at once (all of them with
  // queued), each taking whatever job is free from the second on.
  void offer(const std::shared_ptr<Jobs>& jobs, std::size_t helpers, bool queued = false);
  // Does job(k) for each k below count, on this thread and threads that would help at once;
  // returns once every job is done.
  void together(std::size_t count, const std::function<void(std::size_t)>& job);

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

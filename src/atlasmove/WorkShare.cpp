/*
 * Works through a queue of tasks on the calling thread and on helpers started as work is handed
 * on. One mutex guards the queue and the count of unfinished tasks, and threads leave once that
 * count is zero. Numbered jobs are claimed through atomic states instead, with queued tasks only
 * bringing helpers to them.
 */
#include "atlasmove/WorkShare.h"

#include <system_error>

WorkShare::WorkShare(std::size_t most) : startable_(most > 1 ? int(most - 1) : 0) {}

WorkShare::~WorkShare() {
  // Joined by run already, unless it was cut short.
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void WorkShare::run(const Task& first) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Counts first as unfinished, or a helper done with its task could see zero and leave while
    // first may still hand on more.
    ++active_;
  }
  try {
    first();
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (--active_ == 0) more_.notify_all();
  }
  serve();
  // No task is left to start another thread.
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  if (failure_) std::rethrow_exception(failure_);
}

void WorkShare::handOn(Task task) {
  std::unique_lock<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
  ++active_;
  ++queued_;
  // With one thread waiting and two tasks queued, 1 < 2 starts another thread.
  if (waiting_ < queued_ && startable_ > 0) {
    try {
      threads_.emplace_back([this] { serve(); });
      --startable_;
    } catch (const std::system_error&) {
      // Fewer threads do the same work.
      startable_ = 0;
    }
  }
  lock.unlock();
  more_.notify_one();
}

void WorkShare::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!tasks_.empty()) {
      const Task task = std::move(tasks_.front());
      tasks_.pop_front();
      --queued_;
      lock.unlock();
      try {
        task();
      } catch (...) {
        lock.lock();
        if (!failure_) failure_ = std::current_exception();
        lock.unlock();
      }
      lock.lock();
      // Lowered only after the task has ended, so whatever it handed on is already counted.
      if (--active_ == 0) more_.notify_all();
    } else if (active_ == 0) {
      return;
    } else {
      ++waiting_;
      more_.wait(lock);
      --waiting_;
    }
  }
}

bool WorkShare::Jobs::take(std::size_t k) {
  int free = 0;
  if (!state_[k].compare_exchange_strong(free, 1)) return false;
  job_(k);
  state_[k] = 2;
  state_[k].notify_all();
  return true;
}

void WorkShare::Jobs::await(std::size_t k) {
  if (take(k)) return;
  for (int state; (state = state_[k].load()) != 2;) state_[k].wait(state);
}

void WorkShare::offer(const std::shared_ptr<Jobs>& jobs, std::size_t helpers, bool queued) {
  for (std::size_t n = 0; n < helpers && (queued || wanted()); ++n)
    handOn([jobs] {
      for (std::size_t k = 1; k < jobs->count(); ++k) jobs->take(k);
    });
}

void WorkShare::together(std::size_t count, const std::function<void(std::size_t)>& job) {
  const auto jobs = std::make_shared<Jobs>(count, job);
  offer(jobs, count - 1);
  // The caller does each job still free itself, so the work gets done even when no helper comes.
  for (std::size_t k = 0; k < count; ++k) jobs->await(k);
}

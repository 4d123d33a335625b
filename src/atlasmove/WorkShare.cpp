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

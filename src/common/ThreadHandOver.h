#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <utility>
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

#include <mutex>
#endif

// Work handed from one thread to another through Qt: a task started on a thread pool, and a
// call a worker queues for a receiver's thread (the main thread's event loop).
//
// Both travel inside Qt's library, which the thread checker does not see, so under the checker
// each hand-over also tells it the order: what the sender wrote before handing over comes
// before what the receiver reads after taking over. Other builds compile to the plain calls.
namespace ThreadHandOver {

#if defined(__SANITIZE_THREAD__)
inline char& mark() {
  static char m;
  return m;
}
inline std::mutex& queueLock() {
  static std::mutex lock;
  return lock;
}
#endif

// The sender's side of a hand-over the checker does not see.
inline void handOver() {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(&mark());
#endif
}
// The receiver's side, before it reads anything handed over.
inline void takeOver() {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(&mark());
#endif
}

// Starts a task on a pool.
template <typename F>
void start(QThreadPool& pool, F task) {
  std::function<void()> run = [task = std::move(task)]() mutable {
    takeOver();
    task();
  };
  handOver();
  pool.start(std::move(run));
}

// Queues a call for the receiver's thread. Under the checker the worker queues it while holding
// a lock that the call takes first on arrival: the call is made inside Qt, after the hand-over
// mark could be set, so only a lock held across the queuing shows the order.
template <typename F>
void post(QObject* receiver, F call) {
#if defined(__SANITIZE_THREAD__)
  std::lock_guard<std::mutex> queued(queueLock());
  QMetaObject::invokeMethod(
      receiver,
      [call = std::move(call)]() mutable {
        { std::lock_guard<std::mutex> arrived(queueLock()); }
        call();
      },
      Qt::QueuedConnection);
#else
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
#endif
}

}  // namespace ThreadHandOver

#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>
#if defined(__SANITIZE_THREAD__)
#include <mutex>
#endif

// A call a worker thread queues for the thread of a receiver (the main thread's event loop).
namespace QueuedCall {

#if defined(__SANITIZE_THREAD__)
// The call travels through Qt's event queue inside Qt's library, which the thread checker does
// not see. Under the checker the worker queues it while holding this lock, and the call takes
// the lock before it reads anything the worker wrote, which shows the checker the order.
inline std::mutex& handOverLock() {
  static std::mutex lock;
  return lock;
}
#endif

template <typename F>
void post(QObject* receiver, F call) {
#if defined(__SANITIZE_THREAD__)
  std::lock_guard<std::mutex> queued(handOverLock());
  QMetaObject::invokeMethod(
      receiver,
      [call = std::move(call)]() mutable {
        { std::lock_guard<std::mutex> arrived(handOverLock()); }
        call();
      },
      Qt::QueuedConnection);
#else
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
#endif
}

}  // namespace QueuedCall

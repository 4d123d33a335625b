/*
 * Hands out indices to a small thread pool, the calling thread included, through one shared atomic
 * counter, and returns once every worker has finished.
 */
#include "SideBySide.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace DemoAtlas {

bool sideBySide(size_t count, const std::function<bool(size_t, QString*)>& work, QString* error) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  auto worker = [&] {
    for (size_t i = next++; i < count && !failed; i = next++) {
      QString e;
      if (!work(i, &e)) {
        std::lock_guard<std::mutex> lock(errorLock);
        // Several calls can fail at the same time; the exchange lets just one of them write
        // *error.
        if (!failed.exchange(true)) *error = e;
      }
    }
  };
  const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  return !failed;
}

}  // namespace DemoAtlas

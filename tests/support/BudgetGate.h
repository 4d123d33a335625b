#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "canvas/DecodeBudget.h"

// Holds part of the decode budget, as a long decode would. It lets go by itself only after a
// generous while, so that a decode waiting behind it fails the test instead of hanging it.
class BudgetGate {
 public:
  explicit BudgetGate(qint64 bytes) : share_(DecodeBudget::shared().take(bytes)) {
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      lapsed_ = !opened_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
      share_.reset();
    });
  }
  ~BudgetGate() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
    watchdog_.join();
  }
  BudgetGate(const BudgetGate&) = delete;
  BudgetGate& operator=(const BudgetGate&) = delete;
  // True when the gate let go by itself: something waited behind it all that while.
  bool lapsed() {
    std::lock_guard lock(mutex_);
    return lapsed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  bool lapsed_ = false;
  std::optional<DecodeBudget::Share> share_;
  std::thread watchdog_;
};

#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

// A wait inside a benchmark that makes no progress for this long is a hang, not a measure: the
// run stops at once, naming what it waited for.
inline constexpr int kHangMs = 30000;

[[noreturn]] inline void benchmarkHung(const char* what) {
  std::fprintf(stderr, "Hung: %s made no progress for %d s\n", what, kHangMs / 1000);
  std::fflush(stderr);
  std::_Exit(3);
}

// Watches one wait: check() is called on each round with a count that grows as the work goes
// on (a constant for a wait on one thing), and stops the run once it has stood still too long.
class HangWatch {
 public:
  explicit HangWatch(const char* what) : what_(what) {}
  void check(qint64 progress) {
    if (progress != last_) {
      last_ = progress;
      bound_.setRemainingTime(kHangMs);
    }
    if (bound_.hasExpired()) benchmarkHung(what_);
  }

 private:
  const char* what_;
  qint64 last_ = -1;
  QDeadlineTimer bound_{kHangMs};
};

#pragma once

#include <cstdio>
#include <cstdlib>

// A wait inside a benchmark ends well within this bound: one that does not is a hang, not a
// measure, and the run stops at once, naming what it waited for.
inline constexpr int kHangMs = 30000;

[[noreturn]] inline void benchmarkHung(const char* what) {
  std::fprintf(stderr, "Hung: %s did not end within %d s\n", what, kHangMs / 1000);
  std::fflush(stderr);
  std::_Exit(3);
}

#include "support/SystemHooks.h"

#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {
std::function<int(int, int)>& flockHook() {
  static std::function<int(int, int)> h;
  return h;
}
std::function<int(int, off_t, int)>& seekHook() {
  static std::function<int(int, off_t, int)> h;
  return h;
}

// The system's own function of that name, after this program's.
template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

void SystemHooks::setFlock(std::function<int(int fd, int operation)> h) {
  flockHook() = std::move(h);
}

void SystemHooks::setSeek(std::function<int(int fd, off_t offset, int whence)> h) {
  seekHook() = std::move(h);
}

extern "C" int flock(int fd, int operation) noexcept {
  if (flockHook())
    if (const int error = flockHook()(fd, operation)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, int)>("flock");
  return real(fd, operation);
}

extern "C" off_t lseek(int fd, off_t offset, int whence) noexcept {
  if (seekHook())
    if (const int error = seekHook()(fd, offset, whence)) {
      errno = error;
      return -1;
    }
  static const auto real = next<off_t (*)(int, off_t, int)>("lseek");
  return real(fd, offset, whence);
}

/*
 * Stands in for several C library file calls by defining functions of the same names in the
 * program, which the dynamic linker finds before the library's. Each one consults its hook, if
 * set, then passes the call on to the next definition of that name. A non-zero answer from a hook
 * becomes errno with a result of -1, and the real call is not made; the read hook instead runs
 * after the read and cannot change its result. The hooks are process-wide and have no lock, so set
 * or clear one while no other thread may be making its call.
 */
#include "support/SystemHooks.h"

#include <dlfcn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
// A local static is built at first use, so a call made while other globals are still being
// initialised finds an empty hook, not an unbuilt one.
std::function<int(int, int)>& flockHook() {
  static std::function<int(int, int)> h;
  return h;
}
std::function<int(int, off_t, int)>& seekHook() {
  static std::function<int(int, off_t, int)> h;
  return h;
}

std::function<int(const char*, const char*, unsigned)>& renameat2Hook() {
  static std::function<int(const char*, const char*, unsigned)> h;
  return h;
}

std::function<int(int, const char*)>& statHook() {
  static std::function<int(int, const char*)> h;
  return h;
}

std::function<int(const char*)>& watchHook() {
  static std::function<int(const char*)> h;
  return h;
}

std::function<void(int, off_t, ssize_t)>& readHook() {
  static std::function<void(int, off_t, ssize_t)> h;
  return h;
}

// The system's own function of that name, after this program's.
template <typename Function>
Function next(const char* name) {
  // RTLD_NEXT searches past the object holding this code; a default lookup could find the wrapper
  // itself, which would then call itself without end.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

void SystemHooks::setFlock(std::function<int(int fd, int operation)> h) {
  flockHook() = std::move(h);
}

void SystemHooks::setSeek(std::function<int(int fd, off_t offset, int whence)> h) {
  seekHook() = std::move(h);
}

void SystemHooks::setRenameat2(
    std::function<int(const char* from, const char* to, unsigned flags)> h) {
  renameat2Hook() = std::move(h);
}

void SystemHooks::setStat(std::function<int(int dirFd, const char* name)> h) {
  statHook() = std::move(h);
}

void SystemHooks::setWatch(std::function<int(const char* path)> h) { watchHook() = std::move(h); }

void SystemHooks::setRead(std::function<void(int fd, off_t offset, ssize_t got)> h) {
  readHook() = std::move(h);
}

QByteArray SystemHooks::pathOf(int fd) {
  char target[4096];
  const ssize_t n =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
  // readlink adds no terminating zero, so the length has to come from n; a failure gives an empty
  // array.
  return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

namespace {
using Pread = ssize_t (*)(int, void*, size_t, off_t);

ssize_t readThenHook(Pread real, int fd, void* buffer, size_t count, off_t offset) {
  const ssize_t got = real(fd, buffer, count, offset);
  if (readHook()) {
    // The hook's own system calls may change errno, which the caller needs when got is -1. A pread
    // made inside the hook runs the hook again.
    const int saved = errno;
    readHook()(fd, offset, got);
    errno = saved;
  }
  return got;
}
}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  static const auto real = next<Pread>("pread");
  return readThenHook(real, fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  static const auto real = next<Pread>("pread64");
  return readThenHook(real, fd, buffer, count, offset);
}

extern "C" int flock(int fd, int operation) noexcept {
  // Calling an empty std::function throws, which would end the program in a noexcept function.
  // With a hook returning EINTR, flock gives -1 with errno EINTR and takes no lock.
  if (flockHook())
    if (const int error = flockHook()(fd, operation)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, int)>("flock");
  return real(fd, operation);
}

extern "C" off_t lseek(int fd, off_t offset, int whence) noexcept {
  // Seeks on every descriptor reach the hook, so it must pick out its file, for instance with
  // pathOf(fd).
  if (seekHook())
    if (const int error = seekHook()(fd, offset, whence)) {
      errno = error;
      return -1;
    }
  static const auto real = next<off_t (*)(int, off_t, int)>("lseek");
  return real(fd, offset, whence);
}

extern "C" int renameat2(int fromFd, const char* from, int toFd, const char* to,
                         unsigned flags) noexcept {
  // The hook does not get the two folder descriptors, so it cannot tell which folder a relative
  // path starts from.
  if (renameat2Hook())
    if (const int error = renameat2Hook()(from, to, flags)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return real(fromFd, from, toFd, to, flags);
}

extern "C" int inotify_add_watch(int fd, const char* path, uint32_t mask) noexcept {
  if (watchHook())
    if (const int error = watchHook()(path)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, const char*, uint32_t)>("inotify_add_watch");
  return real(fd, path, mask);
}

extern "C" int fstatat(int dirFd, const char* name, struct stat* st, int flags) noexcept {
  if (statHook())
    if (const int error = statHook()(dirFd, name)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return real(dirFd, name, st, flags);
}

extern "C" int fstatat64(int dirFd, const char* name, struct stat64* st, int flags) noexcept {
  // Shares its hook with fstatat, since the caller's build settings decide which of the two names
  // it calls.
  if (statHook())
    if (const int error = statHook()(dirFd, name)) {
      errno = error;
      return -1;
    }
  static const auto real = next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return real(dirFd, name, st, flags);
}

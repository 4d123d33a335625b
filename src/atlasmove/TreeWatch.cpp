#include "atlasmove/TreeWatch.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "atlasmove/FolderEntries.h"
#include "atlasmove/MoveSteps.h"

namespace {
// Every change that alters what a walk saw of an entry: its bytes, size, times, permissions or
// links, and the names in a folder.
constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// File systems on this machine's own disks and in its memory, whose every change the system
// tells; not one that other machines change (a network share) or a program of its own (FUSE).
bool toldEveryChange(unsigned long type) {
  switch (type) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case 0x7366746e:  // ntfs3
    case ISOFS_SUPER_MAGIC:
    case UDF_SUPER_MAGIC:
    case SQUASHFS_MAGIC:
    case EROFS_SUPER_MAGIC_V1:
    case 0x2fc12fc1:  // zfs
    case 0xca451a4e:  // bcachefs
      return true;
    default:
      return false;
  }
}
}  // namespace

TreeWatch::TreeWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) unsure_ = true;
}

TreeWatch::~TreeWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int TreeWatch::watch(int fd) {
  struct statfs fs {};
  if (fd_ < 0 || ::fstatfs(fd, &fs) != 0 ||
      !toldEveryChange(static_cast<unsigned long>(fs.f_type)) || ++folders_ > kMostFolders) {
    unsure_ = true;
    return -1;
  }
  // The very folder open, whatever its path names now.
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int wd = ::inotify_add_watch(fd_, path, kChanges | IN_ONLYDIR);
  if (wd < 0) {
    unsure_ = true;
    return wd;
  }
  const std::lock_guard<std::mutex> lock(watching_);
  watches_.push_back(wd);
  return wd;
}

bool TreeWatch::watchBeside(const QString& folder) {
  const FolderEntries::OpenFd open{
      ::open(MoveSteps::bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  struct stat st {};
  if (open.fd < 0 || ::fstat(open.fd, &st) != 0) {
    unsure_ = true;
    return false;
  }
  besideDevice_ = st.st_dev;
  besideWd_ = watch(open.fd);
  return besideWd_ >= 0;
}

void TreeWatch::items(const QStringList& paths) {
  for (const QString& path : paths) {
    names_.push_back(MoveSteps::bytesOf(QFileInfo(path).fileName()));
    struct stat st {};
    if (::lstat(MoveSteps::bytesOf(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode) &&
        st.st_dev != besideDevice_)
      unsure_ = true;
  }
}

void TreeWatch::listing(int fd) {
  // Where a folder walked is the one beside, its changes would count only of the items.
  const int wd = watch(fd);
  if (wd >= 0 && wd == besideWd_) unsure_ = true;
}

void TreeWatch::passedOver() { unsure_ = true; }

bool TreeWatch::ended() const {
  return ended_.load(std::memory_order_relaxed) || unsure_.load(std::memory_order_relaxed);
}

void TreeWatch::end() { ended_ = true; }

bool TreeWatch::unchanged() {
  if (fd_ < 0 || unsure_ || ended_) return false;
  alignas(struct inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // All told is read.
    if (n < 0) return errno == EAGAIN;
    if (n == 0) return false;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += ssize_t(sizeof(struct inotify_event) + event->len);
      // Beside the items, an entry that is none of them.
      if (event->wd == besideWd_ && event->len > 0 &&
          std::none_of(names_.begin(), names_.end(),
                       [event](const QByteArray& name) { return name == event->name; }))
        continue;
      // Anything else is a change, the queue overflowing and a watch gone with its folder too.
      return false;
    }
  }
}

void TreeWatch::unwatch() {
  const std::lock_guard<std::mutex> lock(watching_);
  // A folder reached twice has one watch.
  std::sort(watches_.begin(), watches_.end());
  watches_.erase(std::unique(watches_.begin(), watches_.end()), watches_.end());
  for (const int wd : watches_) ::inotify_rm_watch(fd_, wd);
  watches_.clear();
}

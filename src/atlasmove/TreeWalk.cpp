#include "atlasmove/TreeWalk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/FileTools.h"

namespace {
// Entries a count goes through on one thread before it shares any: a few hundred take less than
// starting a thread.
constexpr int kShareAfter = 256;
}  // namespace

// An open folder whose entries are being counted, held as long as any of them is.
struct TreeWalk::Folder {
  ItemTree::OpenFd fd;
  std::vector<std::string> names;  // in name order
  ItemTree::Counted* item;         // its children take the entries
  int depth;
  std::shared_ptr<const Folder> holder;  // none: the item itself
  Place place;

  Folder(int open, std::vector<std::string>&& entries, ItemTree::Counted& counted, int at,
         const std::shared_ptr<const Folder>& in)
      : fd(open), names(std::move(entries)), item(&counted), depth(at), holder(in) {}
  // Spelled out only when a count stops below it.
  std::string path() const { return holder ? holder->path() + '/' + item->name : item->name; }
};

TreeWalk::TreeWalk(bool seeing) : seeing_(seeing), share_(ItemTree::mostThreads()) {}

int TreeWalk::count(const QByteArray& path, ItemTree::Counted& item) {
  item = ItemTree::Counted();
  item.name = path.toStdString();
  top_ = &item.name;
  share_.run([&] { countAt(AT_FDCWD, path.constData(), item, 0, nullptr, 0); });
  return error_;
}

bool TreeWalk::countAt(int dirFd, const char* name, ItemTree::Counted& item, int depth,
                       const std::shared_ptr<const Folder>& holder, std::size_t index) {
  const auto stopHere = [&](int error) {
    stop(error, holder.get(), index);
    return false;
  };
  // What a walk that sees all notes and goes past; what stops a count.
  const auto unseen = [&](int error) {
    if (!seeing_) return stopHere(error);
    item.unseen = error;
    return true;
  };
  if (++entries_ > ItemTree::kMaxEntries) return stopHere(EFBIG);
  if (depth > FileTools::kMaxRemovalDepth) {
    if (!seeing_) return stopHere(ELOOP);
    ::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW);
    return unseen(ELOOP);
  }
  if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0) return unseen(errno);
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return ItemTree::readLink(dirFd, name, item.target) || unseen(errno);
  if (S_ISREG(mode)) return true;
  if (!S_ISDIR(mode)) return seeing_ || stopHere(ENOTSUP);
  ItemTree::OpenFd open{ItemTree::openFolder(dirFd, name)};
  if (open.fd < 0) return unseen(errno);
  std::vector<std::string> names;
  if (!ItemTree::entriesOf(open.fd, names)) return unseen(errno ? errno : EIO);
  item.children.resize(names.size());
  const auto folder = std::make_shared<Folder>(open.fd, std::move(names), item, depth, holder);
  open.fd = -1;  // the folder's now
  if (holder) {
    folder->place = holder->place;
    folder->place.push_back(std::uint32_t(index));
  }
  return countRange(folder, 0, folder->names.size());
}

bool TreeWalk::countRange(const std::shared_ptr<const Folder>& folder, std::size_t begin,
                          std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    if (stoppedBefore(*folder, i)) return false;
    if (end - i > 1 && entries_.load(std::memory_order_relaxed) > kShareAfter && share_.wanted()) {
      const std::size_t half = i + (end - i + 1) / 2;
      share_.handOn([this, folder, half, end] { countRange(folder, half, end); });
      end = half;
    }
    ItemTree::Counted& child = folder->item->children[i];
    child.name = folder->names[i];
    if (!countAt(folder->fd.fd, folder->names[i].c_str(), child, folder->depth + 1, folder, i))
      return false;
  }
  return true;
}

void TreeWalk::stop(int error, const Folder* holder, std::size_t index) {
  Place place;
  std::string path = *top_;
  if (holder) {
    place = holder->place;
    place.push_back(std::uint32_t(index));
    path = holder->path() + '/' + holder->names[index];
  }
  const std::lock_guard<std::mutex> lock(stopping_);
  if (stopped_ && !(place < stoppedPlace_)) return;
  stoppedPlace_ = std::move(place);
  error_ = error;
  stoppedAt_ = std::move(path);
  stopped_ = true;
}

bool TreeWalk::stoppedBefore(const Folder& holder, std::size_t index) {
  if (!stopped_.load(std::memory_order_acquire)) return false;
  const std::lock_guard<std::mutex> lock(stopping_);
  // Where the entry lies against where the count stopped, element by element; a place that
  // holds another comes before it.
  const Place& at = holder.place;
  const std::size_t length = at.size() + 1;
  for (std::size_t k = 0; k < stoppedPlace_.size(); ++k) {
    if (k == length) return false;  // below the entry
    const std::uint32_t here = k < at.size() ? at[k] : std::uint32_t(index);
    if (stoppedPlace_[k] != here) return stoppedPlace_[k] < here;
  }
  return stoppedPlace_.size() < length;
}

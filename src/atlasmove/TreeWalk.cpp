#include "atlasmove/TreeWalk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace {
// Names of a folder sorted on one thread at most: a larger folder's are sorted in parts side by
// side.
constexpr std::size_t kSortedAlone = 1024;
// Entries a count goes through on one thread before it shares any: a few hundred take less than
// starting a thread.
constexpr int kShareAfter = 256;
// Names of a large folder looked up together while the rest of it is read: the first batch is
// read before any is handed on, so a smaller folder is looked up as its entries are counted.
constexpr std::size_t kBatch = 1024;
}  // namespace

// An entry of a folder as read, with where it was looked up, if it was.
struct TreeWalk::Listed {
  std::string name;
  const struct stat* looked = nullptr;
  bool operator<(const Listed& other) const { return name < other.name; }
};

// Names of a large folder read together, looked up by the first thread that takes them.
struct TreeWalk::Batch {
  std::vector<std::string> names;
  std::vector<struct stat> st;
  std::vector<char> found;
  std::atomic<int> state{0};  // 0: free, 1: being looked up, 2: looked up, 3: left to the count

  void lookUp(int fd) {
    int free = 0;
    if (!state.compare_exchange_strong(free, 1)) return;
    st.resize(names.size());
    found.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      found[i] = ::fstatat(fd, names[i].c_str(), &st[i], AT_SYMLINK_NOFOLLOW) == 0;
    state = 2;
    state.notify_all();
  }
  // Once this returns, no thread looks anything up in it.
  void settle() {
    int free = 0;
    if (state.compare_exchange_strong(free, 3)) return;
    for (int now; (now = state.load()) == 1;) state.wait(now);
  }
};

// An open folder whose entries are being counted, held as long as any of them is.
struct TreeWalk::Folder {
  FolderEntries::OpenFd fd;
  std::vector<const struct stat*> looked;       // by name, as looked up while read; none: not
  std::vector<std::shared_ptr<Batch>> batches;  // where they were looked up
  Entry* item;                                  // its children take the entries
  int depth;
  std::shared_ptr<const Folder> holder;  // none: the item itself
  Place place;
  // The next entry no thread has taken yet.
  mutable std::atomic<std::size_t> next{0};

  Folder(int open, std::vector<Listed>&& entries, std::vector<std::shared_ptr<Batch>>&& read,
         Entry& counted, int at, const std::shared_ptr<const Folder>& in)
      : fd(open), batches(std::move(read)), item(&counted), depth(at), holder(in) {
    // The children take the names, in name order, in one pass over them.
    counted.children.reserve(entries.size());
    if (!batches.empty()) looked.reserve(entries.size());
    for (Listed& entry : entries) {
      counted.children.emplace_back().name = std::move(entry.name);
      if (!batches.empty()) looked.push_back(entry.looked);
    }
  }
  std::size_t size() const { return item->children.size(); }
  // Spelled out only when a count stops below it.
  std::string path() const { return holder ? holder->path() + '/' + item->name : item->name; }
};

TreeWalk::TreeWalk(const Limits& limits, Watcher* watcher)
    : limits_(limits), watcher_(watcher), share_(limits.threads) {}

int TreeWalk::count(const QByteArray& path, Entry& item) {
  item = Entry();
  item.name = path.toStdString();
  top_ = &item.name;
  share_.run([&] { countAt(AT_FDCWD, path.constData(), item, 0, nullptr, 0); });
  return error_;
}

bool TreeWalk::countAt(int dirFd, const char* name, Entry& item, int depth,
                       const std::shared_ptr<const Folder>& holder, std::size_t index,
                       const struct stat* looked) {
  const auto stopHere = [&](int error) {
    stop(error, holder.get(), index);
    return false;
  };
  // What a walk that sees all notes and goes past; what stops a count.
  const auto unseen = [&](int error) {
    if (!limits_.seeing) return stopHere(error);
    item.unseen = error;
    return true;
  };
  // A folder noted without its entries listed: a change in it is not told.
  const auto unlisted = [&](int error) {
    if (watcher_) watcher_->passedOver();
    return unseen(error);
  };
  if (watcher_ && watcher_->ended()) return stopHere(ECANCELED);
  if (++entries_ > limits_.mostEntries) return stopHere(EFBIG);
  if (depth > limits_.deepest) {
    if (!limits_.seeing) return stopHere(ELOOP);
    ::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW);
    return unlisted(ELOOP);
  }
  // A file looked up while its folder was read is counted; anything else is looked at again.
  if (looked && S_ISREG(looked->st_mode))
    item.st = *looked;
  else if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0)
    return unseen(errno);
  const mode_t mode = item.st.st_mode;
  // What is mounted on an entry other than a folder changes where its folder's watch sees nothing.
  if (watcher_ && holder && !S_ISDIR(mode) && item.st.st_dev != holder->item->st.st_dev)
    watcher_->passedOver();
  if (S_ISREG(mode)) return true;
  if (S_ISLNK(mode)) return FolderEntries::readLink(dirFd, name, item.target) || unseen(errno);
  if (!S_ISDIR(mode)) return limits_.seeing || stopHere(ENOTSUP);
  FolderEntries::OpenFd open{FolderEntries::openFolder(dirFd, name)};
  if (open.fd < 0) return unlisted(errno);
  if (watcher_) {
    // Looked at again once watched, so that whatever changes it after the look is told.
    watcher_->listing(open.fd);
    if (::fstat(open.fd, &item.st) != 0) return unlisted(errno);
  }
  std::vector<Listed> entries;
  std::vector<std::shared_ptr<Batch>> batches;
  if (!listEntries(open.fd, entries, batches)) return unlisted(errno ? errno : EIO);
  sortNames(entries);
  const auto folder = std::make_shared<Folder>(open.fd, std::move(entries), std::move(batches),
                                               item, depth, holder);
  open.fd = -1;  // the folder's now
  if (holder) {
    folder->place = holder->place;
    folder->place.push_back(std::uint32_t(index));
  }
  // Open to threads that would help while it has entries to take.
  const bool shared = folder->size() > 1;
  if (shared) {
    const std::lock_guard<std::mutex> lock(opening_);
    open_.push_back(folder);
  }
  const bool on = countEntries(folder);
  if (shared) {
    const std::lock_guard<std::mutex> lock(opening_);
    open_.erase(std::find(open_.begin(), open_.end(), folder));
  }
  return on;
}

bool TreeWalk::listEntries(int fd, std::vector<Listed>& entries,
                           std::vector<std::shared_ptr<Batch>>& batches) {
  auto batch = std::make_shared<Batch>();
  const bool listed = FolderEntries::entriesListed(fd, [&](const char* name) {
    if (batch->names.empty()) batch->names.reserve(kBatch);
    batch->names.emplace_back(name);
    if (batch->names.size() < kBatch) return;
    // Looked up while the rest is read, where a thread would take it up at once; none past
    // what a count may go through.
    if (!batches.empty() && (batches.size() + 1) * kBatch <= std::size_t(limits_.mostEntries) &&
        share_.wanted())
      share_.handOn([batch, fd] { batch->lookUp(fd); });
    batches.push_back(std::move(batch));
    batch = std::make_shared<Batch>();
  });
  const int error = listed ? 0 : errno;
  // No thread looks up anything of this folder from here on.
  for (const std::shared_ptr<Batch>& read : batches) read->settle();
  if (!batch->names.empty()) batches.push_back(std::move(batch));
  std::size_t total = 0;
  for (const std::shared_ptr<Batch>& read : batches) total += read->names.size();
  entries.reserve(total);
  for (const std::shared_ptr<Batch>& read : batches) {
    const bool looked = read->state == 2;
    for (std::size_t i = 0; i < read->names.size(); ++i)
      entries.push_back(
          {std::move(read->names[i]), looked && read->found[i] ? &read->st[i] : nullptr});
    read->names = {};
  }
  // Only those looked up are kept.
  batches.erase(std::remove_if(batches.begin(), batches.end(),
                               [](const std::shared_ptr<Batch>& read) { return read->state != 2; }),
                batches.end());
  errno = error;
  return error == 0;
}

void TreeWalk::sortNames(std::vector<Listed>& names) {
  const std::size_t parts = std::min(limits_.threads, names.size() / kSortedAlone);
  if (parts < 2) {
    std::sort(names.begin(), names.end());
    return;
  }
  // Parts sorted side by side, then merged in pairs, each round's merges side by side.
  std::vector<std::vector<Listed>::iterator> bounds(parts + 1);
  for (std::size_t p = 0; p <= parts; ++p)
    bounds[p] = names.begin() + std::ptrdiff_t(names.size() * p / parts);
  share_.together(parts, [&](std::size_t p) { std::sort(bounds[p], bounds[p + 1]); });
  for (std::size_t width = 1; width < parts; width *= 2)
    share_.together((parts - width + 2 * width - 1) / (2 * width), [&](std::size_t k) {
      const std::size_t p = k * 2 * width;
      std::inplace_merge(bounds[p], bounds[p + width], bounds[std::min(p + 2 * width, parts)]);
    });
}

bool TreeWalk::countEntries(const std::shared_ptr<const Folder>& folder) {
  const std::size_t n = folder->size();
  for (std::size_t i; (i = folder->next++) < n;) {
    if (stoppedBefore(*folder, i)) return false;
    if (n - i > 2 && entries_.load(std::memory_order_relaxed) > kShareAfter && share_.wanted())
      share_.handOn([this] { help(); });
    Entry& child = folder->item->children[i];
    const struct stat* looked = folder->looked.empty() ? nullptr : folder->looked[i];
    if (!countAt(folder->fd.fd, child.name.c_str(), child, folder->depth + 1, folder, i, looked))
      return false;
  }
  return true;
}

void TreeWalk::help() {
  for (;;) {
    std::shared_ptr<const Folder> folder;
    {
      const std::lock_guard<std::mutex> lock(opening_);
      // The outermost folder with entries left: the most below each of them.
      for (const std::shared_ptr<const Folder>& open : open_)
        if (open->next < open->size() && (!folder || open->depth < folder->depth)) folder = open;
    }
    if (!folder) return;
    countEntries(folder);
  }
}

void TreeWalk::stop(int error, const Folder* holder, std::size_t index) {
  // What comes after the stop is not looked at.
  if (watcher_) watcher_->passedOver();
  Place place;
  std::string path = *top_;
  if (holder) {
    place = holder->place;
    place.push_back(std::uint32_t(index));
    path = holder->path() + '/' + holder->item->children[index].name;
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

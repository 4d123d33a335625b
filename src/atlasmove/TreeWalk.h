#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "atlasmove/FolderEntries.h"
#include "atlasmove/WorkShare.h"

// One count of an item with everything below it, without following a link, shared out over a few
// threads wherever its entries lie: whether a picture folder holds its pictures spread over many
// series folders, all in one, or in one series folder's subfolders. Each open folder's entries
// are taken one by one by any thread that helps with it, and a thread that would help takes the
// outermost folder with entries left. The result is that of counting in name order on one
// thread: what stops the count is the first entry in that order that stops it, and the entries
// after it are left.
class TreeWalk {
 public:
  // An entry as counted: a file, a link, or a folder with everything in it.
  struct Entry {
    std::string name;  // in its folder; the whole path for the item itself
    struct stat st {};
    std::string target;           // a link's
    std::vector<Entry> children;  // a folder's, in name order
    // What kept a walk that sees all from going into or past the entry: an error number; 0 for
    // none.
    int unseen = 0;
  };
  // How far a count goes, and on how many threads.
  struct Limits {
    // Goes on past what no count gets through (an entry neither file, folder nor link, a folder
    // that cannot be read or lies too deep, an entry that vanished), noting it where it is.
    bool seeing = false;
    // Entries counted at most: one more stops the count with EFBIG.
    int mostEntries = 0;
    // Folders gone into below the item at most: one deeper stops a count with ELOOP.
    int deepest = 0;
    std::size_t threads = 1;
  };
  // Told of what a walk looks at, so that what changes after its look can be known; called from
  // any of the walk's threads.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    // The open folder fd, before its entries are listed; its own entry is looked at again after
    // this.
    virtual void listing(int fd) = 0;
    // What the walk takes without looking at it through a folder listed: a folder it does not
    // list, an entry on another device than its folder (what is mounted there), or all it left
    // once it stopped.
    virtual void passedOver() = 0;
    // True once the walk is no longer wanted: it stops with ECANCELED.
    virtual bool ended() const = 0;
  };

  explicit TreeWalk(const Limits& limits, Watcher* watcher = nullptr);
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Counts the entry at path into item, whose name is path; 0, or the error number of the entry
  // that stopped the count.
  int count(const QByteArray& path, Entry& item);
  // The path of the entry that stopped the count; empty when none did.
  const std::string& stoppedAt() const { return stoppedAt_; }

 private:
  struct Folder;
  struct Listed;
  struct Batch;
  // An entry's index in its folder, and its folder's in its own, up to the item: the order of
  // these is the order of counting on one thread.
  using Place = std::vector<std::uint32_t>;

  // Counts the entry name of the open folder dirFd into item; false when the count stops there
  // or below. holder and index say where it lies (none: the item itself).
  // looked: the entry as looked up while its folder was read, if it was.
  bool countAt(int dirFd, const char* name, Entry& item, int depth,
               const std::shared_ptr<const Folder>& holder, std::size_t index,
               const struct stat* looked = nullptr);
  // Reads the names of the open folder fd into entries, as FolderEntries::entriesListed does; a
  // large folder's entries are looked up by threads that would help while the rest is read, into
  // batches. False with errno when the folder cannot be read.
  bool listEntries(int fd, std::vector<Listed>& entries,
                   std::vector<std::shared_ptr<Batch>>& batches);
  // Sorts entries by name as FolderEntries::entriesOf does, a large folder's in parts on several
  // threads.
  void sortNames(std::vector<Listed>& entries);
  // Takes the entries of folder one by one, while any is left, and counts each into its item's
  // children; false when the count stopped on one of them or before them.
  bool countEntries(const std::shared_ptr<const Folder>& folder);
  // Counts entries of the open folders while any is left, the outermost first.
  void help();
  // Notes that the entry index of holder stopped the count with error; the first in counting
  // order is kept.
  void stop(int error, const Folder* holder, std::size_t index);
  // True when an entry before the entry index of holder stopped the count.
  bool stoppedBefore(const Folder& holder, std::size_t index);

  const Limits limits_;
  Watcher* const watcher_;
  std::atomic<int> entries_{0};
  WorkShare share_;
  const std::string* top_ = nullptr;  // the item's path
  std::mutex opening_;
  std::vector<std::shared_ptr<const Folder>> open_;  // being counted, of more than one entry
  std::atomic<bool> stopped_{false};
  std::mutex stopping_;
  Place stoppedPlace_;
  int error_ = 0;
  std::string stoppedAt_;
};

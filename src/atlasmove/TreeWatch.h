#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

#include "atlasmove/TreeWalk.h"

// What changes, after a walk looked at it, in the folders it listed, and of its items in the
// folder they lie in, as the system tells it: a file written, cut short or given other times or
// permissions, an entry made, removed or renamed, a folder removed, moved or unmounted. It is sure
// only where the system tells every change: a folder it could not watch (on a file system that
// other machines or a program of its own change, or once the user's watches ran out) or that the
// walk did not list leaves it unsure. Changes made through a name outside what it watches (a hard
// link elsewhere) are not told.
class TreeWatch : public TreeWalk::Watcher {
 public:
  // Folders one watch follows at most: more than an atlas's picture folder holds, and few enough
  // to leave the user's other programs the watches the system grants them.
  static constexpr int kMostFolders = 8192;

  TreeWatch();
  ~TreeWatch() override;
  TreeWatch(const TreeWatch&) = delete;
  TreeWatch& operator=(const TreeWatch&) = delete;

  // Watches the folder the items lie in (links followed), before they are looked for there; a
  // change there counts only where it is of one of them (items). False when it cannot be watched.
  bool watchBeside(const QString& folder);
  // The items in that folder, by their paths. One other than a folder counts only on that
  // folder's own device: what is mounted on it changes where no watch sees.
  void items(const QStringList& paths);

  void listing(int fd) override;
  void passedOver() override;
  bool ended() const override;

  // Ends the walk watched, which then stands for nothing.
  void end();
  // True while every folder walked was watched and nothing watched has changed since: what the
  // system has told so far is read.
  bool unchanged();
  // Gives every watch back to the system, once the walk has ended: the system lets go of them
  // without a wait, which closing the watch with them would have.
  void unwatch();

 private:
  // Watches the open folder fd; the watch's number, or -1 when it cannot (unsure from then on).
  int watch(int fd);

  int fd_;
  int besideWd_ = -1;
  dev_t besideDevice_ = 0;
  std::vector<QByteArray> names_;
  std::mutex watching_;
  std::vector<int> watches_;
  std::atomic<int> folders_{0};
  std::atomic<bool> unsure_{false};
  std::atomic<bool> ended_{false};
};

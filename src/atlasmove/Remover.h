#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <functional>
#include <optional>
#include <string>

#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportCopy.h"

// Removes a source as its copy holds it: walks the source and its copy side by side through open
// folders, never through a link; each item goes only as ProvenRemoval proves it (RemovalProof),
// and each step that changes the disk is one the step hook sees. What a removal cut off at an
// earlier start left under a private name is finished as it is met: it goes where the copy's item
// of its name proves it, and otherwise is put back under its name, or kept visibly beside it.
class Remover {
 public:
  SupportCopy::Removal result;
  // Only looks: what would be left, nothing removed.
  bool dryRun = false;
  // A file that holds the first bytes of the copy's goes too.
  bool beginnings = false;
  // Only what a removal cut off at an earlier start left under private names is acted on, and
  // goes only with mayRemove.
  bool cutOnly = false;
  bool mayRemove = true;
  // Runs once, just before the first item is renamed to its private name: an error number it
  // returns ends the removal there, with nothing renamed.
  std::function<int()> beforeFirst;

  // One side of the walk: an entry of an open folder (none: name is null), and its path as shown.
  struct At {
    int dir = -1;
    const char* name = nullptr;
    QByteArray path;
  };
  // What the copy holds byte for byte of item goes. With own, the item has a name of its own
  // already (a removal cut off gave it one), which stands for whose where that is known better
  // than the name says. False when a step failed, which ends the walk.
  bool copied(const At& item, const At& copy, int depth, bool own = false,
              std::optional<std::string> whose = std::nullopt);
  // Puts back under its name what a removal cut off left under a private name anywhere below the
  // folder item, which no copy stands beside to prove it (kept visibly beside its name where
  // that is taken); nothing else is touched. False when a step failed, which ends the walk.
  bool restoreWithin(const At& item, int depth);

 private:
  // The item as looked at, and what its removal stands on.
  struct Looked {
    struct stat st {};
    struct stat there {};  // the copy's item
    bool own = false;
    // Under a private name a removal gave it (cutOf then says whose), as against a hidden name a
    // settling gives a copy going back.
    bool cutOff = false;
    std::optional<std::string> whose;
    std::optional<std::string> cutOf;
  };
  // Prove: each kind as its copy proves it.
  bool link(const At& item, const At& copy, const Looked& l);
  bool file(const At& item, const At& copy, const Looked& l);
  bool folder(const At& item, const At& copy, int depth, const Looked& l);
  bool removeFolder(const At& item, int fd, const Looked& l);
  // Finish a cut removal: a child under a private name, held against the copy's item of the name
  // it was given that for.
  bool privateChild(int folder, const std::string& child, const QByteArray& path, int copyFolder,
                    const QByteArray& copyPath, std::vector<std::string>& copyNames,
                    bool& copyListed, int depth);
  // What an earlier start kept visibly as name in the folder at path, as the name it was put back
  // under (among names, its entries) was taken, is told as kept so when the copy holds no item of
  // that name: the item under the name it was kept beside came after it.
  void keptBeside(const std::vector<std::string>& names, const std::string& name,
                  const QByteArray& path, int copyFolder);
  // Put back: what lies under a private name and is not to go now goes back under the name it
  // stands for (whose), or, where that is taken or not known, is kept beside it visibly.
  bool restored(const At& item, const std::optional<std::string>& whose, int depth = 0);

  // Before an unlink of a removal left off at an earlier start, its copy is on disk.
  bool copyOnDisk(const At& copy) const;
  // The one call beforeFirst gets.
  std::function<int()> firstRename();

  bool left(const QByteArray& path);
  bool failed(int error, const QByteArray& path);
  bool unread(const QByteArray& unreadPath, int error, const QByteArray& path = {});
  // The same of a path already shown readably.
  bool leftShown(const QString& path);
  bool gone(int error, const QByteArray& path);
  // What a proven removal did: the item went, or stays (kept under another name when something
  // else took its name meanwhile), or the removal failed.
  bool removal(const ProvenRemoval::Result& r, const QByteArray& path, const Looked& l);

  // Entries the walks that put private names back have looked at, however many folders hold.
  int restoreWalked_ = 0;
};

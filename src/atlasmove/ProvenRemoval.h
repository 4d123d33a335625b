#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

// The one way the viewer removes what it did not make in the same start (a copied source, a copy
// going back, what a move left): the item is first renamed to a name of its own in its folder,
// never replacing anything, and only what is then proven under that name to be the very item
// meant is unlinked. A look at a name and an unlink by that name are two acts; between them
// another program may put its own file there, which the rename takes away with it and the proof
// then turns back. Whatever else is found goes back under its name, never replacing anything, or,
// where that name was taken meanwhile, is kept under a visible name of its own beside it.
namespace ProvenRemoval {
struct Result {
  int error = 0;         // of the step that failed; 0 when none did
  bool removed = false;  // the item meant was found and unlinked
  bool gone = false;     // nothing had the name any more
  // Where what else was found under the name is kept, when it could not go back there (shown
  // readably); empty otherwise.
  QString keptAs;
};

// Whether what lies under the private name of the open folder dirFd, as st, is the item meant.
using Proof = std::function<bool(int dirFd, const char* privateName, const struct stat& st)>;

// Removes the entry name of the open folder dirFd (shown as the path shown) as a proven item:
// after the step hook's "remove <shown>", renamed to its private name, proven there, and, after
// the hook's "discard <private path>", unlinked (a folder only while it is empty) while a last
// look finds it as proven and stillSo holds (what else the proof rests on, looked at again).
// With ownName, the entry has a name of its own already and is proven where it is; anything else
// found there goes back under the name its private name says, or, when it says none, stays.
Result remove(int dirFd, const char* name, const QByteArray& shown, const Proof& proof,
              bool ownName = false, const std::function<bool()>& stillSo = {});

// Removes the regular file name of folder that the viewer wrote at some start, proven by what it
// holds: says(its bytes, read whole within maxBytes). A name of its own is recognised as one.
Result removeFile(const QString& folder, const QString& name, qint64 maxBytes,
                  const std::function<bool(const QByteArray& bytes)>& says);

// The private name a removal gives name: ".<name>.divevazud-discard", a number after it when that
// is taken; a name without the entry's own where that would be too long.
std::string privateName(const std::string& name, int n);
// The first private name of the item at path, as a path beside it.
QString privatePath(const QString& path);
// The name whose private name entry is, when it is one and says; none otherwise.
std::optional<std::string> privateOf(const std::string& entry);
// True for any private name a removal gives, whether or not it says whose it is.
bool isPrivateName(const std::string& entry);
}  // namespace ProvenRemoval

#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // Its name in that folder.
  std::string keptEntry;
};

// Whether what lies under the private name of the open folder dirFd, as st, is the item meant.
using Proof = std::function<bool(int dirFd, const char* privateName, const struct stat& st)>;

// Removes the entry name of the open folder dirFd (shown as the path shown) as a proven item:
// after the step hook's "remove <shown>", renamed to its private name, proven there, and, after
// the hook's "discard <private path>", unlinked (a folder only while it is empty) while a last
// look finds it as proven and stillSo holds (what else the proof rests on, looked at again).
// With ownName, the entry has a name of its own already and is proven where it is; anything else
// found there goes back under the name its private name says (ownOf, where the caller knows it
// better, as of a long name), or, when it says none, stays. beforeRename runs just before the
// entry is renamed, after the hook: an error number it returns ends the removal there.
Result remove(int dirFd, const char* name, const QByteArray& shown, const Proof& proof,
              bool ownName = false, const std::function<bool()>& stillSo = {},
              const std::optional<std::string>& ownOf = std::nullopt,
              const std::function<int()>& beforeRename = {});
// Puts what lies under the private name entry of dirFd back under name, never replacing
// anything; where name is taken, or unknown (none), keeps it beside it under the first free
// visible name "<name> (not removed)", numbered, of which keptAs then tells (shown is the path
// of the private entry).
Result restore(int dirFd, const char* entry, const std::optional<std::string>& name,
               const QByteArray& shown);

// Removes the regular file name of folder that the viewer wrote at some start, proven by what it
// holds: says(its bytes, read whole within maxBytes). A name of its own is recognised as one.
Result removeFile(const QString& folder, const QString& name, qint64 maxBytes,
                  const std::function<bool(const QByteArray& bytes)>& says);

// The private name a removal gives name: ".<name>.divevazud-discard", a number after it when that
// is taken. Where that would be too long for a name, ".<start>~<digest>.divevazud-discard-long":
// the name's first bytes and a digest of all of it, which tells it from every other name of the
// folder it lies in.
std::string privateName(const std::string& name, int n);
// The first private name of the item at path, as a path beside it.
QString privatePath(const QString& path);
// The name whose private name entry is, when it is one and says it whole; none otherwise.
std::optional<std::string> privateOf(const std::string& entry);
// True when entry is a private name removal gives name, whatever its number.
bool isPrivateNameOf(const std::string& entry, const std::string& name);
// The name among names (the entries of a folder) whose private name entry is; none when no
// name there has it.
std::optional<std::string> privateOfAmong(const std::string& entry,
                                          const std::vector<std::string>& names);
// True for any private name a removal gives, whether or not it says whose it is.
bool isPrivateName(const std::string& entry);
// True for the private name an earlier viewer gave every name too long for its own, without a
// word of whose it is (".divevazud-discard", perhaps numbered).
bool isNamelessPrivateName(const std::string& entry);
// What entry, a private name whose item is not known by its whole name, is kept visibly as:
// the first bytes of the name it tells, or a name of its own where it tells none.
std::string visibleBaseOf(const std::string& entry);
// The name an entry "<name> (not removed)" (or "(not removed N)") was kept beside, where the
// name was taken when it was put back; none for any other entry, or where the name was too long
// to be kept whole in it.
std::optional<std::string> keptBaseOf(const std::string& entry);
}  // namespace ProvenRemoval

#include "DemoInstall.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "app/FilesCorrectLocation.h"
#include "atlasmove/AtlasFaults.h"
#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/DeliveryRest.h"
#include "atlasmove/FolderEntries.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "database/SqliteCompanions.h"
#include "platform/FolderItem.h"

namespace DemoInstall {
namespace {
// A viewer holds the support folder's lock while it puts in place what it brought, and while it
// copies an atlas from another disk: the first is worth the wait, the second is left to it.
constexpr int kWaitForAViewer = 30000;
// Another run generates the demo atlas for this folder: tens of seconds, minutes on a busy
// machine. Its end, however it ends, lets go of its lock.
constexpr int kWaitForAnotherRun = 30 * 60 * 1000;
// Rounds of looking, waiting for another run and looking again; more means something keeps
// starting runs.
constexpr int kRounds = 4;
// A folder of more entries than this is not looked through, besides the lock file and the
// folders runs generate in (a few, as runs take turns).
constexpr std::size_t kMostEntries = 10000;
constexpr std::size_t kRoomForRuns = 64;

const QString kDatabase = QString::fromLatin1(SupportPlaces::kDatabaseName);
const QString kImages = QString::fromLatin1(SupportPlaces::kImagesName);

Outcome left(const QString& why) { return {false, false, "none is put in, as " + why + "."}; }
Outcome failed(const QString& why) { return {false, true, "none is put in: " + why + "."}; }

// The names of an atlas's items: its database, what SQLite keeps beside it, its image folder.
QStringList itemNames() {
  QStringList names{kDatabase};
  for (const QString& suffix : SqliteCompanions::suffixes()) names << kDatabase + suffix;
  return names << kImages;
}

// Why something of an atlas lies beside the viewer, or may, as the viewer looks there as it
// starts; empty when nothing does.
QString atlasBeside(const QString& viewerFolder) {
  if (viewerFolder.isEmpty()) return QStringLiteral("the viewer's folder cannot be looked up");
  const QString tooLong = AtlasFaults::pathTooLongToLookUp(
      {viewerFolder + "/" + kDatabase, viewerFolder + "/" + kImages});
  if (!tooLong.isEmpty()) return tooLong + " is too long a path to be looked up";
  const QStringList found =
      DeliveryNotes::itemsBeside(viewerFolder) + DeliveryRest::hiddenItemsBeside(viewerFolder);
  if (found.isEmpty()) return {};
  return found.first() + " lies beside the viewer, which looks at it as it starts";
}

// The names in a folder, up to kMostEntries of them besides the lock file and the folders runs
// generate in; *tooMany when it holds more.
QStringList namesIn(const QString& folder, bool* tooMany) {
  const std::vector<std::string> entries = FolderEntries::firstEntries(
      QFile::encodeName(folder).constData(), kMostEntries + kRoomForRuns);
  QStringList names;
  for (const std::string& entry : entries) names << QFile::decodeName(entry.c_str());
  const qsizetype runs =
      names
          .filter(QRegularExpression("^(" + QRegularExpression::escape(FolderLock::kFileName) +
                                     "|" + QRegularExpression::escape(kWorkPrefix) + ".*)$"))
          .size();
  *tooMany = entries.size() >= kMostEntries + kRoomForRuns ||
             std::size_t(names.size() - runs) > kMostEntries;
  return names;
}

// Why the support folder holds a move's record, which the viewer settles as it starts, with
// whatever it names; empty when it holds none.
QString recordInSupport(const QString& support) {
  for (const QString& name :
       QStringList{SupportMoveRecord::kName} + SupportMoveRecord::cutOffNames())
    if (BoundedInput::entryExists(support + "/" + name))
      return support + " holds " + name + ", a move's record for the viewer to settle as it starts";
  return {};
}

// Why the support folder holds something of an atlas: an atlas's item, a move's record or what
// a move works with, or an atlas a move kept; empty when it holds none.
QString atlasInSupport(const QString& support) {
  for (const QString& name : itemNames())
    if (BoundedInput::entryExists(support + "/" + name))
      return support + " holds " + name + " already";
  if (const QString why = recordInSupport(support); !why.isEmpty()) return why;
  const QStringList hidden = DeliveryRest::hiddenItemsBeside(support);
  if (!hidden.isEmpty()) return support + " holds " + QFileInfo(hidden.first()).fileName();
  bool tooMany = false;
  for (const QString& name : namesIn(support, &tooMany))
    if (SupportMove::isWorkingName(name) ||
        name.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix)) ||
        name.startsWith(QString::fromLatin1(SupportPlaces::kUnfinishedPrefix)))
      return support + " holds " + name;
  if (tooMany) return support + " holds too many entries to look through";
  return {};
}

// True when the folder holds nothing but what a generation writes: an atlas's items and the lock
// of the run that wrote them.
bool onlyGenerated(const QString& folder) {
  const QStringList ours = itemNames() << QString::fromLatin1(FolderLock::kFileName);
  bool tooMany = false;
  const QStringList names = namesIn(folder, &tooMany);
  return !tooMany && std::all_of(names.begin(), names.end(),
                                 [&](const QString& name) { return ours.contains(name); });
}

void removeGenerated(const QString& folder) {
  FileTools::RemoveEntireFolder(FolderItem(folder), true);
}

// The folders of the support folder that runs generate in, or that runs cut off left.
QStringList workFolders(const QString& support) {
  QStringList found;
  bool tooMany = false;
  for (const QString& name : namesIn(support, &tooMany)) {
    struct stat st {};
    if (name.startsWith(QString::fromLatin1(kWorkPrefix)) &&
        ::lstat(QFile::encodeName(support + "/" + name).constData(), &st) == 0 &&
        S_ISDIR(st.st_mode))
      found << support + "/" + name;
  }
  return found;
}

// What a look at the folders runs generate in found: the one a live run generates in, and those
// that stay, as they are not proven to be what a run cut off left.
struct Tidied {
  QString live;
  QStringList kept;
};

// Removes what runs cut off left generating in the support folder, each folder only while no
// run holds it and it holds nothing but what a generation writes.
Tidied tidy(const QString& support) {
  Tidied t;
  for (const QString& path : workFolders(support)) {
    const FolderLock lock(path, false);
    if (lock.busy())
      t.live = path;
    else if (lock.held() && onlyGenerated(path))
      removeGenerated(path);
    else
      t.kept << path;
  }
  return t;
}

// The folder a generation writes into, made in the support folder (so that the move is a rename
// and takes no time under the lock) and locked for as long as this run works in it.
struct WorkFolder {
  QString path;
  std::unique_ptr<FolderLock> lock;
  ~WorkFolder() {
    if (!path.isEmpty()) removeGenerated(path);
  }
};

bool makeWorkFolder(const QString& support, WorkFolder& work, QString* error) {
  QByteArray pattern = QFile::encodeName(support + "/" + kWorkPrefix) + "XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    *error = "a folder to generate it in cannot be made in " + support + ": " +
             FileTools::ErrorText(errno);
    return false;
  }
  work.path = QFile::decodeName(pattern);
  work.lock = std::make_unique<FolderLock>(work.path, false);
  if (!work.lock->held()) {
    *error = work.lock->failure();
    return false;
  }
  return true;
}

// The support folder made where it is missing, as the viewer makes it; why it cannot be used,
// empty when it can.
QString unusable(const QString& support) {
  if (FilesCorrectLocation::MakeSupportFolder(support) != 0)
    return "the support folder " + support +
           " cannot be made: " + FilesCorrectLocation::supportUnmadePath + ": " +
           FileTools::ErrorText(FilesCorrectLocation::supportUnmadeError);
  // A link to a folder serves as the folder, as it does for the viewer.
  if (const QString taken = FilesCorrectLocation::takenSentence(support); !taken.isEmpty())
    return taken.chopped(1);
  if (::access(QFile::encodeName(support).constData(), W_OK | X_OK) != 0)
    return "the support folder " + support + " cannot be written: " + FileTools::ErrorText(errno);
  return {};
}

// Takes the support folder's lock as a viewer would wait for it; why it cannot be had, a clause
// for left() when a viewer holds it, for failed() otherwise.
std::unique_ptr<FolderLock> lockSupport(const QString& support, Outcome* refused) {
  auto lock = std::make_unique<FolderLock>(support, FolderLock::Shared{kWaitForAViewer, true});
  if (lock->busy())
    *refused = left("a viewer is moving an atlas into " + support);
  else if (!lock->held())
    *refused =
        failed("the support folder cannot be locked against a viewer's move: " + lock->failure());
  return lock->held() ? std::move(lock) : nullptr;
}

// The generated atlas moved into the support folder by the viewer's own move, under the lock.
Outcome moveIn(const QString& support, const QString& work, const FolderLock& lock) {
  const QString database = work + "/" + kDatabase;
  const QString images = work + "/" + kImages;
  const QString fault = AtlasFaults::deliveryFault(database, images);
  if (!fault.isEmpty()) return failed("the demo atlas generated is no whole atlas: " + fault);
  SupportMove::Moved moved;
  try {
    moved = SupportMove::moveDatabaseInto(database, support, QString(), {{images, kImages}}, &lock);
  } catch (IOException& e) {
    return failed("it could not be moved into " + support + ": " + e.message());
  }
  if (!moved.done)
    return failed("its move into " + support + " went back: " + moved.why + ". " + moved.told);
  return {true, false, "the demo atlas is in use now, in " + support + "."};
}

// Puts the demo atlas in as run() does; kept names the folders of runs that stay.
Outcome putIn(const QString& viewerFolder, const Generate& generate, const Progress& progress,
              QStringList& kept) {
  const QString support = SupportPlaces::supportFolder();
  if (support.isEmpty())
    return left(
        QStringLiteral("the viewer has no support folder: its data folder "
                       "($XDG_DATA_HOME, else $HOME/.local/share) is no absolute path, "
                       "or is /"));
  if (const QString why = atlasBeside(viewerFolder); !why.isEmpty()) return left(why);
  if (const QString why = unusable(support); !why.isEmpty()) return failed(why);
  for (int round = 0; round < kRounds; ++round) {
    // An atlas in use, with nothing of a run to tidy, needs no lock.
    if (const QString why = atlasInSupport(support); !why.isEmpty() && workFolders(support) == kept)
      return left(why);
    Outcome refused;
    std::unique_ptr<FolderLock> lock = lockSupport(support, &refused);
    if (!lock) return refused;
    // A move's record is the viewer's to settle, with whatever folder of a run it names.
    if (const QString why = recordInSupport(support); !why.isEmpty()) return left(why);
    const Tidied tidied = tidy(support);
    kept = tidied.kept;
    const QString& live = tidied.live;
    if (!live.isEmpty()) {
      lock.reset();
      if (progress) progress("waiting for another run that is generating it in " + support + "…");
      const FolderLock waited(live, FolderLock::Shared{kWaitForAnotherRun, false});
      if (waited.busy()) return left("another run is still generating it in " + live);
      continue;
    }
    if (const QString why = atlasInSupport(support); !why.isEmpty()) return left(why);
    if (const QString why = atlasBeside(viewerFolder); !why.isEmpty()) return left(why);
    WorkFolder work;
    QString error;
    if (!makeWorkFolder(support, work, &error)) return failed(error);
    // Generated unlocked: a viewer started meanwhile finds the support folder as it was.
    lock.reset();
    if (progress) progress("generating it for " + support + "…");
    if (!generate(work.path, &error)) return failed("it could not be generated: " + error);
    lock = lockSupport(support, &refused);
    if (!lock) return refused;
    if (const QString why = atlasInSupport(support); !why.isEmpty())
      return left("meanwhile " + why);
    if (const QString why = atlasBeside(viewerFolder); !why.isEmpty()) return left(why);
    const Outcome moved = moveIn(support, work.path, *lock);
    // A record the move could not remove may name what stays in the folder: it stays for the
    // viewer's next start to settle.
    if (SupportMoveRecord::exists(support)) work.path.clear();
    return moved;
  }
  return left("other runs kept generating it in " + support);
}

}  // namespace

Outcome run(const QString& viewerFolder, const Generate& generate, const Progress& progress) {
  QStringList kept;
  Outcome o = putIn(viewerFolder, generate, progress, kept);
  if (kept.size() == 1)
    o.said += " The folder " + kept.first() +
              " stays as it is: it holds more than a run writes there, or cannot be locked.";
  else if (!kept.isEmpty())
    o.said += " The folders " + SettleReport::spoken(kept) +
              " stay as they are: each holds more than a run writes there, or cannot be locked.";
  return o;
}

int command(const QString& viewer, const Generate& generate) {
  QTextStream err(stderr);
  const auto say = [&err](const QString& line) { err << "demo atlas: " << line << Qt::endl; };
  const QString executable = QFileInfo(viewer).canonicalFilePath();
  if (executable.isEmpty()) {
    say("none is put in, as there is no viewer at " + viewer + ".");
    return 1;
  }
  // The folder the viewer looks beside as it starts: its executable's, as the system resolves it.
  const Outcome o = run(QFileInfo(executable).path(), generate, say);
  say(o.said);
  return o.failed ? 1 : 0;
}
}  // namespace DemoInstall

#include "app/FilesCorrectLocation.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

#include "app/winSupportFiles.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/ErrorHandling.h"
#include "common/FileTypesCommon.h"
#include "database/DatabaseMethods.h"
#include "database/SqliteCompanions.h"
#include "database/SqliteShortName.h"
#include "platform/UiServices.h"

namespace {
const QString kModule = QStringLiteral("FilesCorrectLocation");

void message(const QString& text) { UiServices::instance().messageBox(text); }

QString supportChild(const QString& name) {
  const QString support = SupportPlaces::supportFolder();
  if (support.isEmpty())
    throw IOException("The user's Application Support folder is not available.");
  return support + "/" + name;
}

// The support folder, which must exist as a folder to receive an item.
QString supportFolderForMove() {
  const QString support = SupportPlaces::supportFolder();
  if (support.isEmpty() || !QFileInfo(support).isDir())
    throw IOException("The support folder " + support + " does not exist.", ENOENT);
  return support;
}
}  // namespace

namespace {
// Entries looked at in one check of a located folder, however many it holds.
constexpr int kMaxEntriesChecked = 200000;

// What a folder's listing gives, within the shared budget: 1 the first picture was met, 0 none
// is there, -1 the budget ran out first.
int holdsPicture(const QString& folder, int& budget) {
  static const QStringList kExtensions = FileTypesCommon::CommonImageExtensionList();
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    if (--budget < 0) return -1;
    const QFileInfo entry(it.next());
    const QString name = entry.fileName();
    const int dot = name.lastIndexOf('.');
    if (dot > 0 && !entry.isSymLink() && entry.isFile() &&
        kExtensions.contains(name.mid(dot), Qt::CaseInsensitive))
      return 1;
  }
  return 0;
}

// True when the folder holds a real folder named as one of the listed series.
bool holdsListedSeries(const QString& images, const QStringList& listed) {
  const QSet<QString> names(listed.begin(), listed.end());
  int budget = kMaxEntriesChecked;
  QDirIterator it(images, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  while (it.hasNext() && --budget >= 0) {
    const QFileInfo entry(it.next());
    if (!entry.isSymLink() && names.contains(entry.fileName())) return true;
  }
  return false;
}

// The series the database in the support folder lists (none when its list cannot be read);
// nullptr when there is no database that opens as an atlas.
const QStringList* listedBySupportDatabase(QStringList& storage) {
  const QString database =
      SupportPlaces::supportFolder() + "/" + QString::fromLatin1(SupportPlaces::kDatabaseName);
  if (!DatabaseMethods::IsAtlasFile(database)) return nullptr;
  storage = DatabaseMethods::ListedSeries(database, nullptr);
  return &storage;
}
}  // namespace

QString FilesCorrectLocation::locatedImagesFault(const QString& path, const QStringList* listed) {
  const QFileInfo info(path);
  if (info.isSymLink()) return path + " is a link, not the image folder itself.";
  if (!info.isDir()) return path + " is not a folder.";
  const QSet<QString> names =
      listed ? QSet<QString>(listed->begin(), listed->end()) : QSet<QString>();
  int budget = kMaxEntriesChecked;
  int series = 0;
  QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    if (--budget < 0) return path + " holds too many entries to check.";
    const QFileInfo entry(it.next());
    const QString name = entry.fileName();
    // A file manager's hidden notes may lie beside the series.
    if (name.startsWith('.') && entry.isFile() && !entry.isSymLink()) continue;
    if (entry.isSymLink() || !entry.isDir())
      return path + " holds " + name + ", which is not a series folder.";
    if (listed && !names.contains(name))
      return path + " holds the folder " + name + ", which the database does not list.";
    const int pictures = holdsPicture(entry.filePath(), budget);
    if (pictures < 0) return path + " holds too many entries to check.";
    if (pictures == 0) return entry.filePath() + " holds no pictures.";
    ++series;
  }
  if (series == 0) return path + " holds no series folder.";
  return {};
}

namespace {
// What a move that replaced targetName kept in aside. Without the item itself, what was kept are
// companions SQLite left beside a database that is no longer there: they are named.
QString keptAsideSentence(const QString& targetName, const QString& aside) {
  const QStringList kept = QDir(aside).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  if (kept.isEmpty() || kept.contains(targetName))
    return "The replaced " + targetName + " was kept in " + aside + ".";
  return "The stray " + SettleReport::spoken(kept) + (kept.size() > 1 ? " were" : " was") +
         " kept in " + aside + ".";
}

// What a move leaves to tell, a message each: why it failed and what the folders hold then, or
// what of its sources stays.
void tell(const SupportMove::Moved& moved) {
  if (!moved.done) message(moved.why + ". " + moved.told);
  for (const QString& sentence : moved.sentences()) message(sentence);
}

// Moves an item into the support folder under a name, with the items of with in the same group.
// One already there, found there under the move's lock, is kept aside in a folder "Replaced atlas
// <date>", and the user is told where; a move refused or failed is told in words.
void replaceKeepingAside(const QString& f, const QString& support, const QString& targetName,
                         const QList<SupportMove::Item>& with = {}) {
  const QString aside = FilesCorrectLocation::replacedAtlasFolder();
  try {
    const SupportMove::Moved moved =
        targetName == QString::fromLatin1(SupportPlaces::kDatabaseName)
            ? FilesCorrectLocation::moveDatabaseInto(f, support, aside, with)
            : SupportMove::moveInto(f, support, targetName, aside);
    if (moved.done && !moved.keptIn.isEmpty()) message(keptAsideSentence(targetName, moved.keptIn));
    tell(moved);
  } catch (IOException& e) {
    message(e.message() + ".");
  }
}

// FileToSupportFolder under a given name in the support folder, the items of with in the same
// group.
void fileToSupportFolderAs(const QString& f, const QString& targetName,
                           const QList<SupportMove::Item>& with = {}) {
  if (f.isEmpty()) {
    message("FilesCorrectLocation.FileToSupportFolder passed a FolderItem parameter that is Nil.");
    return;
  }
  if (!BoundedInput::entryExists(f)) {
    message(
        "FilesCorrectLocation.FileToSupportFolder passed a FolderItem parameter that does not "
        "exist.");
    return;
  }
  if (QFileInfo(f).isDir()) {
    message("FilesCorrectLocation.FileToSupportFolder passed a Folder rather than a File.");
    return;
  }
  replaceKeepingAside(f, supportFolderForMove(), targetName, with);
}

void folderToSupportFolderAs(const QString& f, const QString& targetName) {
  if (f.isEmpty()) {
    message(
        "FilesCorrectLocation.FolderAndContentsToSupportFolder passed a FolderItem parameter that "
        "is Nil.");
    return;
  }
  if (!BoundedInput::entryExists(f)) {
    message(
        "FilesCorrectLocation.FolderAndContentsToSupportFolder passed a FolderItem parameter that "
        "does not exist.");
    return;
  }
  if (!QFileInfo(f).isDir()) {
    message(
        "FilesCorrectLocation.FolderAndContentsToSupportFolder passed a File rather than a "
        "Folder.");
    return;
  }
  replaceKeepingAside(f, supportFolderForMove(), targetName);
}
// True for an atlas's picture folder; anything else is refused with the reason.
bool takesInAsPictureFolder(const QString& f) {
  QStringList storage;
  const QString fault =
      FilesCorrectLocation::locatedImagesFault(f, listedBySupportDatabase(storage));
  if (fault.isEmpty()) return true;
  message(fault + " Nothing was moved.");
  return false;
}
}  // namespace

void FilesCorrectLocation::LocatedImagesFolder(const QString& f) {
  try {
    if (f.isEmpty()) {
      FolderAndContentsToSupportFolder(f);
      return;
    }
    if (!takesInAsPictureFolder(f)) return;
    // Taken in under the name the checks look for, whatever the user's copy is called.
    folderToSupportFolderAs(f, QString::fromLatin1(SupportPlaces::kImagesName));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "LocatedImagesFolder"));
  }
}

namespace {
// What an entry of that mode is, as a noun.
QString kindNoun(mode_t mode) {
  if (S_ISREG(mode)) return QStringLiteral("file");
  if (S_ISDIR(mode)) return QStringLiteral("folder");
  if (S_ISLNK(mode)) return QStringLiteral("link");
  if (S_ISFIFO(mode)) return QStringLiteral("FIFO");
  if (S_ISSOCK(mode)) return QStringLiteral("socket");
  return QStringLiteral("device");
}

}  // namespace

QString FilesCorrectLocation::notFolderNoun(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat own {};
  if (path.isEmpty() || ::lstat(name.constData(), &own) != 0) return {};
  // A link to a folder serves as the folder: everything placed there lands in it.
  struct stat target {};
  if (::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode)) return {};
  return kindNoun(own.st_mode);
}

QString FilesCorrectLocation::takenSentence(const QString& path) {
  const QString noun = notFolderNoun(path);
  if (noun.isEmpty()) return {};
  if (noun != QLatin1String("link")) return path + " is taken by a " + noun + ", not a folder.";
  const QString to = QFileInfo(path).symLinkTarget();
  struct stat target {};
  if (::stat(QFile::encodeName(path).constData(), &target) != 0)
    return path + " is taken by a link to " + to + ", which leads nowhere, not a folder.";
  return path + " is taken by a link to the " + kindNoun(target.st_mode) + " " + to +
         ", not a folder.";
}

int FilesCorrectLocation::MakeSupportFolder(const QString& folder) {
  supportUnmadePath.clear();
  supportUnmadeError = 0;
  const QByteArray path = QFile::encodeName(folder);
  // Folder by folder from the top, so that the one that cannot be made is known, and why.
  for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? path : path.left(slash);
    if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
      supportUnmadeError = errno;
      supportUnmadePath = QFile::decodeName(part);
      return supportUnmadeError;
    }
    if (slash < 0) return 0;
  }
}

int FilesCorrectLocation::entryCount(const QString& folder) {
  return static_cast<int>(
      QDir(folder)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
          .size());
}

void FilesCorrectLocation::FilesAllCorrectLocation() {
  try {
    isSupportCorrectLoc = false;
    supportTakenBy.clear();
    supportFault.clear();
    isSQL_CorrectLoc = false;
    isSQL_Sound = false;
    sqlChangesWaitIn.clear();
    sqlFault.clear();
    sqlPathTooLong = false;
    isImagesCorrectLoc = false;
    isImagesFolderFull = false;
    isAppCorrectLoc = false;
    isAllTrue = false;
    bool all = true;
    // There is no Applications folder to lie in on this platform: the check always passes.
    isAppCorrectLoc = true;
    const QString support = SupportPlaces::supportFolder();
    // A name taken by anything but a folder holds no support files, and the user must move
    // what takes it out of the way.
    supportTakenBy = notFolderNoun(support);
    supportFault = takenSentence(support);
    isSupportCorrectLoc = BoundedInput::entryExists(support) && supportTakenBy.isEmpty();
    if (!isSupportCorrectLoc) all = false;
    // What the system cannot look up by its path is not known to be missing: nothing put there
    // could be found either.
    if (!tooLongToLookUp({support + "/" + QString::fromLatin1(SupportPlaces::kDatabaseName)})
             .isEmpty()) {
      sqlPathTooLong = true;
      sqlFault = lookUpFault();
      all = false;
    }
    if (isSupportCorrectLoc) {
      isSQL_CorrectLoc = BoundedInput::entryExists(supportChild(SupportPlaces::kDatabaseName));
      if (!isSQL_CorrectLoc) all = false;
      // A database that is there but cannot be read, or lacks a table or column the windows
      // read, is a problem the user can mend by Locate; the same check a delivery passes.
      const QString database = supportChild(SupportPlaces::kDatabaseName);
      if (isSQL_CorrectLoc) sqlFault = DatabaseMethods::AtlasFault(database, &sqlChangesWaitIn);
      isSQL_Sound = isSQL_CorrectLoc && sqlFault.isEmpty();
      if (isSQL_CorrectLoc) sqlPathTooLong = SqliteShortName::isPathTooLong(sqlFault);
      if (!isSQL_Sound) all = false;
      isImagesCorrectLoc = BoundedInput::entryExists(supportChild(SupportPlaces::kImagesName));
      if (!isImagesCorrectLoc) all = false;
    } else {
      all = false;
    }
    if (isImagesCorrectLoc) {
      const QString images = supportChild(SupportPlaces::kImagesName);
      // However few entries, a folder holding a series its database lists is an atlas.
      isImagesFolderFull = entryCount(images) > 29;
      if (!isImagesFolderFull && isSQL_Sound) {
        QStringList storage;
        if (const QStringList* listed = listedBySupportDatabase(storage))
          isImagesFolderFull = holdsListedSeries(images, *listed);
      }
      if (!isImagesFolderFull) all = false;
    } else {
      all = false;
    }
    isAllTrue = all;
  } catch (RuntimeException& e) {
    // A check that could not run has not passed.
    isAllTrue = false;
    ErrorHandling::ReportCatch(e, Location::module(kModule, "FilesAllCorrectLocation"));
  }
}

void FilesCorrectLocation::DealWithProblems() {
  try {
    winSupportFiles::instance()->PrepareAndShow();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "DealWithProblems"));
  }
}

void FilesCorrectLocation::FileToSupportFolder(const QString& f) {
  try {
    fileToSupportFolderAs(f, QFileInfo(f).fileName());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "FileToSupportFolder"));
  }
}

void FilesCorrectLocation::MoveDataSQL_File(const QString& f) {
  try {
    if (f.isEmpty()) throw NilObjectException("The located database file is Nil.");
    const QString name = QFileInfo(f).fileName();
    const QString wanted = QString::fromLatin1(SupportPlaces::kDatabaseName);
    if (name.compare(wanted, Qt::CaseInsensitive) != 0) {
      message("This file is named " + name + ". It was supposed to be " + wanted + ".");
      return;
    }
    const QString fault = databaseFault(f);
    if (!fault.isEmpty()) {
      message(fault + " Nothing was moved.");
      return;
    }
    // The image folder lying beside comes along in the same group when the support folder has
    // none and it is a picture folder of the located database: both move, or neither.
    const QString besideImages =
        QFileInfo(f).absolutePath() + "/" + QString::fromLatin1(SupportPlaces::kImagesName);
    QList<SupportMove::Item> with;
    QString imagesRefused;
    if (BoundedInput::entryExists(besideImages) && QFileInfo(besideImages).isDir() &&
        !BoundedInput::entryExists(supportChild(SupportPlaces::kImagesName))) {
      const QStringList listed = DatabaseMethods::ListedSeries(f, nullptr);
      const QString imagesFault = locatedImagesFault(besideImages, &listed);
      if (imagesFault.isEmpty())
        with = {{besideImages, QString::fromLatin1(SupportPlaces::kImagesName)}};
      else
        imagesRefused = imagesFault + " It was not moved.";
    }
    // The file system tells letters apart, so the file takes the exact name the checks look for.
    try {
      fileToSupportFolderAs(f, wanted, with);
    } catch (RuntimeException& e) {
      ErrorHandling::ReportCatch(e, Location::module(kModule, "FileToSupportFolder"));
    }
    if (!imagesRefused.isEmpty()) message(imagesRefused);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "MoveDataSQL_File"));
  }
}

void FilesCorrectLocation::FolderAndContentsToSupportFolder(const QString& f) {
  try {
    folderToSupportFolderAs(f, QFileInfo(f).fileName());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "FolderAndContentsToSupportFolder"));
  }
}

void FilesCorrectLocation::MoveRar_AzodavFolder(const QString& f) {
  try {
    if (f.isEmpty()) throw NilObjectException("The located image folder is Nil.");
    if (!QFileInfo(f).isDir()) return;
    const QString name = QFileInfo(f).fileName();
    const QString wanted = QString::fromLatin1(SupportPlaces::kImagesName);
    if (name.compare(wanted, Qt::CaseInsensitive) != 0) {
      message("This folder is named " + name + ". It was supposed to be " + wanted + ".");
      return;
    }
    if (!takesInAsPictureFolder(f)) return;
    try {
      folderToSupportFolderAs(f, wanted);
    } catch (RuntimeException& e) {
      ErrorHandling::ReportCatch(e, Location::module(kModule, "FolderAndContentsToSupportFolder"));
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "MoveRar_AzodavFolder"));
  }
}

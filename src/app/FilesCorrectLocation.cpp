#include "app/FilesCorrectLocation.h"

#include <QDir>
#include <QFileInfo>

#include "app/SupportMove.h"
#include "app/SupportPlaces.h"
#include "app/winSupportFiles.h"
#include "common/ErrorHandling.h"
#include "database/DatabaseMethods.h"
#include "platform/UiServices.h"

namespace {
const QString kModule = QStringLiteral("FilesCorrectLocation");

// An item exists when anything (a file, a folder or a link) has that name.
bool itemExists(const QString& path) {
  return !path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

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

QString FilesCorrectLocation::databaseFault(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) return path + " is a link, not the database file itself.";
  if (!info.isFile()) return path + " is not a file.";
  if (!DatabaseMethods::IsAtlasFile(path))
    return path + " is not an anatomy database that DivEvazud can read.";
  return {};
}

QString FilesCorrectLocation::imagesFolderFault(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) return path + " is a link, not the image folder itself.";
  if (!info.isDir()) return path + " is not a folder.";
  const QFileInfoList entries =
      QDir(path).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries)
    if (!e.isSymLink() && e.isDir()) return {};
  return path + " holds no series folder.";
}

void FilesCorrectLocation::LocatedImagesFolder(const QString& f) {
  try {
    if (!f.isEmpty()) {
      const QString fault = imagesFolderFault(f);
      if (!fault.isEmpty()) {
        message(fault + " Nothing was moved.");
        return;
      }
    }
    FolderAndContentsToSupportFolder(f);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "LocatedImagesFolder"));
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
    isSQL_CorrectLoc = false;
    isImagesCorrectLoc = false;
    isImagesFolderFull = false;
    isAppCorrectLoc = false;
    isAllTrue = false;
    bool all = true;
    // There is no Applications folder to lie in on this platform: the check always passes.
    isAppCorrectLoc = true;
    const QString support = SupportPlaces::supportFolder();
    isSupportCorrectLoc = itemExists(support);
    if (!isSupportCorrectLoc) all = false;
    if (isSupportCorrectLoc) {
      isSQL_CorrectLoc = itemExists(supportChild(SupportPlaces::kDatabaseName));
      if (!isSQL_CorrectLoc) all = false;
      isImagesCorrectLoc = itemExists(supportChild(SupportPlaces::kImagesName));
      if (!isImagesCorrectLoc) all = false;
    } else {
      all = false;
    }
    if (isImagesCorrectLoc) {
      isImagesFolderFull = entryCount(supportChild(SupportPlaces::kImagesName)) > 29;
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

namespace {
// FileToSupportFolder under a given name in the support folder.
void fileToSupportFolderAs(const QString& f, const QString& targetName) {
  if (f.isEmpty()) {
    message("FilesCorrectLocation.FileToSupportFolder passed a FolderItem parameter that is Nil.");
    return;
  }
  if (!itemExists(f)) {
    message(
        "FilesCorrectLocation.FileToSupportFolder passed a FolderItem parameter that does not "
        "exist.");
    return;
  }
  if (QFileInfo(f).isDir()) {
    message("FilesCorrectLocation.FileToSupportFolder passed a Folder rather than a File.");
    return;
  }
  const QString support = supportFolderForMove();
  if (itemExists(support + "/" + targetName)) {
    try {
      SupportMove::moveInto(f, support, targetName);
    } catch (IOException& e) {
      message(e.message());
    }
    return;
  }
  SupportMove::moveInto(f, support, targetName);
}

void folderToSupportFolderAs(const QString& f, const QString& targetName) {
  if (f.isEmpty()) {
    message(
        "FilesCorrectLocation.FolderAndContentsToSupportFolder passed a FolderItem parameter that "
        "is Nil.");
    return;
  }
  if (!itemExists(f)) {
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
  const QString support = supportFolderForMove();
  if (itemExists(support + "/" + targetName)) {
    try {
      // The old folder goes only after the new one is in place.
      if (SupportMove::moveInto(f, support, targetName) != 0)
        message("Unable to remove an old folder named " + QFileInfo(f).fileName() +
                " from the SupportFolder.");
    } catch (IOException& e) {
      message(e.message());
    }
    return;
  }
  SupportMove::moveInto(f, support, targetName);
}
}  // namespace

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
    const QString parent = QFileInfo(f).absolutePath();
    // The file system tells letters apart, so the file takes the exact name the checks look for.
    try {
      fileToSupportFolderAs(f, wanted);
    } catch (RuntimeException& e) {
      ErrorHandling::ReportCatch(e, Location::module(kModule, "FileToSupportFolder"));
    }
    const QString besideImages = parent + "/" + SupportPlaces::kImagesName;
    if (itemExists(besideImages) && !itemExists(supportChild(SupportPlaces::kImagesName)))
      MoveRar_AzodavFolder(besideImages);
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
    const QString fault = imagesFolderFault(f);
    if (!fault.isEmpty()) {
      message(fault + " Nothing was moved.");
      return;
    }
    try {
      folderToSupportFolderAs(f, wanted);
    } catch (RuntimeException& e) {
      ErrorHandling::ReportCatch(e, Location::module(kModule, "FolderAndContentsToSupportFolder"));
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module(kModule, "MoveRar_AzodavFolder"));
  }
}

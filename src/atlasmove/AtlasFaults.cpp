/*
 * Decides whether a database file and its image folder can be taken in as an atlas, and words the
 * first reason against it as a sentence. An empty string means no fault. deliveryFault turns to
 * the images only once databaseFault has passed the database, because the list of series is read
 * from it.
 */
#include "atlasmove/AtlasFaults.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "common/BoundedInput.h"
#include "database/SqliteCompanions.h"
#include "database/SqliteShortName.h"

QString AtlasFaults::databaseFault(const QString& path, DatabaseMethods::Check check) {
  const QFileInfo info(path);
  // Asked first because isFile() follows links: a link to a sound database would pass the next
  // test.
  if (info.isSymLink()) return path + " is a link, not the database file itself.";
  if (!info.isFile()) return path + " is not a file.";
  // Read whole once, as it comes: a file SQLite finds damaged is no atlas, though its schema
  // reads.
  const QString fault = DatabaseMethods::AtlasFault(path, nullptr, check);
  if (!fault.isEmpty()) return faultSentence(path, fault);
  // What SQLite keeps beside a database goes wherever the database goes; one in use stays.
  if (check == DatabaseMethods::Check::InUse) return {};
  // A companion that is absent is no fault; one that is a link or a folder is.
  for (const QString& suffix : SqliteCompanions::suffixes()) {
    const QString companion = path + suffix;
    if (BoundedInput::entryExists(companion) &&
        (QFileInfo(companion).isSymLink() || !QFileInfo(companion).isFile()))
      return companion + " is not a regular file, so it cannot be moved with " + path + ".";
  }
  return {};
}

QString AtlasFaults::faultSentence(const QString& path, const QString& fault) {
  return path + " " + fault + ".";
}

QString AtlasFaults::lookUpFault() {
  return QString::fromLatin1(SqliteShortName::kPathTooLong) + " for the system to look it up";
}

QString AtlasFaults::pathTooLongToLookUp(const QStringList& paths) {
  for (const QString& path : paths) {
    struct stat st {};
    // Only a path that is too long counts; a missing file fails with another error and is passed
    // over.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENAMETOOLONG)
      return path;
  }
  return {};
}

QString AtlasFaults::tooLongToLookUp(const QStringList& paths) {
  const QString path = pathTooLongToLookUp(paths);
  return path.isEmpty() ? QString() : faultSentence(path, lookUpFault());
}

QString AtlasFaults::deliveryFault(const QString& database, const QString& images,
                                   DatabaseMethods::Check check) {
  QString fault = databaseFault(database, check);
  if (!fault.isEmpty()) return fault;
  const QFileInfo info(images);
  if (info.isSymLink()) return images + " is a link, not the image folder itself.";
  if (!info.isDir()) return images + " is not a folder.";
  // With 12 series listed, 12 missing gives the "none" sentence and 3 missing are named. A
  // database that lists no series is refused too, since 0 missing equals 0 listed.
  const DatabaseMethods::SeriesFolders series = DatabaseMethods::SeriesFoldersIn(database, images);
  if (!series.read) return database + " cannot be read.";
  // An atlas is taken in only whole: every series its database lists has its folder.
  if (series.missing.size() == series.listed)
    return images + " holds none of the series its database lists.";
  if (!series.missing.isEmpty())
    return images + " has no folder for the series " + series.missingNamed() +
           " that its database lists.";
  return {};
}

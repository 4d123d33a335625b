/*
 * Looks up the user's standard folders through Qt and cleans each path, so that a name can be
 * added after a slash. Nothing is cached: each call asks Qt again, so useOwnHome should run before
 * any caller keeps a path.
 */
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString clean(const QString& path) { return QDir::cleanPath(path); }
}  // namespace

QString SpecialFolders::applicationSupport() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString SpecialFolders::supportFolder() {
  // Only the path is put together; the folder is not created here.
  return applicationSupport() + "/" + QString::fromLatin1(kAppIdentifier);
}

QString SpecialFolders::desktop() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString SpecialFolders::documents() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString SpecialFolders::home() { return clean(QDir::homePath()); }

QString SpecialFolders::movies() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
}

QString SpecialFolders::music() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

QString SpecialFolders::pictures() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

QString SpecialFolders::executableFolder() { return clean(QCoreApplication::applicationDirPath()); }

bool SpecialFolders::useOwnHome(const QString& home) {
  // All folders are made before the first variable is set, so a failure leaves the environment as
  // it was, though folders already made remain. Folders that exist are accepted, so the same home
  // can be used again.
  for (const char* sub : {"Desktop", "Documents", ".local/share", ".config", ".cache", "runtime"})
    if (!QDir(home).mkpath(QString::fromLatin1(sub))) return false;
  // Qt wants the runtime folder to be the user's alone.
  QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The variables hold for this process and the programs it starts afterwards.
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
  qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
  qputenv("XDG_DESKTOP_DIR", (home + "/Desktop").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home + "/Documents").toUtf8());
  return true;
}

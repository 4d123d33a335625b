#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString clean(const QString& path) { return QDir::cleanPath(path); }
}  // namespace

QString SpecialFolders::applicationSupport() {
  return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString SpecialFolders::supportFolder() {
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

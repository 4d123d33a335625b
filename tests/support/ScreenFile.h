#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

// The offscreen platform's one screen, of so many screen pixels at so many per layout pixel,
// set before the application starts as a user's environment sets it. A platform other than
// the offscreen one, or an offscreen one given its own screens, is left as it is.
inline bool useOffscreenScreen(int width, int height, const char* scale) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return true;
  qputenv("QT_SCALE_FACTOR", scale);
  // The platform reads the file as it starts: the file lasts the program's run.
  static QTemporaryFile screens(QDir::tempPath() + "/offscreen-screen-XXXXXX.json");
  if (!screens.open()) return false;
  screens.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, )"
                               R"("width": %1, "height": %2, "logicalDpi": 96, )"
                               R"("logicalBaseDpi": 96}]})")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  return true;
}

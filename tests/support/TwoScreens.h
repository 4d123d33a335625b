#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QWidget>
#include <QtGlobal>

// Two offscreen screens side by side, 1920 x 1080 layout pixels each: "plain", one pixel per
// layout pixel, on the left and "dense", two, on the right. Set before the application starts,
// as a user's environment sets them; false when the screens' file cannot be written.
inline bool onTwoScreens() {
  // The offscreen platform takes its screens from a file.
  static QTemporaryFile screens(QDir::tempPath() + "/two-screens-XXXXXX.json");
  if (!screens.open()) return false;
  screens.write(R"({"screens": [)"
                R"({"name": "plain", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                R"("logicalDpi": 96, "logicalBaseDpi": 96}, )"
                R"({"name": "dense", "x": 1920, "y": 0, "width": 3840, "height": 2160, )"
                R"("logicalDpi": 96, "logicalBaseDpi": 96}]})");
  screens.flush();
  qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;dense=2");
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  return true;
}

// The screen of that name, or null.
inline QScreen* screenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

// Moves the window onto the screen as a user drags it there.
inline void moveOnto(QWidget& window, QScreen* screen) {
  window.move(screen->geometry().topLeft() + QPoint(40, 40));
  QCoreApplication::processEvents();
}

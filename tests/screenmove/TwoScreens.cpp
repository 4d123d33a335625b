// The program's screens: two side by side, the left one with one pixel per layout pixel and the
// right one with two (1920 x 1080 layout pixels each). Set before the application starts, as a
// user's environment sets them.
#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <QtGlobal>

namespace {

bool onTwoScreens() {
  qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;dense=2");
  // The offscreen platform takes its screens from a file.
  static QTemporaryFile screens(QDir::tempPath() + "/two-screens-XXXXXX.json");
  if (!screens.open()) return false;
  screens.write(R"({"screens": [)"
                R"({"name": "plain", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                R"("logicalDpi": 96, "logicalBaseDpi": 96}, )"
                R"({"name": "dense", "x": 1920, "y": 0, "width": 3840, "height": 2160, )"
                R"("logicalDpi": 96, "logicalBaseDpi": 96}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  return true;
}

[[maybe_unused]] const bool kTwoScreens = onTwoScreens();

}  // namespace

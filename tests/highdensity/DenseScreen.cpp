// The program's screen: two pixels per layout pixel, and as large as a desktop's (3840 x 2160,
// 1920 x 1080 in layout pixels), so that no window is made smaller to fit it. Set before the
// application starts, as a user's environment sets it.
#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <QtGlobal>

namespace {

bool onDenseScreen() {
  qputenv("QT_SCALE_FACTOR", "2");
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return true;
  // The offscreen platform takes its screens from a file.
  static QTemporaryFile screens(QDir::tempPath() + "/dense-screen-XXXXXX.json");
  if (!screens.open()) return false;
  screens.write(R"({"screens": [{"name": "dense", "x": 0, "y": 0, "width": 3840, )"
                R"("height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  return true;
}

[[maybe_unused]] const bool kDense = onDenseScreen();

}  // namespace

// screenshots OUTDIR [--atlas DIR] [--scale F]: pictures (PNG) of the viewer's real windows on
// the demo atlas, made offscreen in a temporary home so the user's own settings are never
// touched.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QtMath>
#include <filesystem>

#include "DemoAtlas.h"
#include "InstallWindows.h"
#include "ScreenshotRun.h"
#include "ShotUi.h"
#include "app/App.h"
#include "app/FilesCorrectLocation.h"
#include "atlasmove/SupportPlaces.h"
#include "platform/FileDialogs.h"
#include "platform/SpecialFolders.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"

namespace {
const char* const kUsage =
    "usage: screenshots OUTDIR [--atlas DIR] [--scale F]\n"
    "Writes pictures of the viewer's windows on the demo atlas into the folder OUTDIR. The\n"
    "atlas is generated in a temporary folder, or copied from DIR (which holds ZorData.sqlite\n"
    "and Rar_Azodav). With --scale the windows are drawn at F screen pixels per layout pixel\n"
    "(1 to 4, as on a high-density screen), on an offscreen screen of 1920 x 1080 layout\n"
    "pixels.\n";

struct Arguments {
  QString out;
  QString atlas;
  double scale = 0;  // 0: the platform's own screen
  bool ok = false;
};

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "--atlas" && i + 1 < argc && a.atlas.isEmpty()) {
      a.atlas = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--scale" && i + 1 < argc && a.scale == 0) {
      bool number = false;
      a.scale = QString::fromLocal8Bit(argv[++i]).toDouble(&number);
      if (!number || !(a.scale >= 1 && a.scale <= 4)) return {};
    } else if (arg.startsWith('-') || !a.out.isEmpty()) {
      return {};
    } else {
      a.out = arg;
    }
  }
  a.ok = !a.out.isEmpty();
  return a;
}

// A screen of 1920 x 1080 layout pixels at the scale, so that no window is made smaller to fit
// it: the offscreen platform takes its screens from a file, which must outlive the start.
bool scaleScreen(double scale, QTemporaryFile& screens) {
  qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform != "offscreen") return true;
  if (!screens.open()) return false;
  const QString screen =
      QStringLiteral(R"({"screens": [{"name": "shots", "x": 0, "y": 0, "width": %1, )"
                     R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
          .arg(qCeil(1920 * scale))
          .arg(qCeil(1080 * scale));
  screens.write(screen.toUtf8());
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  return true;
}

// The offscreen platform's notes on window features it lacks say nothing about the pictures.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  QTextStream(stderr) << (type == QtDebugMsg ? "" : "screenshots: ") << text << "\n";
}

// A home of the run's own: every folder the application reads or writes lies inside it.
bool makeHome(const QString& home) {
  return SpecialFolders::useOwnHome(home) && QDir(home).mkpath("app");
}

// The atlas the run shows, put into the support folder: generated there, or a copy of DIR's.
bool placeAtlas(const QString& from, const QString& support, QString* error) {
  if (!QDir().mkpath(support)) {
    *error = "cannot make the support folder " + support;
    return false;
  }
  if (from.isEmpty()) {
    DemoAtlas::Summary summary;
    return DemoAtlas::generate(support, &summary, error);
  }
  const QString database = from + "/" + SupportPlaces::kDatabaseName;
  const QString images = from + "/" + SupportPlaces::kImagesName;
  const QString fault = FilesCorrectLocation::deliveryFault(database, images);
  if (!fault.isEmpty()) {
    *error = fault;
    return false;
  }
  // A copy, so the run never writes into the given atlas.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::copy(database.toStdString(), (support + "/" + SupportPlaces::kDatabaseName).toStdString(),
           ec);
  if (!ec)
    fs::copy(images.toStdString(), (support + "/" + SupportPlaces::kImagesName).toStdString(),
             fs::copy_options::recursive, ec);
  if (ec) *error = "cannot copy the atlas: " + QString::fromStdString(ec.message());
  return !ec;
}
}  // namespace

int main(int argc, char** argv) {
  QTextStream err(stderr);
  const Arguments args = parse(argc, argv);
  if (!args.ok) {
    err << kUsage;
    return 2;
  }
  if (!QDir().mkpath(args.out)) {
    err << "screenshots: cannot make the folder " << args.out << "\n";
    return 1;
  }
  const QString out = QFileInfo(args.out).absoluteFilePath();
  const QString atlas = args.atlas.isEmpty() ? QString() : QFileInfo(args.atlas).absoluteFilePath();
  // Windows are drawn offscreen unless another platform is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryFile screens(QDir::temp().filePath("screenshots-screen-XXXXXX.json"));
  // Always a desktop's screen: on the default offscreen one the windows would be fitted to it.
  if (!scaleScreen(args.scale > 0 ? args.scale : 1, screens)) {
    err << "screenshots: cannot describe the screen at scale " << args.scale << "\n";
    return 1;
  }
  qInstallMessageHandler(quietMessages);
  QTemporaryDir home;
  if (!home.isValid() || !makeHome(home.path())) {
    err << "screenshots: cannot make a temporary home folder\n";
    return 1;
  }

  // As main.cpp starts the application.
  if (!App::InitFileTypes()) return 1;
  App app(argc, argv);
  ShotUi ui;
  UiServices::setInstance(&ui);
  RecordingFileDialogs dialogs;
  FileDialogs::setInstance(&dialogs);
  QStringList logLines;
  SystemLog::setCapture(&logLines);
  QStringList spoken;
  Speech::setCapture(&spoken);
  // Nothing beside this program is taken for an atlas delivery.
  SupportPlaces::setAppFolder(home.path() + "/app");

  QString error;
  if (!placeAtlas(atlas, SupportPlaces::supportFolder(), &error)) {
    err << "screenshots: no atlas: " << error << "\n";
    return 1;
  }
  installWindows();

  ScreenshotRun shots(out, ui);
  // The pictures are taken once the application's event loop runs.
  QTimer::singleShot(0, &app, [&shots] { shots.run(); });
  const int code = app.run();

  int result = 0;
  if (!shots.started()) {
    err << "screenshots: the application did not start (exit code " << code << ")\n";
    result = 1;
  } else if (!shots.succeeded()) {
    err << "screenshots: " << shots.error() << "\n";
    result = 1;
  }
  for (const QString& line : ui.unexpected + logLines) {
    err << "screenshots: unexpected " << line << "\n";
    result = 1;
  }
  if (!dialogs.requests.isEmpty()) {
    err << "screenshots: unexpected file dialog\n";
    result = 1;
  }
  UiServices::setInstance(nullptr);
  FileDialogs::setInstance(nullptr);
  SystemLog::setCapture(nullptr);
  Speech::setCapture(nullptr);
  return result;
}

// make_demo_atlas OUT: writes the demo anatomy atlas (ZorData.sqlite and Rar_Azodav) into OUT.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include "DemoAtlas.h"

int main(int argc, char** argv) {
  // Pictures are drawn off-screen; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() != 2 || args[1].startsWith('-')) {
    err << "usage: make_demo_atlas OUT\n"
           "Writes the demo atlas (ZorData.sqlite and Rar_Azodav) into the folder OUT.\n";
    return 2;
  }
  DemoAtlas::Summary summary;
  QString error;
  if (!DemoAtlas::generate(args[1], &summary, &error)) {
    err << "make_demo_atlas: " << error << "\n";
    return 1;
  }
  QTextStream(stdout) << "Demo atlas in " << args[1] << ": " << summary.series << " series, "
                      << summary.pictures << " pictures, " << summary.objects << " objects\n";
  return 0;
}

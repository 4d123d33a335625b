// make_demo_atlas OUT: writes the demo anatomy atlas (ZorData.sqlite and Rar_Azodav) into OUT.
// make_demo_atlas --install VIEWER: generates it and puts it in use in the support folder of the
// viewer executable VIEWER, where the user has no atlas yet.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include "DemoAtlas.h"
#include "DemoInstall.h"

int main(int argc, char** argv) {
  // Pictures are drawn off-screen: no display is needed, nor used where one is named.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--install")
    return DemoInstall::command(args[2], [](const QString& folder, QString* error) {
      DemoAtlas::Summary summary;
      return DemoAtlas::generate(folder, &summary, error);
    });
  if (args.size() != 2 || args[1].startsWith('-')) {
    err << "usage: make_demo_atlas OUT\n"
           "       make_demo_atlas --install VIEWER\n"
           "Writes the demo atlas (ZorData.sqlite and Rar_Azodav) into the folder OUT; with\n"
           "--install, puts it in use in the support folder of the viewer executable VIEWER\n"
           "where that holds nothing of an atlas and nothing of one lies beside the viewer.\n";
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

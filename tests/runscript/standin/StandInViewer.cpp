// The viewer as run.sh starts it, for the tests of run.sh: the viewer's real start-up (its open
// event settles a move and takes in what lies beside it), with each message, report and window
// written to the file named by RUNSCRIPT_TOLD in place of being shown, and no main window: once
// started, it quits.
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "app/App.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// Each entry ends with a line holding only this separator.
constexpr const char* kEnd = "\n\x1e\n";

class ToldToFile : public RecordingUiServices {
 public:
  explicit ToldToFile(const QString& path) : path_(path) {}
  void messageBox(const QString& text) override { write("message " + text); }
  void showReport(const QString& reportText) override { write("report " + reportText); }
  void showWindow(QWidget* window, bool modal) override {
    RecordingUiServices::showWindow(window, modal);
    write(QStringLiteral("window ") + window->metaObject()->className());
  }
  void write(const QString& entry) const {
    if (path_.isEmpty()) return;
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
      file.write(entry.toUtf8() + QByteArray(kEnd));
  }

 private:
  QString path_;
};
}  // namespace

int main(int argc, char** argv) {
  if (!App::InitFileTypes()) return 1;
  App app(argc, argv);
  ToldToFile told(qEnvironmentVariable("RUNSCRIPT_TOLD"));
  UiServices::setInstance(&told);
  QStringList logged;
  SystemLog::setCapture(&logged);
  told.write("started");
  App::hooks().makeMainWindow = [&told, &app]() -> QWidget* {
    told.write("main window");
    QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
    return nullptr;
  };
  const int code = app.run();
  told.write("end " + QString::number(code));
  SystemLog::setCapture(nullptr);
  UiServices::setInstance(nullptr);
  return code;
}

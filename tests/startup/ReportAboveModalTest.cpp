#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "StartupFixture.h"
#include "common/winReportError.h"

namespace {
// The real windows and reports; only message boxes are recorded, so no box waits for a click.
class RealWindowsUi : public QtUiServices {
 public:
  void messageBox(const QString& text) override { messages.append(text); }
  bool okCancel(const QString&, QWidget*) override { return true; }
  QStringList messages;
};

winReportError* shownReport() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* report = qobject_cast<winReportError*>(w); report && report->isVisible())
      return report;
  return nullptr;
}
}  // namespace

using ReportAboveModal = StartupFixture;

// A failed Locate reports above the support-files window: the user can read and close the
// report before that window shows again.
TEST_F(ReportAboveModal, AFailedLocateIsReportedWhereTheUserCanReachIt) {
  RealWindowsUi real;
  UiServices::setInstance(&real);
  QStringList seen;  // for each report the user met: whether it could be reached
  int showings = 0;
  QDeadlineTimer bound(60000);  // only stops a hung test
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (bound.hasExpired()) {
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
      return;
    }
    if (winReportError* report = shownReport()) {
      seen.append(report == modal ? "reachable" : "behind " + (modal ? modal->windowTitle() : ""));
      report->close();
      return;
    }
    auto* window = qobject_cast<winSupportFiles*>(modal);
    if (!window) return;
    // The first showing: Locate, and the file chooser is cancelled. The second: Quit.
    if (++showings == 1)
      window->pbLocateSomething->click();
    else
      window->pbQuit->click();
  });
  user.start();
  const App::OpenResult r = App::instance()->Event_Open();
  user.stop();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(bound.hasExpired());
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(showings, 2);
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  EXPECT_EQ(seen, QStringList({"reachable"}));
  EXPECT_EQ(shownReport(), nullptr);
}

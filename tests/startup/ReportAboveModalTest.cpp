#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "StartupFixture.h"
#include "app/MenuHandlers.h"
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

// Plays the user on the real windows: a report that shows is noted (whether it is the window
// that takes the user's input) and closed; each showing of the support-files window gets the
// next action.
class User {
 public:
  explicit User(QList<std::function<void(winSupportFiles*)>> actions)
      : actions_(std::move(actions)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start();
  }
  QStringList seen;  // one line per report met
  int showings = 0;
  bool boundHit() const { return bound_.hasExpired(); }

 private:
  void step() {
    QWidget* modal = QApplication::activeModalWidget();
    if (bound_.hasExpired()) {
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
      return;
    }
    if (winReportError* report = shownReport()) {
      seen.append(report == modal ? "reachable" : "behind " + (modal ? modal->windowTitle() : ""));
      report->close();
      return;
    }
    auto* window = qobject_cast<winSupportFiles*>(modal);
    if (!window || window == last_) return;
    last_ = window;
    if (showings < actions_.size()) actions_[showings](window);
    ++showings;
  }
  QList<std::function<void(winSupportFiles*)>> actions_;
  QPointer<winSupportFiles> last_;
  QDeadlineTimer bound_{60000};  // only stops a hung test
  QTimer timer_;
};

// Locate of a sound database after the support folder went away: the move fails and is
// reported. (A cancelled chooser is no failure and reports nothing.)
void locate(winSupportFiles* w) {
  QDir(SupportPlaces::supportFolder()).removeRecursively();
  w->pbLocateSomething->click();
}
void quit(winSupportFiles* w) { w->pbQuit->click(); }
void closeBox(winSupportFiles* w) { w->close(); }

class ReportAboveModal : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    UiServices::setInstance(&real);
    makeDatabase(root + "/Downloads/ZorData.sqlite", seriesNames(32));
    TestSupport::dialogs().answer = FolderItem(root + "/Downloads/ZorData.sqlite");
  }
  void TearDown() override {
    TestSupport::dialogs().answer = FolderItem();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StartupFixture::TearDown();
  }
  RealWindowsUi real;
};
}  // namespace

// A failed Locate reports above the support-files window: the user can read and close the
// report before that window shows again.
TEST_F(ReportAboveModal, AFailedLocateIsReportedWhereTheUserCanReachIt) {
  User user({locate, quit});
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(user.boundHit());
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(user.showings, 2);
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  EXPECT_EQ(user.seen, QStringList({"reachable"}));
  EXPECT_EQ(shownReport(), nullptr);
}

// A report of the last showing is read before start-up gives up and the run ends.
TEST_F(ReportAboveModal, TheRunEndsOnlyOnceTheLastReportIsClosed) {
  MenuHandlers::clear();
  User user({closeBox, locate});
  EXPECT_EQ(App::instance()->run(), 0);
  MenuHandlers::clear();
  EXPECT_FALSE(user.boundHit());
  EXPECT_EQ(user.showings, 2);
  EXPECT_EQ(user.seen, QStringList({"reachable"}));
  EXPECT_EQ(shownReport(), nullptr);
}

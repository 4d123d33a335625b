// The windows start-up shows before the main window, on a real window manager: each first shows
// at the place and size it keeps, wholly on the monitor where the main window appears, wherever
// the pointer is. Run on X by on_window_manager.sh, with two monitors of scale 1 and 2, either
// primary, and on single screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

#include "InstallWindows.h"
#include "app/App.h"
#include "app/AppMenuCommands.h"
#include "app/AppWindows.h"
#include "app/FilesCorrectLocation.h"
#include "app/MenuHandlers.h"
#include "app/RememberWinInfo.h"
#include "app/winSupportFiles.h"
#include "atlasmove/SupportPlaces.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "database/DatabaseMethods.h"
#include "platform/SpecialFolders.h"
#include "startup/StartupFixture.h"
#include "support/TestSupport.h"
#include "windowmanager/XFrames.h"

namespace {

using XFrames::inScreenPixels;
using XFrames::text;

// A window start-up showed.
struct Shown {
  QPointer<QWidget> window;
  WId id = 0;
  std::string title;
};

// Plays the user at start-up: notes each window as it shows, and once it has settled answers it
// as a user does: OK in a message box, Quit in the support-files window. A bound, generous for a
// loaded machine, only stops a hung test.
class User : public QObject {
 public:
  User() {
    qApp->installEventFilter(this);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    timer_.start();
  }
  ~User() override { qApp->removeEventFilter(this); }

  QList<Shown> shown;
  bool boundHit() const { return bound_.hasExpired(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Sent once Qt has asked the window system to show the window.
    if (event->type() != QEvent::ShowToParent) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || window->testAttribute(Qt::WA_DontShowOnScreen) ||
        !(qobject_cast<QMessageBox*>(window) || qobject_cast<winSupportFiles*>(window) ||
          window == AppWindows::hooks().mainWindowWidget()))
      return false;
    const QString title =
        qobject_cast<QMessageBox*>(window) ? QStringLiteral("message box") : window->windowTitle();
    shown.append({window, window->winId(), title.toStdString()});
    return false;
  }

 private:
  void step() {
    if (busy_) return;
    busy_ = true;
    for (Shown& s : shown) {
      if (!s.window || !s.window->isVisible()) continue;
      if (auto* box = qobject_cast<QMessageBox*>(s.window.data())) {
        if (XFrames::settledFrame(box)) box->button(QMessageBox::Ok)->click();
      } else if (auto* support = qobject_cast<winSupportFiles*>(s.window.data())) {
        if (XFrames::settledFrame(support)) support->pbQuit->click();
      }
    }
    if (bound_.hasExpired())
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    busy_ = false;
  }

  bool busy_ = false;
  QDeadlineTimer bound_{120000};
  QTimer timer_;
};

// The monitor that shows most of the frame.
QScreen* monitorOf(const QRect& frame) {
  QScreen* best = nullptr;
  qint64 most = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = inScreenPixels(screen) & frame;
    const qint64 shown = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (shown > most) {
      most = shown;
      best = screen;
    }
  }
  return best;
}

// Fresh support and application folders as a first start has them, the real message boxes and
// windows, every window installed as the viewer installs them; the pointer on a monitor other
// than the primary one, where there are two.
class StartUpWindows : public StartupFolders {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs X with a window manager (on_window_manager.sh starts them)";
    StartupFolders::SetUp();
    MenuHandlers::clear();
    AppMenuCommands::ApplicationAddMenuHandlers();
    AppWindows::hooks() = AppWindows();
    installWindows();
    UiServices::setInstance(nullptr);
    for (QScreen* screen : QGuiApplication::screens())
      if (screen != QGuiApplication::primaryScreen()) {
        const QRect monitor = inScreenPixels(screen);
        XFrames::ask("xdotool", {"mousemove", QString::number(monitor.center().x()),
                                 QString::number(monitor.center().y())});
        break;
      }
  }
  void TearDown() override {
    UiServices::setInstance(&TestSupport::ui());
    if (winSeeAna::exists()) {
      winSeeAna* w = winSeeAna::instance();
      w->endThumbnails(-1);
      w->myAnatomyCanvas->pictureCache().waitForIdle();
      delete w;
    }
    AppWindows::hooks() = AppWindows();
    MenuHandlers::clear();
    App* app = App::instance();
    app->recentMemory.reset();
    RememberWinInfo::isNetbook = false;
    DatabaseMethods::CloseDatabase();
    StartupFolders::TearDown();
  }

  // The window's first frame, as X showed it, lies wholly on the monitor and is the one it keeps
  // until it is closed.
  static void expectFirstFrameKeptOn(const Shown& s, const QList<QRect>& frames,
                                     const QScreen* monitor) {
    SCOPED_TRACE(s.title);
    ASSERT_FALSE(frames.isEmpty()) << "X told of no frame shown and hidden";
    const QRect first = frames.first();
    std::cout << s.title << ": first frame " << text(first) << ", last " << text(frames.last())
              << " on " << monitor->name().toStdString() << '\n';
    EXPECT_TRUE(inScreenPixels(monitor).adjusted(-1, -1, 1, 1).contains(first))
        << "first frame " << text(first) << " beyond " << monitor->name().toStdString() << " "
        << text(inScreenPixels(monitor));
    for (const QRect& later : frames)
      EXPECT_TRUE(XFrames::near(first, later))
          << "first shown at " << text(first) << ", then at " << text(later);
  }
};

// Start-up is tried a few times over: a window that moves after its first frame need not do so
// at every start.
constexpr int kStarts = 3;

// With no atlas anywhere, the "Place Support Files" window first shows wholly on the primary
// monitor, where the window manager puts new windows and the main window appears, at the place
// and size it keeps; on a monitor too narrow for it, its page scrolls.
TEST_F(StartUpWindows, TheSupportFilesWindowBeforeTheMainWindowFirstShowsAsItStays) {
  for (int start = 0; start < kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    QDir(support).removeRecursively();
    App::instance()->appSupportFolder.clear();
    const XFrames::FrameRecord record;
    ASSERT_TRUE(record.listening());
    User user;
    const App::OpenResult opened = App::instance()->Event_Open();
    EXPECT_FALSE(user.boundHit());
    EXPECT_FALSE(opened.completed);
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown[0].title, "Place Support Files");
    expectFirstFrameKeptOn(user.shown[0], record.framesOf(user.shown[0].id),
                           QGuiApplication::primaryScreen());
  }
}

// A delivery beside the application that start-up refuses is told of in a box before the main
// window opens: the box first shows at its place and size on the monitor where the main window
// then appears, not on the one under the pointer.
TEST_F(StartUpWindows, AMessageBoxBeforeTheMainWindowFirstShowsOnItsMonitorAsItStays) {
  QString why;
  const QString atlas = TestSupport::demoAtlas(&why);
  ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
  // The atlas in use: its database, and its pictures where the demo atlas keeps them.
  ASSERT_TRUE(QDir().mkpath(support));
  ASSERT_TRUE(QFile::copy(atlas + "/ZorData.sqlite", support + "/ZorData.sqlite"));
  ASSERT_TRUE(QFile::link(atlas + "/Rar_Azodav", support + "/Rar_Azodav"));
  // A delivery whose database is no database.
  QFile delivered(root + "/app/ZorData.sqlite");
  ASSERT_TRUE(delivered.open(QIODevice::WriteOnly));
  delivered.write(QByteArray(8192, 'Z'));
  delivered.close();
  ASSERT_TRUE(QDir().mkpath(root + "/app/Rar_Azodav/Thorax_CT_Axial"));
  for (int start = 0; start < kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    App::instance()->appSupportFolder.clear();
    const XFrames::FrameRecord record;
    ASSERT_TRUE(record.listening());
    User user;
    const App::OpenResult opened = App::instance()->Event_Open();
    ASSERT_TRUE(opened.completed);
    // Late start-up, as the run goes on: the main window.
    QWidget* main = App::hooks().makeMainWindow();
    ASSERT_NE(main, nullptr);
    // The series chooser it offers a second later is no part of this.
    winSeeAna::instance()->tiAutoOpen->stop();
    EXPECT_FALSE(user.boundHit());
    ASSERT_EQ(user.shown.size(), 2);
    ASSERT_EQ(user.shown[1].window, main);
    ASSERT_TRUE(XFrames::settledFrame(main)) << "the main window did not settle";
    winSeeAna* w = winSeeAna::instance();
    w->endThumbnails(-1);
    delete w;
    const QList<QRect> mainFrames = record.framesOf(user.shown[1].id);
    ASSERT_FALSE(mainFrames.isEmpty()) << "X told of no frame of the main window";
    QScreen* monitor = monitorOf(mainFrames.first());
    std::cout << "main window: first frame " << text(mainFrames.first()) << '\n';
    expectFirstFrameKeptOn(user.shown[0], record.framesOf(user.shown[0].id), monitor);
  }
}

}  // namespace

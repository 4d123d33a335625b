// Every message box on a real window manager: its frame, title bar included, lies within the area
// the window manager leaves to windows from the moment it first shows, and stays where it first
// showed; its buttons lie within that area, a text taller than the screen scrolling above them.
// Run on X by on_window_manager.sh, on screens of several sizes and densities.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "platform/UiServices.h"
#include "support/TestSupport.h"
#include "windowmanager/XFrames.h"

namespace {

using XFrames::text;

// The box the user sees, read once its frame has settled, then answered with its OK button.
struct SeenBox {
  WId id = 0;
  bool settled = false;
  // The buttons, in screen pixels.
  QList<QRect> buttons;
};

void readAndAnswer(SeenBox* seen) {
  QTimer::singleShot(10, [seen] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->testAttribute(Qt::WA_DontShowOnScreen)) continue;
      seen->id = box->winId();
      seen->settled = XFrames::settledFrame(box).has_value();
      const QPoint origin = box->screen()->geometry().topLeft();
      const qreal ratio = box->devicePixelRatioF();
      for (QAbstractButton* button : box->buttons()) {
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        seen->buttons << QRect(origin + (at - origin) * ratio, button->size() * ratio);
      }
      box->button(QMessageBox::Ok)->click();
      return;
    }
    readAndAnswer(seen);
  });
}

class MessageBoxFrames : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs X with a window manager (on_window_manager.sh starts them)";
    area = XFrames::workArea();
    ASSERT_FALSE(area.isEmpty()) << "the window manager tells no work area";
    UiServices::setInstance(nullptr);
  }
  void TearDown() override { UiServices::setInstance(&TestSupport::ui()); }

  QRect area;
};

// Short, as tall as a path of thousands of characters makes it, or of many lines; told at
// start-up before any window, and over the window the user works in.
TEST_F(MessageBoxFrames, EveryMessageBoxFirstShowsWithinTheWorkAreaAsItStays) {
  const auto messages = TestSupport::messagesHardToFit();
  for (const bool overAWindow : {false, true}) {
    // The window the user works in, in the lower right part of the screen.
    QWidget window;
    if (overAWindow) {
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      window.setGeometry(QRect(screen.center(), screen.size() / 2 - QSize(40, 60)));
      window.show();
      ASSERT_TRUE(XFrames::settledFrame(&window)) << "the window did not settle";
      window.activateWindow();
      ASSERT_TRUE(TestSupport::spinUntil([&] { return QApplication::activeWindow() == &window; }));
    }
    for (const auto& [name, message] : messages) {
      const std::string how =
          std::string(name) + (overAWindow ? ", over a window" : ", at start-up");
      SCOPED_TRACE(how);
      const XFrames::FrameRecord record;
      ASSERT_TRUE(record.listening());
      SeenBox seen;
      readAndAnswer(&seen);
      UiServices::instance().messageBox(message);
      ASSERT_TRUE(seen.settled) << "the box did not settle";
      const QList<QRect> frames = record.framesOf(seen.id);
      ASSERT_FALSE(frames.isEmpty()) << "X told of no frame of the box";
      std::cout << "box " << how << ": first frame " << text(frames.first()) << ", last "
                << text(frames.last()) << " in " << text(area) << '\n';
      EXPECT_TRUE(area.contains(frames.first()))
          << "first frame " << text(frames.first()) << " beyond the work area " << text(area);
      for (const QRect& later : frames)
        EXPECT_TRUE(XFrames::near(frames.first(), later))
            << "first shown at " << text(frames.first()) << ", then at " << text(later);
      for (const QRect& button : seen.buttons)
        EXPECT_TRUE(area.contains(button))
            << "a button at " << text(button) << " beyond the work area " << text(area);
    }
  }
}

}  // namespace

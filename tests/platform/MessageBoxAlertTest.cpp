// A message box announces itself once: the alert a screen reader speaks comes from the box the
// user sees, never from the hidden twin it is measured on. The test listens where Qt hands every
// accessibility update on to the platform, as a bridge of its own, and so hears what a screen
// reader would.
#define QT_STATICPLUGIN
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "platform/UiServices.h"

namespace {
// An alert the listener heard: whether its box shows on the screen, and the box's size then.
struct Alert {
  bool onScreen;
  QSize size;
};

QList<Alert>& alerts() {
  static QList<Alert> list;
  return list;
}

class Listener : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
    if (event->type() != QAccessible::Alert) return;
    auto* box = qobject_cast<QWidget*>(event->object());
    alerts().append(
        {box && !box->testAttribute(Qt::WA_DontShowOnScreen), box ? box->size() : QSize()});
  }
};

// Each box's size as it first shows on the screen, before it fits itself to its text.
class FirstShowing : public QObject {
 public:
  QList<QSize> sizes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (event->type() == QEvent::Show && box && !box->testAttribute(Qt::WA_DontShowOnScreen))
      sizes << box->size();
    return QObject::eventFilter(watched, event);
  }
};

// Where each box was up (its frame's corner) and its size, in the order the user dismissed them.
QList<QRect>& dismissed() {
  static QList<QRect> list;
  return list;
}

// The user reads each box that is up and dismisses it.
void dismissWhenUp() {
  QTimer::singleShot(0, [] {
    bool any = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        dismissed() << QRect(box->pos(), box->size());
        box->done(QMessageBox::Ok);
        any = true;
      }
    if (!any) dismissWhenUp();
  });
}
}  // namespace

class AlertListener : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "AlertListener.json")

 public:
  QAccessibleBridge* create(const QString&) override { return new Listener; }
};

Q_IMPORT_PLUGIN(AlertListener)

// A notice shown before the main window, put in the middle of the screen: one alert, from the box
// on the screen, which shows from the first at the size and place it keeps.
TEST(MessageBoxAlert, ANoticeBeforeTheMainWindowIsAnnouncedOnce) {
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QtUiServices::setBoxArea([area] { return area; });
  FirstShowing first;
  qApp->installEventFilter(&first);
  alerts().clear();
  dismissed().clear();
  dismissWhenUp();
  // Long enough for the box to wrap it.
  QtUiServices().messageBox(
      "Another viewer is still moving an atlas into the support folder, so this one leaves the "
      "atlas beside it alone and goes on with the support folder as it is.");
  qApp->removeEventFilter(&first);
  QtUiServices::setBoxArea(nullptr);

  ASSERT_EQ(alerts().size(), 1);
  EXPECT_TRUE(alerts()[0].onScreen);
  ASSERT_EQ(first.sizes.size(), 1);
  EXPECT_EQ(first.sizes[0], alerts()[0].size);
  ASSERT_EQ(dismissed().size(), 1);
  EXPECT_EQ(dismissed()[0].size(), first.sizes[0]);
  EXPECT_EQ(dismissed()[0].topLeft(),
            area.center() - QPoint(first.sizes[0].width() / 2, first.sizes[0].height() / 2));
}

#include "MessageBoxAlertTest.moc"

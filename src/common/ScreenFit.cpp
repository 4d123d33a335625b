#include "common/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {
// Before the window system has framed a window: a usual title bar and a thin border.
constexpr QMargins kUsualFrame(1, 32, 1, 1);
constexpr QSize kNoLimit(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

// The scroll area around a window's page. At the page's own size it looks and acts as the page
// alone; given less room it keeps the page whole and scrolls it.
class PageScroll : public QScrollArea {
 public:
  explicit PageScroll(QWidget* page) {
    setObjectName("pageScroll");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(page);
    bound();
  }

  // The most the window can give the page on its screen; the page's bounds follow.
  void setRoom(const QSize& room) {
    room_ = room.expandedTo(QSize(0, 0));
    bound();
  }

 protected:
  // Keys go on to the window as they did without the scroll area: arrows and page keys are the
  // window's, not the scroll bars'.
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

 private:
  void bound() {
    const QWidget* page = widget();
    const QSize least = page->minimumSize();
    const QSize most = page->maximumSize();
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize shown = ScreenFit::leastToShow(least, room_, bar);
    setMinimumSize(shown);
    // A side the page keeps fixed stays fixed.
    setMaximumSize(least.width() == most.width() ? shown.width() : QWIDGETSIZE_MAX,
                   least.height() == most.height() ? shown.height() : QWIDGETSIZE_MAX);
  }

  QSize room_ = kNoLimit;
};

PageScroll* pageScrollOf(const QWidget* window) {
  for (QObject* child : window->children())
    if (auto* scroll = dynamic_cast<PageScroll*>(child)) return scroll;
  return nullptr;
}

// What the window shows beside its page: the menu bar above it.
QSize besidePage(const QWidget* window) {
  const QLayout* layout = window->layout();
  const QWidget* bar = layout ? layout->menuBar() : nullptr;
  return QSize(0, bar && !bar->isHidden() ? bar->sizeHint().height() : 0);
}

// Whether the window system has framed the window (or will put no frame around it).
bool frameKnown(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return (window->windowFlags() & Qt::FramelessWindowHint) ||
         (handle && !handle->frameMargins().isNull());
}

// Keeps a window whole on its screen: fits it each time it shows, again once the window system
// has framed it (a window placed before that was placed by a guessed frame), and after a move to
// a screen of another density, where the window system keeps its size in screen pixels while
// its contents are drawn for the new density.
class FitKeeper : public QObject {
 public:
  explicit FitKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      switch (event->type()) {
        case QEvent::Show:
          watchHandle();
          framePending_ = !frameKnown(window_);
          ScreenFit::fit(window_);
          break;
        case QEvent::Hide:
          framePending_ = false;
          break;
        case QEvent::Resize:
          sizeChanged();
          [[fallthrough]];
        case QEvent::Move:
          fitOnceFramed();
          break;
        default:
          break;
      }
    } else if (event->type() == QEvent::Expose) {
      fitOnceFramed();
    }
    return false;
  }

 private:
  void watchHandle() {
    QWindow* handle = window_->windowHandle();
    if (!handle || handle == watched_) return;
    watched_ = handle;
    handle->installEventFilter(this);
  }

  void fitOnceFramed() {
    if (!framePending_ || !frameKnown(window_)) return;
    framePending_ = false;
    ScreenFit::fit(window_);
  }

  // A size that is the last one kept in screen pixels on a screen of another density is put
  // back to the size wanted in layout pixels, as far as the new screen allows; a size a screen
  // limited the window to is not taken as wanted, so the window is whole again on a larger one.
  void sizeChanged() {
    const QSize size = window_->size();
    const qreal ratio = window_->devicePixelRatioF();
    if (!restoring_ && shown_.ratio > 0 && ratio != shown_.ratio) {
      const QSizeF kept = QSizeF(shown_.size) * shown_.ratio / ratio;
      if (std::abs(kept.width() - size.width()) <= 1 &&
          std::abs(kept.height() - size.height()) <= 1) {
        restoring_ = true;
        // After the window system's own handling of the move has ended.
        QTimer::singleShot(0, this, [this] { restore(); });
        return;
      }
    }
    shown_ = {size, ratio};
    if (!restoring_ && size != limited_) wanted_ = size;
  }

  void restore() {
    window_->resize(wanted_);
    ScreenFit::fit(window_);
    restoring_ = false;
    limited_ = window_->size();
    shown_ = {window_->size(), window_->devicePixelRatioF()};
  }

  struct Shown {
    QSize size;
    qreal ratio = 0;
  };

  QWidget* window_;
  QPointer<QWindow> watched_;
  bool framePending_ = false;
  bool restoring_ = false;
  Shown shown_;
  QSize wanted_;
  QSize limited_;
};
}  // namespace

QRect ScreenFit::availableArea(const QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins ScreenFit::frameOf(const QWidget* window) {
  if (window->windowFlags() & Qt::FramelessWindowHint) return {};
  if (const QWindow* handle = window->windowHandle()) {
    const QMargins own = handle->frameMargins();
    if (!own.isNull()) return own;
  }
  return kUsualFrame;
}

QRect ScreenFit::movedInside(const QRect& frame, const QRect& area) {
  const auto along = [](int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength || start < areaStart) return areaStart;
    return std::min(start, areaStart + areaLength - length);
  };
  return QRect(QPoint(along(frame.x(), frame.width(), area.x(), area.width()),
                      along(frame.y(), frame.height(), area.y(), area.height())),
               frame.size());
}

QSize ScreenFit::leastToShow(const QSize& pageLeast, const QSize& room, int barBreadth) {
  // A bar across one side takes room from the other, which may then have to scroll too.
  const bool tallFirst = pageLeast.height() > room.height();
  const bool wide = pageLeast.width() + (tallFirst ? barBreadth : 0) > room.width();
  const bool tall = pageLeast.height() + (wide ? barBreadth : 0) > room.height();
  const QSize shown(pageLeast.width() + (tall ? barBreadth : 0),
                    pageLeast.height() + (wide ? barBreadth : 0));
  return shown.boundedTo(room);
}

QWidget* ScreenFit::scrollingPage(QWidget* page) { return new PageScroll(page); }

void ScreenFit::pageForControls(QWidget* window) {
  const QList<QObject*> children = window->children();
  auto* page = new QWidget;
  page->setObjectName("page");
  page->setFixedSize(window->size());
  auto* frame = new QVBoxLayout(window);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSizeConstraint(QLayout::SetFixedSize);
  // The page is in the window before the controls move: within one window each control keeps
  // its place in the order of the Tab key, and one hidden stays hidden.
  frame->addWidget(scrollingPage(page));
  for (QObject* child : children)
    if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
      control->setParent(page);
}

void ScreenFit::fit(QWidget* window) {
  if (!window) return;
  const QRect area = availableArea(window);
  if (area.isEmpty()) return;
  const QMargins frame = frameOf(window);
  const QSize room = area.size().shrunkBy(frame);
  if (PageScroll* scroll = pageScrollOf(window)) {
    scroll->setRoom(room - besidePage(window));
    if (window->layout()) window->layout()->activate();
  }
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  // A window that no code placed is left where the window system puts it until it is framed.
  if (!window->testAttribute(Qt::WA_Moved) && !frameKnown(window)) return;
  // The window's place is its frame's, as a move asks for it. The window is put back by its
  // client area, which the window system puts where asked whether or not it has framed the
  // window yet: a frame's place asked before then lands on the client.
  const QRect placed(window->pos(), window->size().grownBy(frame));
  const QRect inside = movedInside(placed, area);
  if (inside.topLeft() != placed.topLeft())
    window->setGeometry(
        QRect(inside.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

void ScreenFit::fitWhenShown(QWidget* window) { new FitKeeper(window); }

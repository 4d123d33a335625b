#include "common/ScreenFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "common/FitKeeper.h"

namespace {
// Before the window system has framed any window: a usual title bar and a thin border.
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

// The frame the window manager drew around another window, in this window's layout pixels: a
// window manager frames its windows alike, but may give one the user can resize a grip below
// that a window of fixed size lacks, so one of the same kind is taken first, one on the same
// screen next; a window of fixed size framed like a resizable one has no grip, its bottom as
// thin as its sides. Null while no other window is framed.
QMargins framedAlike(const QWidget* window) {
  const auto fixed = [](const QWidget* w) { return w->minimumSize() == w->maximumSize(); };
  const QScreen* screen = window->screen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1;
  QMargins alike;
  int best = -1;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
      continue;
    const QWindow* handle = other->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull()) continue;
    const int score = (fixed(other) == fixed(window) ? 2 : 0) + (other->screen() == screen ? 1 : 0);
    if (score <= best) continue;
    best = score;
    // Drawn in screen pixels; a side never taken as thinner than it is.
    const qreal scale = handle->devicePixelRatio() / ratio;
    const auto side = [scale](int n) { return static_cast<int>(std::ceil(n * scale - 0.01)); };
    const int bottom =
        fixed(window) && !fixed(other) ? std::max(frame.left(), frame.right()) : frame.bottom();
    alike = QMargins(side(frame.left()), side(frame.top()), side(frame.right()), side(bottom));
  }
  return alike;
}

// The frame of ScreenFit::frameOf; *seen tells whether it is one a window manager drew (the
// window's own or that of a window of its kind) rather than the usual one.
QMargins frameAround(const QWidget* window, bool* seen) {
  if (seen) *seen = true;
  if (window->windowFlags() & Qt::FramelessWindowHint) return {};
  if (const QWindow* handle = window->windowHandle()) {
    const QMargins own = handle->frameMargins();
    if (!own.isNull()) return own;
  }
  const QMargins alike = framedAlike(window);
  if (!alike.isNull()) return alike;
  if (seen) *seen = false;
  return kUsualFrame;
}

}  // namespace

QRect ScreenFit::availableArea(const QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QRect ScreenFit::openerArea(const QWidget* window, const QWidget* otherwise) {
  const QWidget* active = QApplication::activeWindow();
  if (active && active != window && active->isVisible()) return availableArea(active);
  return availableArea(otherwise);
}

bool ScreenFit::frameKnown(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return (window->windowFlags() & Qt::FramelessWindowHint) ||
         (handle && !handle->frameMargins().isNull());
}

QMargins ScreenFit::frameOf(const QWidget* window) { return frameAround(window, nullptr); }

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

namespace {
// What a window has of its screen: the available area, the frame it is fitted by (seen: one a
// window manager drew), and the room for its client area; its page, if any, bounded to it.
struct Room {
  QRect area;
  QMargins frame;
  bool seen = false;
  QSize size;
};

Room roomOf(QWidget* window) {
  Room r;
  r.area = ScreenFit::availableArea(window);
  r.frame = frameAround(window, &r.seen);
  r.size = r.area.size().shrunkBy(r.frame);
  if (PageScroll* scroll = pageScrollOf(window)) {
    scroll->setRoom(r.size - besidePage(window));
    if (window->layout()) window->layout()->activate();
  }
  return r;
}

// The client geometry that puts a window asked for at geometry whole within the area: it is put
// back by its client area, which the window system puts where asked whether or not it has framed
// the window yet. Before then a frame drawn around a window of its kind lies around it; with
// none drawn yet, the place asked is taken as the frame's.
QRect wholeIn(const QRect& geometry, const Room& room) {
  const QRect placed = room.seen ? geometry.marginsAdded(room.frame)
                                 : QRect(geometry.topLeft(), geometry.size().grownBy(room.frame));
  const QRect inside = ScreenFit::movedInside(placed, room.area);
  if (inside.topLeft() == placed.topLeft()) return geometry;
  return QRect(inside.topLeft() + QPoint(room.frame.left(), room.frame.top()), geometry.size());
}

// Puts the window on the screen that shows the point, centred on it, unless it is on that screen
// already: its room there and the frame around it are that screen's, and Qt makes a window not
// yet made for the screen under it.
void ontoScreenAt(QWidget* window, const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen && screen != window->screen())
    window->move(point - QPoint(window->width() / 2, window->height() / 2));
}

// The window at that place and size as fit() would leave them, in one step.
void placeWhole(QWidget* window, const QRect& geometry) {
  const Room room = roomOf(window);
  const QRect whole =
      wholeIn(QRect(geometry.topLeft(), geometry.size().boundedTo(room.size)), room);
  if (whole != window->geometry()) window->setGeometry(whole);
}
}  // namespace

void ScreenFit::fit(QWidget* window, const QSize& size) {
  if (!window || availableArea(window).isEmpty()) return;
  const FitKeeper::OwnChange own(window);
  const Room room = roomOf(window);
  const QSize bounded = (size.isValid() ? size : window->size()).boundedTo(room.size);
  if (bounded != window->size()) window->resize(bounded);
  // A window that no code placed is left where the window system puts it until it is framed.
  if (!window->testAttribute(Qt::WA_Moved) && !frameKnown(window)) return;
  const QRect whole = wholeIn(window->geometry(), room);
  if (whole != window->geometry()) window->setGeometry(whole);
}

void ScreenFit::place(QWidget* window, const QRect& geometry) {
  if (!window) return;
  FitKeeper::ask(window, geometry.size());
  const FitKeeper::OwnChange own(window);
  ontoScreenAt(window, geometry.center());
  if (availableArea(window).isEmpty()) {
    window->setGeometry(geometry);
    return;
  }
  placeWhole(window, geometry);
}

QPoint ScreenFit::nearTopRight(const QRect& area, int width, int fromRight, int fromTop) {
  return QPoint(area.x() + area.width() - width - fromRight, area.y() + fromTop);
}

namespace {
// Takes the window onto the screen of the area at the size the fit leaves it there, scroll bars
// of a page it cannot show whole included, so that it is placed by the width it takes. False
// where no screen shows it.
bool sizedFor(QWidget* window, const QRect& area) {
  // A window of fixed size takes it from its layout only as it shows; take it now.
  if (window->layout()) window->layout()->activate();
  ontoScreenAt(window, area.center());
  if (ScreenFit::availableArea(window).isEmpty()) return false;
  const Room room = roomOf(window);
  const QSize bounded = window->size().boundedTo(room.size);
  if (bounded != window->size()) window->resize(bounded);
  return true;
}
}  // namespace

void ScreenFit::placeNearTopRight(QWidget* window, const QRect& area, int fromRight, int fromTop) {
  if (!window) return;
  const FitKeeper::OwnChange own(window);
  if (!sizedFor(window, area)) {
    window->move(nearTopRight(area, window->width(), fromRight, fromTop));
    return;
  }
  placeWhole(window,
             QRect(nearTopRight(area, window->width(), fromRight, fromTop), window->size()));
}

void ScreenFit::placeFrameNearTopRight(QWidget* window, const QRect& area, int fromRight,
                                       int fromTop) {
  if (!window) return;
  const FitKeeper::OwnChange own(window);
  sizedFor(window, area);
  window->move(nearTopRight(area, window->width(), fromRight, fromTop));
  fit(window);
}

void ScreenFit::placeInMiddle(QWidget* window) {
  const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  const QRect area = parent ? availableArea(parent) : openerArea(window);
  if (area.isEmpty()) return;
  const FitKeeper::OwnChange own(window);
  // On that screen at the size the fit leaves it there, with the frame of a window of its kind
  // on that screen: showing it changes nothing. A change asked for between making the window and
  // showing it can come back to Qt while the window manager frames the window, told from the
  // frame's corner, on another screen, where Qt then takes the window to be.
  sizedFor(window, area);
  bool seen = false;
  const QMargins frame = frameAround(window, &seen);
  QRect outer(QPoint(), window->size().grownBy(frame));
  outer.moveCenter(area.center());
  outer = movedInside(outer, area);
  // Asked as the fit takes it: by its frame's place while no frame is drawn yet.
  if (seen)
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
  else
    window->move(outer.topLeft());
}

void ScreenFit::fitWhenShown(QWidget* window) {
  new FitKeeper(window);
  if (!window->testAttribute(Qt::WA_Moved)) placeInMiddle(window);
}

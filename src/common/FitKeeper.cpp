#include "common/FitKeeper.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "common/ScreenFit.h"

namespace {
// How long the answer to a resize the viewer asked for may take on a busy machine.
constexpr int kAnswerWait = 5000;

// Sizes in layout pixels that one window system size gives: the two differ by rounding alone.
bool alike(const QSizeF& a, const QSizeF& b) {
  return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}
}  // namespace

FitKeeper::FitKeeper(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

FitKeeper* FitKeeper::of(const QWidget* window) {
  if (!window) return nullptr;
  for (QObject* child : window->children())
    if (auto* keeper = dynamic_cast<FitKeeper*>(child)) return keeper;
  return nullptr;
}

void FitKeeper::ask(const QWidget* window, const QSize& size) {
  if (FitKeeper* keeper = of(window)) keeper->wanted_ = size;
}

FitKeeper::OwnChange::OwnChange(const QWidget* window) : keeper_(of(window)) {
  if (!keeper_) return;
  // Before the fit's first change the window has the size the code gave it.
  if (!keeper_->wanted_.isValid()) keeper_->wanted_ = window->size();
  was_ = keeper_->own_;
  keeper_->own_ = true;
}

FitKeeper::OwnChange::~OwnChange() {
  if (keeper_) keeper_->own_ = was_;
}

bool FitKeeper::eventFilter(QObject* watched, QEvent* event) {
  const bool bySystem = event->spontaneous();
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Show:
        shown(bySystem);
        break;
      case QEvent::Hide:
        hidden(bySystem);
        break;
      case QEvent::Resize:
        if (!bySystem) asked();
        fitOnceFramed();
        break;
      case QEvent::Move:
        if (!bySystem) placed();
        fitOnceFramed();
        break;
      default:
        break;
    }
  } else if (watched == watched_) {
    // The window system tells of the window's size on its handle, also when the size is the one
    // the widget already has.
    if (event->type() == QEvent::Resize && bySystem)
      answered(static_cast<QResizeEvent*>(event)->size());
    else if (event->type() == QEvent::Expose)
      fitOnceFramed();
  }
  return false;
}

void FitKeeper::shown(bool bySystem) {
  // The window system shows again a window it hid, as on a restore from minimized: it stays
  // where it was.
  if (bySystem) return;
  if (QWindow* handle = window_->windowHandle(); handle && handle != watched_) {
    watched_ = handle;
    handle->installEventFilter(this);
  }
  reported_ = {window_->size(), window_->devicePixelRatioF()};
  awaiting_ = false;
  if (!wanted_.isValid()) wanted_ = window_->size();
  const bool fitNow = !shownBefore_ || changedByViewer_;
  shownBefore_ = true;
  changedByViewer_ = false;
  // Shown again where the user left it, and as it was.
  if (!fitNow) return;
  framePending_ = !ScreenFit::frameKnown(window_);
  ScreenFit::fit(window_);
}

void FitKeeper::hidden(bool bySystem) {
  // Hidden by the window system, as on minimizing: the window is still the user's.
  if (bySystem) return;
  framePending_ = false;
  changedByViewer_ = false;
  awaiting_ = false;
  reported_ = {};
}

// The viewer placed the window: a window not yet framed is fitted again at its new place before
// it shows there (as a dialog Qt centres as it shows it).
void FitKeeper::placed() {
  changedByViewer_ = true;
  if (framePending_ && !own_) ScreenFit::fit(window_);
}

// The viewer set the window's size: the code asked for it, or the fit limited it to the screen.
void FitKeeper::asked() {
  const QSize size = window_->size();
  if (!own_) {
    wanted_ = size;
    // A window not yet framed is fitted again at its new size before it shows at it.
    if (framePending_) fitAgainSoon();
  }
  if (!window_->isVisible() || !reported_.known()) return;
  // The answer to an earlier request may still come, with a size like this one's.
  if (awaiting_ || size != reported_.size) {
    awaiting_ = true;
    awaited_ = size;
    answerDue_.setRemainingTime(kAnswerWait);
  }
}

// The window system tells the window's size: the answer to a resize the viewer asked for, the
// size it keeps in screen pixels on a move to a screen of another density, or one the user gave.
void FitKeeper::answered(const QSize& size) {
  const Sized before = reported_;
  const qreal ratio = watched_ ? watched_->devicePixelRatio() : window_->devicePixelRatioF();
  reported_ = {size, ratio};
  if (!before.known()) return;
  if (ratio != before.ratio && alike(QSizeF(before.size) * before.ratio / ratio, size)) {
    // Put back after the window system's own handling of the move has ended.
    restorePending_ = true;
    QTimer::singleShot(0, this, [this] { restore(); });
    return;
  }
  // A window system that gives another size than the one asked for never answers it: the wait
  // ends, so that a size the user gives later is taken as wanted.
  if (awaiting_ && answerDue_.hasExpired()) awaiting_ = false;
  if (awaiting_) {
    if (alike(size, awaited_)) awaiting_ = false;
    return;
  }
  if (framePending_ || restorePending_) return;
  wanted_ = size;
}

void FitKeeper::fitOnceFramed() {
  if (!framePending_ || framedFitQueued_ || !ScreenFit::frameKnown(window_)) return;
  framedFitQueued_ = true;
  // Once Qt has handled all the window system told with the frame: it tells of a window's new
  // place before its new screen, and until then takes the place on the screen it had.
  QTimer::singleShot(0, this, [this] {
    framedFitQueued_ = false;
    if (!framePending_ || !window_->isVisible()) return;
    framePending_ = false;
    ScreenFit::fit(window_);
  });
}

void FitKeeper::fitAgainSoon() {
  if (fitQueued_) return;
  fitQueued_ = true;
  // Not within the change itself, which a layout may be making.
  QTimer::singleShot(0, this, [this] {
    fitQueued_ = false;
    if (window_->isVisible()) ScreenFit::fit(window_);
  });
}

void FitKeeper::restore() {
  restorePending_ = false;
  if (!window_->isVisible() || !wanted_.isValid()) return;
  ScreenFit::fit(window_, wanted_);
}

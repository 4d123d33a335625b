#include "labels/LeaderLineOverlay.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

LeaderSegment LeaderLineOverlay::designSegment() {
  return {QLineF(561, 5, 636, 12), qRgb(0xFF, 0x80, 0x00), true};
}

LeaderLineOverlay::LeaderLineOverlay(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("lnLabel"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  members_.push_back(designSegment());
  if (window) window->installEventFilter(this);
  coverWindow();
}

LeaderSegment* LeaderLineOverlay::lnLabel(int index) {
  return index >= 0 && index < count() ? &members_[static_cast<size_t>(index)] : nullptr;
}

const LeaderSegment* LeaderLineOverlay::lnLabel(int index) const {
  return index >= 0 && index < count() ? &members_[static_cast<size_t>(index)] : nullptr;
}

int LeaderLineOverlay::createMember() {
  members_.push_back(designSegment());
  return count() - 1;
}

void LeaderLineOverlay::closeMembersAbove0() {
  members_.resize(1);
  update();
}

void LeaderLineOverlay::coverWindow() {
  if (QWidget* window = parentWidget()) setGeometry(window->rect());
  raise();
}

void LeaderLineOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A whole number of the target's pixels, the nearest to one layout pixel: a pen one layout
  // pixel wide covers one or two pixels of a screen of 1.5 pixels per layout pixel, depending on
  // where the line falls. At whole densities this draws the same pixels as that pen.
  const qreal ratio = p.paintEngine() ? p.paintEngine()->paintDevice()->devicePixelRatioF() : 1;
  QPen pen(Qt::black, std::max(1, qRound(ratio)));
  pen.setCosmetic(true);
  for (const LeaderSegment& s : members_) {
    if (!s.visible) continue;
    pen.setColor(QColor::fromRgb(s.colour));
    p.setPen(pen);
    p.drawLine(s.line);
  }
}

bool LeaderLineOverlay::eventFilter(QObject* watched, QEvent* event) {
  // The layer follows the window's size, and stays above controls added after it.
  if (watched == parentWidget() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
    coverWindow();
  return QWidget::eventFilter(watched, event);
}

#include "labels/LeaderLineOverlay.h"

#include <QEvent>
#include <QPainter>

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
  for (const LeaderSegment& s : members_) {
    if (!s.visible) continue;
    p.setPen(QPen(QColor::fromRgb(s.colour), 1));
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

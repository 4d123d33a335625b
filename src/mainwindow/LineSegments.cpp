/*
 * Keeps the segments in one list and paints the visible ones in index order, later ones on top.
 * The constructor adds member 0 and closeClones keeps it, so first() always has an element.
 */
#include "mainwindow/LineSegments.h"

#include <QPainter>

#include "common/RuntimeException.h"

LineSegments::LineSegments(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  segments_.append(Segment{});
}

// The reference points into the list: do not hold it across cloneMember or closeClones, which may
// move or remove elements.
LineSegments::Segment& LineSegments::member(int index) {
  if (index < 0 || index >= segments_.size())
    throw OutOfBoundsException(QStringLiteral("No line %1 in the set.").arg(index));
  return segments_[index];
}

const LineSegments::Segment& LineSegments::member(int index) const {
  if (index < 0 || index >= segments_.size())
    throw OutOfBoundsException(QStringLiteral("No line %1 in the set.").arg(index));
  return segments_.at(index);
}

int LineSegments::cloneMember() {
  // The copy includes the visible flag, so a clone made after closeClones starts hidden unless
  // member 0 was shown again.
  segments_.append(segments_.first());
  update();
  return ubound();
}

void LineSegments::closeClones() {
  segments_.resize(1);
  segments_.first().visible = false;
  update();
}

void LineSegments::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const Segment& s : std::as_const(segments_)) {
    if (!s.visible) continue;
    p.setPen(QPen(s.colour, s.thickness));
    p.drawLine(s.line);
  }
}

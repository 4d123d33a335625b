/*
 * Remembers side flags per control and moves or stretches each control by the difference between
 * the new size and the last applied one. Changes therefore add up on the current geometry, and
 * design places are not stored.
 */
#include "mainwindow/EdgeLocks.h"

void EdgeLocks::lock(QWidget* control, int sides) {
  if (!control) return;
  for (Entry& e : entries_)
    if (e.control == control) {
      e.sides = sides;
      return;
    }
  entries_.append({control, sides});
}

int EdgeLocks::sidesOf(const QWidget* control) const {
  for (const Entry& e : entries_)
    if (e.control == control) return e.sides;
  return 0;
}

void EdgeLocks::apply(QSize newSize) {
  const int dx = newSize.width() - applied_.width();
  const int dy = newSize.height() - applied_.height();
  applied_ = newSize;
  if (dx == 0 && dy == 0) return;
  for (const Entry& e : std::as_const(entries_)) {
    QWidget* w = e.control;
    // The QPointer turns null when its control is destroyed; the entry stays in the list.
    if (!w) continue;
    QRect r = w->geometry();
    // With dx = 30, a control at x 100 and 50 wide moves to 130 when locked Right alone, but
    // widens to 80 with Left as well.
    if (e.sides & Right) {
      if (e.sides & Left)
        r.setWidth(r.width() + dx);
      else
        r.moveLeft(r.left() + dx);
    }
    if (e.sides & Bottom) {
      if (e.sides & Top)
        r.setHeight(r.height() + dy);
      else
        r.moveTop(r.top() + dy);
    }
    if (r != w->geometry()) w->setGeometry(r);
  }
}

/*
 * Adds the change in window size since the last call to the anchored controls' current geometry:
 * with 100 more pixels across, one anchored left and right widens by 100, one anchored only right
 * moves by 100.
 */
#include "chooser/AnchorLayout.h"

void AnchorLayout::resized(QSize now) {
  const int dw = now.width() - last_.width();
  const int dh = now.height() - last_.height();
  last_ = now;
  if (dw == 0 && dh == 0) return;
  for (auto it = locks_.cbegin(); it != locks_.cend(); ++it) {
    QWidget* w = it.key();
    if (!w) continue;
    const int l = it.value();
    QRect r = w->geometry();
    if ((l & Left) && (l & Right))
      r.setWidth(r.width() + dw);
    else if (l & Right)
      r.translate(dw, 0);
    if ((l & Top) && (l & Bottom))
      r.setHeight(r.height() + dh);
    else if (l & Bottom)
      r.translate(0, dh);
    w->setGeometry(r);
  }
}

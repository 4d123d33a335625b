#include "chooser/LineControl.h"

#include <algorithm>
#include <cstdlib>

LineControl::LineControl(QColor colour, QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour);
  setPalette(pal);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setEnds(QPoint from, QPoint to) {
  from_ = from;
  to_ = to;
  // Only level lines are drawn here: one row from the left end to the right end.
  setGeometry(std::min(from.x(), to.x()), from.y(), std::abs(to.x() - from.x()) + 1, 1);
}

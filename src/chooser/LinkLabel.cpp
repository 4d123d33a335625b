#include "chooser/LinkLabel.h"

#include <QMouseEvent>

// Its texts come from the atlas: never read as markup.
LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT mouseDown();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  QLabel::enterEvent(event);
}

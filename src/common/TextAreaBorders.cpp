#include "common/TextAreaBorders.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <QTextEdit>

namespace {
// The area's border, drawn as the area draws it, over the area's contents; clicks go through.
class BorderLines : public QWidget {
 public:
  explicit BorderLines(QAbstractScrollArea* area) : QWidget(area), area_(area) {
    setObjectName("borderLines");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    follow();
  }

  void follow() {
    setGeometry(area_->rect());
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionFrame frame;
    frame.initFrom(area_);
    frame.rect = area_->frameRect();
    frame.frameShape = area_->frameShape();
    frame.lineWidth = area_->lineWidth();
    frame.midLineWidth = area_->midLineWidth();
    if (area_->frameShadow() == QFrame::Sunken)
      frame.state |= QStyle::State_Sunken;
    else if (area_->frameShadow() == QFrame::Raised)
      frame.state |= QStyle::State_Raised;
    QPainter painter(this);
    area_->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, area_);
  }

 private:
  QAbstractScrollArea* area_;
};

QAbstractScrollArea* framedTextArea(QObject* object) {
  auto* area = qobject_cast<QAbstractScrollArea*>(object);
  if (!area || !(qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)) ||
      area->frameShape() == QFrame::NoFrame)
    return nullptr;
  return area;
}

BorderLines* linesOf(const QAbstractScrollArea* area) {
  for (QObject* child : area->children())
    if (auto* lines = dynamic_cast<BorderLines*>(child)) return lines;
  return nullptr;
}
}  // namespace

bool TextAreaBorders::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show || type == QEvent::Resize) {
    if (QAbstractScrollArea* area = framedTextArea(watched)) {
      if (BorderLines* lines = linesOf(area))
        lines->follow();
      else
        (new BorderLines(area))->show();
    }
  } else if (type == QEvent::ZOrderChange && !dynamic_cast<BorderLines*>(watched)) {
    // A scroll bar the area raises over its contents stays below the border.
    auto* part = qobject_cast<QWidget*>(watched);
    if (QAbstractScrollArea* area = part ? framedTextArea(part->parentWidget()) : nullptr)
      if (BorderLines* lines = linesOf(area)) lines->raise();
  }
  return QObject::eventFilter(watched, event);
}

/*
 * Draws a second copy of a framed text area's border in a sibling widget. The filter acts on an
 * area's Show event and makes a BorderLines for a framed QTextEdit or QPlainTextEdit that has none
 * yet. From then on that widget filters the area's own events and calls follow() to match its
 * parent, place, stacking and visibility.
 */
#include "common/TextAreaBorders.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <QTextEdit>

namespace {
// The area's border, drawn as the area draws it, from a clear widget just above the area and one
// layout pixel larger on each side; clicks go through. It follows the area wherever it goes.
class BorderLines : public QWidget {
 public:
  explicit BorderLines(QAbstractScrollArea* area) : QWidget(area->parentWidget()), area_(area) {
    setObjectName("borderLines");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    area->installEventFilter(this);
    // The parent widget owns this one, so without this link it would outlive an area deleted on
    // its own and paint through a dead pointer.
    connect(area, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
  }

  const QAbstractScrollArea* area() const { return area_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
      case QEvent::ParentChange:
        follow();
        break;
      default:
        break;
    }
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QStyleOptionFrame frame;
    frame.initFrom(area_);
    // This widget starts one pixel up and left of the area, so the area's 0,0 is 1,1 here.
    frame.rect = area_->frameRect().translated(1, 1);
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
  // Beside the area, over it and its margin, directly above it, shown while it is.
  void follow() {
    QWidget* parent = area_->parentWidget();
    // setParent() hides the widget; setVisible() at the end brings it back.
    if (parentWidget() != parent) setParent(parent);
    if (!parent) return;
    setGeometry(area_->geometry().marginsAdded(QMargins(1, 1, 1, 1)));
    const QObjectList& siblings = parent->children();
    const qsizetype at = siblings.indexOf(area_);
    // Qt keeps child widgets in stacking order, lowest first, so the next place in the list is
    // already directly above the area.
    if (at + 1 < siblings.size() && siblings[at + 1] != this) {
      QWidget* above = nullptr;
      for (qsizetype i = at + 1; i < siblings.size() && !above; ++i)
        if (auto* w = qobject_cast<QWidget*>(siblings[i]); w && w != this && !w->isWindow())
          above = w;
      if (above)
        stackUnder(above);
      else
        raise();
    } else if (at + 1 >= siblings.size()) {
      raise();
    }
    // isHidden() stays false while only an ancestor is hidden, so the border then shows together
    // with the area.
    setVisible(!area_->isHidden());
  }

  QAbstractScrollArea* area_;
};

QAbstractScrollArea* framedTextArea(QObject* object) {
  auto* area = qobject_cast<QAbstractScrollArea*>(object);
  if (!area || !(qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)) ||
      area->frameShape() == QFrame::NoFrame || !area->parentWidget())
    return nullptr;
  return area;
}

// Keeps a repeated Show from adding a second border. BorderLines has no Q_OBJECT macro, so
// qobject_cast could not pick it out.
bool hasLines(const QAbstractScrollArea* area) {
  for (QObject* sibling : area->parentWidget()->children())
    if (auto* lines = dynamic_cast<BorderLines*>(sibling); lines && lines->area() == area)
      return true;
  return false;
}
}  // namespace

bool TextAreaBorders::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (QAbstractScrollArea* area = framedTextArea(watched); area && !hasLines(area))
      new BorderLines(area);
  return QObject::eventFilter(watched, event);
}

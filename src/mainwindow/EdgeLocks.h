#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

// Which edges of the content area each control keeps its distance to. Qt has no anchors, so
// every change of the content area's size is applied by hand: a control locked right moves
// with the right edge, one locked left and right grows with it, and the same downwards.
class EdgeLocks {
 public:
  enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };

  // The content area's size the controls' design places belong to.
  explicit EdgeLocks(QSize designSize) : applied_(designSize) {}

  void lock(QWidget* control, int sides);
  // The locked sides of a control (0 when it has none).
  int sidesOf(const QWidget* control) const;
  // Moves and sizes the locked controls by the change from the last applied size.
  void apply(QSize newSize);
  QSize appliedSize() const { return applied_; }

 private:
  struct Entry {
    QPointer<QWidget> control;
    int sides = 0;
  };
  QList<Entry> entries_;
  QSize applied_;
};

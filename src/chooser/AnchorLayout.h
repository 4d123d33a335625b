#pragma once

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QWidget>

// Controls that keep their distance to the window edges they are anchored to: when the window
// grows, a control anchored left and right widens, one anchored only right (or bottom) moves.
// The anchors can change at any time; each resize moves the controls from where they are.
class AnchorLayout {
 public:
  enum Lock { Left = 1, Top = 2, Right = 4, Bottom = 8 };

  explicit AnchorLayout(QSize start) : last_(start) {}

  void add(QWidget* control, int locks) { locks_[control] = locks; }
  void setLocks(QWidget* control, int locks) { locks_[control] = locks; }
  int locks(QWidget* control) const { return locks_.value(control, Left | Top); }
  // Forgets the size the controls were placed for (the window's size was set from code while
  // the controls were moved by hand).
  void setLastSize(QSize size) { last_ = size; }

  // Moves the controls by how much the window's size changed since the last call.
  void resized(QSize now);

 private:
  QHash<QWidget*, int> locks_;
  QSize last_;
};

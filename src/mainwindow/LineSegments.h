#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QWidget>

// The leader-line control set: one transparent layer over the content area that draws every
// segment. Member 0 is the design's template; further members are made from it and closed
// again. The layer lets every click through to the controls under it.
class LineSegments : public QWidget {
  Q_OBJECT
 public:
  struct Segment {
    QLine line;
    QColor colour;
    int thickness = 1;
    bool visible = true;
  };

  explicit LineSegments(QWidget* parent = nullptr);

  // The member of that index; OutOfBoundsException outside the set.
  Segment& member(int index);
  const Segment& member(int index) const;
  // The highest index of the set (0 while only the template exists).
  int ubound() const { return static_cast<int>(segments_.size()) - 1; }
  // A new member made from member 0; returns its index.
  int cloneMember();
  // Closes every member above 0 and hides member 0.
  void closeClones();
  // Draws the set anew after members were changed.
  void changed() { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<Segment> segments_;
};

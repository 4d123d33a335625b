#pragma once

#include <QColor>
#include <QLineF>
#include <QWidget>
#include <vector>

// One straight segment of a leader line: a member of the line set lnLabel.
struct LeaderSegment {
  QLineF line;  // X1, Y1 to X2, Y2 in window coordinates
  QRgb colour = 0;
  bool visible = true;
};

// The line set lnLabel: the leader-line segments drawn over the window that holds the margin
// names. Member 0 always exists (the design's member, hidden when nothing is drawn); members
// created later start from the design values and take the index above the highest in use.
// The segments are painted by one transparent layer over the whole window, so clicks reach
// the controls beneath.
class LeaderLineOverlay : public QWidget {
  Q_OBJECT

 public:
  // The design values of every member: (561, 5) to (636, 12), &h00FF8000, 1 pixel, visible.
  static LeaderSegment designSegment();

  explicit LeaderLineOverlay(QWidget* window);

  // Number of members, member 0 included.
  int count() const { return static_cast<int>(members_.size()); }
  // The member of an index; nullptr when none has it.
  LeaderSegment* lnLabel(int index);
  const LeaderSegment* lnLabel(int index) const;
  // Makes a new member from the design values; returns its index.
  int createMember();
  // Closes every member above 0.
  void closeMembersAbove0();
  // Covers the whole window again and lies above its other controls.
  void coverWindow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<LeaderSegment> members_;
};

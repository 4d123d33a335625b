#pragma once

#include <QObject>
#include <QPoint>
#include <vector>

class QLabel;
class QWidget;

// A label control set of margin names (stLabLeft or stLabRight). Member 0 comes from the
// window's design and is never closed; members created later carry the set's design values
// (145 by 13, "SmallSystem", black on an opaque ground, one line, visible) and take the index
// above the highest in use. A mouse-down on any member raises mouseDown with its index.
class MarginLabelSet : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWidth = 145;
  static constexpr int kHeight = 13;

  // name: the set's name; alignment: right for the left margin, left for the right margin;
  // designLeft: the members' design left. Member 0 is made hidden, as the window opens it.
  MarginLabelSet(QWidget* window, const QString& name, Qt::Alignment alignment, int designLeft);

  int count() const { return static_cast<int>(members_.size()); }
  // The member of an index; nullptr when the set has none.
  QLabel* member(int index) const;
  // Makes a new member from the design values; returns its index.
  int createMember();
  // Closes the member of an index (member 0 stays); false when there is none to close.
  bool closeMember(int index);

 Q_SIGNALS:
  void mouseDown(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* make();

  QWidget* window_;
  QString name_;
  Qt::Alignment alignment_;
  int designLeft_;
  std::vector<QLabel*> members_;
  std::vector<QLabel*> spare_;  // closed members, hidden, made new by the next createMember
};

#pragma once

#include <QLabel>
#include <QString>

// A label that acts as a link: blue and underlined, magenta under the pointer, red while
// pressed; a click released inside it opens its address (only http and https addresses).
class StaticURL : public QLabel {
  Q_OBJECT
 public:
  explicit StaticURL(QWidget* parent = nullptr);

  // The address to open; when empty, the shown text is opened instead.
  QString URL;

  static const QColor kBlue, kMagenta, kRed;
  QColor textColor() const;
  void setTextColor(const QColor& colour);

  // Blue and underlined, then the holder's Open; runs when the holder has placed the control.
  void Event_Open();
  void Event_MouseEnter();
  void Event_MouseExit();
  bool Event_MouseDown();
  void Event_MouseUp(int x, int y);
  // Strictly inside: 0 < x < width and 0 < y < height.
  static bool releaseInside(int x, int y, int width, int height);

 Q_SIGNALS:
  void Open();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

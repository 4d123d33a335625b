#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "controls/PaintFailures.h"

class QPainter;

// The colour swatch: a small square that shows one colour with a bevelled edge. The windows
// read and write MyColor themselves and call TurnMyColor to show a new colour.
class squColor : public QWidget {
  Q_OBJECT

 public:
  explicit squColor(QWidget* parent = nullptr);

  // The colour shown (opaque black until a window gives one).
  QColor MyColor = QColor(Qt::black);
  // The colour RestoreDefaultColor brings back.
  QColor DefaultColor = QColor(Qt::black);
  // Kept for the windows; nothing reads them and the swatch never draws the picture.
  bool Showing = false;
  QImage myPict;

  // Asks for a repaint of the whole swatch; changes no property.
  void TurnMyColor();
  // MyColor = DefaultColor, then TurnMyColor.
  void RestoreDefaultColor();

  QSize sizeHint() const override { return QSize(15, 15); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Draws the whole swatch: the colour, dark right and bottom edges, light left and top edges.
  void Event_Paint(QPainter& g);

 private:
  PaintFailures paintFailures_;
};

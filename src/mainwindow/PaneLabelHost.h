#pragma once

#include <QPointer>

#include "canvas/AnaCanvas.h"
#include "labels/LabelHost.h"

class QWidget;

// The margin names' view of an image pane and the window it stands in. The main window keeps
// one and overrides the parts that are its own controls (the check box, the colour squares,
// the layout pass); standing alone it keeps those as plain values, so the names build over a
// pane without a main window.
class PaneLabelHost : public LabelHost {
 public:
  PaneLabelHost(AnaCanvas* pane, QWidget* window);

  // The interface language; -1 reads the application's settings memory.
  qint64 language = -1;
  // Stand-ins for the window's own controls.
  bool ticked = false;
  bool checkboxShown = true;
  QRgb colours[2] = {0, 0};

  QRect paneRect() const override;
  QSize windowSize() const override;
  QList<LabelDot> shownDots() const override;
  int paneOrientation() const override;
  qint64 languageChosen() const override;
  // Chooses the named dot as the pane would, without bringing it to the front or touching the
  // twin dots' marks; the object's names are shown and kept for the next picture.
  bool chooseDotByID(qint64 idDot) override;

  QRgb squareColour(int square) const override;
  void setSquareColour(int square, QRgb colour) override;
  bool pickColour(QRgb& colour) override;
  bool cbLabelTicked() const override { return ticked; }
  bool cbLabelVisible() const override { return checkboxShown; }

  AnaCanvas* pane() const { return pane_; }
  QWidget* window() const { return window_; }

 private:
  QPointer<AnaCanvas> pane_;
  QPointer<QWidget> window_;
};

#pragma once

#include "mainwindow/PaneLabelHost.h"

class winSeeAna;

// The main window as the margin names see it: its pane, its names check box, its two colour
// squares, its layout pass and the full-window palette.
class winSeeAnaLabelHost : public PaneLabelHost {
 public:
  explicit winSeeAnaLabelHost(winSeeAna& window);

  qint64 languageChosen() const override;
  QRgb squareColour(int square) const override;
  void setSquareColour(int square, QRgb colour) override;
  bool cbLabelTicked() const override;
  bool cbLabelVisible() const override;
  void setLabelStatus(qint64 status) override;
  void resizedSpaceForCanvas() override;
  void setSquaresVisible(bool visible) override;
  bool winDeityOpen() const override;
  void showPaletteLabelButton() override;
  void labelCheckboxVisibility() override;

 private:
  winSeeAna& window_;
};

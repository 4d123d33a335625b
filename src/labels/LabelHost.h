#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>

#include "labels/LabelBuild.h"

// What the margin names need of the window that holds them and its image pane. The main window
// implements it; tests give a small stand-in, so the names build, draw and are clicked without
// a main window.
class LabelHost {
 public:
  virtual ~LabelHost() = default;

  // The image pane's Left, Top, Width and Height in the window's coordinates.
  virtual QRect paneRect() const = 0;
  // The size of the window's content area.
  virtual QSize windowSize() const = 0;
  // The dots shown on the pane, in its drawing order.
  virtual QList<LabelDot> shownDots() const = 0;
  // The pane's orientation code (1 to 8).
  virtual int paneOrientation() const = 0;
  // The interface language: 0 English, 1 Spanish, 2 Japanese, 3 French.
  virtual qint64 languageChosen() const = 0;
  // Chooses the shown dot with this id as the pane's own choice does and shows its object's
  // names; false when no shown dot has the id.
  virtual bool chooseDotByID(qint64 idDot) = 0;

  // The colour of leader-line colour square 1 or 2.
  virtual QRgb squareColour(int square) const = 0;
  // Gives square 1 or 2 a colour and has it show the colour.
  virtual void setSquareColour(int square, QRgb colour) = 0;
  // The colour picker with the prompt "Pick Color", preset to and leaving its answer in colour.
  virtual bool pickColour(QRgb& colour) = 0;

  // Names on or off: the names check box's value and whether it is shown.
  virtual bool cbLabelTicked() const = 0;
  virtual bool cbLabelVisible() const { return true; }
  // Writes the display state of the names (Dp.labelStatus).
  virtual void setLabelStatus(qint64 status) { (void)status; }
  // Refits the pane to the room the names leave it and places what hangs on the pane.
  virtual void resizedSpaceForCanvas() {}
  // Shows or hides both colour squares.
  virtual void setSquaresVisible(bool visible) { (void)visible; }
  // True while the full-window view with its palette is on.
  virtual bool winDeityOpen() const { return false; }
  // Shows the palette's Label button.
  virtual void showPaletteLabelButton() {}
  // Sets the visibility of the names check box, the squares and the palette's button.
  virtual void labelCheckboxVisibility() {}
};

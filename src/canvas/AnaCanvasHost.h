#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class oneAnaObjRecord;

// What the image pane needs of the window that holds it. The main window implements it; tests
// give the pane a small stand-in, so the pane builds and paints on its own offscreen.
class AnaCanvasHost {
 public:
  virtual ~AnaCanvasHost() = default;

  // True while the full-window view with the floating palette is on.
  virtual bool winDeityOpen() const = 0;
  // The open series' thumbnails, by picture index (empty when none were made).
  virtual QList<QImage> apThumb() const = 0;
  // The size of the window's content area that the pane is placed in.
  virtual QSize canvasWindowSize() const = 0;
  // A part of the content area the pane leaves uncovered (a control over its room); empty for
  // none.
  virtual QRect keptClear() const { return {}; }

  // Places the window's controls that hang on the pane after its new size and place.
  virtual void controlsAdjustPosition() {}
  // Shows the help button and the "New Series" button in the window's top left corner.
  virtual void showCornerButtons() {}
  // True while the window's hidden shortcut mode is on (no twin dots then).
  virtual bool developerEnabled() const { return false; }
  // True while the window's editing-mode check box is ticked.
  virtual bool omnipotentTicked() const { return false; }
  // The window's record of the chosen dot's object; null when the window keeps none.
  virtual oneAnaObjRecord* chosenAnatomyObject() { return nullptr; }
  // Has the open information window show the object of the chosen-object record.
  virtual void displayAnaInfoInExistant_winInform() {}
  // Shows the chosen object's names from the record (the picture's headings when it is empty).
  virtual void displayAnatomyObject48() {}
  // The shown dots or labels changed: margin names go out of date (off) or are rebuilt (on).
  virtual void labelsChanged() {}
};

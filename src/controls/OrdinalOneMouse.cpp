// The picture-number strip's mouse: press, drag and release, and the two hit tests.
#include <QMouseEvent>
#include <cmath>

#include "common/ErrorHandling.h"
#include "controls/OrdinalOne.h"
#include "platform/ScreenPixels.h"

namespace {
const QString kOwner = QStringLiteral("OrdinalOne");

Location eventWhere(const char* event) {
  return Location::customControlEvent(kOwner, QString::fromLatin1(event));
}
Location methodWhere(const char* method) {
  return Location::customControl(kOwner, QString::fromLatin1(method));
}
}  // namespace

// Sorts the press into one of the four zones for the later drag and release, without changing the
// selection. Returning true lets mousePressEvent start a gesture; false comes back only after a
// caught failure.
bool OrdinalOne::Event_MouseDown(int x, int /*y*/) {
  try {
    const int w = width();
    const int h = height();
    // Near the selected cell counts first, even inside an arrow zone.
    if (rfCloseToSelected(x)) {
      whichMouseDown = 3;
      mouseDownX = x;
      // With one or two cells no drag is offered, though a click still selects.
      if (topCell > 2) mouseDragPossible = true;
      return true;
    }
    if (x < 30) {
      whichMouseDown = 1;
      // The press draws nothing itself. It stores the triangle and this flag, and the paint queued
      // by update() picks them up.
      mouseDownArrowDrawPending = true;
      // The leading 0 is a filler, so the coordinates start at index 1, where Event_Paint reads
      // them.
      triangleVertices = {0, 27, 1, 0, h / 2, 27, h - 1};
      update(0, 0, 30, h);
      return true;
    }
    if (x > w - 30) {
      whichMouseDown = 2;
      mouseDownArrowDrawPending = true;
      triangleVertices = {0, w - 27, 1, w - 1, h / 2, w - 27, h - 1};
      update(w - 30, 0, 30, h);
      return true;
    }
    whichMouseDown = 4;
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseDown"));
    return false;
  }
}

void OrdinalOne::Event_MouseDrag(int x, int y) {
  try {
    if (!mouseDragPossible) return;
    const int w = width();
    const int h = height();
    // The pointer may stray up to 19 pixels above the strip or below its height and still drag.
    // Further out the move is ignored, but the drag is not ended and resumes when the pointer
    // returns.
    if (!(-20 < y && y < h + 20 && 0 < x && x < w)) return;
    int cell;
    if (x < 31)
      cell = 1;
    else if (x > w - 31)
      cell = topCell;
    else
      cell = CellFromLocationX(x);
    // Moves within one cell stop here, so the window gets one event per change of cell and not one
    // per mouse move.
    if (cell == selectCell) return;
    dragStarted = true;
    // Only the cell is written. selectedItem then gives the first picture of that cell, or
    // selectItem again if the drag has come back to the cell that holds it.
    selectCell = cell;
    // The window hears of the cell's picture before the strip repaints.
    Q_EMIT Mouse_Drag_SelectImg(selectedItem());
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseDrag"));
  }
}

void OrdinalOne::Event_MouseUp(int x, int y) {
  try {
    const int w = width();
    const int h = height();
    if (y < -25 || y > h + 25) {
      whichMouseUp = 0;
      return;
    }
    bool arrowZone = false;
    bool changed = false;
    // The arrows step one picture, also where a cell stands for several.
    const int picture = selectedItem();
    if (x < 30) {
      arrowZone = true;
      // An arrow acts only if the press was on the same arrow, so sliding off it before the
      // release cancels the step.
      if (whichMouseDown == 1) {
        whichMouseUp = 1;
        // Stops at picture 1, and also does nothing when no picture is selected.
        if (picture >= 2) {
          selectItemAndCell(picture - 1);
          changed = true;
        }
      }
    }
    if (x > w - 30) {
      arrowZone = true;
      if (whichMouseDown == 2) {
        whichMouseUp = 2;
        if (picture < itemCount()) {
          selectItemAndCell(picture + 1);
          changed = true;
        }
      }
    }
    if (!arrowZone) {
      const int before = selectCell;
      // Uses the release position wherever the press was. Releasing on the cell already selected
      // leaves the picture alone, even when that cell stands for several.
      selectCell = CellFromLocationX(x);
      if (selectCell != before) {
        changed = true;
        whichMouseUp = 4;
        update();
      } else {
        whichMouseUp = 0;
      }
    }
    // Brings back the arrow's normal look after a press on it.
    if (whichMouseDown == 1 || whichMouseDown == 2) update();
    mouseDragPossible = false;
    // After a drag the selection has usually reached its cell already, so changed is false;
    // dragStarted makes sure the window still hears of the final picture.
    if (changed || dragStarted) {
      Q_EMIT Mouse_Up_SelectImg(selectedItem());
      dragStarted = false;
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseUp"));
  }
}

int OrdinalOne::CellFromLocationX(int x) {
  try {
    // A strip without cells, or not yet painted, has no cell under any x.
    if (locVertLines.size() < 2) return 0;
    const int t = topCell;
    const int n = locVertLines.size() - 1;
    // The first and last cells are settled here, so that the bisection only has to handle cells 2
    // to topCell - 1.
    if (x < line(1)) return 1;
    if (x >= line(n - 1)) return t;
    int m = t / 2;
    int lower = 2;
    int upper = t - 1;
    // Cell m lies between line m - 1 and line m. With 10 cells, lines at 30, 70 up to 390 and x
    // 250, m starts at 5 (190 to 230), moves to 7, then to 6 (230 to 270), which is returned.
    if (line(m - 1) <= x && x < line(m)) return m;
    // Bisection over the cell numbers; a current table ends it within a few dozen steps.
    for (int step = 0; step < 64; ++step) {
      if (x < line(m - 1))
        upper = m;
      else
        lower = m;
      m = (upper + lower) / 2;
      // The right-hand neighbour is tested too because halving rounds down: with lower 5 and upper
      // 6, m stays at 5 and cell 6 would not be reached.
      if (line(m) <= x && x < line(m + 1)) return m + 1;
      if (line(m - 1) <= x && x < line(m)) return m;
    }
    throw OutOfBoundsException(QStringLiteral("No cell found under x %1.").arg(x));
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("CellFromLocationX"));
    return 0;
  }
}

bool OrdinalOne::rfCloseToSelected(int x) {
  try {
    // No selection is the strip's normal state before a series is shown.
    if (selectCell <= 0) return false;
    return line(selectCell - 1) - 2 <= x && x <= line(selectCell) + 2;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("rfCloseToSelected"));
    return false;
  }
}

void OrdinalOne::MouseUp_(QPainter& /*g*/) {
  try {
    const int w = width();
    const int h = height();
    if (1 <= mouseUpY && mouseUpY < h && 1 <= mouseUpX && mouseUpX < w) {
      const int picture = selectedItem();
      if (mouseUpX < 31) {
        if (picture >= 2) AssignSelectedAndRedraw(picture - 1);
      } else if (mouseUpX > w - 30) {
        if (picture < itemCount()) AssignSelectedAndRedraw(picture + 1);
      } else {
        int n =
            static_cast<int>(std::ceil(static_cast<double>(mouseUpX - 30) / (w - 60) * topCell));
        if (n == 0) n = 1;
        AssignSelectedAndRedraw(firstItemOfCell(n, itemCount()));
      }
    }
    Q_EMIT Mouse_Up_SelectImg(selectedItem());
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls(kOwner, QStringLiteral("MouseUp_")));
  }
}

void OrdinalOne::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // A second button pressed during a gesture is ignored, so it cannot replace the zone stored by
  // the first.
  if (gesture_) return;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  gesture_ = Event_MouseDown(p.x(), p.y());
  if (gesture_) gestureButton_ = event->button();
}

void OrdinalOne::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!gesture_) return;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseDrag(p.x(), p.y());
}

void OrdinalOne::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Only the button that began the gesture can end it.
  if (!gesture_ || event->button() != gestureButton_) return;
  // Cleared before the handler emits its signal, so a slot that runs its own event loop does not
  // find a gesture still open.
  gesture_ = false;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseUp(p.x(), p.y());
}

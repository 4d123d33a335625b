/*
 * Holds the strip's counts and selection and paints them. The public fields and the Assign methods
 * set topCell and selectCell; a paint turns topCell and the width into the line table
 * locVertLines, which the cell drawing and the mouse hit tests read. CalcLocVertLines therefore
 * runs before anything in a paint that uses the table. itemCount and selectedItem translate cells
 * into pictures, and the two differ once a series has more than 987 pictures.
 */
#include "controls/OrdinalOne.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/Debug.h"
#include "common/ErrorHandling.h"
#include "platform/UiServices.h"

namespace {
const QColor kCellArea = QColor::fromRgb(0xE6E6E6);
const QColor kArrowZone = QColor::fromRgb(0xCCCCCC);
const QColor kFrame = QColor::fromRgb(0xCFCFCF);
const QColor kLine = QColor::fromRgb(0xB3B3B3);
const QColor kSelected = QColor::fromRgb(0x6666FF);
const QColor kPaleArrow = QColor::fromRgb(0xB6B0FF);
const QColor kStrongArrow = QColor::fromRgb(0x4437FF);

const QString kOwner = QStringLiteral("OrdinalOne");

Location methodWhere(const char* method) {
  return Location::customControl(kOwner, QString::fromLatin1(method));
}

// Rounds to the nearest whole number, halves away from zero.
int roundHalfAway(double v) { return static_cast<int>(std::round(v)); }

// Antialiasing is switched on between save and restore, so it smooths the triangle's slanted sides
// without reaching the pixel-exact lines and fills drawn with the same painter.
void fillTriangle(QPainter& g, const QColor& c, QPointF a, QPointF b, QPointF d) {
  QPainterPath path(a);
  path.lineTo(b);
  path.lineTo(d);
  path.closeSubpath();
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.fillPath(path, c);
  g.restore();
}
}  // namespace

OrdinalOne::OrdinalOne(QWidget* parent) : QWidget(parent) {
  try {
    setFocusPolicy(Qt::NoFocus);
    topCell = 10;
    selectCell = 1;
    arrowChangeWithClick = true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("Constructor"));
  }
}

// topItem and selectItem may stay as they are: itemCount ignores topItem unless topCell is
// kMaxCells.
void OrdinalOne::applyDesignValues() {
  topCell = 0;
  selectCell = 0;
  dragStarted = false;
}

int OrdinalOne::clampCells(int n) { return std::clamp(n, 0, kMaxCells); }

// Works out item * 987 / items, rounded up. With 2000 pictures, picture 3 gives (2961 + 1999) /
// 2000 = 2, and so does picture 4, while picture 5 gives 3. The product is taken in 64 bits
// because a long series would overflow an int.
int OrdinalOne::cellOfItem(int item, int items) {
  if (items <= kMaxCells || item <= 0) return item;
  // The last cell whose run starts at or before the picture.
  return static_cast<int>((static_cast<qint64>(item) * kMaxCells + items - 1) / items);
}

// The inverse of cellOfItem, and the two must round to match. With 2000 pictures, cell 2 starts at
// 2000 / 987 + 1 = 3 and cell 3 at 4000 / 987 + 1 = 5, so cell 2 stands for pictures 3 and 4.
int OrdinalOne::firstItemOfCell(int cell, int items) {
  if (items <= kMaxCells || cell <= 0) return cell;
  return static_cast<int>(static_cast<qint64>(cell - 1) * items / kMaxCells) + 1;
}

// topItem counts only while topCell is at its limit, so a smaller topCell written directly makes
// an old topItem harmless without clearing it.
int OrdinalOne::itemCount() const {
  return topItem > kMaxCells && topCell == kMaxCells ? topItem : topCell;
}

int OrdinalOne::selectedItem() const {
  const int items = itemCount();
  if (items <= kMaxCells) return selectCell;
  // A cell chosen with the mouse, or written directly, gives its first picture.
  if (selectItem >= 1 && selectItem <= items && cellOfItem(selectItem, items) == selectCell)
    return selectItem;
  return firstItemOfCell(selectCell, items);
}

// Sets the picture and its cell together, which keeps selectedItem from falling back to the first
// picture of the cell. The count must already be up to date, because n is cut to it here.
void OrdinalOne::selectItemAndCell(int n) {
  const int items = itemCount();
  n = std::clamp(n, 0, items);
  selectItem = n;
  selectCell = cellOfItem(n, items);
}

// Checked access to the line table. A bad index, such as one from a table older than topCell,
// becomes an exception that the calling method's catch block reports.
int OrdinalOne::line(int i) const {
  if (i < 0 || i >= locVertLines.size())
    throw OutOfBoundsException(QStringLiteral("Index %1 is outside the cell lines (0 to %2).")
                                   .arg(i)
                                   .arg(locVertLines.size() - 1));
  return locVertLines.at(i);
}

// ---------------------------------------------------------------- lines

void OrdinalOne::CalcLocVertLines() {
  try {
    const int w = width();
    // The table depends on nothing but the cell count and the width, so a repaint with both
    // unchanged keeps it.
    if (topCell == lastTopCell && w == lastWidth) return;
    // A count below 0 (written directly) is a strip without cells.
    const int cells = std::max(topCell, 0);
    // The cell area leaves 31 pixels at each end. At width 462 with 10 cells the pitch is 40, the
    // lines fall at 30, 70 and so on to 390, and the last at 431. With no cells the floating-point
    // division gives no usable pitch, but the loop below does not run and the table holds the
    // right border alone.
    const double pitch = static_cast<double>(w - 62) / cells;
    showVerticalLines = pitch > 4;
    locVertLines.resize(cells + 1);
    for (int k = 0; k < cells; ++k) locVertLines[k] = 30 + roundHalfAway(k * pitch);
    // The last cell is one pixel wider than the pitch makes it.
    locVertLines[cells] = w - 31;
    lastTopCell = topCell;
    lastWidth = w;
  } catch (const RuntimeException& e) {
    // Goes through paintFailures_ because this runs on every paint and the same failure would
    // otherwise be reported each time.
    paintFailures_.report(e, methodWhere("CalcLocVertLines"));
  }
}

// ---------------------------------------------------------------- painting

void OrdinalOne::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Event_Paint(g);
}

void OrdinalOne::Event_Paint(QPainter& g) {
  try {
    const int w = width();
    const int h = height();
    CalcLocVertLines();
    g.fillRect(31, 1, w - 62, h - 2, kCellArea);
    DrawArrow(g, 1);
    DrawArrow(g, 2);
    g.setPen(kFrame);
    g.setBrush(Qt::NoBrush);
    // Qt draws a rectangle's outline one pixel beyond the given size with a thin pen, so w - 1 and
    // h - 1 keep it inside the widget.
    g.drawRect(0, 0, w - 1, h - 1);
    if (!locVertLines.isEmpty()) {
      g.setPen(kLine);
      const int first = locVertLines.first();
      const int last = locVertLines.last();
      g.drawLine(first, 1, first, h - 2);
      g.drawLine(last, 1, last, h - 2);
      if (showVerticalLines) {
        // A one-pixel column fill is the same line, without the pen's stroking.
        for (int i = 1; i < locVertLines.size() - 1; ++i)
          g.fillRect(locVertLines.at(i), 1, 1, h - 2, kLine);
      }
    }
    // Comes after the lines, since it needs the current table and fills between two of them.
    DrawSelectedCellRememberPixelLeftWidth(g);
    // The pressed triangle is painted last, over the one from DrawArrow. Clearing the flag makes
    // the pressed look last for one paint, and the following paint shows the normal arrow again.
    if (mouseDownArrowDrawPending) {
      if (triangleVertices.size() >= 7) {
        const QList<int>& t = triangleVertices;
        fillTriangle(g, kPaleArrow, QPointF(t[1], t[2]), QPointF(t[3], t[4]), QPointF(t[5], t[6]));
      }
      mouseDownArrowDrawPending = false;
    } else {
      whichMouseUp = 0;
    }
  } catch (const RuntimeException& e) {
    paintFailures_.report(e, Location::customControlEvent(kOwner, QStringLiteral("Paint")));
  }
}

void OrdinalOne::DrawArrow(QPainter& g, int which) {
  try {
    const int w = width();
    const int h = height();
    if (which == 1) {
      g.fillRect(1, 1, 29, h - 2, kArrowZone);
      // The arrow goes pale when there is no picture further in its direction. The test uses the
      // picture and not the cell, because in a long series the first cell can hold several
      // pictures.
      const QColor c = selectedItem() == 1 ? kPaleArrow : kStrongArrow;
      fillTriangle(g, c, QPointF(27, 1), QPointF(1, h / 2), QPointF(27, h - 1));
    } else {
      g.fillRect(w - 30, 1, 29, h - 2, kArrowZone);
      const QColor c = selectedItem() == itemCount() ? kPaleArrow : kStrongArrow;
      fillTriangle(g, c, QPointF(w - 27, 1), QPointF(w - 1, h / 2), QPointF(w - 27, h - 1));
    }
  } catch (const RuntimeException& e) {
    paintFailures_.report(e, methodWhere("DrawArrow"));
  }
}

void OrdinalOne::DrawSquare(QPainter& g, int n, const QColor& c) {
  try {
    if (topCell <= 0) return;
    const double q = static_cast<double>(width() - 61) / topCell;
    const int left = 31 + roundHalfAway((n - 1) * q);
    const int right = 30 + roundHalfAway(n * q);
    g.fillRect(left, 1, std::max(1, right - left), height() - 2, c);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("DrawSquare"));
  }
}

void OrdinalOne::DrawFromScratch() {}

// Leaves the lines on both sides uncovered: between lines at 30 and 70 it fills x 31 to 69.
void OrdinalOne::fillCellInside(QPainter& g, int n, const QColor& c) {
  const int l = line(n - 1);
  const int r = line(n);
  g.fillRect(l + 1, 1, r - l - 1, height() - 2, c);
}

void OrdinalOne::DrawSelectedCellRememberPixelLeftWidth(QPainter& g) {
  try {
    // No cells or no selection is the strip's normal state before a series is shown: nothing
    // to mark.
    if (selectCell <= 0 || topCell <= 0) return;
    // topCell may have been written directly to less than the selection. Pulling the selection
    // back keeps both line() calls below inside the table.
    if (topCell < selectCell) selectCell = topCell;
    const int l = line(selectCell - 1);
    const int r = line(selectCell);
    fillCellInside(g, selectCell, kSelected);
    selectCellLeft = l;
    selectCellWidth = r - l;
  } catch (const RuntimeException& e) {
    paintFailures_.report(e, methodWhere("DrawSelectedCellRememberPixelLeftWidth"));
  }
}

void OrdinalOne::EraseCurrentSelectedCell(QPainter& g) {
  try {
    if (selectCell < 1) {
      selectCell = 1;
      Debug::DebugInfoAddText(QStringLiteral("EraseCurrentSelectedCell : Self.selectCell = 1"));
      Debug::DebugInfoToFile();
    }
    if (topCell < selectCell) {
      selectCell = topCell;
      Debug::DebugInfoAddText(
          QStringLiteral("EraseCurrentSelectedCell : Self.selectCell = Self.topCell"));
      Debug::DebugInfoToFile();
    }
    fillCellInside(g, selectCell, kCellArea);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EraseCurrentSelectedCell"));
  }
}

void OrdinalOne::EraseSpecifiedCell(QPainter& g, int n) {
  try {
    const QString message = QStringLiteral("Error in routine EraseSpecifiedCell");
    if (n < 1) {
      n = 1;
      UiServices::instance().messageBox(message);
    }
    if (topCell < n) {
      n = topCell;
      UiServices::instance().messageBox(message);
    }
    fillCellInside(g, n, kCellArea);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EraseSpecifiedCell"));
  }
}

// ---------------------------------------------------------------- assignment

void OrdinalOne::AssignTop(int n) {
  try {
    // Must be read before topItem and topCell change, because selectedItem works from the old
    // count. If picture 4 of 2000 is selected, it sits in cell 2; after AssignTop(100) it is still
    // picture 4, now in cell 4. Read afterwards, cell 2 would have been taken for picture 2.
    const int picture = selectedItem();
    topItem = std::max(n, 0);
    topCell = clampCells(n);
    if (picture > 0) selectItemAndCell(std::min(picture, itemCount()));
    if (topCell < selectCell) selectCell = topCell;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls(kOwner, QStringLiteral("AssignTop")));
  }
}

void OrdinalOne::AssignSelected(int n) {
  try {
    n = std::max(n, 0);
    // The count grows to reach the selection; the selection is never cut back here.
    if (itemCount() < n) {
      // The count has to grow before selectItemAndCell runs, which would otherwise cut n back. On
      // an empty strip AssignSelected(5) gives five cells with the fifth selected.
      topItem = n;
      topCell = clampCells(n);
    }
    selectItemAndCell(n);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("AssignSelected"));
  }
}

void OrdinalOne::AssignSelectedAndRedraw(int n) {
  try {
    n = std::max(n, 0);
    // Unlike AssignSelected, this does not grow the count: a number past the end selects the last
    // picture and leaves a line in the debug text.
    if (n > itemCount()) {
      n = itemCount();
      Debug::DebugInfoAddText(QStringLiteral(
          "ERROR! : Error in AssignSelectedAndRedraw: Passed an element greater than largest "
          "element"));
    }
    selectItemAndCell(n);
    // update() only queues a paint, so the new selection shows once control returns to the event
    // loop.
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("AssignSelectedAndRedraw"));
  }
}

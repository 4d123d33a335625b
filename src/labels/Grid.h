#pragma once

#include <QColor>
#include <QRect>
#include <QtGlobal>
#include <vector>

#include "labels/gDot.h"

class QPainter;

// The routing grid: 7 x 7 pixel cells over the image pane, one code per cell telling whether a
// leader line may pass, and the grid dots with their route results.
//
// Cell codes: 0 free; 1 something lies further right in the row; 2 further left; 3 both sides;
// 4 taken (bottom row, routes); 10 and up the footprint of the grid dot with that indexPlus10.
// Cells outside the grid read as 4 and writes there are dropped, so a dot near or past an
// edge never reaches memory that is not the grid's.
class Grid {
 public:
  static constexpr qint64 kCellSize = 7;
  static constexpr qint64 kTaken = 4;

  Grid() = default;
  Grid(const Grid&) = default;
  Grid& operator=(const Grid&) = default;
  virtual ~Grid() = default;

  // --- properties ---
  qint64 labelUpDownSpace = 0;  // pane Top + Height, window pixels
  qint64 cnW = 0;               // pane Width
  qint64 lastRow = 0;
  qint64 lastCol = 0;
  qint64 nextDotIndexPlus10 = 0;
  std::vector<gDot> my_gDot;
  qint64 labelSideSpace = 0;  // pane Left, window pixels

  // The cell code at [column, row]; 4 for a cell outside the grid.
  qint64 aiG(qint64 column, qint64 row) const;
  // Writes a cell; a cell outside the grid is left alone.
  void setAiG(qint64 column, qint64 row, qint64 code);
  // True when the grid has cells (makeGrid was given a pane of some size).
  bool hasCells() const { return !cells_.empty(); }

  // Empties the cells and the grid dots, as before every rebuild.
  void clear();

  // --- operations ---
  void makeShadow(qint64 column, qint64 row);
  static qint64 whichRow(qint64 y) { return y / kCellSize; }
  static qint64 whichCol(qint64 x) { return x / kCellSize; }
  // The per-cell painting step of the cell view; paints through paintCell.
  void ColorizeGridIntersection(qint64 column, qint64 row, const QColor& colour, QPainter* canvas);
  void makeGridDot(qint64 x, qint64 y, qint64 dia, qint64 recordID, qint64 dotID);
  // pane: the image pane's Left, Top, Width and Height in window pixels.
  void makeGrid(const QRect& pane);
  void ColorizeGrid(QPainter* canvas);
  bool makeForward(qint64 indexPlus10);
  void evaluateAngleRoutes(qint64 indexPlus10, qint64 side);
  void assignLeftRight();
  void makeAlternateLeft(qint64 indexPlus10);
  void makeAlternateRight(qint64 indexPlus10);
  qint64 calcTotNumRtSlots() const;
  qint64 calcTotNumLtSlots() const;

  // The colour of a cell code in the cell view; invalid for a code that is not shown.
  static QColor colourOfCode(qint64 code, qint64 column, qint64 row);
  // True when the dot's centre lies on the pane; a dot off the pane is never routed.
  bool isOnPane(const gDot& g) const;

 protected:
  // Does nothing here; an inspection overlay may paint the cell.
  virtual void paintCell(qint64 column, qint64 row, const QColor& colour, QPainter* canvas);

 private:
  gDot* dotOf(qint64 indexPlus10);
  void makeAlternate(qint64 indexPlus10, qint64 side);

  std::vector<qint32> cells_;  // row-major: [row * (lastCol + 1) + column]
  qint64 cnH_ = 0;             // pane Height
};

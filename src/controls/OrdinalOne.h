#pragma once

#include <QList>
#include <QWidget>

#include "controls/PaintFailures.h"

class QPainter;

// The picture-number strip: one cell per picture of the open series between two arrow zones,
// the shown picture's cell filled. A click on an arrow steps the selection, a click on a cell
// chooses it, and a drag from the selected cell slides the selection along the cells. The strip
// draws no numbers.
//
// Use: the window creates the strip, calls applyDesignValues (no cells, no selection), connects
// the events, and gives cells and a selection with AssignTop and AssignSelected (then update())
// or by writing topCell and selectCell directly.
//
// Geometry: cell k lies between locVertLines[k - 1] and locVertLines[k], worked out by the paint
// from topCell and the width; the left arrow zone is x 1..29, the right one W - 30..W - 2.
//
// Pictures: up to kMaxCells pictures, cell k is picture k. A longer series still has kMaxCells
// cells, each standing for an even run of consecutive pictures (cell k starts at picture
// firstItemOfCell(k)); the strip keeps the selected picture within its cell, the arrows step one
// picture, a chosen cell gives its run's first picture, and the events carry picture numbers.
//
// The class is built in two files: OrdinalOne.cpp (lines, painting, assignment) and
// OrdinalOneMouse.cpp (press, drag, release and the hit tests).
class OrdinalOne : public QWidget {
  Q_OBJECT

 public:
  // The constructor's own values: topCell 10, selectCell 1.
  explicit OrdinalOne(QWidget* parent = nullptr);

  // The windows' design values, applied right after construction: no cells, no selection.
  void applyDesignValues();

  // Number of cells (pictures of the series); also the number of the last cell.
  int topCell = 0;
  // The selected cell, counted from 1; 0 means none.
  int selectCell = 0;
  // x of the lines between the cells, entries 0 (left border) to topCell (right border).
  QList<int> locVertLines;
  // True once a drag has moved the selection, until the release.
  bool dragStarted = false;
  // A series longer than kMaxCells: its number of pictures and the selected one (counted from
  // 1). They count only while topCell is kMaxCells and the selected cell holds selectItem.
  int topItem = 0;
  int selectItem = 0;

  // Sets the picture count (the cells brought into 0..987) and cuts the selection back to it;
  // no repaint.
  void AssignTop(int n);
  // Sets the selected picture and grows the count to reach it; no repaint.
  void AssignSelected(int n);
  // Sets the selected picture, cut back to the count, and asks for a repaint.
  void AssignSelectedAndRedraw(int n);

  // The number of pictures, and the selected one (0: none); equal to topCell and selectCell up
  // to kMaxCells pictures.
  int itemCount() const;
  int selectedItem() const;

  // The largest cell count and selected cell.
  static constexpr int kMaxCells = 987;
  // The cell of picture `item` of a series of `items`, and the first picture of `cell`.
  static int cellOfItem(int item, int items);
  static int firstItemOfCell(int cell, int items);

 Q_SIGNALS:
  // The picture chosen at a release (the window shows it).
  void Mouse_Up_SelectImg(int picture);
  // The picture of the cell a drag moved the selection to.
  void Mouse_Drag_SelectImg(int picture);
  // Declared for the windows; the strip never raises these two.
  void Mouse_Down_SelectImg();
  void Paint_SelectImg();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // Draws the whole strip: cell area, arrows, frame, lines, selected cell, pressed arrow.
  void Event_Paint(QPainter& g);
  bool Event_MouseDown(int x, int y);
  void Event_MouseDrag(int x, int y);
  void Event_MouseUp(int x, int y);

  // Brings locVertLines and showVerticalLines up to date with topCell and the width.
  void CalcLocVertLines();
  // Draws arrow zone 1 (left) or any other (right) with its triangle.
  void DrawArrow(QPainter& g, int which);
  // Fills cell n in a colour, on a pitch of its own.
  void DrawSquare(QPainter& g, int n, const QColor& c);
  void DrawFromScratch();
  // Fills the inside of the selected cell and remembers where it lies.
  void DrawSelectedCellRememberPixelLeftWidth(QPainter& g);
  // Paint the selected cell, or cell n, back in the cell area's grey.
  void EraseCurrentSelectedCell(QPainter& g);
  void EraseSpecifiedCell(QPainter& g, int n);
  // A release routine driven by mouseUpX and mouseUpY; nothing calls it.
  void MouseUp_(QPainter& g);
  // The cell under x, by the lines of the last paint (0 when the strip has no cells).
  int CellFromLocationX(int x);
  // True when x lies on the selected cell or within two pixels of its lines.
  bool rfCloseToSelected(int x);

  bool arrowChangeWithClick = false;
  int mouseDownX = 0;
  // Whether the press allows dragging the selection.
  bool mouseDragPossible = false;
  int selectCellWidth = 0;
  int selectCellLeft = 0;
  // Zone of the last press: 1 left arrow, 2 right arrow, 3 on or near the selected cell, 4 else.
  int whichMouseDown = 0;
  // The pressed arrow's triangle: 0, then x1, y1, x2, y2, x3, y3.
  QList<int> triangleVertices;
  int mouseUpY = 0;
  int mouseUpX = 0;
  // topCell and width for which locVertLines was last worked out.
  int lastTopCell = 0;
  int lastWidth = 0;
  int whichMouseUp = 0;
  // True from a press on an arrow until the next paint has drawn the pressed triangle.
  bool mouseDownArrowDrawPending = false;
  // Whether the lines inside the cell area are drawn (the cells are wider than 4 pixels).
  bool showVerticalLines = false;

 private:
  // locVertLines[i], or an out-of-bounds failure for the caller's catch block.
  int line(int i) const;
  void fillCellInside(QPainter& g, int n, const QColor& c);
  static int clampCells(int n);
  // Selects picture n (within 0..itemCount()) and its cell.
  void selectItemAndCell(int n);

  bool gesture_ = false;
  Qt::MouseButton gestureButton_ = Qt::NoButton;
  PaintFailures paintFailures_;
};

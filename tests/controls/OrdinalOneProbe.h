/*
 * Test fixture for the strip control: a subclass that makes inherited members accessible through
 * using declarations, and a Strip that hosts one in a shown window with spies on its two selection
 * signals. Tests send mouse actions through Strip and read the results from the spies or the
 * control.
 */
#pragma once

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "controls/OrdinalOne.h"
#include "support/TestSupport.h"

// The strip with its own workings opened to the tests.
class OrdinalOneProbe : public OrdinalOne {
 public:
  using OrdinalOne::CellFromLocationX;
  using OrdinalOne::DrawSquare;
  using OrdinalOne::EraseSpecifiedCell;
  using OrdinalOne::mouseDownArrowDrawPending;
  using OrdinalOne::mouseDragPossible;
  using OrdinalOne::rfCloseToSelected;
  using OrdinalOne::selectCellLeft;
  using OrdinalOne::selectCellWidth;
  using OrdinalOne::showVerticalLines;
  using OrdinalOne::triangleVertices;
  using OrdinalOne::whichMouseDown;
};

// A strip placed in a window as the windows build it: design values, events attached, then
// cells and a selection.
struct Strip {
  QWidget window;
  OrdinalOneProbe* c;
  // Declared after the window, so the spies are destroyed before the window deletes its child
  // control.
  std::unique_ptr<QSignalSpy> ups, drags;

  Strip(int w, int h, int cells, int selected) {
    // Drops what earlier tests recorded, so a later check for empty reports concerns this strip
    // alone.
    TestSupport::clearRecorders();
    window.resize(w + 40, h + 200);
    c = new OrdinalOneProbe();
    c->setParent(&window);
    c->applyDesignValues();
    c->setGeometry(20, 100, w, h);
    ups = std::make_unique<QSignalSpy>(c, &OrdinalOne::Mouse_Up_SelectImg);
    drags = std::make_unique<QSignalSpy>(c, &OrdinalOne::Mouse_Drag_SelectImg);
    c->topCell = cells;
    c->selectCell = selected;
    window.show();
  }
  // Coordinates are relative to the control, not the window; y 15 is mid-height on a 30 pixel
  // strip.
  void press(int x, int y = 15) { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(x, y)); }
  void drag(int x, int y = 15) { QTest::mouseMove(c, QPoint(x, y)); }
  void release(int x, int y = 15) { QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(x, y)); }
  static QList<int> cells(const QSignalSpy& spy) {
    QList<int> out;
    for (const QList<QVariant>& args : spy) out.append(args.at(0).toInt());
    return out;
  }
};

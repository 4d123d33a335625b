#pragma once

#include <QLineF>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

#include "labels/Grid.h"
#include "labels/SlotWorld.h"

// One shown dot as the label build takes it: centre and diameter in canvas pixels at the shown
// scale, its object's record id and the dot's own id.
struct LabelDot {
  qint64 x = 0;
  qint64 y = 0;
  qint64 dia = 0;
  qint64 recordID = 0;
  qint64 dotID = 0;
};

// Everything one label build leaves: the routed grid dots and the two settled label columns.
struct LabelBuildResult {
  bool built = false;  // false when another build was running
  Grid grid;
  SlotWorld left{1, 0, 0, 0, 0, 0, 0};
  SlotWorld right{2, 0, 0, 0, 0, 0, 0};
  qint64 leftPasses = 0;  // passes of each column's settle loop
  qint64 rightPasses = 0;
};

// The whole label build: grid, dots, column assignment, routes, moves between the columns,
// label rows and stacking, in that order. Tests, benchmarks and the main window all build
// their labels through it.
namespace LabelBuild {

using NameLookup = std::function<QString(qint64 recordID)>;

// pane: the image pane's Left, Top, Width and Height in window pixels; window: the window's
// size. nameOf gives a dot's margin name (empty names when not given).
LabelBuildResult run(const QList<LabelDot>& dots, const QRect& pane, const QSize& window = {},
                     const NameLookup& nameOf = {});

// The routing of every grid dot: columns, straight and bent routes, then the moves of unrouted
// dots to the other column while it has free slots.
void calcGridDotsRouteToEdges(Grid& grid);

// Fills both columns' label tables from the routed grid dots, in order of the wanted height.
void establishLabels(const Grid& grid, SlotWorld& left, SlotWorld& right, const NameLookup& nameOf);

// makeInitialClump, then whole-clump moves and float/sink until neither changes anything, or
// until the pass bound for the column's rows is reached (logged). Returns the number of passes.
qint64 settle(SlotWorld& column);
// The most passes a column of that many rows may take.
qint64 settleBound(qint64 rows);

// The leader line of a settled column's row, segment by segment, in window pixels, as the window
// draws it: from beside the name, through the column's edge where the name left its home and
// through the bend of a bent route, to the dot.
QList<QLineF> leaderLine(const SlotWorld& column, qint64 row);

}  // namespace LabelBuild

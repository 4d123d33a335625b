#include "labels/LabelBuild.h"

#include <vector>

#include "platform/SystemLog.h"
#include "tables/Int2Array.h"

namespace {

bool sBuilding = false;

// Marks a build as running for as long as it lives.
class BuildGuard {
 public:
  BuildGuard() : acquired_(!sBuilding) { sBuilding = true; }
  ~BuildGuard() {
    if (acquired_) sBuilding = false;
  }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;
  bool acquired() const { return acquired_; }

 private:
  bool acquired_;
};

gDot& dotAt(Grid& grid, qint64 index) { return grid.my_gDot[static_cast<size_t>(index)]; }

// Straight route first; when it is blocked, a bent route toward the same side. True when the
// straight route was made.
bool routeOne(Grid& grid, gDot& g, qint64 side) {
  const qint64 code = g.indexPlus10;
  if (grid.makeForward(code)) {
    grid.evaluateAngleRoutes(code, side);
    if (side == 1)
      grid.makeAlternateLeft(code);
    else
      grid.makeAlternateRight(code);
    return false;
  }
  const qint64 marker = side == 1 ? -10 : -20;
  g.nodeX = marker;
  g.nodeY = marker;
  return true;
}

// Moves unrouted dots into the column of side `side` while it has free slots. The remainders
// are sorted by x; the right column takes them nearest the right edge first, the left column
// nearest the left edge first.
void moveRemainders(Grid& grid, Int2Array& remainders, qint64 side, qint64 routedThere) {
  if (remainders.uBound() < 0) return;
  qint64 freeSlots =
      (side == 2 ? grid.calcTotNumRtSlots() : grid.calcTotNumLtSlots()) - routedThere;
  if (freeSlots <= 0) return;
  remainders.sort_ai1();
  const qint64 last = remainders.uBound();
  for (qint64 k = 0; k <= last; ++k) {
    const qint64 p = side == 2 ? last - k : k;
    gDot& g = dotAt(grid, remainders.get2(p));
    g.leftRight = side;
    // A slot counts as taken after a straight route, and after a bent-route search whenever the
    // bend x is 0 or more (also when no search wrote it and it is still 0 from creation).
    if (routeOne(grid, g, side) || g.nodeX >= 0) --freeSlots;
    if (freeSlots == 0) break;
  }
}

}  // namespace

namespace LabelBuild {

void calcGridDotsRouteToEdges(Grid& grid) {
  Int2Array order;
  Int2Array leftRemainders;
  Int2Array rightRemainders;
  const qint64 last = static_cast<qint64>(grid.my_gDot.size()) - 1;
  if (last < 0) return;
  grid.assignLeftRight();

  order.myRedim(last);
  for (qint64 i = 0; i <= last; ++i) order.set(i, dotAt(grid, i).x, i);
  order.sort_ai1();

  for (qint64 p = 0; p <= last; ++p) {
    gDot& g = dotAt(grid, order.get2(p));
    if (g.leftRight == 1) routeOne(grid, g, 1);
  }
  for (qint64 p = last; p >= 0; --p) {
    gDot& g = dotAt(grid, order.get2(p));
    if (g.leftRight == 2) routeOne(grid, g, 2);
  }

  qint64 routedLeft = 0;
  qint64 routedRight = 0;
  for (qint64 i = 0; i <= last; ++i) {
    const gDot& g = dotAt(grid, i);
    if (g.leftRight == 1) {
      if (g.directionWent == 1)
        ++routedLeft;
      else
        leftRemainders.append(g.x, i);
    } else if (g.leftRight == 2) {
      if (g.directionWent == 2)
        ++routedRight;
      else
        rightRemainders.append(g.x, i);
    }
  }
  moveRemainders(grid, leftRemainders, 2, routedRight);
  moveRemainders(grid, rightRemainders, 1, routedLeft);
}

void establishLabels(const Grid& grid, SlotWorld& left, SlotWorld& right,
                     const NameLookup& nameOf) {
  struct Row {
    QString text;
    qint64 home, nx, ny, dx, dy, id;
  };
  std::vector<Row> rows[2];
  for (const gDot& g : grid.my_gDot) {
    // The name is looked up first, also for a dot that then gets no row.
    const QString text = nameOf ? nameOf(g.recordID) : QString();
    int list = -1;
    qint64 home = 0;
    if (g.directionWent == 0) {
      list = -1;
    } else if (g.nodeX == -10) {
      list = 0;
      home = g.y;
    } else if (g.nodeX == -20) {
      list = 1;
      home = g.y;
    } else if (g.leftRight == 1 && g.nodeX >= 0) {
      list = 0;
      home = g.nodeY;
    } else if (g.leftRight == 2 && g.nodeX >= 0) {
      list = 1;
      home = g.nodeY;
    }
    if (list >= 0) rows[list].push_back({text, home, g.nodeX, g.nodeY, g.x, g.y, g.dotID});
  }

  SlotWorld* columns[2] = {&left, &right};
  for (int side = 0; side < 2; ++side) {
    // Ordered by home with the tables' Shell sort, so equal homes keep its order.
    Int2Array byHome;
    for (size_t k = 0; k < rows[side].size(); ++k)
      byHome.append(rows[side][k].home, static_cast<qint64>(k));
    byHome.sort_ai1();
    SlotWorld& column = *columns[side];
    for (qint64 p = 0; p <= byHome.uBound(); ++p) {
      const Row& r = rows[side][static_cast<size_t>(byHome.get2(p))];
      column.AppendSlot(r.text, r.home, r.nx, r.ny, r.dx, r.dy, r.id);
    }
    // The rows actually in the table, so the stacking never reads a row that is not there.
    column.numSlot = column.as1i7TxtNowHomeNxNyDxDyID.uBound() + 1;
  }
}

qint64 settleBound(qint64 rows) { return 100 * (rows + 1) + 1000; }

qint64 settle(SlotWorld& column) {
  column.makeInitialClump();
  qint64 passes = 0;
  const qint64 bound = settleBound(column.numSlot);
  for (;;) {
    ++passes;
    // A guard only: the stacking rules settle long before it; the names then stay as they stand.
    if (passes > bound) {
      SystemLog::write(QStringLiteral("Label stacking stopped after %1 passes in column %2")
                           .arg(bound)
                           .arg(column.leftRightSide));
      return bound;
    }
    // Both steps run on every pass.
    const bool moved = column.MoveWholeClump();
    const bool split = column.floatSinkOffClump();
    if (!moved && !split) break;
  }
  return passes;
}

QList<QLineF> leaderLine(const SlotWorld& column, qint64 row) {
  const Str1Int7Array& t = column.as1i7TxtNowHomeNxNyDxDyID;
  const qint64 now = t.get2(row), home = t.get3(row), nx = t.get4(row), ny = t.get5(row),
               dx = t.get6(row), dy = t.get7(row);
  const qint64 e = column.adjCnEdge, b = column.widthCanvasBuffer, o = column.offsetTopToLabelLine;
  const QPointF label(column.leftRightSide == 1 ? e - b + 3 : e + b - 3, now + o);
  const QPointF edge(e, home + o);
  const QPointF bend(nx, ny);
  const QPointF dot(dx, dy);
  const bool atHome = now == home;
  if (nx < 0)
    return atHome ? QList<QLineF>{{label, dot}} : QList<QLineF>{{label, edge}, {edge, dot}};
  return atHome ? QList<QLineF>{{label, bend}, {bend, dot}}
                : QList<QLineF>{{label, edge}, {edge, bend}, {bend, dot}};
}

LabelBuildResult run(const QList<LabelDot>& dots, const QRect& pane, const QSize& window,
                     const NameLookup& nameOf) {
  LabelBuildResult result;
  BuildGuard guard;
  if (!guard.acquired()) return result;

  const qint64 L = pane.left();
  const qint64 T = pane.top();
  const qint64 H = pane.height();
  const qint64 W = pane.width();
  result.grid.clear();
  result.grid.makeGrid(pane);
  result.left = SlotWorld(1, L, T, H, W, window.width(), window.height());
  result.right = SlotWorld(2, L, T, H, W, window.width(), window.height());

  for (const LabelDot& d : dots) result.grid.makeGridDot(d.x, d.y, d.dia, d.recordID, d.dotID);
  calcGridDotsRouteToEdges(result.grid);

  result.left.calcPropertiesThatDependOnCanvas(L, T, H, W, window.width(), window.height());
  result.right.calcPropertiesThatDependOnCanvas(L, T, H, W, window.width(), window.height());
  establishLabels(result.grid, result.left, result.right, nameOf);

  result.leftPasses = settle(result.left);
  result.rightPasses = settle(result.right);
  result.built = true;
  return result;
}

}  // namespace LabelBuild

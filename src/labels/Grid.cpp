#include "labels/Grid.h"

#include <algorithm>
#include <cmath>

#include "common/ErrorHandling.h"
#include "common/Math.h"
#include "platform/SystemLog.h"
#include "tables/Int2Array.h"

namespace {

// One cell of a step, relative to the current cell: columns toward the margin, rows down.
struct StepCell {
  int towardMargin;
  int down;
};

struct StepPattern {
  int count;
  StepCell cells[3];
};

// The cells that one step of each leg tests in the leg search, in Leg order.
constexpr StepPattern kSearchSteps[8] = {
    {3, {{1, 0}, {2, 0}, {2, -1}}},   // 2u1
    {2, {{1, 0}, {1, -1}, {0, 0}}},   // 1u1
    {3, {{1, 0}, {1, -1}, {1, -2}}},  // 1u2
    {1, {{0, -1}, {0, 0}, {0, 0}}},   // 0u1
    {3, {{1, 0}, {2, 0}, {2, 1}}},    // 2d1
    {2, {{1, 0}, {1, 1}, {0, 0}}},    // 1d1
    {3, {{1, 0}, {1, 1}, {1, 2}}},    // 1d2
    {1, {{0, 1}, {0, 0}, {0, 0}}},    // 0d1
};

// The cells that one step of each leg marks when the route is made. They differ from the
// search for 1u1, 1d1 (diagonal cell only) and 1u2 (up first, then across).
constexpr StepPattern kWalkSteps[8] = {
    {3, {{1, 0}, {2, 0}, {2, -1}}},    // 2u1
    {1, {{1, -1}, {0, 0}, {0, 0}}},    // 1u1
    {3, {{0, -1}, {0, -2}, {1, -2}}},  // 1u2
    {1, {{0, -1}, {0, 0}, {0, 0}}},    // 0u1
    {3, {{1, 0}, {2, 0}, {2, 1}}},     // 2d1
    {1, {{1, 1}, {0, 0}, {0, 0}}},     // 1d1
    {3, {{1, 0}, {1, 1}, {1, 2}}},     // 1d2
    {1, {{0, 1}, {0, 0}, {0, 0}}},     // 0d1
};

// Columns moved toward the margin per unit of vertical distance, as a bend-x rule.
enum class Slope { Two, One, Half, Zero };
constexpr Slope kSlope[8] = {Slope::Two, Slope::One, Slope::Half, Slope::Zero,
                             Slope::Two, Slope::One, Slope::Half, Slope::Zero};

bool isUpLeg(Leg leg) { return static_cast<int>(leg) < 4; }

// True when the centre lies in the upper part of its row: the nearest whole number to y / 7
// is the row itself.
bool inUpperPartOfRow(qint64 y) {
  return std::llround(static_cast<double>(y) / Grid::kCellSize) == y / Grid::kCellSize;
}

}  // namespace

qint64 Grid::aiG(qint64 column, qint64 row) const {
  if (cells_.empty() || column < 0 || column > lastCol || row < 0 || row > lastRow) return kTaken;
  return cells_[static_cast<size_t>(row * (lastCol + 1) + column)];
}

void Grid::setAiG(qint64 column, qint64 row, qint64 code) {
  if (cells_.empty() || column < 0 || column > lastCol || row < 0 || row > lastRow) return;
  cells_[static_cast<size_t>(row * (lastCol + 1) + column)] = static_cast<qint32>(code);
}

void Grid::clear() {
  cells_.clear();
  my_gDot.clear();
}

gDot* Grid::dotOf(qint64 indexPlus10) {
  const qint64 i = indexPlus10 - 10;
  if (i < 0 || i >= static_cast<qint64>(my_gDot.size())) return nullptr;
  return &my_gDot[static_cast<size_t>(i)];
}

bool Grid::isOnPane(const gDot& g) const {
  return hasCells() && g.x >= 0 && g.x < cnW && g.y >= 0 && g.y < cnH_;
}

void Grid::makeGrid(const QRect& pane) {
  const qint64 height = pane.height();
  const qint64 width = pane.width();
  lastRow = (height + 6) / kCellSize - 1;
  lastCol = (width + 6) / kCellSize - 1;
  cells_.clear();
  if (lastRow >= 0 && lastCol >= 0)
    cells_.assign(static_cast<size_t>((lastCol + 1) * (lastRow + 1)), 0);
  labelUpDownSpace = height + pane.top();
  labelSideSpace = pane.left();
  cnW = width;
  cnH_ = height;
  nextDotIndexPlus10 = 10;
  for (qint64 c = 0; c <= lastCol; ++c) setAiG(c, lastRow, kTaken);
}

void Grid::makeGridDot(qint64 x, qint64 y, qint64 dia, qint64 recordID, qint64 dotID) {
  gDot g;
  g.indexPlus10 = nextDotIndexPlus10;
  ++nextDotIndexPlus10;
  const qint64 h = dia / 2;
  const qint64 topRow = whichRow(y - h);
  const qint64 bottomRow = whichRow(y + h);
  const qint64 startCol = whichCol(x - h);
  const qint64 endCol = whichCol(x + h);
  const qint64 centreCol = (startCol + endCol) / 2;

  // Only the part of the footprint that lies on the grid is written.
  const bool cutCorners = bottomRow - topRow > 1 && endCol - startCol > 1;
  const qint64 rowFrom = std::max<qint64>(topRow, 0);
  const qint64 rowTo = std::min(bottomRow, lastRow);
  const qint64 colFrom = std::max<qint64>(startCol, 0);
  const qint64 colTo = std::min(endCol, lastCol);
  for (qint64 r = rowFrom; r <= rowTo; ++r) {
    const bool edgeRow = r == topRow || r == bottomRow;
    for (qint64 c = colFrom; c <= colTo; ++c) {
      if (cutCorners && edgeRow && (c == startCol || c == endCol)) continue;
      setAiG(c, r, g.indexPlus10);
    }
  }
  // A dot wholly off the grid casts no shadow: nothing of it shows on the pane.
  if (colFrom <= colTo)
    for (qint64 r = rowFrom; r <= rowTo; ++r) makeShadow(centreCol, r);

  g.x = x;
  g.y = y;
  g.startCol = startCol;
  g.endCol = endCol;
  g.dia = dia;
  g.recordID = recordID;
  g.dotID = dotID;
  my_gDot.push_back(g);
}

void Grid::makeShadow(qint64 column, qint64 row) {
  if (!hasCells()) return;
  if (row < 0 || row > lastRow) {
    // Never a dialog here: this runs inside a label build.
    SystemLog::write(QStringLiteral("Error in makeShadow: passed inappropriate row value"));
    row = row < 0 ? 0 : lastRow;
  }
  // Straight on the row's cells: this runs for every footprint row and every walked cell.
  qint32* cells = &cells_[static_cast<size_t>(row * (lastCol + 1))];
  for (qint64 i = std::max<qint64>(column + 1, 0); i <= lastCol; ++i) {
    if (cells[i] == 0)
      cells[i] = 2;
    else if (cells[i] == 1)
      cells[i] = 3;
  }
  for (qint64 i = std::min(column - 1, lastCol); i >= 0; --i) {
    if (cells[i] == 0)
      cells[i] = 1;
    else if (cells[i] == 2)
      cells[i] = 3;
  }
}

qint64 Grid::calcTotNumRtSlots() const { return std::min<qint64>(30, labelUpDownSpace / 11 + 1); }

qint64 Grid::calcTotNumLtSlots() const { return std::min<qint64>(30, labelUpDownSpace / 11 + 1); }

void Grid::assignLeftRight() {
  const qint64 slotsLeft = calcTotNumLtSlots();
  const qint64 slotsRight = calcTotNumRtSlots();
  const qint64 half = cnW / 2;

  // A dot off the pane takes no column, so it never costs another dot its name.
  std::vector<qint64> onPane;
  for (size_t k = 0; k < my_gDot.size(); ++k)
    if (isOnPane(my_gDot[k])) onPane.push_back(static_cast<qint64>(k));
  const qint64 n = static_cast<qint64>(onPane.size());

  Int2Array order;
  order.myRedim(n - 1);
  for (qint64 k = 0; k < n; ++k) order.set(k, my_gDot[static_cast<size_t>(onPane[k])].x, onPane[k]);
  order.sort_ai1();
  auto dotAt = [&](qint64 p) -> gDot& { return my_gDot[static_cast<size_t>(order.get2(p))]; };

  if (n > slotsLeft + slotsRight) {
    for (qint64 p = 0; p < slotsLeft; ++p) dotAt(p).leftRight = 1;
    for (qint64 p = n - slotsRight; p < n; ++p) dotAt(p).leftRight = 2;
    return;
  }
  qint64 freeLeft = slotsLeft;
  qint64 freeRight = slotsRight;
  qint64 assigned = 0;
  for (qint64 p = 0; p < n; ++p) {
    if (order.get1(p) < half && freeLeft > 0 && dotAt(p).leftRight == 0) {
      dotAt(p).leftRight = 1;
      --freeLeft;
      ++assigned;
    }
  }
  for (qint64 p = n - 1; p >= 0; --p) {
    if (order.get1(p) >= half && freeRight > 0 && dotAt(p).leftRight == 0) {
      dotAt(p).leftRight = 2;
      --freeRight;
      ++assigned;
    }
  }
  if (assigned < n) {
    if (freeLeft > 0) {
      for (qint64 p = 0; p < n; ++p) {
        if (dotAt(p).leftRight == 0 && freeLeft > 0) {
          dotAt(p).leftRight = 1;
          --freeLeft;
          ++assigned;
        }
      }
    } else {
      for (qint64 p = n - 1; p >= 0; --p) {
        if (dotAt(p).leftRight == 0 && freeRight > 0) {
          dotAt(p).leftRight = 2;
          --freeRight;
          ++assigned;
        }
      }
    }
  }
}

bool Grid::makeForward(qint64 indexPlus10) {
  gDot* g = dotOf(indexPlus10);
  if (g == nullptr) return false;
  if (g->leftRight != 1 && g->leftRight != 2) return false;
  if (!isOnPane(*g)) return true;  // blocked: a dot off the pane gets no route

  const qint64 r = whichRow(g->y);
  qint64 m;
  if (inUpperPartOfRow(g->y))
    m = r == 0 ? 1 : r - 1;
  else
    m = r == lastRow ? r - 1 : r + 1;

  if (g->leftRight == 1) {
    const qint64 c = std::max<qint64>(g->startCol - 1, 0);
    if (c == 0) {
      g->directionWent = 1;
      return false;
    }
    const qint64 a = aiG(c, r);
    const qint64 b = aiG(c, m);
    if (!((a == 0 || a == 1) && (b == 0 || b == 1))) return true;
    for (qint64 j = 0; j <= c; ++j) {
      setAiG(j, r, kTaken);
      setAiG(j, m, kTaken);
    }
    g->directionWent = 1;
    return false;
  }
  const qint64 c = std::min(g->endCol + 1, lastCol);
  if (c == lastCol) {
    g->directionWent = 2;
    return false;
  }
  const qint64 a = aiG(c, r);
  const qint64 b = aiG(c, m);
  if (!((a == 0 || a == 2) && (b == 0 || b == 2))) return true;
  for (qint64 j = c; j <= lastCol; ++j) {
    setAiG(j, r, kTaken);
    setAiG(j, m, kTaken);
  }
  g->directionWent = 2;
  return false;
}

void Grid::evaluateAngleRoutes(qint64 indexPlus10, qint64 side) {
  gDot* g = dotOf(indexPlus10);
  if (g == nullptr) return;
  qint64 found = 0;
  if (side == 1 || side == 2) {
    const qint64 dc = side == 1 ? -1 : 1;
    const qint64 c0 = whichCol(g->x);
    const qint64 r0 = whichRow(g->y);
    const bool onPane = isOnPane(*g);
    for (int leg = 0; leg < 8; ++leg) {
      const StepPattern& step = kSearchSteps[leg];
      qint64 endCol = -1;
      qint64 endRow = -1;
      qint64 c = c0;
      qint64 r = r0;
      // Every step moves at least one row, so the walk leaves the grid at the latest there
      // (cells outside read as taken).
      while (onPane) {
        bool blocked = false;
        qint64 a = c;
        qint64 b = r;
        for (int k = 0; k < step.count; ++k) {
          a = c + dc * step.cells[k].towardMargin;
          b = r + step.cells[k].down;
          const qint64 code = aiG(a, b);
          if (code > 3 && code != indexPlus10) {
            blocked = true;
            break;
          }
        }
        if (blocked) break;
        const qint64 endCode = aiG(a, b);
        if (endCode == 0 || endCode == side) {
          endCol = a;
          endRow = b;
          break;
        }
        c = a;
        r = b;
      }
      g->legColOf(side, static_cast<Leg>(leg)) = endCol;
      g->legRowOf(side, static_cast<Leg>(leg)) = endRow;
      if (endRow != -1) found |= side;
    }
  }
  g->foundWay = found;
}

void Grid::makeAlternateLeft(qint64 indexPlus10) { makeAlternate(indexPlus10, 1); }

void Grid::makeAlternateRight(qint64 indexPlus10) { makeAlternate(indexPlus10, 2); }

void Grid::makeAlternate(qint64 indexPlus10, qint64 side) {
  const QString method =
      side == 1 ? QStringLiteral("makeAlternateLeft") : QStringLiteral("makeAlternateRight");
  gDot* g = dotOf(indexPlus10);
  if (g == nullptr) return;
  if (g->foundWay != side && g->foundWay != 3) return;
  if (!isOnPane(*g)) return;

  const qint64 x = g->x;
  const qint64 y = g->y;
  const qint64 r0 = whichRow(y);
  static constexpr Leg kUpFirst[8] = {Leg::L1u1, Leg::L2u1, Leg::L1u2, Leg::L0u1,
                                      Leg::L1d1, Leg::L2d1, Leg::L1d2, Leg::L0d1};
  static constexpr Leg kDownFirst[8] = {Leg::L1d1, Leg::L2d1, Leg::L1d2, Leg::L0d1,
                                        Leg::L1u1, Leg::L2u1, Leg::L1u2, Leg::L0u1};
  const Leg* order = inUpperPartOfRow(y) ? kUpFirst : kDownFirst;

  bool chosen = false;
  Leg leg = Leg::L0u1;
  qint64 ce = 0;
  qint64 re = 0;
  qint64 d = 0;
  for (int k = 0; k < 8; ++k) {
    const Leg candidate = order[k];
    const qint64 row = g->legRowOf(side, candidate);
    if (row == -1) continue;
    const qint64 distance = isUpLeg(candidate) ? r0 - row : row - r0;
    if (!chosen || distance < d) {
      chosen = true;
      leg = candidate;
      ce = g->legColOf(side, candidate);
      re = row;
      d = distance;
    }
  }
  if (!chosen) return;
  if (d < 1) {
    SystemLog::write(QStringLiteral("Error: in ") + method +
                     QStringLiteral(" - impossible offset value"));
    return;
  }

  // The slanted leg's cells, found before anything is marked: a leg record that its own steps
  // never reach from the dot's cell is refused whole.
  const qint64 dc = side == 1 ? -1 : 1;
  const StepPattern& step = kWalkSteps[static_cast<int>(leg)];
  std::vector<std::pair<qint64, qint64>> walk;
  qint64 c = whichCol(x);
  qint64 r = whichRow(y);
  bool reached = false;
  for (qint64 steps = 0; steps < d && !reached; ++steps) {
    qint64 a = c;
    qint64 b = r;
    for (int k = 0; k < step.count; ++k) {
      a = c + dc * step.cells[k].towardMargin;
      b = r + step.cells[k].down;
      walk.emplace_back(a, b);
    }
    c = a;
    r = b;
    reached = leg == Leg::L1u1 ? c == ce : r == re;
  }
  bool onGrid = true;
  for (const auto& cell : walk)
    onGrid = onGrid && cell.first >= 0 && cell.first <= lastCol && cell.second >= 0 &&
             cell.second <= lastRow;
  if (!reached || !onGrid) {
    SystemLog::write(QStringLiteral("Error: in ") + method +
                     QStringLiteral(" - leg record does not fit the grid"));
    return;
  }

  // Horizontal leg along row re, and its shadow on the rest of the row.
  if (side == 1) {
    for (qint64 k = 0; k <= ce; ++k) setAiG(k, re, kTaken);
    for (qint64 k = ce + 1; k <= lastCol; ++k) {
      qint64 v = aiG(k, re);
      if (v == 0) v = 2;
      if (v == 1) v = 3;
      setAiG(k, re, v);
    }
  } else {
    for (qint64 k = ce; k <= lastCol; ++k) setAiG(k, re, kTaken);
    for (qint64 k = 0; k <= ce - 1; ++k) {
      qint64 v = aiG(k, re);
      if (v == 0) v = 1;
      if (v == 2) v = 3;
      setAiG(k, re, v);
    }
  }
  const qint64 yb = kCellSize * re + 4;
  g->directionWent = side;
  for (const auto& cell : walk) {
    makeShadow(cell.first, cell.second);
    if (aiG(cell.first, cell.second) <= 3) setAiG(cell.first, cell.second, kTaken);
  }

  const qint64 e = isUpLeg(leg) ? y - yb : yb - y;
  qint64 bendX = x;
  switch (kSlope[static_cast<int>(leg)]) {
    case Slope::Two:
      bendX = x + dc * 2 * e;
      break;
    case Slope::One:
      bendX = x + dc * e;
      break;
    case Slope::Half:
      bendX = (2 * x + dc * e) / 2;  // the real x -/+ e / 2, truncated toward zero
      break;
    case Slope::Zero:
      bendX = x;
      break;
  }
  // A left bend never lies left of the pane, so the name of a routed dot is never dropped.
  if (side == 1 && bendX < 0) bendX = 0;
  g->nodeX = bendX;
  g->nodeY = yb;
}

QColor Grid::colourOfCode(qint64 code, qint64 column, qint64 row) {
  switch (code) {
    case 0:
      return Math::IsEven(column + row) ? QColor(0xED, 0xF3, 0xFE) : QColor(0xFF, 0xFF, 0xF0);
    case 1:
      return QColor(0xFF, 0xFF, 0x00);
    case 2:
      return QColor(0xFF, 0xCC, 0x66);
    case 3:
      return QColor(0xFF, 0x80, 0x00);
    case 4:
      return QColor(0xFF, 0x00, 0x00);
    default:
      return code >= 10 ? QColor(0x00, 0x80, 0x40) : QColor();
  }
}

void Grid::ColorizeGrid(QPainter* canvas) {
  try {
    if (!hasCells()) return;
    for (qint64 r = 0; r <= lastRow; ++r) {
      for (qint64 c = 0; c <= lastCol; ++c) {
        const QColor colour = colourOfCode(aiG(c, r), c, r);
        if (colour.isValid()) ColorizeGridIntersection(c, r, colour, canvas);
      }
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("Grid", "ColorizeGrid"));
  }
}

void Grid::ColorizeGridIntersection(qint64 column, qint64 row, const QColor& colour,
                                    QPainter* canvas) {
  try {
    paintCell(column, row, colour, canvas);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("Grid", "ColorizeGridIntersection"));
  }
}

void Grid::paintCell(qint64, qint64, const QColor&, QPainter*) {}

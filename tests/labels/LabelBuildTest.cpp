/*
 * Runs LabelBuild::run on hand-made and seeded random dots and checks the routes, the two columns
 * of names and the clumps that result. A dot goes in with pane coordinates, diameter, recordID and
 * dotID; its route is read back from grid.my_gDot at the same index, its name row from the left or
 * right SlotWorld. The last test leaves out the routing and repeats MoveWholeClump and
 * floatSinkOffClump on random columns until neither changes anything. checkClumps holds the clump
 * rules for both property tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "LabelTestSupport.h"
#include "labels/LabelBuild.h"
#include "support/TestSupport.h"

using namespace LabelTest;

namespace {
// One name row in the table's column order. The defaulted comparison lets whole columns be
// compared, and a difference in any field counts.
struct Row {
  QString txt;
  qint64 now, home, nx, ny, dx, dy, id;
  bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const SlotWorld& s) {
  const Str1Int7Array& t = s.as1i7TxtNowHomeNxNyDxDyID;
  std::vector<Row> out;
  // uBound() is the last valid row, not the count, so the loop includes it and runs zero times for
  // an empty column.
  for (qint64 r = 0; r <= t.uBound(); ++r)
    out.push_back(
        {t.get1(r), t.get2(r), t.get3(r), t.get4(r), t.get5(r), t.get6(r), t.get7(r), t.get8(r)});
  return out;
}

QString nameOf(qint64 recordID) { return QStringLiteral("Name %1").arg(recordID); }

// The offset 174, 61 differs from zero so that a mix-up of pane and window coordinates shows in
// the expected values.
const QRect kPane(174, 61, 600, 500);
}  // namespace

TEST(LabelBuild, PictureWithoutDots) {
  const LabelBuildResult r = LabelBuild::run({}, kPane, QSize(1000, 700), nameOf);
  EXPECT_TRUE(r.built);
  EXPECT_EQ(r.left.numSlot, 0);
  EXPECT_EQ(r.right.numSlot, 0);
  // An empty column still takes one settling pass, the one that finds nothing to do.
  EXPECT_EQ(r.leftPasses, 1);
  EXPECT_EQ(r.rightPasses, 1);
  EXPECT_EQ(r.left.adjCnEdge, 174);
  // The right column's edge is the pane's left plus its width, 174 + 600.
  EXPECT_EQ(r.right.adjCnEdge, 774);
}

TEST(LabelBuild, LonelyDotsGetStraightRoutesAndStandAtHome) {
  const QList<LabelDot> dots = {{100, 200, 9, 1, 501}, {500, 300, 9, 2, 502}};
  const LabelBuildResult r = LabelBuild::run(dots, kPane, QSize(1000, 700), nameOf);
  ASSERT_EQ(r.left.numSlot, 1);
  ASSERT_EQ(r.right.numSlot, 1);
  // The row holds window coordinates: 100 + 174 = 274 and 200 + 61 = 261. Home is 8 less than the
  // dot's y, 253. The node values -10 and -20 are no positions but mark a straight route to the
  // left or right. The name comes from the recordID, the last field from the dotID.
  EXPECT_EQ(rowsOf(r.left)[0], (Row{"Name 1", 253, 253, -10, -10, 274, 261, 501}));
  EXPECT_EQ(rowsOf(r.right)[0], (Row{"Name 2", 353, 353, -20, -20, 674, 361, 502}));
  EXPECT_EQ(r.grid.my_gDot[0].nodeX, -10);
  EXPECT_EQ(r.grid.my_gDot[1].nodeY, -20);
}

TEST(LabelBuild, BlockedDotsTakeBentRoutesAndNamesNeverOverlap) {
  // A vertical stack of dots 8 pixels apart on the left: straight routes block each other.
  QList<LabelDot> dots;
  // A straight route takes the dot's grid row and a neighbouring one. At 8 pixels apart the dots
  // lie in successive 7-pixel rows, so their routes compete.
  for (int k = 0; k < 8; ++k) dots.append({200, 150 + 8 * k, 7, 10 + k, 100 + k});
  const LabelBuildResult r = LabelBuild::run(dots, kPane, QSize(1000, 700), nameOf);
  int bent = 0;
  for (const gDot& g : r.grid.my_gDot) {
    if (g.directionWent != 0) {
      EXPECT_EQ(g.directionWent, g.leftRight);
    }
    // A routed dot with a nodeX of zero or more has a real bend; the straight markers are
    // negative.
    bent += g.directionWent != 0 && g.nodeX >= 0;
  }
  EXPECT_GT(bent, 0);
  const std::vector<Row> rows = rowsOf(r.left);
  for (size_t k = 1; k < rows.size(); ++k) {
    EXPECT_LE(rows[k - 1].home, rows[k].home);
    // 13 is the height of one name slot, so a smaller step would make two names overlap.
    EXPECT_GE(rows[k].now - rows[k - 1].now, 13);
  }
}

TEST(LabelBuild, BendLeftOfThePaneIsClampedSoTheDotKeepsItsName) {
  const QList<LabelDot> dots = {{5, 65, 5, 1, 1}, {10, 79, 3, 2, 2}, {16, 70, 5, 3, 3}};
  const LabelBuildResult r = LabelBuild::run(dots, QRect(0, 0, 600, 500), {}, nameOf);
  const gDot& third = r.grid.my_gDot[2];
  EXPECT_EQ(third.directionWent, 1);
  // The bend lies in row 11, whose centre is 11 * 7 + 4 = 81, so 11 below the dot. A leg going two
  // across for each one down would end at 16 - 22 = -6, and x is held at 0. A negative nodeX could
  // not be told from the markers by its sign.
  EXPECT_EQ(third.nodeX, 0);
  EXPECT_EQ(third.nodeY, 81);
  EXPECT_EQ(r.left.numSlot, 3);
}

TEST(LabelBuild, DotOffThePaneGetsNoRouteAndTheOthersAreUnchanged) {
  const QList<LabelDot> dots = {{100, 200, 9, 1, 1}, {120, 205, 9, 2, 2}, {480, 400, 9, 3, 3}};
  QList<LabelDot> withStray = dots;
  // Inserting at 1 also shifts the codes of the dots behind it, so equal rows show that the result
  // does not hang on a dot's index. The strays end up at 1 and 4.
  withStray.insert(1, {-300, 200, 9, 4, 4});
  withStray.append({400, 9000, 9, 5, 5});
  const LabelBuildResult plain = LabelBuild::run(dots, kPane, {}, nameOf);
  const LabelBuildResult stray = LabelBuild::run(withStray, kPane, {}, nameOf);
  for (int k : {1, 4}) {
    EXPECT_EQ(stray.grid.my_gDot[k].leftRight, 0);
    EXPECT_EQ(stray.grid.my_gDot[k].directionWent, 0);
  }
  EXPECT_EQ(rowsOf(stray.left), rowsOf(plain.left));
  EXPECT_EQ(rowsOf(stray.right), rowsOf(plain.right));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(LabelBuild, TinyAndEmptyPanesBuildWithoutFailing) {
  const QList<LabelDot> dots = {{0, 0, 9, 1, 1}, {3, 3, 5, 2, 2}, {6, 2, 21, 3, 3}};
  // An empty pane, a single cell, a single column, and a pane lower than one cell.
  for (const QRect& pane :
       {QRect(0, 0, 0, 0), QRect(10, 10, 7, 7), QRect(0, 0, 7, 300), QRect(0, 0, 300, 5)}) {
    const LabelBuildResult r = LabelBuild::run(dots, pane, {}, nameOf);
    EXPECT_TRUE(r.built);
    for (const gDot& g : r.grid.my_gDot)
      if (!r.grid.isOnPane(g)) {
        EXPECT_EQ(g.directionWent, 0);
      }
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(LabelBuild, LooksUpEveryNameAndRefusesANestedBuild) {
  int lookups = 0;
  bool nestedBuilt = true;
  QList<LabelDot> dots;
  for (int k = 0; k < 70; ++k) dots.append({5 + 8 * k, 100 + (k % 5) * 3, 5, k, k});
  const LabelBuildResult r = LabelBuild::run(dots, kPane, {}, [&](qint64 id) {
    ++lookups;
    // The nested run is tried only during the first lookup, while the outer build is still under
    // way. It must come back with built false and leave the outer build intact.
    if (lookups == 1) nestedBuilt = LabelBuild::run(dots, kPane).built;
    return nameOf(id);
  });
  EXPECT_TRUE(r.built);
  EXPECT_FALSE(nestedBuilt);
  EXPECT_EQ(lookups, 70);                         // also for the dots without a column
  EXPECT_TRUE(LabelBuild::run({}, kPane).built);  // the guard is released
}

TEST(LabelBuild, MovesUnroutedDotsToTheOtherColumn) {
  // Every dot starts in one column; the one that finds no route there is moved across.
  struct Case {
    QList<LabelDot> dots;
    int moved;
    // side is the column the dot ends up in, 1 for left and 2 for right; marker is the matching
    // straight-route value.
    qint64 side, marker, leftRows, rightRows;
  };
  const Case cases[] = {
      {{{115, 8, 5, 0, 0}, {105, 13, 5, 1, 1}, {95, 23, 5, 2, 2}, {115, 18, 5, 3, 3}},
       0,
       2,
       -20,
       3,
       1},
      {{{215, 18, 5, 0, 0}, {215, 3, 5, 1, 1}, {225, 13, 5, 2, 2}, {155, 23, 5, 3, 3}},
       1,
       1,
       -10,
       1,
       3},
  };
  for (const Case& c : cases) {
    const LabelBuildResult r = LabelBuild::run(c.dots, QRect(0, 0, 300, 60), {}, nameOf);
    const gDot& g = r.grid.my_gDot[c.moved];
    // The move rewrites leftRight as well, so directionWent and leftRight still agree for a routed
    // dot.
    EXPECT_EQ(g.leftRight, c.side);
    EXPECT_EQ(g.directionWent, c.side);
    EXPECT_EQ(g.nodeX, c.marker);
    EXPECT_EQ(r.left.numSlot, c.leftRows);
    EXPECT_EQ(r.right.numSlot, c.rightRows);
  }
}

// --- seeded random builds ---

namespace {
struct RandomBuild {
  QList<LabelDot> dots;
  QRect pane;
};

// The same seed gives the same build within one standard library. The standard fixes the numbers
// of mt19937 but not how uniform_int_distribution maps them, so another library may produce other
// builds.
RandomBuild randomBuild(unsigned seed) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomBuild b;
  // About one pane in ten is at most 30 pixels wide, and likewise for the height, to reach grids
  // of few or no cells.
  const int width = uniform(0, 9) == 0 ? uniform(0, 30) : uniform(60, 1200);
  const int height = uniform(0, 9) == 0 ? uniform(0, 30) : uniform(60, 900);
  b.pane = QRect(uniform(0, 200), uniform(0, 120), width, height);
  const int n = uniform(0, 75);
  const int clusters = uniform(1, 4);
  std::vector<std::pair<int, int>> centres;
  for (int c = 0; c < clusters; ++c)
    centres.push_back({uniform(0, std::max(width, 1)), uniform(0, std::max(height, 1))});
  for (int k = 0; k < n; ++k) {
    LabelDot d;
    // About a third of the dots crowd within 25 pixels of a shared centre, where routes block each
    // other; the rest spread over the pane and up to 10 pixels past it.
    if (uniform(0, 2) == 0) {
      const auto& [cx, cy] = centres[uniform(0, clusters - 1)];
      d.x = cx + uniform(-25, 25);
      d.y = cy + uniform(-25, 25);
    } else {
      d.x = uniform(-10, width + 10);
      d.y = uniform(-10, height + 10);
    }
    // Mostly odd diameters from 3 to 25; about one in sixteen may be zero, negative, even or very
    // large.
    d.dia = uniform(0, 15) == 0 ? uniform(-3, 60) : 2 * uniform(1, 12) + 1;
    d.recordID = uniform(1, 300);
    // Record numbers may repeat, but the dotID is unique, so rows with equal names can still be
    // told apart.
    d.dotID = k;
    b.dots.append(d);
  }
  return b;
}

// Live clumps cover every row once, in row order, edge to edge, with links agreeing.
void checkClumps(const SlotWorld& s, unsigned seed) {
  const qint64 rows = s.as1i7TxtNowHomeNxNyDxDyID.uBound() + 1;
  // Counts how many live clumps claim each row; a gap leaves 0 and an overlap gives 2.
  std::vector<int> owner(static_cast<size_t>(rows), 0);
  for (size_t i = 0; i < s.a_MyClump.size(); ++i) {
    const Clump& c = s.a_MyClump[i];
    // A clump without members is dead but keeps its place in the vector, since the links are
    // indexes into it.
    if (c.numMember == 0) continue;
    ASSERT_EQ(c.indexBotSlot - c.indexTopSlot + 1, c.numMember) << seed;
    // edgeBottom is the first pixel below the clump: three slots from 100 end at 139.
    ASSERT_EQ(c.edgeBottom, c.edgeTop + c.numMember * s.slotHeight) << seed;
    for (qint64 r = c.indexTopSlot; r <= c.indexBotSlot; ++r) {
      ++owner[static_cast<size_t>(r)];
      ASSERT_EQ(s.as1i7TxtNowHomeNxNyDxDyID.get2(r), c.edgeTop + (r - c.indexTopSlot) * 13) << seed;
    }
    // -1 means no neighbour. A link must lead to a live clump that points back, and the lower one
    // must start with the very next row.
    if (c.clumpLowerIndex != -1) {
      const Clump& l = s.a_MyClump[static_cast<size_t>(c.clumpLowerIndex)];
      ASSERT_GT(l.numMember, 0) << seed;
      ASSERT_EQ(l.clumpHigherIndex, static_cast<qint64>(i)) << seed;
      ASSERT_EQ(l.indexTopSlot, c.indexBotSlot + 1) << seed;
      // Equal edges are allowed: clumps may touch but not overlap.
      ASSERT_LE(c.edgeBottom, l.edgeTop) << seed;
    }
    if (c.clumpHigherIndex != -1) {
      const Clump& h = s.a_MyClump[static_cast<size_t>(c.clumpHigherIndex)];
      ASSERT_GT(h.numMember, 0) << seed;
      ASSERT_EQ(h.clumpLowerIndex, static_cast<qint64>(i)) << seed;
    }
  }
  for (int count : owner) ASSERT_EQ(count, 1) << seed;
}

// The footprint cells the dots leave on the grid, later dots over earlier ones.
std::map<std::pair<qint64, qint64>, qint64> footprintsOf(const QList<LabelDot>& dots,
                                                         const Grid& grid) {
  std::map<std::pair<qint64, qint64>, qint64> cells;
  for (int k = 0; k < dots.size(); ++k) {
    const LabelDot& d = dots[k];
    const qint64 h = d.dia / 2;
    // Integer division cuts toward zero, so an edge at -3 still counts as row 0.
    const qint64 top = (d.y - h) / 7, bottom = (d.y + h) / 7;
    const qint64 start = (d.x - h) / 7, end = (d.x + h) / 7;
    // A footprint at least three cells wide and high loses its corners. Diameter 21 at (73, 73)
    // spans cells 9 to 11 both ways and keeps five of nine. The corners are judged before clipping
    // to the grid, so a cut corner off the pane does not move inward.
    const bool cut = bottom - top > 1 && end - start > 1;
    for (qint64 r = std::max<qint64>(top, 0); r <= std::min(bottom, grid.lastRow); ++r)
      for (qint64 c = std::max<qint64>(start, 0); c <= std::min(end, grid.lastCol); ++c)
        if (!(cut && (r == top || r == bottom) && (c == start || c == end))) cells[{c, r}] = 10 + k;
  }
  return cells;
}

// The sum of squared distances between Now and Home: rows 3 and 4 pixels away from home give 9 +
// 16 = 25. It is 0 when every name stands at home.
qint64 potential(const SlotWorld& s) {
  qint64 phi = 0;
  const Str1Int7Array& t = s.as1i7TxtNowHomeNxNyDxDyID;
  for (qint64 r = 0; r <= t.uBound(); ++r) phi += (t.get2(r) - t.get3(r)) * (t.get2(r) - t.get3(r));
  return phi;
}
}  // namespace

TEST(LabelBuildProperty, SeededRandomBuildsKeepEveryInvariant) {
  // How often the builds reach the paths that matter, so the property covers them.
  int bent = 0, overfull = 0, offPane = 0, unnamed = 0;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    const RandomBuild b = randomBuild(seed);

    const LabelBuildResult r = LabelBuild::run(b.dots, b.pane, {}, nameOf);
    ASSERT_TRUE(r.built);
    // No route changed a footprint: every footprint cell still holds its dot's code.
    for (const auto& [cell, code] : footprintsOf(b.dots, r.grid)) {
      ASSERT_EQ(r.grid.aiG(cell.first, cell.second), code) << seed;
    }
    ASSERT_EQ(r.grid.my_gDot.size(), static_cast<size_t>(b.dots.size()));
    const qint64 slots = r.grid.calcTotNumLtSlots();
    // Indexed by directionWent, so 1 and 2 count the left and right routes and entry 0 stays
    // unused.
    qint64 routed[3] = {0, 0, 0};
    for (size_t k = 0; k < r.grid.my_gDot.size(); ++k) {
      const gDot& g = r.grid.my_gDot[k];
      ASSERT_EQ(g.indexPlus10, static_cast<qint64>(10 + k));
      if (!r.grid.isOnPane(g)) {
        ++offPane;
        ASSERT_EQ(g.leftRight, 0) << seed;
      }
      if (g.directionWent == 0) {
        // Counts only dots on the pane, since those off it have no route by rule.
        unnamed += r.grid.isOnPane(g);
        continue;
      }
      ASSERT_EQ(g.directionWent, g.leftRight) << seed;
      ++routed[g.directionWent];
      const bool straight = g.nodeX == -10 || g.nodeX == -20;
      if (straight) {
        ASSERT_EQ(g.nodeX, g.directionWent == 1 ? -10 : -20) << seed;
        ASSERT_EQ(g.nodeY, g.nodeX) << seed;
      } else {
        ++bent;
        ASSERT_GE(g.nodeX, 0) << seed;
        // A bend sits at the centre of a grid row, row * 7 + 4; 81 belongs to row 11.
        ASSERT_EQ((g.nodeY - 4) % 7, 0) << seed;
      }
    }
    // The bound is raised to 0 so that a negative slot count for a tiny pane still means no
    // routes.
    ASSERT_LE(routed[1], std::max<qint64>(slots, 0)) << seed;
    ASSERT_LE(routed[2], std::max<qint64>(slots, 0)) << seed;

    for (const SlotWorld* s : {&r.left, &r.right}) {
      ASSERT_EQ(s->numSlot, routed[s->leftRightSide]) << seed;
      checkClumps(*s, seed);
      const std::vector<Row> rows = rowsOf(*s);
      // dnLimit is the lowest top edge a name may have, so the last slot reaches 13 further.
      // Limits 0 and 500 give 513 pixels, room for 39 names (507) but not 40 (520).
      const bool fits = s->numSlot * 13 <= s->dnLimit + 13 - s->upLimit;
      overfull += !fits;
      for (size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) {
          ASSERT_LE(rows[k - 1].home, rows[k].home) << seed;
          ASSERT_GE(rows[k].now - rows[k - 1].now, 13) << seed;
        }
        // An overfull column cannot honour its limits, so there only order and spacing are
        // checked.
        if (fits) {
          ASSERT_GE(rows[k].now, s->upLimit) << seed;
          ASSERT_LE(rows[k].now, s->dnLimit) << seed;
        }
      }
    }
    // Every fiftieth seed is built again to show that no state carries over from one build to the
    // next.
    if (seed % 50 == 0) {
      const LabelBuildResult again = LabelBuild::run(b.dots, b.pane, {}, nameOf);
      ASSERT_EQ(rowsOf(again.left), rowsOf(r.left)) << seed;
      ASSERT_EQ(rowsOf(again.right), rowsOf(r.right)) << seed;
    }
  }
  // These floors keep the property from passing emptily should the random builds stop reaching a
  // path.
  EXPECT_GT(bent, 1000);
  EXPECT_GT(overfull, 10);
  EXPECT_GT(offPane, 1000);
  EXPECT_GT(unnamed, 100);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(LabelBuildProperty, SettleStepsKeepClumpsAndNeverRaiseThePotential) {
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int top = uniform(0, 150);
    const int height = uniform(20, 700);
    SlotWorld s(1 + seed % 2, 100, top, height, 500, 0, 0);
    const int n = uniform(0, 40);
    QList<qint64> homes;
    // The modes give homes spread past both ends, all homes equal, two crowds at opposite ends, or
    // homes that tend to grow with k.
    const int mode = uniform(0, 3);
    for (int k = 0; k < n; ++k) {
      switch (mode) {
        case 0:
          homes.append(uniform(-20, height + 20));
          break;
        case 1:
          homes.append(height / 2);
          break;
        case 2:
          homes.append(k % 2 ? 10 : height - 10);
          break;
        default:
          homes.append(uniform(0, 40) + k * uniform(0, 20));
          break;
      }
    }
    // AppendSlot is fed in Home order because the clumps cover consecutive rows.
    std::sort(homes.begin(), homes.end());
    for (qint64 h : homes) s.AppendSlot("n", h, -10, -10, 0, 0, 0);
    s.numSlot = n;
    s.makeInitialClump();
    const bool fits = n * 13 <= s.dnLimit + 13 - s.upLimit;
    qint64 passes = 0;
    for (;;) {
      ++passes;
      // Turns an endless settling loop into a failure; the bound grows with the rows and still
      // allows 20 passes for an empty column.
      ASSERT_LE(passes, 20 * n + 20) << seed;
      qint64 before = potential(s);
      const bool moved = s.MoveWholeClump();
      checkClumps(s, seed);
      // The promise is checked only where the names fit; in an overfull column a move may have to
      // push names further from home.
      if (fits && moved) {
        ASSERT_LE(potential(s), before) << seed;
      }
      // Measured anew, so that the next comparison judges the split alone and not the move before
      // it.
      before = potential(s);
      const bool split = s.floatSinkOffClump();
      checkClumps(s, seed);
      if (split) {
        ASSERT_LE(potential(s), before) << seed;
      }
      if (!moved && !split) break;
    }
    const QList<qint64> now = nows(s);
    for (int k = 1; k < now.size(); ++k) ASSERT_GE(now[k] - now[k - 1], 13) << seed;
  }
}

/*
 * Checks two ways of looking into the label layout: the walk that hands coloured grid cells to
 * paintCell, and the text dumps of a column's clumps. A recording subclass of Grid captures the
 * cells instead of painting them, so nullptr serves as the painter. The dump tests set up a
 * SlotWorld by hand and read the files back from a folder below TestSupport::home().
 * DiskAllDebugClump writes a file and also appends the table to deBugSummary; DiskDebugSummary
 * writes out what has gathered there and empties it, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "LabelTestSupport.h"
#include "common/RuntimeException.h"
#include "support/TestSupport.h"

using namespace LabelTest;

// --- grid cell view ---

namespace {
struct Handed {
  qint64 col, row;
  QRgb colour;
  bool operator==(const Handed&) const = default;
};

class RecordingGrid : public Grid {
 public:
  std::vector<Handed> cells;
  bool throwOnFirst = false;

 protected:
  void paintCell(qint64 column, qint64 row, const QColor& colour, QPainter*) override {
    // The placeholder pushed before the throw makes cells non-empty, so only the first call fails
    // and the later ones record normally.
    if (throwOnFirst && cells.empty()) {
      cells.push_back({-1, -1, 0});
      throw OutOfBoundsException("paint");
    }
    cells.push_back({column, row, colour.rgb()});
  }
};
}  // namespace

TEST(CellView, HandsCellsOnRowByRowWithTheirColours) {
  RecordingGrid g;
  // Cells are 7 pixels wide and high, so 14 by 14 gives two columns and two rows. The bottom row
  // holds code 4 from the start, hence its red.
  g.makeGrid(QRect(0, 0, 14, 14));
  g.ColorizeGrid(nullptr);
  EXPECT_EQ(g.cells,
            (std::vector<Handed>{
                {0, 0, 0xFFEDF3FE}, {1, 0, 0xFFFFFFF0}, {0, 1, 0xFFFF0000}, {1, 1, 0xFFFF0000}}));
}

TEST(CellView, ColourTable) {
  struct Case {
    qint64 code, col, row;
    QRgb colour;
  };
  // Code 0 alternates like a chessboard: an even col + row gives the bluish shade, an odd one the
  // yellowish. Codes from 10 up stand for dots and share one green.
  const Case shown[] = {{0, 0, 0, 0xFFEDF3FE}, {0, 1, 1, 0xFFEDF3FE}, {0, 1, 0, 0xFFFFFFF0},
                        {0, 0, 1, 0xFFFFFFF0}, {1, 0, 0, 0xFFFFFF00}, {2, 0, 0, 0xFFFFCC66},
                        {3, 0, 0, 0xFFFF8000}, {4, 0, 0, 0xFFFF0000}, {10, 0, 0, 0xFF008040},
                        {37, 3, 0, 0xFF008040}};
  for (const Case& c : shown) EXPECT_EQ(Grid::colourOfCode(c.code, c.col, c.row).rgb(), c.colour);
  for (qint64 code : {5, 9, -1, -250}) EXPECT_FALSE(Grid::colourOfCode(code, 0, 0).isValid());
}

TEST(CellView, SkipsCodesWithoutColourAndOneCellGrid) {
  RecordingGrid g;
  // A single cell is also the bottom row, so it comes out red and not in a background shade.
  g.makeGrid(QRect(0, 0, 7, 7));
  g.ColorizeGrid(nullptr);
  EXPECT_EQ(g.cells, (std::vector<Handed>{{0, 0, 0xFFFF0000}}));

  RecordingGrid h;
  h.makeGrid(QRect(0, 0, 14, 14));
  h.setAiG(0, 0, 5);
  h.setAiG(1, 0, -250);
  h.ColorizeGrid(nullptr);
  EXPECT_EQ(h.cells.size(), 2u);
}

TEST(CellView, AFailingCellIsReportedAndTheWalkGoesOn) {
  RecordingGrid g;
  g.throwOnFirst = true;
  g.makeGrid(QRect(0, 0, 14, 14));
  g.ColorizeGrid(nullptr);
  // One placeholder from the failed cell plus the three cells painted after it.
  EXPECT_EQ(g.cells.size(), 4u);
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - Grid.ColorizeGridIntersection"});
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
}

// --- label column dumps ---

namespace {
QDir dumpFolder() { return QDir(TestSupport::home() + "/Desktop/PlimtDebug"); }

QStringList dumps(const QString& kind) {
  return dumpFolder().entryList({"*" + kind + ".txt"}, QDir::Files, QDir::Name);
}

QByteArray contentOf(const QString& name) {
  QFile f(dumpFolder().filePath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kHeader =
    "myIndex\tclumpHigherIndex\tclumpLowerIndex\tedgeBottom\tedgeTop\tindexBotSlot\tindexTopSlot\t"
    "numSlotsInClump\n";

class Dumps : public ::testing::Test {
 protected:
  // The tests assert exact file counts, so files left by an earlier test must go first.
  void SetUp() override { dumpFolder().removeRecursively(); }
};
}  // namespace

TEST_F(Dumps, ColumnWithoutClumps) {
  SlotWorld s = columnOf({}, {}, 0, 500);
  // The count is set without adding rows, which shows that the dump prints numSlot and does not
  // count the table.
  s.numSlot = 4;
  s.DiskAllDebugClump();
  const QStringList files = dumps("DebugPlimtInfo");
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(
      QRegularExpression("^\\d{6}_\\d{6}_\\d{3}DebugPlimtInfo\\.txt$").match(files[0]).hasMatch());
  EXPECT_EQ(contentOf(files[0]), "Clump Data\nTotal number of slots\t4\n" + kHeader);
  EXPECT_EQ(s.deBugSummary.toUtf8(), "\n" + kHeader);
}

TEST_F(Dumps, TwoClumpDumpsThenASummary) {
  SlotWorld s = columnOf({100, 200}, {100, 412}, 0, 500);
  s.a_MyClump = {clump(100, 0, 0, -1, 1), clump(412, 1, 1, 0, -1)};
  s.numSlot = 2;
  // Each row follows the header's order. The first clump starts at 100 and holds one slot of 13
  // pixels, so its bottom is 113. The last row has no newline.
  const QByteArray table = kHeader +
                           "0\t-1\t1\t113\t100\t0\t0\t1\n"
                           "1\t0\t-1\t425\t412\t1\t1\t1";
  s.DiskAllDebugClump();
  const QStringList files = dumps("DebugPlimtInfo");
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(contentOf(files[0]), "Clump Data\nTotal number of slots\t2\n" + table);

  // The remaining clump still names 1 as its lower neighbour; the dump prints the link as it
  // stands, so the second table keeps that 1.
  s.a_MyClump.pop_back();
  s.DiskAllDebugClump();
  s.DiskDebugSummary();
  const QStringList summaries = dumps("SummaryDebug");
  ASSERT_EQ(summaries.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{6}_\\d{6}_\\d{3}SummaryDebug\\.txt$")
                  .match(summaries[0])
                  .hasMatch());
  EXPECT_EQ(contentOf(summaries[0]),
            "deBug Summary\n\n" + table + "\n" + kHeader + "0\t-1\t1\t113\t100\t0\t0\t1");
  EXPECT_TRUE(s.deBugSummary.isEmpty());
}

TEST_F(Dumps, SummaryWithoutClumpDumpsHoldsItsFirstLine) {
  SlotWorld s = columnOf({100}, {100}, 0, 500);
  s.makeInitialClump();
  s.DiskAllDebugClump();
  // Erasing the clumps also drops the text gathered so far, which leaves the summary with its
  // title line alone.
  s.eraseAllClumps();
  s.DiskDebugSummary();
  const QStringList summaries = dumps("SummaryDebug");
  ASSERT_EQ(summaries.size(), 1);
  EXPECT_EQ(contentOf(summaries[0]), "deBug Summary\n");
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(Dumps, SummaryIsKeptWhenTheFolderCannotBeHad) {
  // A plain file where the folder should be: neither dump can be written.
  QFile blocker(TestSupport::home() + "/Desktop/PlimtDebug");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SlotWorld s = columnOf({100}, {100}, 0, 500);
  s.makeInitialClump();
  s.numSlot = 1;
  s.DiskAllDebugClump();
  // The text is gathered even though the file could not be written.
  EXPECT_EQ(s.deBugSummary.toUtf8(), "\n" + kHeader + "0\t-1\t-1\t513\t500\t0\t0\t1");
  s.DiskDebugSummary();
  EXPECT_FALSE(s.deBugSummary.isEmpty());
  // SetUp removes a folder, not a plain file of that name, so the blocker has to be deleted here
  // or later dumps would fail.
  blocker.remove();
}

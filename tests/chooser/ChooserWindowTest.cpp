// The chooser window on the demo atlas: filters, order, the chosen row, the preview, the body
// figure and opening the chosen series.
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <set>

#include "ChooserFixture.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/BodyFigure.h"
#include "chooser/LineControl.h"
#include "chooser/LinkLabel.h"
#include "chooser/SeriesScore.h"

namespace {

struct Series {
  qint64 id;
  qint64 type;
};

// Every series of the atlas, in table order.
QList<Series> allSeries() {
  QList<Series> out;
  QSqlQuery q(DatabaseMethods::sqlDB());
  EXPECT_TRUE(q.exec("SELECT fdID, fdType FROM FolderInfo"));
  while (q.next()) out.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
  return out;
}

// What the filter should list: recent narrows to the front of the recent list (7 alone, 10 with
// a type), CT and MR together admit both types; with no recent series, every series.
std::set<qint64> expected(bool recent, bool ct, bool mr, const QList<qint64>& best) {
  std::set<qint64> out;
  const bool typed = ct || mr;
  const QList<qint64> front = best.mid(0, typed ? 10 : 7);
  for (const Series& s : allSeries()) {
    if (recent && !best.isEmpty()) {
      if (!front.contains(s.id)) continue;
      if (typed && !((ct && s.type == 1) || (mr && s.type == 2))) continue;
    } else if (!recent && typed && !((ct && s.type == 1) || (mr && s.type == 2))) {
      continue;
    }
    out.insert(s.id);
  }
  return out;
}

TEST_F(ChooserTest, FilterCombinationsListTheirSeries) {
  const QList<QList<qint64>> recents = {{}, {3, 1, 40}, {12, 2, 7, 30, 8, 1, 14, 24, 5, 6, 3, 28}};
  for (const QList<qint64>& best : recents) {
    app()->recentMemory->bestRecent = best;
    for (int mask = 0; mask < 8; ++mask) {
      const bool recent = mask & 4, ct = mask & 2, mr = mask & 1;
      SCOPED_TRACE(QString("recent list %1, boxes %2%3%4")
                       .arg(best.size())
                       .arg(recent)
                       .arg(ct)
                       .arg(mr)
                       .toStdString());
      winChooseAna* w = winChooseAna::instance();
      TestSupport::clearRecorders();
      w->cbRecent->setChecked(recent);
      w->cbCT->setChecked(ct);
      w->cbMR->setChecked(mr);
      const QList<qint64> ids = listedIds(w);
      EXPECT_EQ(std::set<qint64>(ids.begin(), ids.end()), expected(recent, ct, mr, best));
      EXPECT_EQ(ids.size(), static_cast<qsizetype>(expected(recent, ct, mr, best).size()));
      if (recent && best.isEmpty()) {
        EXPECT_GT(TestSupport::ui().beeps, 0);
      }
      EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
      EXPECT_EQ(w->lbFolder->listIndex(), -1);
      closeChooser();
      resetRemembered();
    }
  }
}

TEST_F(ChooserTest, OpeningListsEverySeriesMarksTheMissingFolderAndHidesRecentWithoutUses) {
  winChooseAna* w = winChooseAna::instance();
  EXPECT_EQ(listedIds(w).size(), allSeries().size());
  EXPECT_TRUE(w->cbRecent->isHidden());
  EXPECT_TRUE(w->pbManualSelect->isHidden());
  EXPECT_TRUE(w->pbTestGarb->isHidden());
  EXPECT_EQ(w->higherPosition, -1);
  EXPECT_EQ(w->lowerPosition, -1);
  const int missing = rowOf(w, kMissing);
  ASSERT_GE(missing, 0);
  EXPECT_EQ(w->lbFolder->cell(missing, 11), "-1");
  EXPECT_TRUE(w->lbFolder->missingOnDisk(missing));
  const int head = rowOf(w, "Head_CT_Axial");
  EXPECT_EQ(w->asExistingImgFolder.at(w->lbFolder->cell(head, 11).toInt()), "Head_CT_Axial");
  // The opening fill orders by the upper body position, top of the body first.
  for (int r = 1; r < w->lbFolder->rowCount(); ++r)
    EXPECT_LE(w->lbFolder->cell(r - 1, 12), w->lbFolder->cell(r, 12));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("|").toStdString();
}

TEST_F(ChooserTest, RowCellsOfASeries) {
  winChooseAna* w = winChooseAna::instance();
  const int r = rowOf(w, "Abdomen_CT_Thin");  // 99 pictures, CT axial, 30 to 48
  ASSERT_GE(r, 0);
  EXPECT_EQ(
      w->lbFolder->rowCells(r).mid(2, 10),
      QStringList({"Abdomen_CT_Thin", "99", "CT", "Axial", "30", "48", w->lbFolder->cell(r, 8),
                   "Valdamir, Orsola", "Halvering Institute of Anatomy",
                   QString::number(w->asExistingImgFolder.indexOf("Abdomen_CT_Thin"))}));
  EXPECT_EQ(w->lbFolder->cell(rowOf(w, "Elbow_MR_Sagittal"), 9), "Okonkwe");
  EXPECT_EQ(w->lbFolder->cell(rowOf(w, "Arm_Drawn_Axial"), 9), "Tenbrook, Hallam");
  // Person 5 has no names, institution 4 no name: empty cells.
  EXPECT_EQ(w->lbFolder->cell(rowOf(w, "Knee_MR_Sagittal"), 9), "");
  EXPECT_EQ(w->lbFolder->cell(rowOf(w, "Foot_Illustration"), 10), "");
}

TEST_F(ChooserTest, SortByScoreOrdersBestFirstForTheChoices) {
  winChooseAna* w = winChooseAna::instance();
  w->puType->setCurrentIndex(2);  // MR
  EXPECT_TRUE(w->pbClearPosition->isEnabled());
  for (int r = 1; r < w->lbFolder->rowCount(); ++r)
    EXPECT_GE(w->lbFolder->cell(r - 1, 12), w->lbFolder->cell(r, 12));
  for (int r = 0; r < w->lbFolder->rowCount(); ++r)
    EXPECT_EQ(w->lbFolder->cell(r, 12), w->rsScoreMatch(r));
  EXPECT_EQ(w->lbFolder->cell(0, 4), "MR");
  // A refill keeps the descending order.
  w->cbCT->setChecked(true);
  for (int r = 1; r < w->lbFolder->rowCount(); ++r)
    EXPECT_GE(w->lbFolder->cell(r - 1, 12), w->lbFolder->cell(r, 12));
}

TEST_F(ChooserTest, BodyFigureRangeRanksAndClearForgets) {
  winChooseAna* w = winChooseAna::instance();
  const QRect f = w->cnvFilter->geometry();
  // Dragging upward in the body column: the ends are exchanged, the lines stay where drawn.
  mouse(w->cnvFilter, QEvent::MouseButtonPress, QPoint(100, 700));
  EXPECT_EQ(w->higherPosition, 120);
  EXPECT_EQ(w->body1Arm2, 1);
  EXPECT_TRUE(w->lnUp->isVisible());
  EXPECT_EQ(w->lnUp->from(), QPoint(f.left(), f.top() + 625));
  EXPECT_EQ(w->lnUp->to(), QPoint(f.left() + 190, f.top() + 625));
  EXPECT_TRUE(w->pbClearPosition->isEnabled());
  mouse(w->cnvFilter, QEvent::MouseButtonRelease, QPoint(100, 500));
  EXPECT_EQ(w->lowerPosition, 120);
  EXPECT_EQ(w->higherPosition, 92);  // row 500 of the body column
  EXPECT_EQ(w->lnDn->from(), QPoint(f.left(), f.top() + 500));
  EXPECT_EQ(w->lnUp->from().y(), f.top() + 625);
  // The lower body ranks first now.
  EXPECT_GE(SeriesScore::valInt(w->lbFolder->cell(0, 6)), 80);

  // The arm column limits rows to 120..379.
  mouse(w->cnvFilter, QEvent::MouseButtonPress, QPoint(200, 50));
  EXPECT_EQ(w->higherPosition, 130);
  EXPECT_EQ(w->lnUp->from(), QPoint(f.left() + 190, f.top() + 120));
  EXPECT_EQ(w->lnUp->to(), QPoint(f.left() + f.width(), f.top() + 120));
  mouse(w->cnvFilter, QEvent::MouseButtonRelease, QPoint(200, 50));
  EXPECT_EQ(w->lowerPosition, 130);

  w->puOrientation->setCurrentIndex(2);
  w->pbClearPosition->click();
  EXPECT_EQ(w->puType->currentIndex(), 0);
  EXPECT_EQ(w->puOrientation->currentIndex(), 0);
  EXPECT_FALSE(w->lnUp->isVisible());
  EXPECT_FALSE(w->lnDn->isVisible());
  EXPECT_FALSE(w->pbClearPosition->isEnabled());
  EXPECT_EQ(w->higherPosition, -1);
  EXPECT_EQ(w->body1Arm2, 0);
  // As with no choices: the top of the body first.
  EXPECT_EQ(w->lbFolder->cell(0, 12), "018");
}

}  // namespace

namespace {

// Rows the atlas does not hold, handed to the row filler as a record set of FolderInfo's shape.
TEST_F(ChooserTest, RowFillerTakesOddRowsAndReportsAMissingRecordSet) {
  winChooseAna* w = winChooseAna::instance();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odd_rows");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery make(db);
    ASSERT_TRUE(make.exec(
        "CREATE TABLE FolderInfo (fdID INTEGER, fdName TEXT, fdTitle TEXT, fdNumImg INTEGER, "
        "fdUp INTEGER, fdDn INTEGER, fdType INTEGER, fdOrientation INTEGER, fdDate TEXT, "
        "fdDesc TEXT, fd_ppID INTEGER, fd_piID INTEGER)"));
    ASSERT_TRUE(
        make.exec("INSERT INTO FolderInfo VALUES (90, 'Big', 'Big', 150, 5, 9, 8, 6, "
                  "'2024', '', 99, 99), (91, '../Head_CT_Axial', 'Up', 7, 50, 60, 0, 0, "
                  "'', '', 1, 1)"));
    QSqlQuery rs(db);
    ASSERT_TRUE(rs.exec("SELECT * FROM FolderInfo"));
    w->fillListBoxFromRecordSet(&rs);
    rs.finish();
  }
  QSqlDatabase::removeDatabase("odd_rows");
  EXPECT_EQ(TestSupport::ui().messages, QStringList({"Cannot accept more than 99 in a folder"}));
  ASSERT_EQ(w->lbFolder->rowCount(), 2);
  const int big = rowOf(w, "Big");
  EXPECT_EQ(w->lbFolder->rowCells(big).mid(3),
            QStringList({"150", "", "", "5", "9", "2024", "", "", "-1", "005"}));
  const int up = rowOf(w, "../Head_CT_Axial");
  EXPECT_EQ(w->lbFolder->cell(up, 11), "-1");
  EXPECT_EQ(w->lbFolder->cell(up, 3), "07");
  EXPECT_EQ(w->lbFolder->cell(up, 4), "Unspecified");

  TestSupport::clearRecorders();
  w->fillListBoxFromRecordSet(nullptr);
  EXPECT_EQ(w->lbFolder->rowCount(), 0);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"--- Exception ---\nCLASS: winChooseAna\nMETHOD: "
                         "fillListBoxFromRecordSet\nwinChooseAna.fillListBoxFromRecordSet"}));
  EXPECT_EQ(TestSupport::log(), QStringList({"Exception - winChooseAna.fillListBoxFromRecordSet"}));
}

}  // namespace

namespace {
// A drag may end in the other column: the column of the press limits the row and carries the
// lower line, and the position is read where the button is released.
TEST_F(ChooserTest, ADragIntoTheOtherColumnEndsWhereItIsReleased) {
  struct Case {
    QPoint press, release;
    int higher, lower;
    int lineLeft, lineRow;  // the lower line, in the figure
    bool armSeriesFirst;
  };
  const Case cases[] = {
      // Thigh to forearm: row 300 of the arm is position 169.
      {{100, 500}, {220, 300}, 92, 169, 0, 300, true},
      // Below the arm's last row but within the body's: the arm's lowest position.
      {{100, 700}, {220, 500}, 120, 190, 0, 500, true},
      // Forearm to the top of the body: the row is limited to the arm's rows, then exchanged.
      {{220, 300}, {100, 20}, 30, 169, 190, 120, false},
  };
  winChooseAna* w = winChooseAna::instance();
  const QRect f = w->cnvFilter->geometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "release at " << c.release.x() << "," << c.release.y());
    QTest::mousePress(w->cnvFilter, Qt::LeftButton, Qt::NoModifier, c.press);
    QTest::mouseMove(w->cnvFilter, (c.press + c.release) / 2);
    QTest::mouseMove(w->cnvFilter, c.release);
    QTest::mouseRelease(w->cnvFilter, Qt::LeftButton, Qt::NoModifier, c.release);
    EXPECT_EQ(w->higherPosition, c.higher);
    EXPECT_EQ(w->lowerPosition, c.lower);
    EXPECT_EQ(w->lnDn->from(), QPoint(f.left() + c.lineLeft, f.top() + c.lineRow));
    for (int r = 1; r < w->lbFolder->rowCount(); ++r)
      EXPECT_GE(w->lbFolder->cell(r - 1, 12), w->lbFolder->cell(r, 12));
    if (c.armSeriesFirst) {
      EXPECT_GE(SeriesScore::valInt(w->lbFolder->cell(0, 6)), 130)
          << w->lbFolder->cell(0, 2).toStdString();
    }
  }
}
}  // namespace

namespace {
// Tab visits the chooser's controls in the order they are built; the figure, the preview, the
// labels and the help button take no focus.
TEST_F(ChooserTest, TabFollowsTheOrderOfTheControls) {
  app()->recentMemory->bestRecent = {1};  // "Recent" shows only with a recent series
  winChooseAna* w = winChooseAna::instance();
  w->lbFolder->setListIndex(0);                                     // enables View
  mouse(w->cnvFilter, QEvent::MouseButtonPress, QPoint(100, 100));  // enables Clear
  mouse(w->cnvFilter, QEvent::MouseButtonRelease, QPoint(100, 200));
  const QList<QWidget*> stops = {w->lbFolder,        w->efFolderDesc, w->pbViewFolder,
                                 w->pbClearPosition, w->puType,       w->puOrientation,
                                 w->cbRecent,        w->cbCT,         w->cbMR};
  const QList<QWidget*> visited = TestSupport::tabCycle(w->lbFolder);
  EXPECT_EQ(visited, stops) << TestSupport::names(visited).join(" ").toStdString();
}
}  // namespace

// Choosing an object in a category list: the choice, its shown name and id, the size colour
// and the marker lines of its body range.
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "InspectorFixture.h"
#include "inspector/InspectorFigure.h"
#include "inspector/ShapeControl.h"

namespace {
// Clicks a row of a list as the user does, with the keys held.
void clickRow(AnaListBox* list, int row, Qt::KeyboardModifiers keys = {}) {
  // A row outside the visible part has its rectangle outside the viewport, and the click would
  // miss it.
  list->scrollToItem(list->topLevelItem(row));
  const QRect at = list->visualItemRect(list->topLevelItem(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, at.center());
}
}  // namespace

TEST_F(InspectorTest, ChoosingARowSetsTheObjectAndClearsTheOtherLists) {
  // A row selected in another list beforehand makes the clearing visible.
  w->lbMuscle->setListIndex(0);
  // Column 0 of a category list holds the record id, column 1 the name.
  const qint64 nerve = w->lbNerve->Cell(1, 0).toLongLong();
  clickRow(w->lbNerve, 1);
  EXPECT_EQ(w->lbMuscle->ListIndex(), -1);
  EXPECT_EQ(w->lbNerve->ListIndex(), 1);
  EXPECT_EQ(w->typeID, 12);
  EXPECT_EQ(w->recordID, nerve);
  EXPECT_EQ(w->dotColor, QColor(0xFFFF00));
  EXPECT_EQ(w->sizeOvals[3]->fillColor(), QColor(0xFFFF00));
  EXPECT_EQ(w->stID->text(), QString::number(nerve));
  EXPECT_EQ(w->stChoice->text(), w->lbNerve->Cell(1, 1));
  // A plain click makes no dot.
  EXPECT_TRUE(pane->aDot.isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(InspectorTest, MarkerLinesShowTheChosenBodyRange) {
  // The condition is SQL that picks an object from the atlas, and x1 is where both of its marker
  // lines must begin.
  struct Case {
    QString condition;
    bool shown;
    int x1;
  };
  const Case cases[] = {{"uUp > 0 AND uDn > uUp AND uDn < 130", true, 818},
                        {"uDn > 130 AND uUp < 130", true, 1000},
                        {"uUp >= 130", true, 1000}};
  for (QCheckBox* box : {w->cbCommon1, w->cbCommon2, w->cbCommon3}) box->setChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition.toStdString());
    const qint64 id = objectWhere(c.condition);
    ASSERT_GT(id, 0);
    // The expected type and range come from a separate connection by plain SQL, not from the
    // Inspector's own reading.
    QSqlQuery q(QSqlDatabase::database(kExpect));
    ASSERT_TRUE(q.exec("SELECT uType, uUp, uDn FROM Universal WHERE uID = " + QString::number(id)));
    ASSERT_TRUE(q.next());
    // The lists are ordered by type, beginning with 7, so type 12, the nerves, is at index 5.
    AnaListBox* list = w->categoryLists()[q.value(0).toInt() - 7];
    const int row = rowOf(list, id);
    ASSERT_GE(row, 0);
    w->selectFromAnatomyListbox(list, row, false);
    EXPECT_EQ(w->lnUp->isVisibleTo(w), c.shown);
    EXPECT_EQ(w->lnDn->isVisibleTo(w), c.shown);
    if (!c.shown) continue;
    // The figure's function counts from the top of the figure; adding 40 turns its pixel into the
    // line's y in the window.
    EXPECT_EQ(w->lnUp->y1(), 40 + InspectorFigure::location_ReturnY_Pixel(q.value(1).toInt()));
    EXPECT_EQ(w->lnDn->y1(), 40 + InspectorFigure::location_ReturnY_Pixel(q.value(2).toInt()));
    EXPECT_EQ(w->lnUp->x1(), c.x1);
    EXPECT_EQ(w->lnDn->x1(), c.x1);
    EXPECT_EQ(w->lnUp->x2(), 1055);
  }
}

TEST_F(InspectorTest, AMissingRecordIsToldAndLeavesTheLinesHidden) {
  // A list accepts any id, so this row can be chosen although Universal has no such record.
  w->lbSpace->AddRows({{"987654", "Nowhere"}});
  w->selectFromAnatomyListbox(w->lbSpace, w->lbSpace->RowCount() - 1, false);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal "
                         "table that had record ID 987654"}));
  // The id and type are taken from the row and its list even though the record was not found.
  EXPECT_EQ(w->recordID, 987654);
  EXPECT_EQ(w->typeID, 18);
  EXPECT_FALSE(w->lnUp->isVisibleTo(w));
  EXPECT_FALSE(w->lnDn->isVisibleTo(w));
}

TEST_F(InspectorTest, ShiftClickChoosesAndMakesOneDot) {
  // A dot needs a picture in the main window; without one it is refused with a message.
  showDemoPicture();
  clickRow(w->lbBone, 2, Qt::ShiftModifier);
  ASSERT_EQ(pane->aDot.size(), 1);
  EXPECT_EQ(pane->aDot[0]->recordID, w->lbBone->Cell(2, 0).toLongLong());
  // The dot's table is the type of the list it was chosen from, here 10 for bones.
  EXPECT_EQ(pane->aDot[0]->table, 10);
  // The chosen object stays chosen after the dot; its row stays selected in its list.
  EXPECT_EQ(w->typeID, 10);
  // Making the dot sets the colour back to black, though the object stays chosen.
  EXPECT_EQ(w->dotColor, QColor(Qt::black));
}

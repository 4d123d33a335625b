// The twelve category lists on the demo atlas: opening, the rarity boxes, the body figure, the
// search and the recent view.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "InspectorFixture.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/PictureCanvas.h"
#include "inspector/ShapeControl.h"

namespace {
// Ticks the rarity boxes without their handlers, then fills as "Show All" does.
void setRarity(Inspector* w, bool common, bool rare, bool bizarre) {
  for (auto [box, on] :
       {std::pair{w->cbCommon1, common}, {w->cbCommon2, rare}, {w->cbCommon3, bizarre}}) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
  }
  w->pbShowAll->click();
}
}  // namespace

TEST_F(InspectorTest, OpensWithNothingChosenSizeFifteenAndTheListsFilled) {
  EXPECT_EQ(w->recordID, -1);
  EXPECT_EQ(w->typeID, -1);
  EXPECT_EQ(w->dotDiameter, 15);
  EXPECT_EQ(w->windowTitle(), "Untitled");
  EXPECT_EQ(w->size(), QSize(1076, 836));
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(w->sizeSquares[i]->fillColor(), QColor(Qt::white));
    EXPECT_EQ(w->sizeOvals[i]->fillColor(), i == 3 ? QColor(Qt::black) : QColor(Qt::white));
    // Each oval is centred in its square.
    const QRectF square = QRectF(w->sizeSquares[i]->mapTo(w, QPoint()), QSizeF(43, 43));
    const QRectF oval = QRectF(w->sizeOvals[i]->mapTo(w, QPoint()), w->sizeOvals[i]->size());
    EXPECT_EQ(square.center(), oval.center()) << i;
  }
  const QRgb swatches[12] = {0xE16000, 0x0597FF, 0x6D00FF, 0xB100FF, 0x01FFCA, 0xFFFF00,
                             0xFF0000, 0x0000FF, 0xBAFF02, 0xFF05CD, 0x00FF0F, 0xFF9900};
  const auto lists = w->categoryLists();
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(lists[i]->objectName().toStdString());
    EXPECT_EQ(lists[i]->categoryNumber(), 7 + i);
    EXPECT_EQ(w->rectAnaCol[i]->fillColor(), QColor(swatches[i]));
    // The swatch of a category stands on the row of that list's caption, just above the list.
    EXPECT_EQ(w->rectAnaCol[i]->y() + 16, lists[i]->y());
    EXPECT_EQ(rows(lists[i]), expected(7 + i, {1, 2}));
    EXPECT_EQ(lists[i]->columnWidths(), "0,100%");
    EXPECT_TRUE(lists[i]->isColumnHidden(0));
  }
  EXPECT_GT(w->lbMuscle->RowCount(), 10);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(InspectorTest, RarityBoxesChooseTheRaritiesOfEveryList) {
  struct Case {
    bool common, rare, bizarre;
    QList<int> rarities;
  };
  const Case cases[] = {{false, false, false, {1}},  {false, false, true, {3}},
                        {false, true, false, {2}},   {false, true, true, {2, 3}},
                        {true, false, false, {1}},   {true, false, true, {1, 3}},
                        {true, true, false, {1, 2}}, {true, true, true, {1, 2, 3}}};
  for (const Case& c : cases) {
    setRarity(w, c.common, c.rare, c.bizarre);
    for (AnaListBox* list : w->categoryLists())
      ASSERT_EQ(rows(list), expected(list->categoryNumber(), c.rarities))
          << list->objectName().toStdString() << " " << c.common << c.rare << c.bizarre;
  }
}

TEST_F(InspectorTest, CommonRefillsOnlyWhileRareOrBizarreIsTicked) {
  setRarity(w, true, false, false);
  w->cnvFilter_MouseDown(100, 300);
  ASSERT_EQ(w->lbMuscle->columnWidths(), "60");
  const QStringList positionView = rows(w->lbMuscle);
  // Nothing to refill: the body-position view stays.
  w->cbCommon1->click();
  EXPECT_FALSE(w->cbCommon1->isChecked());
  EXPECT_EQ(rows(w->lbMuscle), positionView);
  EXPECT_EQ(w->lbMuscle->columnWidths(), "60");
  // Bizarre refills on and off; with it ticked Common refills too.
  w->cbCommon3->click();
  EXPECT_EQ(rows(w->lbMuscle), expected(7, {3}));
  w->cbCommon1->click();
  EXPECT_EQ(rows(w->lbMuscle), expected(7, {1, 3}));
  EXPECT_EQ(w->lbMuscle->columnWidths(), "0,100%");
}

TEST_F(InspectorTest, InspectorFigureClicksNarrowEveryListToOnePosition) {
  w->efSearch->setText("abc");
  QTest::mouseClick(w->cnvFilter, Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_TRUE(w->efSearch->text().isEmpty());
  for (AnaListBox* list : w->categoryLists()) {
    EXPECT_EQ(rows(list), expected(list->categoryNumber(), {1, 2}, 64));
    EXPECT_EQ(list->columnWidths(), "60");
    EXPECT_FALSE(list->isColumnHidden(0));
    EXPECT_EQ(list->columnWidth(0), 60);
  }
  // An arm position admits objects that start high on the body or on the arm.
  w->cnvFilter_MouseDown(190, 150);
  int armRows = 0;
  for (AnaListBox* list : w->categoryLists()) {
    EXPECT_EQ(rows(list), expected(list->categoryNumber(), {1, 2}, 138));
    armRows += list->RowCount();
  }
  EXPECT_GT(armRows, 0);
  // Right of the body above the arm: the whole collection, ids hidden again.
  w->cnvFilter_MouseDown(200, 50);
  for (AnaListBox* list : w->categoryLists()) {
    EXPECT_EQ(rows(list), expected(list->categoryNumber(), {1, 2}));
    EXPECT_EQ(list->columnWidths(), "0,100%");
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(InspectorTest, SearchNarrowsTheShownRowsAndRefillsOnceWhenNothingIsLeft) {
  const auto holding = [this](const QString& text, int position = -1) {
    QStringList all;
    for (AnaListBox* list : w->categoryLists())
      for (const QString& row : expected(list->categoryNumber(), {1, 2}, position))
        if (row.section('|', 1).contains(text, Qt::CaseInsensitive)) all << row;
    return all;
  };
  const auto shown = [this] {
    QStringList all;
    for (AnaListBox* list : w->categoryLists()) all << rows(list);
    return all;
  };
  QTest::keyClicks(w->efSearch, "ART");
  EXPECT_EQ(w->efSearch->text(), "ART");
  w->pbSearchFilter_Action(false);
  EXPECT_TRUE(w->efSearch->text().isEmpty());
  ASSERT_FALSE(holding("art").isEmpty());
  EXPECT_EQ(shown(), holding("art"));
  // A second search narrows the rows that are left.
  w->efSearch->setText("ery");
  w->pbSearchFilter_Action(false);
  QStringList both;
  for (const QString& row : holding("art"))
    if (row.section('|', 1).contains("ery", Qt::CaseInsensitive)) both << row;
  ASSERT_FALSE(both.isEmpty());
  EXPECT_EQ(shown(), both);

  // A text that no row of one position holds: the lists refill and the search runs again.
  w->cnvFilter_MouseDown(100, 3);
  ASSERT_TRUE(holding("artery", 0).isEmpty());
  w->efSearch->setText("artery");
  w->pbSearchFilter_Action(false);
  EXPECT_EQ(shown(), holding("artery"));
  // Found nowhere: one refill, then empty lists and no message.
  w->efSearch->setText("qqxq");
  w->pbSearchFilter_Action(false);
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // With shift the search starts from the whole collection.
  w->efSearch->setText("nerve");
  w->pbSearchFilter_Action(true);
  EXPECT_EQ(shown(), holding("nerve"));
  // An empty field changes nothing.
  w->pbSearchFilter_Action(true);
  EXPECT_EQ(shown(), holding("nerve"));
}

TEST_F(InspectorTest, SearchFieldTakesNineLettersAndNothingElse) {
  QTest::keyClicks(w->efSearch, "ab1 -c'[D");
  EXPECT_EQ(w->efSearch->text(), "abcD");
  QTest::keyClick(w->efSearch, Qt::Key_Left);
  QTest::keyClicks(w->efSearch, "x");
  EXPECT_EQ(w->efSearch->text(), "abcDx");
  QTest::keyClick(w->efSearch, Qt::Key_Backspace);
  EXPECT_EQ(w->efSearch->text(), "abcD");
  QTest::keyClicks(w->efSearch, "efghijk");
  EXPECT_EQ(w->efSearch->text(), "abcDefghi");
  // Pasted text with other characters is refused whole.
  w->efSearch->clear();
  w->efSearch->insert("a1b");
  EXPECT_TRUE(w->efSearch->text().isEmpty());
  // Return starts no search.
  w->efSearch->setText("art");
  const QStringList before = rows(w->lbArtery);
  QTest::keyClick(w->efSearch, Qt::Key_Return);
  EXPECT_EQ(w->efSearch->text(), "art");
  EXPECT_EQ(rows(w->lbArtery), before);
}

TEST_F(InspectorTest, RecentShowsTheRecordedObjectsWhateverTheFilters) {
  w->PushButton1->click();
  for (AnaListBox* list : w->categoryLists()) EXPECT_EQ(list->RowCount(), 0);
  w->recentNer.append("Vagus", 1201);
  w->recentNer.append("A & B", 1202);
  w->recentMus.append("Temporalis", 701);
  w->cnvFilter_MouseDown(100, 300);
  w->PushButton1->click();
  w->PushButton1->click();
  EXPECT_EQ(rows(w->lbNerve), QStringList({"1201|Vagus", "1202|A & B"}));
  EXPECT_EQ(rows(w->lbMuscle), QStringList({"701|Temporalis"}));
  EXPECT_EQ(w->lbArtery->RowCount(), 0);
  // The widths stay as the last fill from the database set them.
  EXPECT_EQ(w->lbNerve->columnWidths(), "60");
  // A new window starts without recent objects.
  closeInspector();
  w = Inspector::instance();
  w->PushButton1->click();
  EXPECT_EQ(w->lbNerve->RowCount(), 0);
}

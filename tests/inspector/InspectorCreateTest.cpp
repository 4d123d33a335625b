// Dots and text labels made from the Inspector on the main window's picture, found again in the
// exported dot-data file; the refusals; the size squares; the keys and the window's hooks.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "InspectorFixture.h"
#include "canvas/DotDataFile.h"
#include "controls/squColor.h"
#include "inspector/ShapeControl.h"

namespace {
// Chooses the first object of a list.
void choose(Inspector* w, AnaListBox* list, int row = 0) {
  // Goes straight to the window's method, so no scrolling or mouse event is involved. With false
  // as the last argument the row is chosen and no dot is made.
  w->selectFromAnatomyListbox(list, row, false);
}
}  // namespace

TEST_F(InspectorTest, DotsAndLabelsReachThePictureAndTheExportedDotDataFile) {
  const QString folder = showDemoPicture();
  // The picture may bring dots of its own, so later counts are relative to this one.
  const int before = pane->aDot.size();
  choose(w, w->lbArtery, 3);
  const qint64 artery = w->recordID;
  QTest::mouseClick(w->sizeSquares[6], Qt::LeftButton);  // 29 pixels
  EXPECT_EQ(w->dotDiameter, 29);
  EXPECT_EQ(w->sizeOvals[6]->fillColor(), QColor(0xFF0000));
  w->pbCreateDot->click();
  ASSERT_EQ(pane->aDot.size(), before + 1);
  const DotPtr dot = pane->aDot.last();
  EXPECT_EQ(dot->diaDot, 29);
  EXPECT_EQ(dot->table, 13);
  EXPECT_EQ(dot->recordID, artery);
  // The position is kept as a fraction of the picture, with 0.5 for the middle; x and y are the
  // pixels that follow from the size of the pane.
  EXPECT_EQ(dot->relativeX, 0.5);
  EXPECT_EQ(dot->relativeY, 0.5);
  EXPECT_EQ(QPoint(dot->x, dot->y), QPoint(pane->width() / 2, pane->height() / 2));
  // The dot is painted at once, in its category's colour.
  const QColor centre = pane->mBuffer.pixelColor(dot->x, dot->y);
  // The bounds are wide, as the painted pixel need not be exactly the category's 0xFF0000.
  EXPECT_GT(centre.red(), 150);
  EXPECT_LT(centre.green(), 100);
  EXPECT_EQ(namesShown, QStringList({w->lbArtery->Cell(3, 1)}));
  EXPECT_EQ(w->dotColor, QColor(Qt::black));
  EXPECT_EQ(w->sizeOvals[6]->fillColor(), QColor(Qt::black));
  // The row is deselected after the dot, but the object stays chosen, which is why the second
  // press below works without choosing again.
  EXPECT_EQ(w->lbArtery->ListIndex(), -1);
  EXPECT_EQ(w->recentArt.size(), 1);
  EXPECT_EQ(w->recentArt.get2(0), artery);

  // A second press makes a second dot of the same object; the recent list keeps one row.
  w->pbCreateDot->click();
  ASSERT_EQ(pane->aDot.size(), before + 2);
  // The two dots agree in object, size and place, so only idDot tells them apart.
  EXPECT_NE(pane->aDot.last()->idDot, dot->idDot);
  EXPECT_EQ(w->recentArt.size(), 1);

  w->efDtxt->setText("  Left lung apex  ");
  w->pbDtxt->click();
  EXPECT_TRUE(w->efDtxt->text().isEmpty());
  ASSERT_FALSE(pane->aDtxt.isEmpty());
  const DtxtPtr label = pane->aDtxt.last();
  EXPECT_EQ(label->txtContent, "Left lung apex");
  EXPECT_EQ(label->txtColor, QColor(0xCC6600));
  // An odd width and height give the box a true middle pixel on which it can be centred.
  EXPECT_EQ(label->sizeWidth % 2, 1);
  EXPECT_EQ(label->sizeHeight % 2, 1);
  EXPECT_EQ(QPoint(label->x, label->y), QPoint(pane->width() / 2, pane->height() / 2));

  // Ctrl-F keeps the shown dots with the picture; the labels are kept as the pane keeps them.
  QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
  // The labels must be copied to the picture's data before saving, as the file is written from
  // that data and not from what the pane shows.
  pane->Copy_aDtxtTo_aDtxtData(pane->indexPictInfo);
  pane->saveDotDtxtDataXML();
  QFile file(folder + "/" + DotDataFile::fileNameFor(QFileInfo(folder).fileName()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The reader is given the folder name and the number of pictures to compare with the file, so
  // both must come from the folder and pane that wrote it.
  const DotDataFile::ReadResult read =
      DotDataFile::read(file.readAll(), QFileInfo(folder).fileName(), pane->aPictInfo.size());
  ASSERT_EQ(read.status, DotDataFile::ReadStatus::Ok);
  const DotDataFile::PictureRecord& shown = read.doc.pictures.at(pane->indexPictInfo);
  int ours = 0;
  // The picture's own dots are in the file too, so ours are recognised by object, type, diameter
  // and place together. Both presses made the same values, hence two matches.
  for (const DotDataFile::DotRecord& d : shown.dots)
    if (d.recordID == artery && d.table == 13 && d.diaDot == 29 && d.relativeX == 0.5) ++ours;
  EXPECT_EQ(ours, 2);
  ASSERT_FALSE(shown.labels.isEmpty());
  EXPECT_EQ(shown.labels.last().content, "Left lung apex");
  EXPECT_EQ(shown.labels.last().colorTxt, QColor(0xCC6600));
}

TEST_F(InspectorTest, CreatingIsRefusedWithoutAnObjectOrAPicture) {
  // No object chosen.
  w->lbMuscle->setListIndex(2);
  // setListIndex only marked a row and chose no object, so the press is refused, and the
  // misleading mark is removed.
  w->pbCreateDot->click();
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Select anatomy object before creating a dot"}));
  EXPECT_EQ(w->lbMuscle->ListIndex(), -1);
  // An object, but the main window shows no picture.
  choose(w, w->lbMuscle);
  // Cleared so that the list below holds just the two refusals that follow.
  TestSupport::ui().messages.clear();
  w->pbCreateDotOldSpot->click();
  w->efDtxt->setText("label");
  w->pbDtxt->click();
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Show a picture in the main window before creating a dot",
                         "Show a picture in the main window before creating a text label"}));
  EXPECT_TRUE(pane->aDot.isEmpty());
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  // A refused dot leaves no trace: nothing enters the recent list and the colour is black again.
  EXPECT_EQ(w->recentMus.size(), 0);
  EXPECT_EQ(w->dotColor, QColor(Qt::black));
  // No main window at all.
  AppWindows::hooks().mainCanvas = {};
  // The hook is now empty, so the button has no canvas to ask. It must still answer with one
  // message and not call through the empty hook.
  TestSupport::ui().messages.clear();
  w->pbCreateDot->click();
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
  EXPECT_TRUE(namesShown.isEmpty());
}

TEST_F(InspectorTest, DotOnSpotUsesTheLastReleaseUnlessItLiesOnAnEdge) {
  showDemoPicture();
  choose(w, w->lbVein);
  // Each row gives the last release and the expected place. A 0 in either coordinate means the
  // edge, and then both are replaced by the middle: (0, 0.7) becomes (0.5, 0.5), not (0.5, 0.7).
  const std::tuple<double, double, double, double> cases[] = {
      {0.3, 0.7, 0.3, 0.7}, {0, 0.7, 0.5, 0.5}, {0.3, 0, 0.5, 0.5}};
  for (auto [lastX, lastY, x, y] : cases) {
    pane->lastRelativeX = lastX;
    pane->lastRelativeY = lastY;
    w->pbCreateDotOldSpot->click();
    EXPECT_EQ(pane->aDot.last()->relativeX, x);
    EXPECT_EQ(pane->aDot.last()->relativeY, y);
  }
}

TEST_F(InspectorTest, NamesStayAsStoredAndShowAsPlainText) {
  showDemoPicture();
  // The new row borrows the id of an existing object, so its record is found while the name is the
  // one with the ampersand.
  const QString id = w->lbDuct->Cell(0, 0);
  w->lbDuct->AddRows({{id, "Duct & canal"}});
  choose(w, w->lbDuct, w->lbDuct->RowCount() - 1);
  EXPECT_EQ(w->stChoice->text(), "Duct & canal");
  // Plain text keeps QLabel from taking a name with markup characters for rich text.
  EXPECT_EQ(w->stChoice->textFormat(), Qt::PlainText);
  w->pbCreateDot->click();
  EXPECT_EQ(namesShown, QStringList({"Duct & canal"}));
  EXPECT_EQ(w->recentDuc.get1(0), "Duct & canal");
}

TEST_F(InspectorTest, LabelTextIsTrimmedAndBounded) {
  showDemoPicture();
  // Only blanks remain as nothing after trimming: the field is emptied and no label is made,
  // without a message.
  w->efDtxt->setText("    ");
  w->pbDtxt->click();
  EXPECT_TRUE(w->efDtxt->text().isEmpty());
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  // A pasted text of any length makes a label of bounded size.
  w->efDtxt->setText(QString(100000, 'W'));
  w->pbDtxt->click();
  ASSERT_EQ(pane->aDtxt.size(), 1);
  // The text is cut to exactly the limit. The box width has its own bound, because a row of wide
  // letters could still be very broad.
  EXPECT_EQ(pane->aDtxt[0]->txtContent.size(), Dtxt::kMaxTextLength);
  EXPECT_LE(pane->aDtxt[0]->sizeWidth, Dtxt::kMaxBoxWidth);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(InspectorTest, TextSwatchStepsItsColoursAndPicksWithShift) {
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0xCC6600));
  EXPECT_EQ(w->squC_Text->DefaultColor, QColor(0xCC6600));
  QTest::mouseClick(w->squC_Text, Qt::LeftButton);
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0x334833));
  // Alt steps backwards: the first of these clicks returns from 0x334833 to 0xCC6600, the second
  // goes on to the colour before it.
  QTest::mouseClick(w->squC_Text, Qt::LeftButton, Qt::AltModifier);
  QTest::mouseClick(w->squC_Text, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0xE4CE39));
  TestSupport::ui().colorAnswer = QColor(0x123456);
  // With both keys held Shift wins: the picker opens and its answer is taken instead of a step.
  QTest::mouseClick(w->squC_Text, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(TestSupport::ui().colorPrompts, QStringList({"Pick Color"}));
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0x123456));
  // A picked colour does not stop the stepping; the next plain click goes to 0xFF8000.
  QTest::mouseClick(w->squC_Text, Qt::LeftButton);
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0xFF8000));
  // A cancelled picker hands back the colour it started with.
  TestSupport::ui().colorAnswer = QColor();
  QTest::mouseClick(w->squC_Text, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(w->squC_Text->MyColor, QColor(0xFF8000));
  // Neither the steps nor the picker touch DefaultColor.
  EXPECT_EQ(w->squC_Text->DefaultColor, QColor(0xCC6600));
}

TEST_F(InspectorTest, CommandKeysPressTheButtonsAndTheHooksActOnlyOnAnOpenInspector) {
  showDemoPicture();
  // Without the command key the letter must not press the button. No object is chosen yet, so a
  // press would show up as a message.
  QTest::keyClick(w, Qt::Key_D);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Select anatomy object before creating a dot"}));
  choose(w, w->lbJoint);
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  // Ctrl-S makes one dot; the two hook calls below add one each, which gives 3.
  EXPECT_EQ(pane->aDot.size(), 1);
  AppWindows& h = AppWindows::hooks();
  ASSERT_TRUE(h.inspectorExists());
  // An open Inspector is handed back and no second one is made.
  EXPECT_EQ(h.showInspector({}), w);
  h.inspectorPressCreateDot();
  h.inspectorPressCreateDotOldSpot();
  EXPECT_EQ(pane->aDot.size(), 3);
  // Closed: the main window is told, and its shortcut timers make no new Inspector.
  closeInspector();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(h.inspectorExists());
  h.inspectorPressCreateDot();
  h.inspectorPressCreateDotOldSpot();
  // The hooks were called with no window open. Had they used instance(), there would be a new
  // Inspector here.
  EXPECT_EQ(Inspector::exists(), nullptr);
  EXPECT_EQ(pane->aDot.size(), 3);
  // A new Inspector starts afresh.
  w = Inspector::instance();
  // -1 means that no object is chosen. The recent lists belonged to the closed window and went
  // with it.
  EXPECT_EQ(w->recordID, -1);
  EXPECT_EQ(w->recentJoi.size(), 0);
}

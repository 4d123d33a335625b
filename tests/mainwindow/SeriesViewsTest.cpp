// What one view of a series leaves to the next: the margin names across the full-window view
// and its palette's turns, text typed into the picture's areas across a step or a new series, the
// palette across a new series, the names during a drag along the strip, and the name of a dot the
// Inspector made.
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QToolButton>

#include "SeriesWindowFixture.h"
#include "app/AppMenuCommands.h"
#include "canvas/Dot.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "inspector/AnaListBox.h"
#include "inspector/Inspector.h"
#include "labels/LabelPlacement.h"
#include "labels/LeaderLineOverlay.h"
#include "mainwindow/winDeity.h"

namespace {
class SeriesViewsTest : public SeriesWindowTest {
 protected:
  void SetUp() override {
    MenuHandlers::clear();
    AppMenuCommands::ApplicationAddMenuHandlers();
    SeriesWindowTest::SetUp();
  }
  void TearDown() override {
    if (Inspector* open = Inspector::exists()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SeriesWindowTest::TearDown();
    MenuHandlers::clear();
  }

  // The editing mode: the Inspector opened from the main window, then closed.
  void openAndCloseTheInspector() {
    Inspector::install();
    w->pbInspect->click();
    Inspector* inspector = Inspector::exists();
    ASSERT_NE(inspector, nullptr);
    inspector->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w->InspectorIsOpen);
  }

  // Every margin name is shown and its leader line ends on its dot where the pane shows the
  // dot now.
  void expectNamesOnTheirDots(const char* when) {
    SCOPED_TRACE(when);
    LabelPlacement& names = w->labels();
    AnaCanvas& pane = *w->myAnatomyCanvas;
    const QPoint origin = pane.mapTo(w->content(), QPoint(0, 0));
    int rows = 0;
    for (const SlotWorld* column : {&names.leftSlotWorld, &names.rightSlotWorld}) {
      const Str1Int7Array& t = column->as1i7TxtNowHomeNxNyDxDyID;
      MarginLabelSet& set = column == &names.leftSlotWorld ? names.stLabLeft() : names.stLabRight();
      for (qint64 r = 0; r <= t.uBound(); ++r, ++rows) {
        DotPtr dot;
        for (const DotPtr& d : pane.aDot)
          if (d && d->idDot == t.get8(r)) dot = d;
        ASSERT_TRUE(dot) << "row " << r;
        EXPECT_EQ(QPoint(int(t.get6(r)), int(t.get7(r))), origin + QPoint(dot->x, dot->y))
            << "row " << r;
        EXPECT_TRUE(set.member(int(r))->isVisible()) << "row " << r;
      }
    }
    EXPECT_GT(rows, 0);
    for (int i = 0; i <= names.lastLineSegmentIndex; ++i)
      EXPECT_TRUE(names.lnLabel().lnLabel(i)->visible) << "segment " << i;
    expectLinesEndOnDots();
  }

  // Where a drawn leader line ends (a segment's end no other segment goes on from) the pane
  // shows a dot's centre.
  void expectLinesEndOnDots() {
    LeaderLineOverlay& lines = w->labels().lnLabel();
    AnaCanvas& pane = *w->myAnatomyCanvas;
    const QPoint origin = pane.mapTo(w->content(), QPoint(0, 0));
    QList<QPointF> starts;
    for (int i = 0; i < lines.count(); ++i)
      if (lines.lnLabel(i)->visible) starts.append(lines.lnLabel(i)->line.p1());
    int ends = 0;
    for (int i = 0; i < lines.count(); ++i) {
      const LeaderSegment& s = *lines.lnLabel(i);
      if (!s.visible || starts.contains(s.line.p2())) continue;
      ++ends;
      bool onADot = false;
      for (const DotPtr& d : pane.aDot)
        onADot = onADot || (d && QPointF(origin + QPoint(d->x, d->y)) == s.line.p2());
      EXPECT_TRUE(onADot) << "segment " << i << " ends at " << s.line.p2().x() << ", "
                          << s.line.p2().y();
    }
    EXPECT_GT(ends, 0);
  }

  // No margin name and no leader line is shown.
  void expectNamesHidden() {
    LabelPlacement& names = w->labels();
    for (MarginLabelSet* set : {&names.stLabLeft(), &names.stLabRight()})
      for (int i = 0; i < set->count(); ++i) EXPECT_FALSE(set->member(i)->isVisible()) << i;
    for (int i = 0; i < names.lnLabel().count(); ++i)
      EXPECT_FALSE(names.lnLabel().lnLabel(i)->visible) << "segment " << i;
  }

  // The pointer comes to rest over a control.
  static void pointerEnters(QWidget* control) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(control, &enter);
  }
  // Keys reach the control that has the focus, as the keyboard sends them.
  static void typeIntoFocus(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
  }
  static void pressIntoFocus(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
  }
};
}  // namespace

TEST_F(SeriesViewsTest, LeaderLinesEndOnTheirDotsAcrossTheFullWindowView) {
  openSeries("Thorax_CT_Axial");
  thumbnailsDone();
  w->cbLabel->click();
  expectNamesOnTheirDots("names ticked");

  // Into the full-window view, then the palette's Label button.
  fullWindow();
  winDeity* palette = winDeity::existing();
  ASSERT_NE(palette, nullptr);
  palette->bbLabel->click();
  ASSERT_TRUE(w->cbLabel->isChecked());
  expectNamesOnTheirDots("Label on the palette");

  // A step with the names on, back to the normal view, the names ticked again.
  QTest::keyClick(w, Qt::Key_Right);
  ASSERT_EQ(shown(), 2);
  expectNamesOnTheirDots("a step in the full-window view");
  normalWindow();
  EXPECT_FALSE(w->cbLabel->isChecked());
  w->cbLabel->click();
  expectNamesOnTheirDots("names ticked after the full-window view");

  // Names held for the pane as it still is are shown again as they were.
  const qint64 builds = w->labels().builds();
  w->cbLabel->click();
  w->cbLabel->click();
  EXPECT_EQ(w->labels().builds(), builds);
  expectNamesOnTheirDots("names ticked off and on");
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(SeriesViewsTest, ThePalettesTurnsAndMirrorsTakeTheNamesAlong) {
  winDeity* palette = thoraxNamesOnThePalette();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(w->cbLabel->isChecked());
  expectNamesOnTheirDots("Label on the palette");

  // Each press turns or mirrors the picture and its dots; the names and lines go with them.
  AnaCanvas& pane = *w->myAnatomyCanvas;
  for (QToolButton* button :
       {palette->bbDeityRCW, palette->bbDeityHMir, palette->bbDeitySS, palette->bbDeityRCCW}) {
    const int before = pane.orientation;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(pane.orientation, before) << button->objectName().toStdString();
    expectNamesOnTheirDots(button->objectName().toUtf8().constData());
    EXPECT_EQ(w->labelOrientation, pane.orientation);
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(SeriesViewsTest, TextTypedIntoTheAreasReachesItsPictureWhenTheUserStepsOn) {
  openSeries("Chest_Radiograph");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  const PictInfoPtr first = pane.aPictInfo.at(0);
  const PictInfoPtr second = pane.aPictInfo.at(1);
  const PictInfo firstBefore = *first;
  const PictInfo secondBefore = *second;

  // The editing mode's areas stay after the Inspector closed; the headings are shown for
  // editing. With the pointer over the first heading the author types into it, Tabs to the
  // second, types there, Tabs out of the areas to the next button and presses Right.
  openAndCloseTheInspector();
  ASSERT_FALSE(w->efCaption->isHidden());
  w->cbShowHead->click();
  ASSERT_FALSE(w->efHead1->isHidden());
  pointerEnters(w->efHead1);
  QTest::mouseClick(w->efHead1, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(QApplication::focusWidget(), w->efHead1);
  typeIntoFocus(" typed");
  pressIntoFocus(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->efHead2);
  typeIntoFocus("Below");
  pressIntoFocus(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->cbShowHead);
  pressIntoFocus(Qt::Key_Right);
  ASSERT_EQ(shown(), 2);
  EXPECT_EQ(first->pictHead1, firstBefore.pictHead1 + " typed");
  EXPECT_EQ(first->pictHead2, firstBefore.pictHead2 + "Below");
  EXPECT_EQ(second->pictHead1, secondBefore.pictHead1);
  EXPECT_EQ(second->pictHead2, secondBefore.pictHead2);

  // The caption: the pointer over it, typing, Shift+Tab out of it to the last turn button,
  // Left steps back.
  pointerEnters(w->efCaption);
  QTest::mouseClick(w->efCaption, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(QApplication::focusWidget(), w->efCaption);
  QTest::keyClick(w->efCaption, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(w->efCaption, "New. ");
  QTest::keyClick(w->efCaption, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), w->bbCCW);
  pressIntoFocus(Qt::Key_Left);
  ASSERT_EQ(shown(), 1);
  EXPECT_EQ(second->pictCaption, "New. " + secondBefore.pictCaption);
  EXPECT_EQ(first->pictCaption, firstBefore.pictCaption);

  // The same on a new series: the text reaches the picture it was typed for, never the new one.
  pointerEnters(w->efHead1);
  QTest::mouseClick(w->efHead1, Qt::LeftButton, {}, QPoint(5, 5));
  typeIntoFocus(" again");
  openSeries("Head_MR_Axial");
  EXPECT_EQ(first->pictHead1, firstBefore.pictHead1 + " typed again");
  ASSERT_FALSE(pane.aPictInfo.isEmpty());
  EXPECT_FALSE(pane.aPictInfo.at(0)->pictHead1.endsWith(" again"));
  EXPECT_TRUE(w->efHead1->toPlainText().isEmpty());
}

TEST_F(SeriesViewsTest, ASeriesOpenedDuringTheFullWindowViewEndsTheView) {
  openSeries("Head_MR_Axial");  // 20 pictures
  thumbnailsDone();
  fullWindow();
  // The chooser does not block: its View opens a series while the palette is up.
  openSeries("Chest_Radiograph");  // 6 pictures
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w->winDeityOpen());
  EXPECT_EQ(winDeity::existing(), nullptr);
  EXPECT_EQ(w->strip()->topCell, 6);
  EXPECT_EQ(w->labWhichImage->text(), "01/6");
  for (QWidget* c : {static_cast<QWidget*>(w->bbCW), static_cast<QWidget*>(w->cnvConspicuous),
                     static_cast<QWidget*>(w->labWhichImage)})
    EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
  // The keys drive the strip of the series on show.
  QTest::keyClick(w, Qt::Key_Down);
  EXPECT_EQ(shown(), 6);
  EXPECT_EQ(w->strip()->selectCell, 6);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(SeriesViewsTest, DraggingAlongTheStripHidesTheNamesUntilTheRelease) {
  openSeries("Thorax_CT_Axial");
  thumbnailsDone();
  w->cbLabel->click();
  expectNamesOnTheirDots("names ticked");
  // The window's accessors reach the names on show.
  EXPECT_EQ(w->stLabLeft(0), w->labels().stLabLeft().member(0));
  EXPECT_EQ(w->lnLabel(), &w->labels().lnLabel());

  OrdinalOne* strip = w->strip();
  strip->grab();  // the strip places its cells as it paints
  const QList<int>& lines = strip->locVertLines;
  ASSERT_GT(lines.size(), 5);
  auto centre = [&](int cell) {
    return QPoint((lines[cell - 1] + lines[cell]) / 2, strip->height() / 2);
  };
  QTest::mousePress(strip, Qt::LeftButton, {}, centre(1));
  QTest::mouseMove(strip, centre(3));
  EXPECT_TRUE(w->myAnatomyCanvas->showThumb);
  expectNamesHidden();
  QTest::mouseMove(strip, centre(5));
  expectNamesHidden();
  EXPECT_EQ(shown(), 1);
  QTest::mouseRelease(strip, Qt::LeftButton, {}, centre(5));
  EXPECT_EQ(shown(), 5);
  expectNamesOnTheirDots("after the release");
}

TEST_F(SeriesViewsTest, CreateDotShowsTheNewDotsNameInRed) {
  openSeries("Chest_Radiograph");
  // The second picture has no heading: with no object chosen its name label is hidden.
  QTest::keyClick(w, Qt::Key_Right);
  ASSERT_EQ(shown(), 2);
  ASSERT_TRUE(w->stChosenDotAnaEng->isHidden());
  Inspector::install();
  w->pbInspect->click();
  Inspector* inspector = Inspector::exists();
  ASSERT_NE(inspector, nullptr);

  inspector->selectFromAnatomyListbox(inspector->lbArtery, 0, false);
  inspector->pbCreateDot->click();
  EXPECT_FALSE(w->stChosenDotAnaEng->isHidden());
  EXPECT_EQ(w->stChosenDotAnaEng->text(), inspector->lbArtery->Cell(0, 1));
  EXPECT_EQ(w->stChosenDotAnaEng->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(w->stChosenDotAnaLat->text().isEmpty());

  // In the full-window view the palette's name label is the one on screen.
  fullWindow();
  auto* paletteName = winDeity::existing()->stDeityChosenDotAnaEng;
  paletteName->setVisible(false);
  inspector->selectFromAnatomyListbox(inspector->lbArtery, 1, false);
  inspector->pbCreateDot->click();
  EXPECT_FALSE(paletteName->isHidden());
  EXPECT_EQ(paletteName->text(), inspector->lbArtery->Cell(1, 1));
  EXPECT_TRUE(w->stChosenDotAnaEng->isHidden());
}

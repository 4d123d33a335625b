// The series side of the main window on the demo atlas: opening, stepping, turning, the
// thumbnails' strip, the full-window palette, and the editing shortcuts.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "SeriesWindowFixture.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "mainwindow/SeriesThumbnails.h"
#include "mainwindow/winDeity.h"

// Nothing is awaited between opening and the first checks, so they show the state that openSeries
// itself leaves behind. The thumbnails come later, and the second half of the test waits for them.
TEST_F(SeriesWindowTest, OpeningADemoSeriesShowsItsFirstPictureUnturned) {
  openSeries("Head_CT_Axial");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  EXPECT_EQ(w->totNumPicture, 24);
  EXPECT_EQ(pane.orientation, 1);
  EXPECT_EQ(shown(), 1);
  // isHidden() reads the widget's own hidden flag, so these checks do not depend on the main
  // window being on screen, as isVisible() would.
  EXPECT_TRUE(w->cnvRodevSplash->isHidden());
  EXPECT_FALSE(pane.isHidden());
  for (QWidget* b : {w->bbCW, w->bbCCW, w->bbRL, w->bbSS}) EXPECT_FALSE(b->isHidden());
  EXPECT_EQ(w->sFolderTitle->text(), "Head, CT, axial");
  EXPECT_EQ(w->labWhichImage->text(), "1/24");
  // -1 matches none of the orientation codes 1 to 8. Once the margin names are placed, this field
  // holds the pane's code instead.
  EXPECT_EQ(w->labelOrientation, -1);
  EXPECT_EQ(w->strip()->topCell, 24);
  EXPECT_EQ(w->strip()->selectCell, 1);
  // The strip shows once the thumbnails are made.
  EXPECT_TRUE(w->cnvSelectImg->isHidden());
  // This has to be read before thumbnailsDone(), which spins until the flag drops and then runs
  // the timer's action itself; the strip is expected on show straight after that.
  EXPECT_TRUE(w->thumbRunning);
  thumbnailsDone();
  EXPECT_FALSE(w->cnvSelectImg->isHidden());
  // An ASSERT, because the next line indexes element 23 and a shorter list would be read past its
  // end.
  ASSERT_EQ(w->apThumbPictures.size(), 24);
  EXPECT_FALSE(w->apThumbPictures[23].isNull());
  // The dot data was read with the series.
  EXPECT_EQ(pane.aDot.size(), pane.aPictInfo[0]->aDotPI.size());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
}

// A refusal must leave the open series as it was, so a good series of 20 pictures is opened first
// and its folder and count are compared after each attempt.
TEST_F(SeriesWindowTest, AFolderThatCannotBeAPlainSeriesIsRefusedAndChangesNothing) {
  openSeries("Head_MR_Axial");
  const QString folder = w->myAnatomyCanvas->acFolderItem;
  QDir(atlas + "/Rar_Azodav").mkpath("Empty_Series_For_Test");
  // Four ways to fail: a folder that exists but is empty, a path that climbs out and back to the
  // existing parent folder, a name with no folder, and a null name.
  for (const QString& name : {QString("Empty_Series_For_Test"), QString("../Rar_Azodav"),
                              QString("Missing"), QString()}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(AppWindows::hooks().openSeriesFolder(name));
    EXPECT_EQ(w->myAnatomyCanvas->acFolderItem, folder);
    EXPECT_EQ(w->totNumPicture, 20);
  }
  // The loop uses EXPECT and not ASSERT, so this removal is reached even when one of the names was
  // wrongly accepted.
  QDir(atlas + "/Rar_Azodav/Empty_Series_For_Test").removeRecursively();
  // The step itself refuses a folder given straight to the pane.
  QTemporaryDir empty;
  // Writing the folder to the pane bypasses openSeriesFolder and its refusal.
  // AfterSelectImagesFolder then has to notice the lack of pictures, tell the user, and put the
  // previous folder back into acFolderItem.
  w->myAnatomyCanvas->acFolderItem = empty.path();
  // Emptied so that the comparison with a one-element list sees the message of this step alone.
  TestSupport::ui().messages.clear();
  w->AfterSelectImagesFolder();
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"No pictures are found in this folder"});
  EXPECT_EQ(w->myAnatomyCanvas->acFolderItem, folder);
  EXPECT_EQ(w->myAnatomyCanvas->totPict, 20);
}

// The rows form one continuous walk: each starts on the picture where the row before it ended.
// Left and Right move by one, Up and Down jump to the first and last picture, and a step beyond
// either end stays put. From 3, Down gives 6, Right and a wheel step keep 6, and a wheel step of
// -1 gives 5.
TEST_F(SeriesWindowTest, SteppingForwardAndBackAcrossBothEnds) {
  openSeries("Chest_Radiograph");  // 6 pictures
  ASSERT_EQ(w->totNumPicture, 6);
  struct Step {
    int key;
    int wheel;  // used when key is 0
    int want;
    const char* label;
  } steps[] = {
      {Qt::Key_Left, 0, 1, "01/6"},
      {Qt::Key_Up, 0, 1, "01/6"},
      {Qt::Key_Right, 0, 2, "02/6"},
      {0, 1, 3, "03/6"},
      {Qt::Key_Down, 0, 6, "06/6"},
      {Qt::Key_Right, 0, 6, "06/6"},
      {0, 1, 6, "06/6"},
      {Qt::Key_Down, 0, 6, "06/6"},
      {0, -1, 5, "05/6"},
      {Qt::Key_Left, 0, 4, "04/6"},
      {Qt::Key_Up, 0, 1, "01/6"},
      {0, -1, 1, "01/6"},
  };
  for (const Step& s : steps) {
    // A key of 0 marks a wheel row. The sign of the wheel value gives the direction: 1 goes
    // forward, -1 goes back.
    if (s.key)
      w->Event_KeyDown(s.key, false);
    else
      EXPECT_FALSE(w->Event_MouseWheel(0, 0, 0, s.wheel));
    EXPECT_EQ(shown(), s.want);
    EXPECT_EQ(w->strip()->selectCell, s.want);
    EXPECT_EQ(w->labWhichImage->text(), s.label);
  }
  // A purely sideways wheel does nothing.
  EXPECT_FALSE(w->Event_MouseWheel(0, 0, 1, 0));
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// A series of 1,024 pictures, more than the strip has cells: the keys, the wheel and the strip's
// arrows reach every picture, the last ones too.
TEST_F(SeriesWindowTest, EveryPictureOfASeriesLongerThanTheStripIsReached) {
  // Must stay above OrdinalOne::kMaxCells, or the check on the strip's last cell at the end loses
  // its meaning.
  constexpr int kPictures = 1024;
  QTemporaryDir support;
  const QString folder = support.filePath("Rar_Azodav/Long_Series");
  ASSERT_TRUE(QDir().mkpath(folder));
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkGray);
  // The pictures are identical because the test follows the index and not the content. The number
  // is padded to four digits, so name order equals number order: p0002 comes before p0010.
  for (int i = 1; i <= kPictures; ++i)
    ASSERT_TRUE(picture.save(QStringLiteral("%1/p%2.png").arg(folder).arg(i, 4, 10, QChar('0'))));
  // The series is looked up under Rar_Azodav in the support folder, so that folder is swapped just
  // for the opening and set back to the atlas straight after.
  App::instance()->appSupportFolder = support.path();
  openSeries("Long_Series");
  App::instance()->appSupportFolder = atlas;
  ASSERT_EQ(w->totNumPicture, kPictures);
  // No padding here, unlike the "01/6" expected for the series of 6 pictures.
  auto label = [](int n) { return QStringLiteral("%1/%2").arg(n).arg(kPictures); };

  struct Step {
    const char* name;
    std::function<void()> act;
    int want;
  };
  // The inner lambdas run long after these factories have returned, so they copy k, d and right
  // instead of referring to them.
  auto key = [&](int k) { return [this, k] { w->Event_KeyDown(k, false); }; };
  auto wheel = [&](int d) { return [this, d] { w->Event_MouseWheel(0, 0, 0, d); }; };
  auto arrow = [&](bool right) {
    return [this, right] {
      OrdinalOne* s = w->strip();
      s->grab();  // the strip finds its cells by the lines of its last paint
      // The arrows are hit 10 pixels in from the strip's left or right end, at half its height.
      const QPoint at(right ? s->width() - 10 : 10, s->height() / 2);
      QTest::mousePress(s, Qt::LeftButton, {}, at);
      QTest::mouseRelease(s, Qt::LeftButton, {}, at);
    };
  };
  // Each step continues from the last one: 1024, 1023, 1, 1, 2 and 1 again. The loop after the
  // table relies on that final 1 as its starting point.
  const Step steps[] = {
      {"Down", key(Qt::Key_Down), kPictures},
      {"Left", key(Qt::Key_Left), kPictures - 1},
      {"Up", key(Qt::Key_Up), 1},
      {"wheel back at the first", wheel(-1), 1},
      {"strip's right arrow", arrow(true), 2},
      {"strip's left arrow", arrow(false), 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(shown(), s.want);
    EXPECT_EQ(w->labWhichImage->text(), label(s.want));
  }
  // Right, the wheel and the strip's arrow in turn, from the first picture to the last.
  QSet<int> reached = {shown()};
  const std::function<void()> forward[] = {key(Qt::Key_Right), wheel(1), arrow(true)};
  // Step i must lead from picture i to i + 1. The remainder picks the way: i = 1 uses the wheel, 2
  // the arrow, 3 the Right key, and the last, i = 1023, the Right key again. An ASSERT stops at
  // the first miss, since every later expectation would be off as well.
  for (int i = 1; i < kPictures; ++i) {
    forward[i % 3]();
    ASSERT_EQ(shown(), i + 1);
    reached << shown();
  }
  EXPECT_EQ(reached.size(), kPictures);
  EXPECT_EQ(w->labWhichImage->text(), label(kPictures));
  // On the last picture each of the three ways forward must have no effect.
  for (const std::function<void()>& step : forward) {
    step();
    EXPECT_EQ(shown(), kPictures);
  }
  // The strip's selection stays at its last cell while the pane shows picture 1024, so selectCell
  // cannot be taken for the picture number in a series this long.
  EXPECT_EQ(w->strip()->selectCell, OrdinalOne::kMaxCells);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(SeriesWindowTest, AllEightOrientationsReachedByTheButtons) {
  openSeries("Neck_CT_Axial");  // 800 x 640: a turn changes the pane's shape
  AnaCanvas& pane = *w->myAnatomyCanvas;
  const QSize upright = pane.size();
  // Each press from the code before it; together they pass through all eight codes.
  struct Press {
    QToolButton* button;
    // Read each row with the code before it, starting at 1: three clockwise turns give 2, 3, 4,
    // then the mirror bbRL takes 4 to 6. Quarter turns switch between odd and even codes; mirrors
    // keep odd codes odd and even codes even.
    int code;
  } presses[] = {{w->bbCW, 2},  {w->bbCW, 3}, {w->bbCW, 4}, {w->bbRL, 6},  {w->bbCW, 7},
                 {w->bbCW, 8},  {w->bbCW, 5}, {w->bbSS, 3}, {w->bbCCW, 2}, {w->bbSS, 6},
                 {w->bbCCW, 5}, {w->bbRL, 1}, {w->bbSS, 7}};
  QSet<int> reached = {1};
  for (const Press& p : presses) {
    p.button->click();
    EXPECT_EQ(pane.orientation, p.code);
    reached << pane.orientation;
    // The even codes are those a quarter turn away from the stored form, where width and height
    // change places. The stored picture is wider than high, so the pane is higher than wide at
    // exactly these codes.
    const bool turned = p.code == 2 || p.code == 4 || p.code == 6 || p.code == 8;
    EXPECT_EQ(pane.width() > pane.height(), !turned) << p.code;
    EXPECT_EQ(w->labelOrientation, -1);
  }
  EXPECT_EQ(reached.size(), 8);
  // Stepping keeps the code; Shift brings back the stored form.
  w->Event_KeyDown(Qt::Key_Right, false);
  EXPECT_EQ(pane.orientation, 7);
  // With Shift held, a turn button goes back to code 1 instead of turning; a plain
  // counter-clockwise press would take 7 to 6.
  Keyboard::setForTests(Qt::ShiftModifier);
  w->bbCCW->click();
  EXPECT_EQ(pane.orientation, 1);
  EXPECT_EQ(pane.size(), upright);
  // A marker value: an effective press leaves -1 here, as the loop above checks, so a surviving 5
  // shows that the press returned without touching the names' state.
  w->labelOrientation = 5;
  w->bbCW->click();  // Shift at code 1: nothing at all
  EXPECT_EQ(w->labelOrientation, 5);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // A new series starts unturned.
  Keyboard::setForTests(Qt::NoModifier);
  // Turned to code 2 first, otherwise the 1 expected after opening would prove nothing.
  w->bbCW->click();
  openSeries("Head_MR_Axial");
  EXPECT_EQ(pane.orientation, 1);
}

TEST_F(SeriesWindowTest, SwitchingSeriesWhileThumbnailsAreBeingMade) {
  // None of these openings waits for its thumbnails, so each new series arrives while work for the
  // one before may still be running.
  for (const char* name : {"Abdomen_CT_Thin", "Head_MR_Sagittal", "Abdomen_CT_Thin"})
    openSeries(name);
  openSeries("Chest_Radiograph");
  thumbnailsDone();
  ASSERT_EQ(w->apThumbPictures.size(), 6);
  for (const QImage& t : w->apThumbPictures) EXPECT_FALSE(t.isNull());
  // Lets events still queued from the earlier series arrive, then counts again: a late thumbnail
  // must not be added to the 6 of the series on show.
  QCoreApplication::processEvents();
  EXPECT_EQ(w->thumbnails().apThumb().size(), 6);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(SeriesWindowTest, TheDragPreviewShowsTheThumbnailAndHeadingsWithoutChangingPicture) {
  openSeries("Head_MR_Sagittal");
  thumbnailsDone();
  AnaCanvas& pane = *w->myAnatomyCanvas;
  // Cells count from 1 and pictures from 0, so cell 5 is nPict 4 and aPictInfo[4]. During the drag
  // just the preview, label and headings follow; indexPictInfo changes on the mouse release.
  w->cnvSelectImg_Mouse_Drag_SelectImg(5);
  EXPECT_TRUE(pane.showThumb);
  EXPECT_EQ(pane.nPict, 4);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(w->labWhichImage->text(), "5/12");
  EXPECT_EQ(w->headOne, pane.aPictInfo[4]->pictHead1);
  w->cnvSelectImg_Mouse_Up_SelectImg(5);
  EXPECT_EQ(shown(), 5);
}

TEST_F(SeriesWindowTest, FullWindowPaletteTakesOverAndGivesBack) {
  openSeries("Head_MR_Axial");  // 20 pictures
  thumbnailsDone();
  // Set before the palette opens, so the 40 found on the palette's slider must have been carried
  // over from the main window.
  w->slider()->OutsideSetTransparency(40);
  AppWindows::hooks().showDeityPalette();
  winDeity* palette = winDeity::existing();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(w->winDeityOpen());
  EXPECT_EQ(palette->size(), QSize(700, 48));
  EXPECT_EQ(palette->cnvDeitySelectImg->topCell, 20);
  EXPECT_EQ(palette->cnvDeityConspicuous->opaque0_Transparent100, 40);
  // The list's type is spelled out because the members are pointers to different widget classes,
  // from which no common type can be deduced.
  for (QWidget* hidden : std::initializer_list<QWidget*>{w->bbCW, w->cnvSelectImg,
                                                         w->cnvConspicuous, w->labWhichImage})
    EXPECT_TRUE(hidden->isHidden());
  // The wheel and keys drive the palette's strip; the main strip keeps its cell.
  w->Event_KeyDown(Qt::Key_Right, false);
  // One Right key and five wheel steps from picture 1 give 1 + 1 + 5 = 7.
  for (int i = 0; i < 5; ++i) w->Event_MouseWheel(0, 0, 0, 1);
  EXPECT_EQ(shown(), 7);
  EXPECT_EQ(palette->cnvDeitySelectImg->selectCell, 7);
  EXPECT_EQ(w->strip()->selectCell, 1);
  // Different from the 40 handed over earlier, so the 70 read from the main slider after closing
  // must come from the palette.
  palette->cnvDeityConspicuous->OutsideSetTransparency(70);
  palette->bbDeityRCW->click();
  EXPECT_EQ(w->myAnatomyCanvas->orientation, 2);
  AppWindows::hooks().closeDeity();
  // The palette is expected to be gone only after the event loop has had a turn.
  QCoreApplication::processEvents();
  EXPECT_EQ(winDeity::existing(), nullptr);
  EXPECT_FALSE(w->winDeityOpen());
  EXPECT_EQ(w->strip()->selectCell, 7);
  EXPECT_EQ(w->strip()->topCell, 20);
  EXPECT_EQ(w->slider()->opaque0_Transparent100, 70);
  EXPECT_FALSE(w->bbCW->isHidden());
  EXPECT_FALSE(w->cnvSelectImg->isHidden());
}

// No series is opened here, so the request must neither create a palette nor leave the window
// marked as showing one.
TEST_F(SeriesWindowTest, FullWindowWithoutPicturesOpensNothing) {
  AppWindows::hooks().showDeityPalette();
  EXPECT_EQ(winDeity::existing(), nullptr);
  EXPECT_FALSE(w->winDeityOpen());
}

TEST_F(SeriesWindowTest, EditingShortcutsActOnlyWhileTheInspectorIsOpen) {
  openSeries("Chest_Radiograph");
  // Command-D with the Inspector closed is a key like any other: no timer.
  w->Event_KeyDown(Qt::Key_D, true);
  EXPECT_FALSE(w->tiCreateDot->isActive());
  QWidget inspector;
  inspector.resize(300, 500);
  int created = 0;
  // A plain widget stands in for the Inspector. The main window passes a prepare function, which
  // must run on the widget before it is returned; the title and the 50 pixel top edge checked
  // below are set by the window, not by this test.
  AppWindows::hooks().showInspector = [&](const std::function<void(QWidget*)>& prepare) {
    prepare(&inspector);
    return &inspector;
  };
  AppWindows::hooks().inspectorPressCreateDot = [&] { ++created; };
  w->pbInspect->click();  // pushed although hidden
  EXPECT_TRUE(w->InspectorIsOpen);
  EXPECT_EQ(inspector.windowTitle(), "Dot Specifier");
  EXPECT_EQ(inspector.y(), 50);
  EXPECT_TRUE(w->cbOmnipotent->isChecked());
  EXPECT_TRUE(SpecificMethods::omnipotent);
  EXPECT_FALSE(w->pbSaveXML->isHidden());
  w->Event_KeyDown(Qt::Key_Right, false);  // arrows step nothing now
  EXPECT_EQ(shown(), 1);
  w->Event_KeyDown(Qt::Key_D, true);
  // The shortcut does not create the dot at once: it starts a single-shot timer of 200 ms, and the
  // hook is called when that fires. Hence the wait for the counter below.
  EXPECT_TRUE(w->tiCreateDot->isActive());
  EXPECT_EQ(w->tiCreateDot->interval(), 200);
  EXPECT_TRUE(w->tiCreateDot->isSingleShot());
  EXPECT_FALSE(w->tiFreezeCurrent->isActive());
  ASSERT_TRUE(spinUntil([&] { return created == 1; }));
  EXPECT_EQ(TestSupport::spoken(), QStringList{"make dot"});
  // Command-F stores the shown dots with the picture, not its labels.
  AnaCanvas& pane = *w->myAnatomyCanvas;
  // With no dots on the pane, storing must leave the picture's own list empty, which shows that
  // the shown dots replace the stored ones.
  pane.aDot.clear();
  w->Event_KeyDown(Qt::Key_F, true);
  ASSERT_TRUE(spinUntil([&] { return !w->tiFreezeCurrent->isActive(); }));
  EXPECT_TRUE(pane.aPictInfo[0]->aDotPI.isEmpty());
  // The Inspector closes: the keys step again.
  AppWindows::hooks().inspectorClosed();
  w->Event_KeyDown(Qt::Key_Right, false);
  EXPECT_EQ(shown(), 2);
  // Unticking the editing mode hides its buttons but not the Inspector button.
  w->cbOmnipotent->click();
  EXPECT_FALSE(SpecificMethods::omnipotent);
  EXPECT_TRUE(w->pbSaveXML->isHidden());
  EXPECT_FALSE(w->pbInspect->isHidden());
}

// Two calls with the same empty pane: the first is answered with Cancel and must keep the stored
// dots, the second has Shift held and must replace them without asking, so the count of questions
// stays at 1.
TEST_F(SeriesWindowTest, StoringTheShownDotsAsksUnlessShiftIsHeld) {
  openSeries("Chest_Radiograph");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  pane.aDot.clear();
  const int stored = static_cast<int>(pane.aPictInfo[0]->aDotPI.size());
  TestSupport::ui().okCancelAnswer = false;
  w->pbCopyShowing2Pict_Action();
  EXPECT_EQ(TestSupport::ui().questions.size(), 1);
  EXPECT_EQ(pane.aPictInfo[0]->aDotPI.size(), stored);
  Keyboard::setForTests(Qt::ShiftModifier);
  w->pbCopyShowing2Pict_Action();
  EXPECT_EQ(TestSupport::ui().questions.size(), 1);
  EXPECT_TRUE(pane.aPictInfo[0]->aDotPI.isEmpty());
}

// Three conditions have to hold together: the hidden mode, Shift with Alt, and a click inside the
// corner. Each is missing in turn before the last click meets them all.
TEST_F(SeriesWindowTest, CornerClickOpensTheInspectorOnlyInTheHiddenMode) {
  openSeries("Chest_Radiograph");
  const int h = w->canvasWindowSize().height();
  Keyboard::setForTests(Qt::ShiftModifier | Qt::AltModifier);
  w->Event_MouseDown(5, h - 5);
  EXPECT_FALSE(w->cbOmnipotent->isChecked());  // the hidden mode is off
  w->setDeveloperEnabled();
  // The corner's limits are exclusive: x lies between 0 and 10, and y between h - 10 and h. These
  // four points sit exactly on the limits and must be ignored, while (5, h - 5) counts.
  for (auto [x, y] : {std::pair{0, h - 5}, {10, h - 5}, {5, h}, {5, h - 10}}) {
    w->Event_MouseDown(x, y);
    EXPECT_FALSE(w->cbOmnipotent->isChecked()) << x << "," << y;
  }
  Keyboard::setForTests(Qt::ShiftModifier);
  w->Event_MouseDown(5, h - 5);
  EXPECT_FALSE(w->cbOmnipotent->isChecked());
  Keyboard::setForTests(Qt::ShiftModifier | Qt::AltModifier);
  w->Event_MouseDown(5, h - 5);
  EXPECT_TRUE(w->cbOmnipotent->isChecked());
  EXPECT_FALSE(w->cbOmnipotent->isHidden());
}

// Both clicks are at height 70, so x alone decides: 52 is outside the region and 60 inside.
TEST_F(SeriesWindowTest, TheSplashRegionSwitchesTheHiddenModeOn) {
  EXPECT_FALSE(w->developerEnabled());
  w->cnvRodevSplash_MouseDown(52, 70);
  EXPECT_FALSE(w->developerEnabled());
  w->cnvRodevSplash_MouseDown(60, 70);
  EXPECT_TRUE(w->developerEnabled());
}

TEST_F(SeriesWindowTest, TheSliderSetsTheDotsLevelForTheWholePane) {
  openSeries("Head_CT_Axial");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  ASSERT_FALSE(pane.aDot.isEmpty());
  // The level is not proportional to the percentage: 93 gives 189, where a straight share of 255
  // would be about 237. The ends map to 0 and 255.
  for (auto [percent, level] : {std::pair{93, 189}, {0, 0}, {100, 255}}) {
    w->slider()->OutsideSetTransparency(percent);
    w->cnvConspicuous_ChangeTransparency();
    EXPECT_EQ(pane.transparencyDot, level);
  }
  // A step to another picture must keep the last level set, here 255 from 100 percent.
  w->Event_KeyDown(Qt::Key_Right, false);
  EXPECT_EQ(pane.transparencyDot, 255);
}

TEST_F(SeriesWindowTest, NameLabelsAnswerOnlyForNames) {
  openSeries("Head_CT_Axial");
  int terms = 0;
  AppWindows::hooks().showTerAna = [&] { ++terms; };
  // The Latin label also serves for the second heading. Text equal to headTwo is therefore no
  // name, and neither is an empty label; a click on either must not open the terms sheet.
  w->headTwo = "Heading";
  w->stChosenDotAnaLat->setText("Heading");
  w->stChosenDotAnaLat_MouseDown();
  w->stChosenDotAnaLat->setText("");
  w->stChosenDotAnaLat_MouseDown();
  EXPECT_EQ(terms, 0);
  // A name, but no chosen dot: no finger, and the sheet's opener does nothing by itself.
  w->stChosenDotAnaLat->setText("Os frontale");
  w->stChosenDotAnaLat_MouseEnter();
  EXPECT_EQ(w->stChosenDotAnaLat->cursor().shape(), Qt::ArrowCursor);
  AnaCanvas& pane = *w->myAnatomyCanvas;
  ASSERT_FALSE(pane.aDot.isEmpty());
  // The pointing finger needs both a name in the label and a chosen dot; now both are there, and
  // the click counts too.
  pane.chosenDot = pane.aDot.first();
  w->stChosenDotAnaLat_MouseEnter();
  EXPECT_EQ(w->stChosenDotAnaLat->cursor().shape(), Qt::PointingHandCursor);
  w->stChosenDotAnaLat_MouseExit();
  EXPECT_EQ(w->stChosenDotAnaLat->cursor().shape(), Qt::ArrowCursor);
  w->stChosenDotAnaLat_MouseDown();
  EXPECT_EQ(terms, 1);
}

// In the editing mode the caption area never covers the picture, whatever the window's size
// (587 high is the window at its largest on a 960 x 600 screen); leaving the mode gives the
// picture its room back.
TEST_F(SeriesWindowTest, TheCaptionAreaNeverCoversThePicture) {
  openSeries("Thorax_CT_Axial");
  thumbnailsDone();
  // Taken before the editing mode starts, as the measure for the last check.
  const QRect plain = w->myAnatomyCanvas->geometry();
  w->pbInspect->click();
  // isVisibleTo(w) asks whether the area would show whenever the window does, so the window itself
  // need not be on screen.
  ASSERT_TRUE(w->efCaption->isVisibleTo(w));
  const QSize sizes[] = {{800, 669}, {800, 587}, {700, 587}, {760, 620}, {700, 480}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    w->resize(size);
    // The geometry is read right after this, so any resize work still pending has to be carried
    // out first.
    w->flushPendingResize();
    const QRect pane = w->myAnatomyCanvas->geometry();
    EXPECT_FALSE(pane.intersects(w->efCaption->geometry()))
        << pane.x() << "," << pane.y() << " " << pane.width() << "x" << pane.height();
    // Keeps the test from passing with a picture squeezed to almost nothing to avoid the caption.
    EXPECT_GT(pane.width(), 200);
  }
  // The layout depends on the window's size, so the size is restored before the two geometries are
  // compared.
  w->resize(800, 669);
  w->flushPendingResize();
  w->cbOmnipotent->click();
  EXPECT_EQ(w->myAnatomyCanvas->geometry(), plain);
}

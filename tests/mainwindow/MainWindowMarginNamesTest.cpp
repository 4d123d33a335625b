// The margin names in the main window itself: the names check box, the language menu, a
// resize, the colour squares and a click on a name, over a picture of the demo atlas.
#include <QDir>
#include <QMouseEvent>

#include "MainWindowFixture.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/PictureCache.h"
#include "controls/squColor.h"
#include "database/DatabaseMethods.h"
#include "labels/LabelPlacement.h"
#include "margins/MarginFeatures.h"

namespace {
// Sends the press straight to the widget and returns once it is handled, so a test can check the
// result on the next line. There is no release event, so only code that answers to the press
// itself is reached.
void press(QWidget* w, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                   Qt::LeftButton, Qt::LeftButton, keys);
  QCoreApplication::sendEvent(w, &down);
}
}  // namespace

// Shows a demo picture with enough dots to fill the margins, with the names still switched off.
// The database is opened before the pane is filled and closed only after the window has been taken
// down.
class MainWindowNamesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QString why;
    const QString atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
    // The first demo series with a picture of 8 or more dots, shown as opening a series does.
    AnaCanvas& pane = *w->myAnatomyCanvas;
    // The folders are sorted by name, so the same series is picked on each run.
    for (const QString& s :
         QDir(atlas + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      const QString folder = atlas + "/Rar_Azodav/" + s;
      pane.acFolderItem = folder;
      pane.FindAndOrderPictInfo();
      pane.orientation = 1;
      pane.clearAwayDots();
      // The index has to point at a real picture before the primary picture is established. It
      // moves to the picture with enough dots only after the dots have been read.
      pane.indexPictInfo = 0;
      pane.establishPrimaryPicture_ac();
      // A series whose dot file cannot be read is passed over and the next folder is tried.
      if (!DotDataImport::getDotDtxtDataFromXML_File(pane,
                                                     folder + "/" + DotDataFile::fileNameFor(s)))
        continue;
      for (int i = 0; i < pane.aPictInfo.size(); ++i)
        if (pane.aPictInfo[i]->aDotPI.size() >= 8) {
          pane.indexPictInfo = i;
          break;
        }
      // The break above leaves only the loop over pictures, so the count is tested again to leave
      // the loop over series.
      if (pane.aPictInfo[pane.indexPictInfo]->aDotPI.size() >= 8) break;
    }
    w->cnvRodevSplash->setVisible(false);
    // Status 1 is the state with the names off and 3 the state with them on, as the test below
    // sees after each tick.
    Dp::labelStatus = 1;
    pane.showPicture_indexPriPict();
    pane.show();
    // An orientation of -1 marks the names as not built, so the first tick has to build them.
    w->labelOrientation = -1;
    w->labelCheckboxVisibility();
    ASSERT_FALSE(w->cbLabel->isHidden());
    // Recorders are emptied last, so the check for messages at the end of the test covers the
    // test's own steps and not this preparation.
    TestSupport::clearRecorders();
  }
  void TearDown() override {
    // Picture work still under way has to finish while the pane and its cache exist, so the wait
    // comes before the base tear-down.
    w->myAnatomyCanvas->pictureCache().waitForIdle();
    MainWindowTest::TearDown();
    DatabaseMethods::CloseDatabase();
  }
  void tick(bool on) {
    w->cbLabel->setChecked(on);
    // setChecked() emits no clicked signal, so the handler is called by hand.
    w->cbLabel_Action();
  }
  // Counts the slots in use on both margins together.
  qint64 named() { return w->labels().leftSlotWorld.numSlot + w->labels().rightSlotWorld.numSlot; }
};

// The steps form one chain, each starting from the state the last one left, so their order
// matters.
TEST_F(MainWindowNamesTest, TheBoxLanguageResizeSquaresAndClicksWorkInTheWindow) {
  tick(true);
  LabelPlacement& names = w->labels();
  ASSERT_GT(named(), 3);
  EXPECT_EQ(Dp::labelStatus, 3);
  EXPECT_EQ(w->labelOrientation, 1);
  EXPECT_FALSE(w->squC_Label1->isHidden());
  expectSoundNames(names, w->myAnatomyCanvas->geometry());
  // The pane gave the margins their room.
  EXPECT_GE(w->myAnatomyCanvas->x(), 174);

  const QString english = names.stLabLeft().member(0)->text();
  ASSERT_TRUE(w->_miJapanese_Action());
  EXPECT_NE(names.stLabLeft().member(0)->text(), english);
  expectSoundNames(names, w->myAnatomyCanvas->geometry());

  // The count is taken after the language switch, so the one added build below belongs to the
  // resize alone.
  const qint64 builds = names.builds();
  w->resize(1400, 1000);
  w->flushPendingResize();
  EXPECT_EQ(names.builds(), builds + 1);
  expectSoundNames(names, w->myAnatomyCanvas->geometry());

  const QRgb odd = names.lnLabel().lnLabel(names.lastLineSegmentIndex)->colour;
  press(w->squC_Label1);
  press(w->squC_Label2);
  // Both squares have been pressed, so a single line still in either default colour turns the
  // result false.
  bool changed = true;
  for (int i = 0; i < names.lnLabel().count(); ++i)
    changed = changed && names.lnLabel().lnLabel(i)->colour != qRgb(0xFF, 0x80, 0x00) &&
              names.lnLabel().lnLabel(i)->colour != qRgb(0xFF, 0xCC, 0x67);
  EXPECT_TRUE(changed);
  (void)odd;

  // With names built, member 0 is a real name and no longer the hidden template. The dot chosen
  // must be the one whose id is stored for slot 0.
  press(names.stLabRight().member(0));
  ASSERT_TRUE(w->myAnatomyCanvas->chosenDot);
  EXPECT_EQ(w->myAnatomyCanvas->chosenDot->idDot,
            names.rightSlotWorld.as1i7TxtNowHomeNxNyDxDyID.get8(0));
  EXPECT_FALSE(w->stChosenDotAnaEng->text().isEmpty());

  const QString out = qEnvironmentVariable("DIVEVAZUD_GRAB_DIR");
  if (!out.isEmpty()) w->grab().save(out + "/mainwindow_names.png");

  tick(false);
  EXPECT_EQ(Dp::labelStatus, 1);
  EXPECT_TRUE(w->squC_Label1->isHidden());
  EXPECT_TRUE(names.stLabLeft().member(0)->isHidden());
  EXPECT_FALSE(names.lnLabel().lnLabel(0)->visible);
  tick(true);
  EXPECT_EQ(names.builds(), builds + 1);  // shown again, not rebuilt
  EXPECT_FALSE(names.stLabLeft().member(0)->isHidden());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
}

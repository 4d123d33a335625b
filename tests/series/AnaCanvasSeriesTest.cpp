/*
 * Shows small test pictures on the pane and compares the outcome with PaneGeometry, the stored
 * dots and the recorded messages. The usual path is to write images into a folder, open it, set
 * the picture index, orientation or window, and then call showPicture_indexPriPict, which fills
 * scaledShowPict, aDot and aDtxt. Messages, reports and the host's counters add up during a test,
 * so an expected number covers everything done before it unless the list was cleared in between.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "PaneFixture.h"
#include "canvas/PaneGeometry.h"
#include "canvas/PictureCache.h"
#include "database/SpecificMethods.h"
#include "platform/FileDialogs.h"

namespace {

// Compares red, green and blue separately and leaves alpha out. Scaling blends neighbouring
// pixels, so an exact match would fail near a mark's edge. The bound is inclusive: 200 against 240
// passes, 200 against 241 does not.
bool near(QRgb a, QRgb b, int tolerance = 40) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A point outside the image reads the nearest edge pixel: in an image 401 wide, x = 401 reads
// column 400. The image must not be null, because its width of 0 would give std::clamp an upper
// bound of -1, below the lower one.
QRgb at(const QImage& img, QPoint p) {
  p.setX(std::clamp(p.x(), 0, img.width() - 1));
  p.setY(std::clamp(p.y(), 0, img.height() - 1));
  return img.pixel(p);
}

}  // namespace

TEST_F(PaneTest, EveryCodePutsDotsOnTheirMarksAndCornersInPlace) {
  const QString f = folder("Orient");
  // The second mark tells the eight turns and mirrors apart: it lands on (.6,.2), (.4,.2),
  // (.6,.8), (.4,.8), (.2,.6), (.8,.6), (.2,.4) or (.8,.4). The first cannot do so alone, since
  // swapping and inverting both axes leaves (.25,.75) where it is.
  const QList<QPointF> marks{{0.25, 0.75}, {0.6, 0.2}};
  ASSERT_TRUE(markedPicture(401, 301, marks).save(f + "/p.png"));
  open(f);
  ASSERT_EQ(pane->totPict, 1);
  // The dots take the same fractions as the painted marks and are stored once, for the unturned
  // picture. Each code must then carry dot and mark to the same place.
  for (const QPointF& m : marks)
    pane->aPictInfo[0]->appendDotWithThesePropertiesTo_aDotPI(9, m.x(), m.y(), 0, 0, 14, 501);
  const QRgb dotColour = SpecificMethods::rcTypeNum2Color(14).rgb();

  for (int code = 1; code <= 8; ++code) {
    SCOPED_TRACE(code);
    pane->orientation = code;
    pane->showPicture_indexPriPict();
    const QSize shown = PaneGeometry::shownSize(code, {401, 301});
    const PaneGeometry::Fit fit = PaneGeometry::fit(shown, pane->paneRoom());
    // Fatal checks, because the pixel reads below rely on the pane and the scaled picture having
    // the same size.
    ASSERT_EQ(pane->size(), QSize(fit.width, fit.height));
    ASSERT_EQ(pane->scaledShowPict.size(), pane->size());
    ASSERT_EQ(pane->aDot.size(), 2);
    const QImage screen = painted();
    for (const DotPtr& d : pane->aDot) {
      // The scaled picture must still show the mark at the dot's position, while the painted pane
      // shows the dot's colour there. Dots are thus drawn at painting time and never into
      // scaledShowPict. The mask drops the alpha byte.
      EXPECT_TRUE(near(at(pane->scaledShowPict, {d->x, d->y}), kMark)) << d->x << "," << d->y;
      EXPECT_EQ(screen.pixel(d->x, d->y) & 0xFFFFFF, dotColour & 0xFFFFFF);
    }
    // Each stored corner shows where the code puts it.
    const QPointF corners[4] = {{0.03, 0.03}, {0.97, 0.03}, {0.03, 0.97}, {0.97, 0.97}};
    // The corner points lie 3 percent inside the stored picture, about 12 of 401 pixels, to stay
    // clear of the blended border. Corner i of the stored picture carries colour kCorner[i],
    // whatever side the code moves it to.
    for (int i = 0; i < 4; ++i) {
      const QPoint p =
          PaneGeometry::toPane(code, corners[i].x(), corners[i].y(), pane->width(), pane->height());
      EXPECT_TRUE(near(at(pane->scaledShowPict, p), kCorner[i])) << "corner " << i;
    }
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(PaneTest, PaneFitsPortraitAndLandscapeInSmallAndLargeWindows) {
  const QString f = folder("Fit");
  // The prefixes a_ and b_ fix the order in the list: index 0 is the landscape picture, index 1
  // the portrait one.
  markedPicture(300, 200, {}).save(f + "/a_land.png");
  markedPicture(200, 300, {}).save(f + "/b_port.jpg", "JPG");
  open(f);
  for (const QSize window : {QSize(400, 400), QSize(1600, 1200), QSize(120, 100)}) {
    host.window = window;
    for (int i = 0; i < 2; ++i) {
      pane->indexPictInfo = i;
      pane->showPicture_indexPriPict();
      const QSize stored = i == 0 ? QSize(300, 200) : QSize(200, 300);
      const PaneGeometry::Fit fit = PaneGeometry::fit(stored, pane->paneRoom());
      EXPECT_EQ(pane->geometry(), QRect(fit.left, fit.top, fit.width, fit.height));
      EXPECT_EQ(pane->cornerLeftTopX, fit.left);
      EXPECT_EQ(pane->cornerLeftTopY, fit.top);
      // The 120 by 100 window is lower than the 165 pixels needed around a picture in
      // CornerButtonsFollowThe34PixelRule, so no height is left by that measure. The pane must
      // still keep a width of at least one pixel.
      EXPECT_GE(pane->width(), 1);
      EXPECT_EQ(pane->scaledShowPict.size(),
                PaneGeometry::scaledPictSize(stored, fit.width, fit.height));
    }
  }
  // Three windows times two pictures: one adjustment for each showing, and none from opening the
  // folder.
  EXPECT_EQ(host.controlsAdjusted, 6);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(PaneTest, CornerButtonsFollowThe34PixelRule) {
  const QString f = folder("Buttons");
  markedPicture(300, 200, {}).save(f + "/a.png");
  open(f);
  host.window = QSize(300, 200 + 165);  // fits exactly: left 0, top 45
  pane->showPicture_indexPriPict();
  EXPECT_EQ(pane->pos(), QPoint(0, 45));
  // The counter is cumulative. Top 45 reaches the limit of 34 and raises it to 1; the second
  // showing, with left 0 and top 2, must leave it at 1.
  EXPECT_EQ(host.cornerButtonsShown, 1);
  host.deity = true;  // top 2: left and top both under 34
  // With deity set, the height needed around the picture drops from 165 to 4 pixels: 204 - 200 =
  // 4, of which 2 lie above the pane.
  host.window = QSize(300, 204);
  pane->showPicture_indexPriPict();
  EXPECT_EQ(pane->pos(), QPoint(0, 2));
  EXPECT_EQ(host.cornerButtonsShown, 1);
}

TEST_F(PaneTest, CorruptPictureClearsThePictureAndSaysSoOnce) {
  const QString f = folder("Broken");
  markedPicture(300, 200, {}).save(f + "/a_ok.png");
  QFile bad(f + "/b_bad.png");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The name makes the file count as a picture, so it gets index 1; the failure comes only when
  // its content is decoded.
  bad.write("not a picture");
  bad.close();
  open(f);
  pane->aPictInfo[1]->appendDotWithThesePropertiesTo_aDotPI(9, 0.5, 0.5, 0, 0, 14, 7);
  // Shows the sound picture first, so that there is an image to clear and a pane size to keep.
  pane->showPicture_indexPriPict();
  ASSERT_FALSE(pane->scaledShowPict.isNull());
  const QSize before = pane->size();

  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  ASSERT_EQ(TestSupport::ui().messages.size(), 1);
  EXPECT_TRUE(TestSupport::ui().messages[0].contains("b_bad.png"));
  EXPECT_TRUE(pane->scaledShowPict.isNull());
  EXPECT_FALSE(pane->hasShownPicture());
  EXPECT_EQ(pane->size(), before);
  const QImage screen = painted();
  EXPECT_EQ(screen.pixel(2, 2), AnaCanvas::kNeutralFill.rgb());
  // Dots are placed from the pane's size, not from the decoded image, so the dot at 0.5 still
  // lands at half the kept width.
  ASSERT_EQ(pane->aDot.size(), 1);
  EXPECT_EQ(pane->aDot[0]->x, before.width() / 2);

  pane->indexPictInfo = 0;
  pane->showPicture_indexPriPict();
  EXPECT_FALSE(pane->scaledShowPict.isNull());
  // Still one message: going back to the sound picture adds none.
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
}

TEST_F(PaneTest, PicturesAreReopenedByTheirPathAfterTheFolderChanges) {
  const QString f = folder("Grow");
  // Plain single-colour pictures stay exact under scaling, so the pixel can be compared without a
  // tolerance.
  QImage red(50, 50, QImage::Format_RGB32);
  red.fill(Qt::red);
  QImage blue = red;
  blue.fill(Qt::blue);
  red.save(f + "/a.png");
  blue.save(f + "/c.png");
  open(f);
  // A file that sorts between them appears after the ordering.
  red.save(f + "/b.png");
  QFile(f + "/0.xml").open(QIODevice::WriteOnly);
  // Index 1 was c.png when the folder was ordered. The folder now sorts as 0.xml, a.png, b.png,
  // c.png, so position 1 among the files is a.png and among the pictures b.png. Both are red; blue
  // proves that the stored path was used.
  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  EXPECT_EQ(pane->scaledShowPict.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(PaneTest, OrderingWithoutPictures) {
  const QString f = folder("Empty");
  QFile(f + "/dd_Empty.xml").open(QIODevice::WriteOnly);
  QFile(f + "/notes.txt").open(QIODevice::WriteOnly);
  // A folder with a picture is opened first, so that totPict, indexPictInfo and aPictInfo hold
  // values which the empty folder has to reset.
  const QString g = folder("Good");
  markedPicture(30, 20, {}).save(g + "/a.png");
  open(g);
  ASSERT_EQ(pane->totPict, 1);
  pane->acFolderItem = f;
  pane->FindAndOrderPictInfo();
  EXPECT_EQ(TestSupport::ui().messages, QStringList({"No pictures are found in this folder"}));
  // totItem counts the xml and the text file too, whereas totPict counts pictures. Index -1 stands
  // for no picture.
  EXPECT_EQ(pane->totItem, 2);
  EXPECT_EQ(pane->totPict, 0);
  EXPECT_EQ(pane->indexPictInfo, -1);
  EXPECT_TRUE(pane->aPictInfo.isEmpty());

  TestSupport::ui().messages.clear();
  // A folder that does not exist resets the same values but stays silent, unlike a folder that
  // exists without pictures.
  pane->acFolderItem = dir.path() + "/Gone";
  pane->FindAndOrderPictInfo();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(pane->totItem, 0);
  EXPECT_EQ(pane->indexPictInfo, -1);
}

TEST_F(PaneTest, ShowingFollowsNamesStateAndEditingMode) {
  const QString f = folder("Names");
  markedPicture(300, 200, {}).save(f + "/a.png");
  markedPicture(300, 200, {}).save(f + "/b.png");
  open(f);
  auto& withDots = pane->aPictInfo[0];
  for (int i = 0; i < 3; ++i)
    withDots->appendDotWithThesePropertiesTo_aDotPI(9, 0.1 * (i + 1), 0.5, 0, 0, 8, i);
  withDots->appendDtxtWithThesePropertiesTo_aDtxtPI(60, 15, "System", Qt::black, "L", .5, .5, 0, 0);
  pane->showPicture_indexPriPict();
  // A picture with dots and labels gives state 1 and one without them state 2. Starting from 3,
  // the first kind leaves 3 and the second, while editing, gives 4.
  EXPECT_EQ(Dp::labelStatus, 1);
  EXPECT_EQ(pane->aDot.size(), 3);
  EXPECT_EQ(pane->aDtxt.size(), 1);

  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  EXPECT_EQ(Dp::labelStatus, 2);
  EXPECT_TRUE(pane->aDot.isEmpty());
  EXPECT_TRUE(pane->aDtxt.isEmpty());

  Dp::labelStatus = 3;
  pane->indexPictInfo = 0;
  pane->showPicture_indexPriPict();
  EXPECT_EQ(Dp::labelStatus, 3);
  EXPECT_EQ(pane->width(), 451);  // both margins of names reserved: 452 wide

  SpecificMethods::omnipotent = true;  // editing: a picture without dots keeps the shown ones
  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  EXPECT_EQ(Dp::labelStatus, 4);
  // In editing mode the three dots of the previous picture stay, but its label does not.
  EXPECT_EQ(pane->aDot.size(), 3);
  EXPECT_TRUE(pane->aDtxt.isEmpty());

  // An index of -1 is reported and the dots on the pane are left alone. The list holds just this
  // message, so the showings before it raised none.
  pane->indexPictInfo = -1;
  pane->showPicture_indexPriPict();
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Exception: AnaCanvas showPicture_indexPriPict"}));
  EXPECT_EQ(pane->aDot.size(), 3);
}

TEST_F(PaneTest, NeighboursAreDecodedAhead) {
  const QString f = folder("Ahead");
  for (const char* n : {"a.png", "b.png", "c.png"}) markedPicture(300, 200, {}).save(f + "/" + n);
  open(f);
  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  // Order matters: look-ahead work that waits in the event queue has to start before waitForIdle
  // can wait for it.
  QCoreApplication::processEvents();
  pane->pictureCache().waitForIdle();
  for (int i : {0, 2}) {
    PictureCache::Key key{pane->aPictInfo[i]->pictPath, 1, pane->paneRoom()};
    // The room depends on the label state. The neighbours have no dots, so they will be shown in
    // state 2, and a key made with another state would not match.
    key.room.labelStatus = 2;
    EXPECT_TRUE(pane->pictureCache().contains(key)) << i;
  }
}

TEST_F(PaneTest, OrientationOperationsOnAFullPicture) {
  // Unequal sides make a swap of width and height visible, and one odd pixel in the corner shows
  // where the turn takes it.
  QImage pic = markedPicture(7, 5, {});
  pic.setPixel(0, 0, qRgb(1, 2, 3));
  pane->orientation = 6;
  QImage turned = pic;
  pane->Orient1To1_8(turned);
  EXPECT_EQ(turned.size(), QSize(5, 7));
  EXPECT_EQ(turned.pixel(4, 6) & 0xFFFFFF, 0x010203u);  // code 6: top left to bottom right
  pane->orientation = 8;
  turned = pic;
  pane->Orient1To1_8(turned);
  EXPECT_EQ(turned.pixel(0, 0) & 0xFFFFFF, 0x010203u);

  for (int code = 1; code <= 8; ++code) {
    pane->orientation = code;
    pane->showPict = pic;
    // Turning by a code and back must restore every pixel and set the orientation to 1. The format
    // is converted because QImage's equality compares formats as well.
    pane->Orient1To1_8(pane->showPict);
    pane->Orient1_8To1();
    EXPECT_EQ(pane->orientation, 1);
    EXPECT_EQ(pane->showPict.convertToFormat(QImage::Format_RGB32), pic) << code;
  }
  // Code 9 lies outside 1 to 8: the picture stays as it was and a message is given, yet turning
  // back still resets the orientation to 1.
  pane->orientation = 9;
  QImage same = pic;
  pane->Orient1To1_8(same);
  EXPECT_EQ(same, pic);
  EXPECT_EQ(TestSupport::ui().messages.last(),
            "Orient1To1_8 cannot function because no recognized orientation  is  present in "
            "AnaCanvas");
  pane->Orient1_8To1();
  EXPECT_EQ(pane->orientation, 1);
}

TEST_F(PaneTest, FullSizePictureOnDemandMatchesTheFile) {
  const QString f = folder("Full");
  const QImage pic = markedPicture(40, 30, {{0.5, 0.5}});
  pic.save(f + "/a.png");
  open(f);
  pane->orientation = 2;
  pane->showPicture_indexPriPict();
  // Showing makes only the scaled picture. The full one stays null until ensureShowPict is called,
  // though its turned size is already known.
  EXPECT_TRUE(pane->showPict.isNull());
  EXPECT_EQ(pane->shownPictSize(), QSize(30, 40));
  const QImage& full = pane->ensureShowPict();
  ASSERT_EQ(full.size(), QSize(30, 40));
  // Code 2 takes the stored top left pixel to column 29 of a picture 30 wide. PNG loses nothing,
  // so the colour must match exactly.
  EXPECT_EQ(full.pixel(29, 0) & 0xFFFFFF, kCorner[0] & 0xFFFFFF);  // red to the top right
}

TEST_F(PaneTest, FolderTakenByHandOnlyWhenItHoldsAPicture) {
  RecordingFileDialogs dialogs;
  // The registered dialog is a local object, so the pointer has to be reset before the test ends.
  // The checks in between are EXPECT, because a fatal one would return early and skip that reset.
  FileDialogs::setInstance(&dialogs);
  const QString good = folder("Good");
  markedPicture(30, 20, {}).save(good + "/a.png");
  const QString nested = folder("Nested");
  // A picture in a subfolder does not count for the folder above it.
  QDir().mkpath(nested + "/sub");
  markedPicture(30, 20, {}).save(nested + "/sub/a.png");
  pane->acFolderItem = "before";
  EXPECT_FALSE(pane->select_acFolderItem());  // cancelled
  dialogs.answer = FolderItem(nested);
  EXPECT_FALSE(pane->select_acFolderItem());
  dialogs.answer = FolderItem(good + "/a.png");
  EXPECT_FALSE(pane->select_acFolderItem());
  // Cancelling, a folder without a picture of its own and a file in place of a folder all leave
  // the earlier choice untouched.
  EXPECT_EQ(pane->acFolderItem, "before");
  dialogs.answer = FolderItem(good);
  EXPECT_TRUE(pane->select_acFolderItem());
  EXPECT_EQ(pane->acFolderItem, good);
  EXPECT_TRUE(dialogs.requests.last().chooseFolder);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  FileDialogs::setInstance(nullptr);
}

TEST_F(PaneTest, RedrawAllDotsGivesEveryDotItsNormalLook) {
  const QString f = folder("Looks");
  markedPicture(200, 100, {}).save(f + "/a.png");
  open(f);
  pane->aPictInfo[0]->appendDotWithThesePropertiesTo_aDotPI(9, 0.5, 0.5, 0, 0, 14, 3);
  pane->showPicture_indexPriPict();
  const DotPtr d = pane->aDot[0];
  // Pressing on the dot's centre makes it the chosen dot and changes its image. The copy taken
  // below keeps that look, since QImage copies on write.
  pane->Event_MouseDown(d->x, d->y, Qt::NoModifier);
  ASSERT_EQ(pane->chosenDot, d);
  const QImage chosen = *d->dotImage;
  pane->redrawAllDotsOnCanvas();
  EXPECT_NE(*d->dotImage, chosen);
  // Draws the normal look directly as a reference; redrawing the whole canvas must then give the
  // same image.
  d->createRoutinePic(pane->transparencyDot);
  const QImage normal = *d->dotImage;
  pane->redrawAllDotsOnCanvas();
  EXPECT_EQ(*d->dotImage, normal);
}

TEST_F(PaneTest, TurningBackWithoutAPicture) {
  pane->orientation = 1;
  pane->Orient1_8To1();
  EXPECT_EQ(pane->orientation, 1);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
  // With no picture to turn, orientation 2 is kept and the failure goes to the reports and the
  // log. Orientation 1 needs no turning and so raises nothing.
  pane->orientation = 2;
  pane->Orient1_8To1();
  EXPECT_EQ(pane->orientation, 2);
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::log().contains("Exception - AnaCanvas.Orient1_8To1"));
}

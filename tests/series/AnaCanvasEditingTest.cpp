/*
 * These tests drive a pane through its mouse events and its dot-data file and check what its lists
 * hold afterwards. Stored dots and labels live in the records of aPictInfo; showing a picture
 * copies them into aDot and aDtxt, where presses, drags and releases change them. The export
 * writes the records to an XML file and the import puts them back, so the file tests compare the
 * whole store before and after. Messages collect in TestSupport::ui(), which a test clears before
 * each step whose messages it counts. Editing by mouse needs SpecificMethods::omnipotent set
 * first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <cmath>
#include <functional>
#include <iostream>

#include "PaneFixture.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/PaneGeometry.h"
#include "common/GeneralMethods.h"
#include "common/RuntimeException.h"

namespace {

// A pane of 401 x 301 without a picture, orientation code 1.
class EditPane : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    pane->resize(401, 301);
    pane->orientation = 1;
  }
  DotPtr addDot(int dia, int x, int y, qint64 record = 1, int table = 8) {
    // The relative position is derived from the pixel. Turning it back into a pixel can land one
    // off because the fraction is cut, so x and y are set again to exactly what the test asked
    // for.
    auto d = std::make_shared<Dot>(dia, double(x) / 401, double(y) / 301, 401, 301, table, record);
    d->x = x;
    d->y = y;
    d->createRoutinePic(pane->transparencyDot);
    pane->AddDot(d);
    return d;
  }
  // The label goes straight into aDtxt with its centre at the given pixel; its relative position
  // stays at 0.5, 0.5 and does not match that pixel.
  DtxtPtr addLabel(int w, int h, int x, int y) {
    auto t = std::make_shared<Dtxt>(w, h, "System", Qt::black, "Label", 0.5, 0.5, 401, 301);
    t->x = x;
    t->y = y;
    pane->aDtxt.append(t);
    return t;
  }
};

}  // namespace

TEST_F(EditPane, HitTestUsesTheBoxAndTheMask) {
  const DotPtr d = addDot(11, 100, 100);
  // A dot 11 pixels wide has 5 on each side of its centre. 4 to the right still hits, while 5 to
  // the right or 5 above does not.
  EXPECT_EQ(pane->dotHit(104, 100), d);
  EXPECT_EQ(pane->dotHit(105, 100), nullptr);
  EXPECT_EQ(pane->dotHit(100, 95), nullptr);
  const DotPtr top = addDot(11, 102, 100);
  // The point (101, 100) lies on both dots. The one later in aDot is on top and takes the hit,
  // which is why BringToFront changes the answer below.
  EXPECT_EQ(pane->dotHit(101, 100), top);
  pane->BringToFront(d);
  EXPECT_EQ(pane->dotHit(101, 100), d);
  EXPECT_EQ(pane->aDot.last(), d);
  // Adding a dot that is already in the list does not enter it twice.
  pane->AddDot(d);
  EXPECT_EQ(pane->aDot.size(), 2);
  // A very transparent dot lets the press through to the one below.
  top->createRoutinePic(200);
  pane->BringToFront(top);
  EXPECT_EQ(pane->dotHit(101, 100), d);
}

TEST_F(EditPane, DeleteDotRemovesExactlyThatDotAndClearsTheChoice) {
  const DotPtr a = addDot(9, 50, 50), b = addDot(9, 80, 50), c = addDot(9, 110, 50);
  pane->chosenDot = a;
  pane->lastChosenRecordID = 5;
  // The dot deleted is b while a is the chosen one. The choice and the remembered pair are cleared
  // all the same; only a null argument, as below, leaves them alone.
  pane->deleteDot(b);
  EXPECT_EQ(pane->aDot, QList<DotPtr>({a, c}));
  EXPECT_EQ(pane->chosenDot, nullptr);
  EXPECT_EQ(pane->lastChosenRecordID, -1);
  EXPECT_EQ(pane->lastChosenTableNum, -1);
  pane->chosenDot = a;
  pane->deleteDot(nullptr);
  EXPECT_EQ(pane->chosenDot, a);
}

TEST_F(EditPane, ViewingPressChoosesTheNearestDotWithinForty) {
  const DotPtr d = addDot(11, 100, 100, 42, 9);
  // The dot is 39 pixels away here and is chosen; from 140 it is 40 away, which counts as a press
  // on empty ground and clears the choice. A viewing press returns false even when it chooses,
  // since nothing is grabbed for dragging.
  EXPECT_FALSE(pane->Event_MouseDown(139, 100, Qt::NoModifier));
  EXPECT_EQ(pane->chosenDot, d);
  EXPECT_EQ(pane->lastChosenRecordID, 42);
  EXPECT_EQ(pane->lastChosenTableNum, 9);
  EXPECT_EQ(host.shownObjects.last(), 42);
  EXPECT_FALSE(pane->Event_MouseDown(140, 100, Qt::NoModifier));
  EXPECT_EQ(pane->chosenDot, nullptr);
  EXPECT_EQ(pane->lastChosenRecordID, -1);
  EXPECT_EQ(host.shownObjects.last(), -1);
  // Shift in the viewing mode changes nothing near a dot.
  EXPECT_FALSE(pane->Event_MouseDown(100, 100, Qt::ShiftModifier));
  EXPECT_EQ(pane->chosenDot, nullptr);
}

TEST_F(EditPane, NearestSearchOnATinyPaneNeedsADotWithinForty) {
  pane->resize(21, 21);
  // The dot lies about 281 pixels from the press, far outside this pane. It is the nearest dot
  // there is, so a search without the limit of forty would choose it.
  addDot(5, 200, 200);
  EXPECT_FALSE(pane->Event_MouseDown(1, 1, Qt::NoModifier));
  EXPECT_EQ(pane->chosenDot, nullptr);
}

TEST_F(EditPane, TwinsAreTheDotsOfTheSameRecordTheChosenIncluded) {
  // The first two dots share record 7 under tables 8 and 9; the third has record 8. Twins are
  // matched by record alone, so the table makes no difference.
  const DotPtr a = addDot(9, 50, 50, 7, 8), b = addDot(9, 150, 50, 7, 9),
               other = addDot(9, 250, 50, 8, 8);
  pane->Event_MouseDown(50, 50, Qt::NoModifier);
  ASSERT_EQ(pane->chosenDot, a);
  EXPECT_EQ(pane->aDot.last(), a);
  EXPECT_EQ(pane->aTwinDot.size(), 2);
  EXPECT_TRUE(pane->aTwinDot.contains(a));
  EXPECT_TRUE(pane->aTwinDot.contains(b));
  EXPECT_FALSE(pane->aTwinDot.contains(other));
  // With the host's developer flag set, a press still moves the choice but does not work out the
  // twins again, so the two of record 7 remain in aTwinDot.
  host.developer = true;
  pane->Event_MouseDown(250, 50, Qt::NoModifier);
  EXPECT_EQ(pane->chosenDot, other);
  EXPECT_EQ(pane->aTwinDot.size(), 2);  // left as they were
}

TEST_F(EditPane, EditingPressGrabsOnlyAHitDot) {
  SpecificMethods::omnipotent = true;
  const DotPtr a = addDot(11, 100, 100), b = addDot(11, 200, 100);
  // At 20 pixels the viewing mode would choose this dot. In the editing mode the press has to land
  // on the dot itself, and the true it then returns means something was grabbed.
  EXPECT_FALSE(pane->Event_MouseDown(120, 100, Qt::NoModifier));  // near, not on
  EXPECT_EQ(pane->chosenDot, nullptr);
  EXPECT_TRUE(pane->Event_MouseDown(100, 100, Qt::NoModifier));
  EXPECT_EQ(pane->chosenDot, a);
  EXPECT_EQ(pane->aDot.last(), a);
  EXPECT_TRUE(pane->aTwinDot.isEmpty());
  // Pressing the chosen dot again grabs it again and records the new press point, here 101.
  EXPECT_TRUE(pane->Event_MouseDown(101, 101, Qt::NoModifier));
  EXPECT_EQ(pane->mLastX, 101);
  // Shift makes the dot one step larger; the replacement ends the list.
  EXPECT_FALSE(pane->Event_MouseDown(200, 100, Qt::ShiftModifier));
  EXPECT_EQ(pane->aDot.size(), 2);
  EXPECT_FALSE(pane->aDot.contains(b));
  EXPECT_EQ(pane->aDot.last()->diaDot, 15);
  EXPECT_EQ(pane->aDot.last()->x, 200);
  EXPECT_EQ(pane->chosenDot, nullptr);
  // Alt steps the other way: the dot at (100, 100) goes from 11 to 9. As with Shift, the press
  // returns false.
  EXPECT_FALSE(pane->Event_MouseDown(100, 100, Qt::AltModifier));
  EXPECT_EQ(pane->aDot.last()->diaDot, 9);
}

TEST_F(EditPane, DragMovesTheDotAndItsRelativePosition) {
  SpecificMethods::omnipotent = true;
  const DotPtr d = addDot(11, 100, 100);
  ASSERT_TRUE(pane->Event_MouseDown(100, 100, Qt::NoModifier));
  // A drag moves the dot to the position given and keeps its relative position in step: 110 / 401
  // and 95 / 301. Repeating the same position changes nothing.
  pane->Event_MouseDrag(110, 95);
  EXPECT_EQ(QPoint(d->x, d->y), QPoint(110, 95));
  EXPECT_DOUBLE_EQ(d->relativeX, 110.0 / 401);
  EXPECT_DOUBLE_EQ(d->relativeY, 95.0 / 301);
  pane->Event_MouseDrag(110, 95);
  EXPECT_EQ(d->x, 110);
  // The release position plays no part. lastRelativeX comes from where the dot lies, 110 / 401,
  // and not from the 0 passed in.
  pane->Event_MouseUp(0, 0);
  EXPECT_DOUBLE_EQ(pane->lastRelativeX, 110.0 / 401);
  EXPECT_EQ(pane->chosenDot, d);
}

TEST_F(EditPane, ReleaseKeepsDotsOnThePaneOrDeletesThem) {
  struct Case {
    int x, y;
    bool kept;
    int endX, endY;
  };
  // The dot reaches 5 pixels from its centre. With at least 3 pixels still on the pane it is kept
  // (-2 + 5 = 3), with 2 it is deleted (-3 + 5 = 2); on the right 403 is kept and 404 is not. A
  // kept dot that crosses an edge is set 6 pixels inside: 6 on the left and top, 401 - 6 = 395 and
  // 301 - 6 = 295 on the others. 396 just touches the edge and stays.
  const Case cases[] = {
      {3, 150, true, 6, 150},     {-2, 150, true, 6, 150},    {-3, 150, false, 0, 0},
      {396, 150, true, 396, 150}, {397, 150, true, 395, 150}, {403, 150, true, 395, 150},
      {404, 150, false, 0, 0},    {200, 4, true, 200, 6},     {200, 296, true, 200, 296},
      {200, 297, true, 200, 295}, {200, 304, false, 0, 0},    {-2, -2, true, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    pane->aDot.clear();
    const DotPtr d = addDot(11, c.x, c.y);
    // The dot is made the chosen one directly, so the release acts on it without a press and a
    // drag before it.
    pane->chosenDot = d;
    pane->lastRelativeX = pane->lastRelativeY = 0;
    pane->Event_MouseUp(0, 0);
    EXPECT_EQ(pane->aDot.contains(d), c.kept);
    if (c.kept) {
      EXPECT_EQ(QPoint(d->x, d->y), QPoint(c.endX, c.endY));
      EXPECT_DOUBLE_EQ(pane->lastRelativeX, double(c.endX) / 401);
    } else {
      EXPECT_EQ(pane->chosenDot, nullptr);
      // Deleting a dot by release puts the last relative position back to the middle of the pane,
      // so no place outside it is remembered.
      EXPECT_EQ(pane->lastRelativeX, 0.5);
      EXPECT_EQ(pane->lastRelativeY, 0.5);
    }
  }
}

TEST_F(EditPane, LabelsAreGrabbedDraggedAndDeletedOffThePane) {
  SpecificMethods::omnipotent = true;
  // The dot lies at the very spot of the label. The label takes the press, so this dot is neither
  // chosen nor moved.
  const DotPtr under = addDot(11, 200, 50);
  const DtxtPtr t = addLabel(60, 15, 200, 50);
  EXPECT_TRUE(pane->Event_MouseDown(200, 50, Qt::NoModifier));
  EXPECT_EQ(pane->grabbedDtxt(), t);
  EXPECT_EQ(pane->chosenDot, nullptr);
  pane->Event_MouseDrag(190, 50);
  EXPECT_EQ(t->x, 190);
  pane->lastRelativeX = 0.25;
  // The label is 60 wide and reaches 30 from its centre. At -27 its right edge is 3 pixels on the
  // pane, so it is kept and set to 30 + 1 = 31; at -28 only 2 remain and it is deleted.
  t->x = -27;
  pane->Event_MouseUp(0, 0);
  EXPECT_EQ(t->x, 31);
  EXPECT_TRUE(pane->aDtxt.contains(t));
  t->x = -28;
  pane->Event_MouseUp(0, 0);
  EXPECT_FALSE(pane->aDtxt.contains(t));
  EXPECT_EQ(pane->grabbedDtxt(), nullptr);
  // Deleting a label leaves the last relative position as it was, unlike deleting a dot, which
  // resets it to 0.5.
  EXPECT_EQ(pane->lastRelativeX, 0.25);
  EXPECT_TRUE(pane->aDot.contains(under));
}

TEST_F(PaneTest, DragUnderEveryCodeStoresTheSpotOfTheStoredPicture) {
  SpecificMethods::omnipotent = true;
  const QString f = folder("Drag");
  markedPicture(401, 301, {}).save(f + "/p.png");
  open(f);
  for (int code = 1; code <= 8; ++code) {
    SCOPED_TRACE(code);
    // Each pass starts from one stored dot at (0.3, 0.4), so the moves made under earlier codes do
    // not add up.
    pane->aPictInfo[0]->aDotPI.clear();
    pane->aPictInfo[0]->appendDotWithThesePropertiesTo_aDotPI(9, 0.3, 0.4, 0, 0, 8, 1);
    pane->orientation = code;
    pane->chosenDot = nullptr;
    pane->showPicture_indexPriPict();
    const DotPtr d = pane->aDot[0];
    const QPoint start(d->x, d->y);
    ASSERT_TRUE(pane->Event_MouseDown(start.x(), start.y(), Qt::NoModifier));
    pane->Event_MouseDrag(start.x() + 40, start.y() + 25);
    pane->Event_MouseUp(start.x() + 40, start.y() + 25);
    const QPoint dropped(d->x, d->y);
    // The stored picture's spot under the drop: the same under every code.
    const QPointF rel(d->relativeX, d->relativeY);
    EXPECT_EQ(
        PaneGeometry::toRelative(code, dropped.x(), dropped.y(), pane->width(), pane->height()),
        rel);
    // Placing the dots afresh from their relative positions must bring the dot back to where it
    // was dropped, give or take a pixel for the cut fraction.
    pane->SizeAdjustToPictureAndWindow();
    EXPECT_NEAR(d->x, dropped.x(), 1);
    EXPECT_NEAR(d->y, dropped.y(), 1);
    // Seen as stored (code 1), the move is 40 and 25 pixels along the shown axes.
    const QPointF delta = rel - QPointF(0.3, 0.4);
    // Under a code that swaps the axes, 40 pixels along the shown x axis change the stored y, and
    // that fraction is taken of the shown width. The sign depends on the code, so only the amount
    // is compared.
    const double along =
        PaneGeometry::swapsAxes(code) ? delta.y() * pane->width() : delta.x() * pane->width();
    EXPECT_NEAR(std::abs(along), 40, 1.5);
  }
}

TEST_F(EditPane, StoreCopiesAreEqualButDistinct) {
  auto rec = std::make_shared<PictInfo>();
  pane->aPictInfo = {rec};
  pane->indexPictInfo = 0;
  const DotPtr a = addDot(9, 40, 60, 3, 8), b = addDot(15, 80, 90, 4, 9);
  pane->copy_aDotTo_aDotData(0);
  ASSERT_EQ(rec->aDotPI.size(), 2);
  EXPECT_NE(rec->aDotPI[0], a);
  // The press reorders aDot to b, a and the two lines below move a. The stored copies must show
  // neither change.
  pane->Event_MouseDown(40, 60, Qt::NoModifier);  // choose; a moves to the top
  a->x = 10;
  a->relativeX = 0.9;
  EXPECT_EQ(rec->aDotPI[0]->x, 40);
  pane->copyTo_aDot_aDotData(0);
  ASSERT_EQ(pane->aDot.size(), 2);
  EXPECT_EQ(pane->aDot[0]->idDot, a->idDot);
  EXPECT_EQ(pane->aDot[1]->idDot, b->idDot);
  EXPECT_EQ(pane->aDot[0]->x, 40);
  EXPECT_NE(pane->aDot[0], rec->aDotPI[0]);
  // The pane's list now holds new objects copied from the record, in the stored order. chosenDot
  // still points to the former object a, with x at 10, while aDot[0] stands at 40.
  EXPECT_EQ(pane->chosenDot, a);

  // The record list has one entry, so index 1 is just past its end: both methods give a message
  // and return. A negative index throws instead.
  pane->copy_aDotTo_aDotData(1);
  pane->copyTo_aDot_aDotData(1);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Copy_aDotTo_aDotData passed an index that does not exist",
                         "copyTo_aDot_aDotData passed an index that does not exist"}));
  EXPECT_THROW(pane->copy_aDotTo_aDotData(-1), OutOfBoundsException);
  pane->aDot.clear();
  // Copying an empty pane list empties the record; the dots stored earlier do not survive.
  pane->copy_aDotTo_aDotData(0);
  EXPECT_TRUE(rec->aDotPI.isEmpty());
}

TEST_F(EditPane, SortOrdersRecordsByName) {
  for (const char* n : {"b", "a", "c"}) {
    auto r = std::make_shared<PictInfo>();
    r->pictName = n;
    pane->aPictInfo.append(r);
  }
  pane->indexPictInfo = 2;
  pane->sort_aDotData();
  EXPECT_EQ(pane->aPictInfo[0]->pictName, "a");
  EXPECT_EQ(pane->aPictInfo[2]->pictName, "c");
  EXPECT_EQ(pane->indexPictInfo, 2);
  // The argument is the highest index and not the size: after a 0 there is one slot, index 0. That
  // slot is filled below, with x as 0.5 * 401 = 200.5 cut to 200, while index 3 is refused with a
  // message.
  pane->aPictInfo[2]->myDotPI_Redim(0);
  pane->copy_XMLdataTo_aDotData(2, 0, 8, 15, 77, 501, 0.5, 0.25, 13);
  EXPECT_EQ(pane->aPictInfo[2]->aDotPI[0]->x, 200);
  EXPECT_EQ(pane->aPictInfo[2]->aDotPI[0]->recordID, 501);
  pane->copy_XMLdataTo_aDotData(2, 3, 8, 15, 77, 501, 0.5, 0.25, 13);
  EXPECT_EQ(TestSupport::ui().messages.last(),
            "copy_XMLdataTo_aDotData passed an index for aDot of aPict(2) that does not exist");
}

// ---------------------------------------------------------------- the dot-data file

namespace {

class FilePane : public PaneTest {
 protected:
  // The first and last pictures carry dots and the middle one has none, so both filled and empty
  // records pass through the file. The caption holds & and angle brackets, which come back
  // unchanged only if they are escaped on the way out.
  void SetUp() override {
    PaneTest::SetUp();
    path = folder("HeadCT");
    for (const char* n : {"a.png", "b.png", "c.png"})
      markedPicture(120, 90, {}).save(path + "/" + n);
    open(path);
    pane->showPicture_indexPriPict();
    auto& r0 = pane->aPictInfo[0];
    r0->pictCaption = "Caption & <one>";
    r0->pictHead1 = "Head";
    r0->appendDotWithThesePropertiesTo_aDotPI(37, 0.25, 0.5, 0, 0, 13, 1001);
    r0->appendDotWithThesePropertiesTo_aDotPI(9, 0.125, 0.75, 0, 0, 8, 1001);
    r0->appendDtxtWithThesePropertiesTo_aDtxtPI(60, 15, "System", QColor(0xCC, 0x66, 0), "Femur",
                                                0.5, 0.5, 0, 0);
    pane->aPictInfo[2]->pictHead2 = "Last";
    pane->aPictInfo[2]->appendDotWithThesePropertiesTo_aDotPI(19, 1, 0, 0, 0, 9, 1002);
    ddFile = path + "/dd_HeadCT.xml";
  }

  QStringList store() const { return storeOf(*pane); }

  // A file that is missing or cannot be opened reads as empty. Tests that expect nothing to be
  // kept compare with an empty array for that reason.
  static QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Opening for writing empties an existing file first, so the bytes given are its whole content.
  // A failed ASSERT leaves this helper only; the calling test goes on.
  void writeFile(const QByteArray& bytes) {
    QFile f(ddFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QString path, ddFile;
};

}  // namespace

TEST_F(FilePane, ExportThenImportGivesTheSameStore) {
  pane->saveDotDtxtDataXML();
  EXPECT_EQ(TestSupport::ui().messages, QStringList({"Export complete: HeadCT"}));
  const QStringList before = store();
  // A fresh opening of the series reads it back.
  open(path);
  pane->showPicture_indexPriPict();
  // The exported XML lies in the same folder as the pictures and must not be counted among them.
  ASSERT_EQ(pane->totPict, 3);  // the file is no picture
  EXPECT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(store(), before);
  EXPECT_EQ(pane->aDot.size(), 2);  // the current picture is shown with its dots
  EXPECT_EQ(pane->aDtxt.size(), 1);
  // The one message is still that of the export; an import that succeeds says nothing.
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
}

TEST_F(FilePane, RefusedFilesLeaveTheStoreAsItWas) {
  pane->saveDotDtxtDataXML();
  QFile f(ddFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray sound = f.readAll();
  f.close();
  const QStringList before = store();
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  QByteArray wrongCount = sound;
  wrongCount.replace("<numOfPictures>3<", "<numOfPictures>4<");
  QByteArray brokenLate = sound;
  // Table 9 occurs only in the third picture's dot, so the first two pictures have been read by
  // the time this fails. The store must still be untouched, so nothing may be put into it before
  // the whole file has been read.
  brokenLate.replace("<table>9</table>", "<table>NaN</table>");
  QByteArray big = sound;
  // Trailing spaces keep the XML well formed, so the size is the only reason left for refusing
  // this file.
  big.append(QByteArray(DotDataFile::kMaxBytes, ' '));
  const Case cases[] = {
      {"count", wrongCount, DotDataFile::kMsgCountMismatch},
      {"late failure", brokenLate,
       "dd (dot data file) is incomplete: picture 3, element table. No dot information was "
       "read."},
      {"over the limit", big, DotDataFile::kMsgTooLarge},
      {"truncated", sound.left(sound.size() / 2), DotDataFile::kMsgNotCleanXml},
      {"doctype", QByteArray(sound).replace("<dotData>", "<!DOCTYPE x><dotData>"),
       DotDataFile::kMsgNotCleanXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.bytes);
    TestSupport::ui().messages.clear();
    EXPECT_FALSE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
    EXPECT_EQ(TestSupport::ui().messages, QStringList({c.message}));
    EXPECT_EQ(store(), before);
  }
  // With omniTicked set on the host, the same refusal is followed by a second message.
  host.omniTicked = true;
  writeFile(wrongCount);
  TestSupport::ui().messages.clear();
  DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({DotDataFile::kMsgCountMismatch, DotDataFile::kMsgDotmender}));
  TestSupport::ui().messages.clear();
  EXPECT_FALSE(DotDataImport::getDotDtxtDataFromXML_File(*pane, path + "/none.xml"));
  EXPECT_EQ(TestSupport::ui().messages, QStringList({DotDataFile::kMsgNilItem}));
  EXPECT_EQ(store(), before);
}

TEST_F(FilePane, UnreadableFileIsAFailure) {
  writeFile("x");
  // Without any permission the file is there but cannot be opened, which has a message of its own,
  // distinct from the one for a missing file.
  QFile::setPermissions(ddFile, QFileDevice::Permissions());
  QFile probe(ddFile);
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights to read anything";
  EXPECT_FALSE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(TestSupport::ui().messages, QStringList({DotDataFile::kMsgUnreadable}));
}

TEST_F(FilePane, ExportRefusesWhatTheImportCouldNotRead) {
  writeFile("old file");
  // Far too many dots for the size limit.
  for (int i = 0; i < 6000; ++i)
    pane->aPictInfo[1]->appendDotWithThesePropertiesTo_aDotPI(9, 0.1234, 0.5678, 0, 0, 8,
                                                              100000 + i);
  // The 6000 dots take the file past the limit of 800000 named in the message. The old file must
  // be intact afterwards, so the size has to be known before anything on disk is replaced.
  pane->saveDotDtxtDataXML();
  ASSERT_EQ(TestSupport::ui().messages.size(), 1);
  EXPECT_TRUE(TestSupport::ui().messages[0].contains("800000"));
  QFile f(ddFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old file"));
  f.close();

  pane->aPictInfo[1]->aDotPI.clear();
  pane->acFolderItem = dir.path() + "/Gone";
  TestSupport::ui().messages.clear();
  pane->saveDotDtxtDataXML();
  EXPECT_EQ(TestSupport::ui().messages, QStringList({"No folder into which to store XML data"}));
}

TEST_F(FilePane, FailedWriteLeavesWhatWasThereAndSaysWhy) {
  QByteArray before;
  struct Case {
    const char* name;
    std::function<bool()> arrange;  // false: the case cannot be made here
    QString why;
    std::function<void()> check;
    std::function<void()> undo;
  };
  const Case cases[] = {
      // A folder in the file's place: the write cannot replace it.
      {"a folder in the file's place", [&] { return QDir().mkpath(ddFile); },
       ddFile + " is a folder", [&] { EXPECT_TRUE(QFileInfo(ddFile).isDir()); },
       [&] { QDir(ddFile).removeRecursively(); }},
      {"a series folder that cannot be written",
       [&] {
         // A good export comes first, so there is content whose survival can be checked after the
         // failed one.
         pane->saveDotDtxtDataXML();
         before = readAll(ddFile);
         // Read and execute rights let the folder be listed and entered, but no file can be
         // created in it or replaced.
         QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         // With the rights to write anything (root), no folder refuses a write.
         QFile probe(path + "/probe");
         // The attempt to create a file shows whether the rights hold. If it succeeds, the probe
         // is removed and the case is reported as skipped.
         if (!probe.open(QIODevice::WriteOnly)) return true;
         probe.remove();
         return false;
       },
       "the folder " + path + " cannot be written", [&] { EXPECT_EQ(readAll(ddFile), before); },
       [&] {
         // The owner's write right has to come back before the file can be removed, and before the
         // temporary folder can be cleared away at the end.
         QFile::setPermissions(
             path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         QFile::remove(ddFile);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.arrange()) {
      TestSupport::ui().messages.clear();
      pane->saveDotDtxtDataXML();
      const QString shown = TestSupport::ui().messages.join("|");
      EXPECT_TRUE(shown.startsWith("Exception: AnaCanvas saveDotDtxtDataXML\n\n"))
          << qPrintable(shown);
      EXPECT_TRUE(shown.contains(c.why)) << qPrintable(shown);
      EXPECT_EQ(TestSupport::ui().messages.size(), 1);
      c.check();
    } else {
      std::cout << "[ SKIPPED  ] " << c.name << ": running with rights to write anything\n";
    }
    // The undo step also runs after a skipped case, because arrange has already changed the
    // folder's rights by the time it returns false.
    c.undo();
  }
}

// A file put in place of the dot-data file, or changed there, after the pane read it (or after
// the pane's own last export) is kept beside as ".bad" before the export replaces it.
TEST_F(FilePane, ExportKeepsAFileChangedOnDiskBesideIt) {
  const QString bad = ddFile + ".bad";
  // Opening the series again makes the pane start from what is on disk now, and not from what it
  // knew after its last export.
  auto reopen = [&] {
    open(path);
    pane->showPicture_indexPriPict();
  };
  struct Case {
    const char* name;
    std::function<void()> steps;
    QByteArray kept;  // empty: nothing kept
  };
  const Case cases[] = {
      {"changed after the series opened",
       [&] {
         pane->saveDotDtxtDataXML();
         reopen();
         ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
         writeFile("edited meanwhile");
       },
       "edited meanwhile"},
      {"put there after the series opened without one",
       [&] {
         QFile::remove(ddFile);
         reopen();
         writeFile("made meanwhile");
       },
       "made meanwhile"},
      {"changed after the last export",
       [&] {
         pane->saveDotDtxtDataXML();
         writeFile("edited after the export");
       },
       "edited after the export"},
      {"as read",
       [&] {
         pane->saveDotDtxtDataXML();
         reopen();
         ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
       },
       {}},
      {"as exported last", [&] { pane->saveDotDtxtDataXML(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kept file of the case before is removed, so one found later belongs to this case. An
    // export inside the steps adds none, since it meets either no file or the one this pane wrote
    // or read last.
    QFile::remove(bad);
    c.steps();
    TestSupport::ui().messages.clear();
    pane->saveDotDtxtDataXML();
    EXPECT_EQ(TestSupport::ui().messages, QStringList({"Export complete: HeadCT"}));
    // Nothing kept, or the file as it was on disk.
    EXPECT_EQ(QFileInfo::exists(bad), !c.kept.isEmpty());
    // When nothing is expected, kept is empty and so is the reading of the missing file; otherwise
    // the bytes must be those written from outside.
    EXPECT_EQ(readAll(bad), c.kept);
  }
}

// Each outside change met by an export is kept under a name of its own: a second one never
// replaces the first, and a name taken by a link is passed over without touching its target.
TEST_F(FilePane, EveryOutsideChangeIsKeptUnderANameOfItsOwn) {
  const QString outside = dir.path() + "/notes.txt";
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's own text");
  }
  // The third name is taken in advance by a link to a file outside the series folder. A write to
  // that name would change the file the link points to.
  ASSERT_TRUE(QFile::link(outside, ddFile + ".3.bad"));
  pane->saveDotDtxtDataXML();
  // The first change goes to .bad, the second to .2.bad and the third to .4.bad, since .3.bad is
  // taken. Each export is also what the next edit counts as a change against.
  for (const char* edit : {"first edit", "second edit", "third edit"}) {
    writeFile(edit);
    TestSupport::ui().messages.clear();
    pane->saveDotDtxtDataXML();
    EXPECT_EQ(TestSupport::ui().messages, QStringList({"Export complete: HeadCT"}));
  }
  EXPECT_EQ(readAll(ddFile + ".bad"), "first edit");
  EXPECT_EQ(readAll(ddFile + ".2.bad"), "second edit");
  EXPECT_EQ(readAll(ddFile + ".4.bad"), "third edit");
  EXPECT_TRUE(QFileInfo(ddFile + ".3.bad").isSymLink());
  EXPECT_EQ(readAll(outside), "the user's own text");
}

// The export never writes through a symbolic link, whether it was there when the series opened
// or came later: it says so, naming the link, and the link and its target stay as they were.
TEST_F(FilePane, ExportNeverWritesThroughALink) {
  const QString outside = dir.path() + "/notes.txt";
  const QByteArray own = "the user's own text";
  struct Case {
    const char* name;
    bool beforeOpening;
  };
  const Case cases[] = {{"there when the series opened", true},
                        {"put there after the series opened", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link removes the link itself and not its target, so this clears either case's
    // leftovers. The target is written anew below for each case.
    QFile::remove(ddFile);
    QFile::remove(ddFile + ".bad");
    {
      QFile f(outside);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(own);
    }
    if (c.beforeOpening) {
      ASSERT_TRUE(QFile::link(outside, ddFile));
      open(path);
      pane->showPicture_indexPriPict();
      DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile);
    } else {
      // A plain file is exported first and then exchanged for the link, so the pane's last
      // knowledge of this name is of a file it wrote itself.
      pane->saveDotDtxtDataXML();
      ASSERT_TRUE(QFile::remove(ddFile));
      ASSERT_TRUE(QFile::link(outside, ddFile));
    }
    TestSupport::ui().messages.clear();
    pane->saveDotDtxtDataXML();
    ASSERT_EQ(TestSupport::ui().messages.size(), 1);
    const QString shown = TestSupport::ui().messages[0];
    EXPECT_TRUE(shown.contains(ddFile + " is a symbolic link")) << qPrintable(shown);
    EXPECT_TRUE(QFileInfo(ddFile).isSymLink());
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), own);
  }
}

TEST_F(FilePane, LabelPicturesTakeOnlyWhatTheirTextsNeedAndBadColoursSpeakOnce) {
  pane->saveDotDtxtDataXML();
  QFile f(ddFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  f.close();
  // Twenty labels asking for 4096 x 4096 pictures each, their colours unreadable.
  QByteArray labels = "<numOfDtxt>20</numOfDtxt>";
  for (int i = 0; i < 20; ++i)
    labels +=
        "<dtxt><widthTxt>4096</widthTxt><heightTxt>4096</heightTxt><fontTxt>System</fontTxt>"
        "<colorTxt>&amp;hXYZ</colorTxt><content>Os</content><relativeX>.5</relativeX>"
        "<relativeY>.5</relativeY></dtxt>";
  // The replacement applies to each picture without labels, so the unreadable colours of all of
  // them together must give one message. Drawn as asked, a 4096 x 4096 picture takes 64 MiB at
  // four bytes a pixel, more than 1 GiB for twenty.
  bytes.replace("<numOfDtxt>0</numOfDtxt>", labels);
  writeFile(bytes);
  TestSupport::ui().messages.clear();
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(TestSupport::ui().messages, QStringList({DotDataFile::kMsgBadColor}));
  // The expected size is that of the text Os in bold at 14, the measure the label pictures may not
  // exceed whatever box the file asks for.
  const QSizeF text(GeneralMethods::rdWidthDrawStringBold("System", 14, "Os"),
                    GeneralMethods::riHeightDrawStringBold("System", 14));
  const auto& stored = pane->aPictInfo[1]->aDtxtPI;
  ASSERT_EQ(stored.size(), 20);
  for (const DtxtPtr& t : stored) {
    EXPECT_EQ(t->sizeWidth, 4096);  // the box is kept as read
    ASSERT_TRUE(t->dtxtImage);
    EXPECT_LE(t->dtxtImage->width(), std::ceil(text.width()));
    EXPECT_LE(t->dtxtImage->height(), text.height());
    // A colour that cannot be read becomes black, and the label itself is kept.
    EXPECT_EQ(t->txtColor, QColor(Qt::black));
  }

  // Values kept as read far outside the picture are drawn without overflowing anything.
  bytes.replace("<widthTxt>4096</widthTxt>", "<widthTxt>2147483647</widthTxt>");
  bytes.replace("<relativeX>.5</relativeX>", "<relativeX>-1e300</relativeX>");
  bytes.replace("<relativeY>.75</relativeY>", "<relativeY>1e308</relativeY>");
  writeFile(bytes);
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(pane->aPictInfo[1]->aDtxtPI[0]->sizeWidth, 2147483647);
  for (int i = 0; i < 3; ++i) {
    pane->indexPictInfo = i;
    // Each code maps the positions to the pane in its own way, so the extreme values are shown and
    // painted under all eight, for each of the three pictures.
    for (int code = 1; code <= 8; ++code) {
      pane->orientation = code;
      pane->showPicture_indexPriPict();
      painted();
    }
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// A font name of more characters than any family's has (up to 200,000 CJK characters, which the
// system's search for fallback fonts takes seconds over) is read as the System font and told once;
// one of the most characters a name may have is kept as read, however many UTF-16 units they take.
TEST_F(FilePane, AFontNameLongerThanAnyFamilyIsReadAsTheSystemFont) {
  const int most = DotDataFile::kMaxFontNameLength;
  // A CJK character outside the Basic Multilingual Plane: two UTF-16 units.
  const QString outside = QString::fromUcs4(U"\U00020000");
  const struct {
    const char* name;
    QString font;
    bool kept;
  } rows[] = {
      {"letters, as many as a name may have", QString(most, QChar(u'F')), true},
      {"characters outside the BMP, as many as a name may have", outside.repeated(most), true},
      {"characters outside the BMP, one more", outside.repeated(most + 1), false},
      {"letters, one more", QString(most + 1, QChar(u'F')), false},
      {"200,000 CJK characters", QString(200000, QChar(0x9aa8)), false},
  };
  const int count = int(std::size(rows));
  const QString longest(most, QChar(u'F'));
  // The longest allowed name also goes through the export itself, on the second picture; the rows
  // of the table reach the file by replacement only.
  pane->aPictInfo[1]->appendDtxtWithThesePropertiesTo_aDtxtPI(60, 15, longest, Qt::black, "Tibia",
                                                              0.5, 0.5, 0, 0);
  for (int i = 0; i < count; ++i)
    pane->aPictInfo[2]->appendDtxtWithThesePropertiesTo_aDtxtPI(
        60, 15, "Font" + QString::number(i), Qt::black, "Label" + QString::number(i), 0.5, 0.5, 0,
        0);
  pane->saveDotDtxtDataXML();
  // The names go into the file as written there: measuring a label in such a font stalls.
  QByteArray bytes = readAll(ddFile);
  // Each placeholder is matched together with its tags, so Font0 to Font4 are each exchanged in
  // their own label and the names in the other pictures stay.
  for (int i = 0; i < count; ++i)
    bytes.replace("<fontTxt>Font" + QByteArray::number(i) + "</fontTxt>",
                  "<fontTxt>" + rows[i].font.toUtf8() + "</fontTxt>");
  // 200,000 characters of three bytes each in UTF-8 are 600,000 bytes. The file has to stay under
  // the size limit, or it would be refused as a whole before a font name is looked at.
  ASSERT_LT(bytes.size(), DotDataFile::kMaxBytes);
  writeFile(bytes);
  open(path);
  pane->showPicture_indexPriPict();
  TestSupport::ui().messages.clear();
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  // Three rows are over the limit, yet the message comes once for the whole import.
  EXPECT_EQ(TestSupport::ui().messages, QStringList({DotDataFile::kMsgLongFontName}));
  const auto& read = pane->aPictInfo[2]->aDtxtPI;
  ASSERT_EQ(read.size(), count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(read[i]->txtFont, rows[i].kept ? rows[i].font : QStringLiteral("System"));
    EXPECT_EQ(read[i]->txtContent, "Label" + QString::number(i));
    ASSERT_TRUE(read[i]->dtxtImage);
    EXPECT_FALSE(read[i]->dtxtImage->isNull());
  }
  ASSERT_EQ(pane->aPictInfo[1]->aDtxtPI.size(), 1);
  EXPECT_EQ(pane->aPictInfo[1]->aDtxtPI[0]->txtFont, longest);
  EXPECT_EQ(pane->aPictInfo[0]->aDtxtPI[0]->txtFont, "System");
}

TEST_F(FilePane, RecordIdsAboveThirtyTwoBitsSurviveExportAndImport) {
  // The value is above 2147483647, the largest signed 32-bit number. Passing through such a type
  // anywhere on the way would turn it into -1294967296.
  pane->aPictInfo[0]->aDotPI[0]->recordID = Q_INT64_C(3000000000);
  pane->saveDotDtxtDataXML();
  open(path);
  pane->showPicture_indexPriPict();
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(pane->aPictInfo[0]->aDotPI[0]->recordID, Q_INT64_C(3000000000));
}

TEST_F(FilePane, ExportAfterARefusedImportKeepsTheRefusedFileBeside) {
  const QByteArray authored = "<?xml?> Quillfen Anatomy, three dots the reader refuses";
  writeFile(authored);
  TestSupport::ui().messages.clear();
  ASSERT_FALSE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  // The refused file was never taken into the store, so this export would wipe out the only copy
  // of its content if it were not set aside first.
  pane->saveDotDtxtDataXML();
  QFile bad(ddFile + ".bad");
  ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
  EXPECT_EQ(bad.readAll(), authored);
  bad.close();
  // The refusal's own message comes earlier in the list, so only the last entry is compared.
  EXPECT_TRUE(TestSupport::ui().messages.endsWith("Export complete: HeadCT"));
  // The written file reads back; the next export replaces it without keeping anything more.
  open(path);
  pane->showPicture_indexPriPict();
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  // The file kept earlier is removed, so that one found after the next export could only be new.
  QFile::remove(ddFile + ".bad");
  pane->saveDotDtxtDataXML();
  EXPECT_FALSE(QFileInfo::exists(ddFile + ".bad"));
}

TEST_F(FilePane, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally waits until something opens it for writing, and here
  // nothing does. The import has to notice the kind of file first; it answers with the same
  // message as for a missing one.
  ASSERT_EQ(::mkfifo(QFile::encodeName(ddFile).constData(), 0600), 0);
  EXPECT_FALSE(DotDataImport::getDotDtxtDataFromXML_File(*pane, ddFile));
  EXPECT_EQ(TestSupport::ui().messages, QStringList({DotDataFile::kMsgNilItem}));
}

// Operations given an element of the pane's own lists keep it alive while they change them.
TEST_F(EditPane, OperationsTakeThePanesOwnElements) {
  addDot(11, 100, 100, 7);
  addDot(11, 200, 100, 8);
  // A raw pointer is kept for comparison, so the test holds no share of the dot. The lists alone
  // keep it alive, as they would in the program.
  const Dot* first = pane->aDot.first().get();
  pane->BringToFront(pane->aDot.first());
  EXPECT_EQ(pane->aDot.last().get(), first);

  pane->chosenDot = pane->aDot.first();
  // The argument is the pane's own chosenDot, which the step clears, and the dot also leaves aDot.
  // Both of the pane's references go while the old dot's data are still needed for the
  // replacement.
  pane->UpDownDotSize(pane->chosenDot, 1);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
  ASSERT_EQ(pane->aDot.size(), 2);
  EXPECT_EQ(pane->aDot.last()->diaDot, 15);

  pane->deleteDot(pane->aDot.first());
  EXPECT_EQ(pane->aDot.size(), 1);

  addLabel(61, 19, 50, 50);
  // The label passed in is the list's own element, and the call takes that element out of the
  // list.
  pane->DeleteDtxt(pane->aDtxt.first());
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// Choosing a dot again by the object last chosen, telling the window, twin dots and the dot
// size step.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "PaneFixture.h"
#include "canvas/PaneGeometry.h"
#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "database/oneAnaObjRecord.h"

namespace {

// The picture a dot would have in a look drawn afresh.
QImage lookOf(const Dot& d, bool chosen, int grey) {
  // The reference is given only the dot's diameter, its scaled diameter, table and record. Its
  // position and the pane's size stay 0, so two dots at different places compare equal as long as
  // their pictures have the same pixels.
  Dot ref(d.diaDot, 0, 0, 0, 0, d.table, d.recordID);
  ref.scaleDiaDot = d.scaleDiaDot;
  if (chosen)
    ref.createChosenPic(grey);
  else
    ref.createRoutinePic(grey);
  return *ref.dotImage;
}
// The chosen look is compared at a fixed grey of 50, whereas the normal look is compared at the
// grey the caller names, as a rule the pane's transparencyDot.
bool chosenLook(const DotPtr& d) { return *d->dotImage == lookOf(*d, true, 50); }
bool normalLook(const DotPtr& d, int grey) { return *d->dotImage == lookOf(*d, false, grey); }

// A series of one 401 x 301 picture whose stored dots are, in order: the object (7) under
// another category, another object, the object at (0.3, 0.4), the object at (0.6, 0.7).
class ChoosePane : public PaneTest {
 protected:
  // The last two numbers of each call are the table and the record. The dots go into the stored
  // record only; the pane's own list aDot receives them when changePicture shows the picture.
  void SetUp() override {
    PaneTest::SetUp();
    const QString f = folder("Choose");
    markedPicture(401, 301, {}).save(f + "/p.png");
    open(f);
    PictInfo& rec = *pane->aPictInfo[0];
    rec.appendDotWithThesePropertiesTo_aDotPI(11, 0.1, 0.1, 0, 0, 9, 7);
    rec.appendDotWithThesePropertiesTo_aDotPI(11, 0.2, 0.8, 0, 0, 8, 5);
    rec.appendDotWithThesePropertiesTo_aDotPI(11, 0.3, 0.4, 0, 0, 8, 7);
    rec.appendDotWithThesePropertiesTo_aDotPI(11, 0.6, 0.7, 0, 0, 8, 7);
  }
  // The window's picture change: old choice back to normal, show, choose again, twins.
  void changePicture() {
    // The order matters. Showing the picture fills aDot from the record, the chosen dot is then
    // looked up in that new list by lastChosenTableNum and lastChosenRecordID, and the twins are
    // worked out last because they depend on the dot chosen.
    pane->returnChosenDotToNormal();
    pane->showPicture_indexPriPict();
    pane->makeChosenDotFromTableRecord();
    pane->returnTwinDotsToNormal();
    pane->twinDotsEstablishWhichAre();
    pane->twinDotsShowAsChosen();
  }
};

}  // namespace

TEST_F(ChoosePane, ChoosesTheFirstDotOfTheObjectUnderEveryOrientation) {
  for (int code = 1; code <= 8; ++code) {
    SCOPED_TRACE(code);
    pane->orientation = code;
    // The pair is set again in each pass, so that the lookup under one orientation code owes
    // nothing to the pass before it.
    pane->lastChosenTableNum = 8;
    pane->lastChosenRecordID = 7;
    host.shownObjects.clear();
    changePicture();
    const DotPtr chosen = pane->chosenDot;
    // Both numbers of the pair have to match. The stored dot at (0.1, 0.1) has record 7 but table
    // 9 and is passed over; of the two dots with table 8 and record 7, the one stored first, at
    // (0.3, 0.4), is taken and moved to the end of aDot.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->table, 8);
    EXPECT_DOUBLE_EQ(chosen->relativeX, 0.3);
    EXPECT_DOUBLE_EQ(chosen->relativeY, 0.4);
    EXPECT_EQ(pane->aDot.last(), chosen);
    EXPECT_EQ(QPoint(chosen->x, chosen->y),
              PaneGeometry::toPane(code, 0.3, 0.4, pane->width(), pane->height()));
    EXPECT_TRUE(chosenLook(chosen));
    EXPECT_EQ(host.shownObjects, QList<qint64>({7}));
    // The object's dot under another category is a twin; the other object's is not.
    EXPECT_EQ(pane->aTwinDot.size(), 3);
    // Each dot is checked in both directions: the three of record 7 must have the chosen look, and
    // the one of record 5 must not.
    for (const DotPtr& d : std::as_const(pane->aDot))
      EXPECT_EQ(chosenLook(d), d->recordID == 7) << d->relativeX;
  }
}

TEST_F(ChoosePane, NoMatchKeepsThePairAndAClearedPairTellsNothing) {
  pane->orientation = 1;
  pane->lastChosenTableNum = 8;
  pane->lastChosenRecordID = 99;
  changePicture();
  EXPECT_EQ(pane->chosenDot, nullptr);
  // A search that finds nothing tells the window -1 but leaves the pair at (8, 99), so a later
  // picture that does hold the object can still choose it.
  EXPECT_EQ(host.shownObjects, QList<qint64>({-1}));
  EXPECT_EQ(pane->lastChosenRecordID, 99);
  EXPECT_TRUE(pane->aTwinDot.isEmpty());

  // A new pane's pair (0, 0) finds nothing either, and the window is told.
  pane->lastChosenTableNum = 0;
  pane->lastChosenRecordID = 0;
  changePicture();
  EXPECT_EQ(host.shownObjects, QList<qint64>({-1, -1}));

  // Table -1 marks a cleared pair. No search result is reported for it, so the window's list stays
  // at the two entries made above, even though record 7 exists in this picture.
  pane->lastChosenTableNum = -1;
  pane->lastChosenRecordID = 7;
  changePicture();
  EXPECT_EQ(pane->chosenDot, nullptr);
  EXPECT_EQ(host.shownObjects.size(), 2);
}

// Record 5 is the second stored dot. Once chosen it moves to the end of aDot, so aDot[0] is still
// the first stored dot, which shows the normal look at the pane's own value of 250.
TEST_F(ChoosePane, ChosenLookIgnoresTheDotTransparency) {
  pane->orientation = 1;
  pane->transparencyDot = 250;
  pane->lastChosenTableNum = 8;
  pane->lastChosenRecordID = 5;
  changePicture();
  ASSERT_TRUE(pane->chosenDot);
  EXPECT_TRUE(chosenLook(pane->chosenDot));
  EXPECT_TRUE(normalLook(pane->aDot[0], 250));
}

TEST_F(ChoosePane, ClicksMoveTheChosenLookBetweenObjectsAndTheirTwins) {
  pane->orientation = 1;
  pane->lastChosenTableNum = -1;
  changePicture();
  // This copy keeps the stored order. A press moves the pressed dot to the end of pane->aDot, so
  // indices into that list would soon name other dots. Here 0, 2 and 3 are record 7, and 1 is
  // record 5.
  const QList<DotPtr> dots = pane->aDot;
  auto pressOn = [&](const DotPtr& d) { pane->Event_MouseDown(d->x, d->y, Qt::NoModifier); };
  pressOn(dots[2]);
  ASSERT_EQ(pane->chosenDot, dots[2]);
  // A press on a twin: the whole object stays in the chosen look, the twin on top.
  pressOn(dots[3]);
  EXPECT_EQ(pane->chosenDot, dots[3]);
  EXPECT_EQ(pane->aDot.last(), dots[3]);
  for (int i : {0, 2, 3}) EXPECT_TRUE(chosenLook(dots[i])) << i;
  EXPECT_TRUE(normalLook(dots[1], pane->transparencyDot));
  // A press on another object: the old object's dots go back to normal.
  pressOn(dots[1]);
  EXPECT_EQ(pane->chosenDot, dots[1]);
  EXPECT_TRUE(chosenLook(dots[1]));
  for (int i : {0, 2, 3}) EXPECT_TRUE(normalLook(dots[i], pane->transparencyDot)) << i;
  // In the editing mode a press chooses without touching the twins.
  SpecificMethods::omnipotent = true;
  pressOn(dots[2]);
  EXPECT_EQ(pane->chosenDot, dots[2]);
  // The twin list still holds dots[1] from the press before. Dot 0 shares its record with the
  // newly chosen dot 2, yet keeps its normal look.
  EXPECT_EQ(pane->aTwinDot, QList<DotPtr>({dots[1]}));
  EXPECT_TRUE(normalLook(dots[0], pane->transparencyDot));
}

// ---------------------------------------------------------------- telling the window

TEST_F(PaneTest, TheWindowsRecordIsFilledForAChosenDotAndEmptiedWithout) {
  // The database is written through a connection of its own. The inner block ends the QSqlDatabase
  // and QSqlQuery handles before removeDatabase is called, as Qt requires, and only then is the
  // file opened through DatabaseMethods.
  QTemporaryDir support;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tell_writer");
    db.setDatabaseName(support.filePath("ZorData.sqlite"));
    ASSERT_TRUE(db.open());
    QString error;
    ASSERT_TRUE(AtlasSchema::create(db, false, &error)) << error.toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec("INSERT INTO Universal (uID, u48, uLatin, uType) VALUES "
               "(42, 'Femur', 'Os femoris', 8)"));
    db.close();
  }
  QSqlDatabase::removeDatabase("tell_writer");
  ASSERT_TRUE(DatabaseMethods::OpenDatabase(support.path()));

  oneAnaObjRecord record;
  host.record = &record;
  pane->resize(401, 301);
  // Table 8 and record 42 match the uType and uID of the row inserted above, so the lookup for the
  // chosen dot has a row to find.
  auto d = std::make_shared<Dot>(11, 0.25, 0.5, 401, 301, 8, 42);
  pane->AddDot(d);
  pane->chosenDot = d;
  pane->tellMyWindowAnatomyName();
  EXPECT_EQ(record.aoRecordID, 42);
  EXPECT_EQ(record.aoLatin, "Os femoris");
  EXPECT_EQ(host.shownObjects, QList<qint64>({42}));
  EXPECT_EQ(host.informRefreshed, 0);  // no information window is open

  pane->chosenDot = nullptr;
  pane->tellMyWindowAnatomyName();
  // Without a chosen dot the record has to equal a freshly constructed one, so nothing of the
  // femur is left in it, and the window is told -1.
  EXPECT_EQ(record, oneAnaObjRecord());
  EXPECT_EQ(host.shownObjects, QList<qint64>({42, -1}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // The database is closed while its temporary folder still exists; support removes the folder
  // when the test ends.
  DatabaseMethods::CloseDatabase();
}

// ---------------------------------------------------------------- dot size step

namespace {
class SizePane : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    pane->resize(401, 301);
    pane->orientation = 1;
    pane->transparencyDot = 132;
  }
};
}  // namespace

TEST_F(SizePane, StepsFollowTheLadderAndStopAtItsEnds) {
  struct Case {
    int dia, direction, next;
  };
  // A next of 0 means the step is refused. Direction 2 goes down and the other values used here
  // (0, 1, 3, 5) go up. 7 and 37 are the ends of the ladder; 13 is not on it, so it is refused
  // both ways with the message of the end it was heading for.
  const Case cases[] = {{7, 1, 9},   {7, 2, 0},   {9, 2, 7},   {15, 1, 19}, {19, 2, 15},
                        {29, 1, 37}, {37, 1, 0},  {37, 2, 29}, {13, 1, 0},  {13, 2, 0},
                        {15, 3, 19}, {15, 0, 19}, {37, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.dia).arg(c.direction).toStdString());
    pane->aDot.clear();
    TestSupport::ui().messages.clear();
    host.labelsChangedCount = 0;
    auto under = std::make_shared<Dot>(11, 0.25, 0.5, 401, 301, 9, 3);
    auto d = std::make_shared<Dot>(c.dia, 0.25, 0.5, 401, 301, 13, 501);
    pane->AddDot(d);
    pane->AddDot(under);
    pane->chosenDot = under;
    pane->lastChosenRecordID = 3;
    // The count restarts after the dots have been added, so that it covers the step alone.
    host.labelsChangedCount = 0;
    pane->UpDownDotSize(pane->aDot.first(), c.direction);
    if (c.next == 0) {
      const bool up = c.direction != 2;
      EXPECT_EQ(TestSupport::ui().messages,
                QStringList({up ? "Already maximal diameter" : "Already minimal diameter"}));
      EXPECT_EQ(pane->aDot, QList<DotPtr>({d, under}));
      EXPECT_EQ(pane->chosenDot, under);
      EXPECT_EQ(host.labelsChangedCount, 0);
      continue;
    }
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
    ASSERT_EQ(pane->aDot.size(), 2);
    // A step replaces the dot instead of changing it: the new one has a higher idDot and ends the
    // list, with table and record carried over. Its place is 0.25 * 401 = 100.25 and 0.5 * 301 =
    // 150.5, cut to (100, 150). Its grey is 100, although the pane's transparencyDot is 132.
    const DotPtr fresh = pane->aDot.last();
    EXPECT_EQ(pane->aDot.first(), under);
    EXPECT_EQ(fresh->diaDot, c.next);
    EXPECT_GT(fresh->idDot, under->idDot);
    EXPECT_EQ(fresh->table, 13);
    EXPECT_EQ(fresh->recordID, 501);
    EXPECT_EQ(QPoint(fresh->x, fresh->y), QPoint(100, 150));
    EXPECT_TRUE(normalLook(fresh, 100));
    // The choice is cleared although the dot chosen was under, not the one that changed its size.
    EXPECT_EQ(pane->chosenDot, nullptr);
    EXPECT_EQ(pane->lastChosenRecordID, -1);
    EXPECT_EQ(pane->lastChosenTableNum, -1);
    EXPECT_EQ(host.labelsChangedCount, 1);
  }
}

TEST_F(SizePane, AStepTakesTheViewsOrientationAndScaleAtOnce) {
  const QString f = folder("Step");
  markedPicture(1024, 768, {}).save(f + "/p.png");
  open(f);
  pane->aPictInfo[0]->appendDotWithThesePropertiesTo_aDotPI(29, 0.25, 0.75, 0, 0, 8, 4);
  pane->orientation = 6;
  pane->showPicture_indexPriPict();
  ASSERT_EQ(pane->aDot.size(), 1);
  const DotPtr before = pane->aDot[0];
  // The case needs a picture shown smaller than it is. Otherwise a new dot left at its full
  // diameter would look the same as one scaled properly.
  ASSERT_LT(before->scaleDiaDot, before->diaDot);  // the picture is shown scaled down
  pane->UpDownDotSize(before, 2);
  const DotPtr fresh = pane->aDot[0];
  EXPECT_EQ(fresh->diaDot, 23);
  EXPECT_EQ(QPoint(fresh->x, fresh->y),
            PaneGeometry::toPane(6, 0.25, 0.75, pane->width(), pane->height()));
  // As the next rescale would leave it.
  const int scaled = fresh->scaleDiaDot;
  pane->SizeAdjustToPictureAndWindow();
  EXPECT_EQ(fresh->scaleDiaDot, scaled);
  EXPECT_LT(scaled, 23);
}

TEST_F(SizePane, ShiftOnTheChosenDotClearsTheNamesFirst) {
  SpecificMethods::omnipotent = true;
  auto d = std::make_shared<Dot>(15, 0.25, 0.5, 401, 301, 13, 501);
  pane->AddDot(d);
  ASSERT_TRUE(pane->Event_MouseDown(100, 150, Qt::NoModifier));
  ASSERT_EQ(pane->chosenDot, d);
  host.shownObjects.clear();
  // With both modifiers held, Shift wins: 15 grows to 19 and does not shrink. The window gets a
  // single -1, and the press returns false, so no drag begins on the replaced dot.
  EXPECT_FALSE(pane->Event_MouseDown(100, 150, Qt::ShiftModifier | Qt::AltModifier));
  EXPECT_EQ(host.shownObjects, QList<qint64>({-1}));
  EXPECT_EQ(pane->aDot.last()->diaDot, 19);
  EXPECT_EQ(pane->chosenDot, nullptr);
}

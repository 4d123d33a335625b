// Margin names and leader lines over a demo picture in a 1400 x 1000 window: built, switched,
// clicked and recoloured as the main window does it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSqlQuery>

#include "MarginFeatures.h"
#include "MarginFixture.h"
#include "database/SqlStatement.h"
#include "labels/LeaderLineColours.h"

namespace {
// The name the Universal table gives an object in a language, read straight from the table.
QString expectedName(qint64 recordID, int language) {
  // value() counts the columns in this order: 0 is u48, 1 is u24, and 2 to 4 are uSpa24, uJap and
  // uFre24.
  QSqlQuery q =
      SqlStatement("SELECT u48, u24, uSpa24, uJap, uFre24 FROM Universal WHERE uID = ?", {recordID})
          .exec();
  if (!q.next()) return {};
  // English is u24, or the first 24 characters of u48 when u24 is empty.
  const QString english =
      q.value(1).toString().isEmpty() ? q.value(0).toString().left(24) : q.value(1).toString();
  // Languages 1 to 3 sit one column further on, so language 2 reads value(3), which is uJap. An
  // empty entry falls back to English.
  const QString own = language == 0 ? english : q.value(1 + language).toString();
  return own.isEmpty() ? english : own;
}

// A press of the left button on a widget, as the window system delivers it.
void press(QWidget* w, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  // sendEvent runs the handlers before it returns, so a caller can check the outcome at once.
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                   Qt::LeftButton, Qt::LeftButton, keys);
  QCoreApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                 Qt::LeftButton, Qt::NoButton, keys);
  QCoreApplication::sendEvent(w, &up);
}

// Counts the names in both margins by numSlot, because an empty margin set still holds one hidden
// label.
qint64 rowsOf(LabelPlacement& names) {
  return names.leftSlotWorld.numSlot + names.rightSlotWorld.numSlot;
}
}  // namespace

TEST_F(MarginTest, EveryRoutedDotHasOneNameInEachLanguageAndOrientationAndItsLineEndsAtTheDot) {
  const auto [series, index] = ordinaryPicture();
  ASSERT_FALSE(series.isEmpty());
  for (int orientation = 1; orientation <= 8; ++orientation) {
    ASSERT_TRUE(show(series, index, orientation));
    for (int language = 0; language <= 3; ++language) {
      SCOPED_TRACE(testing::Message() << "language " << language << " orientation " << orientation);
      host->language = language;
      ASSERT_TRUE(names->rebuildLabels());
      ASSERT_GT(rowsOf(*names), 0);
      expectSoundNames(*names, pane->geometry());
      int differs = 0;
      for (const SlotWorld* column : {&names->leftSlotWorld, &names->rightSlotWorld}) {
        const Str1Int7Array& t = column->as1i7TxtNowHomeNxNyDxDyID;
        for (qint64 r = 0; r <= t.uBound(); ++r) {
          qint64 recordID = -1;
          // A row carries its dot's ID, not the record ID, so the dot has to be found first; -1
          // remains if none has it.
          for (const DotPtr& d : pane->aDot)
            if (d->idDot == t.get8(r)) recordID = d->recordID;
          EXPECT_EQ(t.get1(r), expectedName(recordID, language));
          EXPECT_FALSE(t.get1(r).isEmpty());
          differs += t.get1(r) != expectedName(recordID, 0);
        }
      }
      // A single name may equal the English one through the fallback, so it is enough that some
      // differ.
      if (language != 0) {
        EXPECT_GT(differs, 0);
      }
    }
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
}

TEST_F(MarginTest, DensePictureLeavesSomeDotsUnnamedAndTheRestSound) {
  const auto [series, index] = densestPicture();
  ASSERT_TRUE(show(series, index));
  // Crowd it further: a band of dots across the middle blocks each other's straight routes.
  const QSize room = pane->size();
  // Two rows of 35 dots, placed as fractions of the pane: k = 36 gives column 1 and row 1, so x =
  // 0.1 + 0.8 / 35 = 0.123 and y = 0.46. All borrow the first dot's record, so their names can be
  // looked up.
  for (int k = 0; k < 70; ++k) {
    auto d = std::make_shared<Dot>(9, 0.1 + 0.8 * (k % 35) / 35.0, 0.45 + 0.01 * (k / 35),
                                   room.width(), room.height(), 7, pane->aDot.first()->recordID);
    pane->aDot.append(d);
  }
  pane->CalcDot_Dtxt_XYFromRelativeXY();
  for (const DotPtr& d : pane->aDot) d->scaleDiaDot = d->diaDot;
  ASSERT_TRUE(names->rebuildLabels());
  int unnamed = 0;
  for (const gDot& g : names->tGr.my_gDot) unnamed += g.directionWent == 0;
  EXPECT_GT(unnamed, 0);
  EXPECT_GT(rowsOf(*names), 20);
  expectSoundNames(*names, pane->geometry());
}

TEST_F(MarginTest, SwitchOffShowsNothingAndOnShowsTheSameNamesWithoutANewBuild) {
  const auto [series, index] = ordinaryPicture();
  ASSERT_TRUE(show(series, index));
  names->cbLabel_Action();
  ASSERT_EQ(names->builds(), 1);
  ASSERT_EQ(names->labelOrientation, 1);
  ASSERT_EQ(host->status, 3);
  // The read count and the first label's address tell a re-showing from a rebuild, which would
  // look the same on screen.
  const qint64 reads = names->nameLookup().reads();
  QLabel* first = names->stLabLeft().member(0);

  host->ticked = false;
  names->cbLabel_Action();
  EXPECT_EQ(host->status, 1);
  for (MarginLabelSet* set : {&names->stLabLeft(), &names->stLabRight()})
    for (int i = 0; i < set->count(); ++i) EXPECT_FALSE(set->member(i)->isVisible());
  for (int i = 0; i < names->lnLabel().count(); ++i)
    EXPECT_FALSE(names->lnLabel().lnLabel(i)->visible);

  host->ticked = true;
  names->cbLabel_Action();
  EXPECT_EQ(names->builds(), 1);
  EXPECT_EQ(names->nameLookup().reads(), reads);
  EXPECT_EQ(names->stLabLeft().member(0), first);
  expectSoundNames(*names, pane->geometry());

  // Turned while off: the next tick builds anew for the new orientation.
  host->ticked = false;
  names->cbLabel_Action();
  // A turn while the names are off builds nothing; it marks them outdated with orientation -1, and
  // the next tick builds for the new one.
  pane->orientation = 2;
  names->afterTurn();
  EXPECT_EQ(names->labelOrientation, -1);
  pane->showPicture_indexPriPict();
  host->ticked = true;
  names->cbLabel_Action();
  EXPECT_EQ(names->builds(), 2);
  EXPECT_EQ(names->labelOrientation, 2);
  expectSoundNames(*names, pane->geometry());
  // The layout pass came before each build and each showing.
  EXPECT_EQ(host->layoutPasses, 5);
}

TEST_F(MarginTest, ASingleNameAndLineAreHiddenAndShownToo) {
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  pane->aDot = {pane->aDot.first()};
  names->cbLabel_Action();
  ASSERT_EQ(rowsOf(*names), 1);
  host->ticked = false;
  names->cbLabel_Action();
  EXPECT_FALSE(names->lnLabel().lnLabel(0)->visible);
  // The lone name may be in either margin; the other margin's first label is hidden anyway, so
  // both can be asked.
  EXPECT_FALSE(names->stLabLeft().member(0)->isVisible() ||
               names->stLabRight().member(0)->isVisible());
  host->ticked = true;
  names->cbLabel_Action();
  EXPECT_TRUE(names->lnLabel().lnLabel(0)->visible);
}

TEST_F(MarginTest, RebuildsReplaceEveryControlAndEraseTwiceLeavesOnlyTheHiddenFirstMembers) {
  const auto [series, index] = densestPicture();
  ASSERT_TRUE(show(series, index));
  ASSERT_TRUE(names->rebuildLabels());
  const qint64 many = rowsOf(*names);
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  names->afterPictureChange();
  // Going from the densest picture to an ordinary one shrinks the sets, so a label or line left
  // from the first build would break the counts in expectSoundNames.
  EXPECT_LT(rowsOf(*names), many);
  expectSoundNames(*names, pane->geometry());
  // The second pass erases what is already erased; member 0 of each set survives both times,
  // hidden, so index 0 stays valid.
  for (int pass = 0; pass < 2; ++pass) {
    names->eraseOutdatedLabelRelatedData();
    EXPECT_EQ(names->stLabLeft().count(), 1);
    EXPECT_EQ(names->stLabRight().count(), 1);
    EXPECT_EQ(names->lnLabel().count(), 1);
    EXPECT_FALSE(names->stLabLeft().member(0)->isVisible());
    EXPECT_FALSE(names->lnLabel().lnLabel(0)->visible);
    EXPECT_EQ(names->lastLineSegmentIndex, 0);
  }
}

TEST_F(MarginTest, ResizeStepsMakeOneRebuild) {
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  names->cbLabel_Action();
  const qint64 before = names->builds();
  const qint64 reads = names->nameLookup().reads();
  // Ten widths from 1300 to 1390, each followed by a layout pass. afterResize just leaves a
  // rebuild pending, so builds() is unchanged when the loop ends.
  for (int step = 0; step < 10; ++step) {
    paneHost.window = QSize(1300 + 10 * step, 950);
    window->resize(paneHost.window);
    host->resizedSpaceForCanvas();
    names->afterResize();
  }
  EXPECT_EQ(names->builds(), before);
  ASSERT_TRUE(names->hasPendingRebuild());
  // The pending rebuild needs the event loop to run; the limit of 5 seconds ends the wait if it
  // does not come.
  QElapsedTimer waited;
  waited.start();
  while (names->builds() == before && waited.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(names->builds(), before + 1);
  EXPECT_EQ(names->nameLookup().reads(), reads);  // names are kept per record
  expectSoundNames(*names, pane->geometry());
}

TEST_F(MarginTest, ClickingANameChoosesItsDot) {
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  window->show();
  names->cbLabel_Action();
  ASSERT_GT(names->rightSlotWorld.numSlot + names->leftSlotWorld.numSlot, 1);
  for (int side = 1; side <= 2; ++side) {
    const SlotWorld& column = side == 1 ? names->leftSlotWorld : names->rightSlotWorld;
    MarginLabelSet& set = side == 1 ? names->stLabLeft() : names->stLabRight();
    // An empty margin still has one label while uBound() is -1, so the second condition skips it.
    for (int i = 0; i < set.count() && i <= column.as1i7TxtNowHomeNxNyDxDyID.uBound(); ++i) {
      press(set.member(i), Qt::ShiftModifier);
      ASSERT_TRUE(pane->chosenDot);
      // Label i belongs to row i of its column, whose get8 is the dot ID. The press must carry the
      // choice through to the pane's last chosen record and table and to the host.
      EXPECT_EQ(pane->chosenDot->idDot, column.as1i7TxtNowHomeNxNyDxDyID.get8(i));
      EXPECT_EQ(pane->lastChosenRecordID, pane->chosenDot->recordID);
      EXPECT_EQ(pane->lastChosenTableNum, pane->chosenDot->table);
      EXPECT_EQ(paneHost.shownObjects.last(), pane->chosenDot->recordID);
    }
  }
  // Clicking the chosen dot's name again keeps it chosen.
  const DotPtr chosen = pane->chosenDot;
  // Pressing a name again is no toggle: the dot stays chosen and its object is displayed once more
  // per press, 2 in all.
  const int shown = paneHost.shownObjects.size();
  press(names->stLabLeft().member(0));
  press(names->stLabLeft().member(0));
  EXPECT_EQ(pane->chosenDot->idDot, names->leftSlotWorld.as1i7TxtNowHomeNxNyDxDyID.get8(0));
  EXPECT_EQ(paneHost.shownObjects.size(), shown + 2);

  // A name whose dot has gone chooses nothing.
  const qint64 goneID = names->rightSlotWorld.as1i7TxtNowHomeNxNyDxDyID.get8(0);
  const DotPtr before = pane->chosenDot;
  // Removing the dot without a rebuild leaves its name in the margin with an ID that no dot has;
  // the press must return false and keep the earlier choice.
  pane->aDot.removeIf([&](const DotPtr& d) { return d->idDot == goneID; });
  EXPECT_FALSE(names->stLabRight_MouseDown(0));
  EXPECT_EQ(pane->chosenDot, before);
  EXPECT_FALSE(names->stLabRight_MouseDown(500));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  (void)chosen;
}

TEST_F(MarginTest, AMissingRecordGivesAnEmptyNameAndOneMessagePerSession) {
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  pane->aDot.first()->recordID = 987654321;
  ASSERT_TRUE(names->rebuildLabels());
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal "
                         "table that had record ID 987654321"}));
  // A second build and a change of language meet the same missing record again; the message count
  // must stay at 1.
  ASSERT_TRUE(names->rebuildLabels());
  host->language = 2;
  ASSERT_TRUE(names->rebuildLabels());
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
  host->language = 7;  // a damaged settings file: every name empty, no message
  ASSERT_TRUE(names->rebuildLabels());
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
  EXPECT_EQ(names->stLabLeft().member(0)->text(), QString());
}

TEST_F(MarginTest, ColourSquaresRecolourTheLinesOfTheirRows) {
  ASSERT_TRUE(show(ordinaryPicture().first, ordinaryPicture().second));
  names->cbLabel_Action();
  // A last index above 2 means at least 4 pieces. A row has at most 3, so there are at least two
  // rows and both squares' colours can occur.
  ASSERT_GT(names->lastLineSegmentIndex, 2);
  auto colours = [&] {
    QList<QRgb> out;
    for (int i = 0; i < names->lnLabel().count(); ++i)
      out.append(names->lnLabel().lnLabel(i)->colour);
    return out;
  };
  const QList<QRgb> start = colours();
  EXPECT_EQ(start.first(), qRgb(0xFF, 0xCC, 0x67));  // row 0: square 2
  EXPECT_TRUE(start.contains(qRgb(0xFF, 0x80, 0x00)));

  // A press with no modifier steps square 1 forward, from FF8000 to 80FF00; Alt further down steps
  // it back.
  EXPECT_FALSE(names->squC_Label1_MouseDown(Qt::NoModifier));
  EXPECT_EQ(host->squareColour(1), qRgb(0x80, 0xFF, 0x00));
  QList<QRgb> expected = start;
  for (QRgb& c : expected)
    if (c == qRgb(0xFF, 0x80, 0x00)) c = qRgb(0x80, 0xFF, 0x00);
  EXPECT_EQ(colours(), expected);

  names->squC_Label1_MouseDown(Qt::AltModifier);
  EXPECT_EQ(colours(), start);

  // A cancelled picker changes nothing; a confirmed one recolours square 2's rows.
  names->squC_Label2_MouseDown(Qt::ShiftModifier);
  EXPECT_EQ(colours(), start);
  host->pickerConfirms = true;
  host->pickerAnswer = qRgb(1, 2, 3);
  names->squC_Label2_MouseDown(Qt::ShiftModifier);
  EXPECT_TRUE(colours().contains(qRgb(1, 2, 3)));
  EXPECT_FALSE(colours().contains(qRgb(0xFF, 0xCC, 0x67)));
  // Matching from the picked colour gives square 1 the fallback of its list.
  names->squC_Label2_MouseDown(Qt::ShiftModifier | Qt::AltModifier);
  // Matching alters the other square; the one pressed keeps its picked colour.
  EXPECT_EQ(host->squareColour(2), qRgb(1, 2, 3));
  EXPECT_EQ(host->squareColour(1), qRgb(0xFF, 0x80, 0x00));
  // The next rebuild draws in the squares' colours.
  names->rebuildLabels();
  EXPECT_EQ(names->lnLabel().lnLabel(0)->colour, qRgb(1, 2, 3));
}

TEST(LeaderLineColours, StepsWrapFallBackAndMatch) {
  using namespace LeaderLineColours;
  struct Case {
    int square;
    QRgb from;
    Action action;
    QRgb to;
  };
  const QRgb picked = qRgb(9, 9, 9);
  // Each square has its own list, which wraps from C477B1 to 334833 for square 1 and from C477B2
  // to 334834 for square 2. A picked colour steps to the fallback, FF8000 or FF8001. matchFor
  // takes the pressed square and answers for the other: square 2 at 6666FE gives square 1 6666FF,
  // while C3686C matches itself.
  const Case cases[] = {
      {1, qRgb(0xC4, 0x77, 0xB1), Action::Forward, qRgb(0x33, 0x48, 0x33)},
      {1, qRgb(0x33, 0x48, 0x33), Action::Backward, qRgb(0xC4, 0x77, 0xB1)},
      {2, qRgb(0xC4, 0x77, 0xB2), Action::Forward, qRgb(0x33, 0x48, 0x34)},
      {2, qRgb(0x33, 0x48, 0x34), Action::Backward, qRgb(0xC4, 0x77, 0xB2)},
      {1, picked, Action::Forward, qRgb(0xFF, 0x80, 0x00)},
      {2, picked, Action::Backward, qRgb(0xFF, 0x80, 0x01)},
      {1, picked, Action::Match, qRgb(0xFF, 0x80, 0x01)},
      {2, picked, Action::Match, qRgb(0xFF, 0x80, 0x00)},
      {1, qRgb(0xC3, 0x68, 0x6C), Action::Match, qRgb(0xC3, 0x68, 0x6C)},
      {2, qRgb(0x66, 0x66, 0xFE), Action::Match, qRgb(0x66, 0x66, 0xFF)},
  };
  for (const Case& c : cases) {
    // Anything but Match goes to step, with -1 unless it is Forward, so a Picker row does not
    // belong in this table.
    const QRgb got = c.action == Action::Match
                         ? matchFor(c.square, c.from)
                         : step(c.square, c.from, c.action == Action::Forward ? 1 : -1);
    EXPECT_EQ(got, c.to) << c.square << " " << std::hex << c.from;
  }
  // Square 2 starts at FFCC67, which is not its fallback FF8001.
  EXPECT_EQ(startColour(1), qRgb(0xFF, 0x80, 0x00));
  EXPECT_EQ(startColour(2), qRgb(0xFF, 0xCC, 0x67));
  // Shift with Alt has a meaning of its own, so the pair has to be recognised before either key
  // alone.
  EXPECT_EQ(actionFor(Qt::ShiftModifier | Qt::AltModifier), Action::Match);
  EXPECT_EQ(actionFor(Qt::ShiftModifier), Action::Picker);
  EXPECT_EQ(actionFor(Qt::AltModifier), Action::Backward);
  EXPECT_EQ(actionFor(Qt::MetaModifier), Action::Backward);
  EXPECT_EQ(actionFor(Qt::ControlModifier), Action::Forward);
}

TEST(LabelControlsVisibility, FollowsTheStateAndThePalette) {
  struct Case {
    qint64 status;
    bool deity;
    bool cb, squares;
    // Empty means no verdict on bbLabel, which differs from false: comparing the optionals tells
    // the two apart.
    std::optional<bool> bb;
  };
  // With deity false, bbLabel stays undecided. With it true, bbLabel is true for status 1 alone,
  // where cbLabel gives way to it. The squares follow status 3 in both cases.
  const Case cases[] = {
      {0, false, false, false, {}},   {1, false, true, false, {}},  {2, false, false, false, {}},
      {3, false, true, true, {}},     {4, false, false, false, {}}, {1, true, false, false, true},
      {2, true, false, false, false}, {3, true, true, true, false}, {4, true, false, false, false},
  };
  for (const Case& c : cases) {
    const auto v = LabelPlacement::checkboxVisibility(c.status, c.deity);
    EXPECT_EQ(v.cbLabel, c.cb) << c.status << c.deity;
    EXPECT_EQ(v.squares, c.squares) << c.status << c.deity;
    EXPECT_EQ(v.bbLabel, c.bb) << c.status << c.deity;
  }
}

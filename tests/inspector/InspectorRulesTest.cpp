// The Inspector's fixed rules, without a window: the body figure's rows, the recent-object
// lists, the text colour cycle and the letters-only key filter.
#include <gtest/gtest.h>

#include "inspector/EfAlphaOnly.h"
#include "inspector/InspectorFigure.h"
#include "inspector/RecentObjects.h"
#include "inspector/TextColorCycle.h"
#include "tables/Str1Int1Array.h"

TEST(InspectorFigure, ClicksGiveBodyAndArmPositionsOrTheWholeCollection) {
  struct Case {
    int x, y, position;
  };
  // The pairs straddle the borders. At row 150, x 185 is body (36) and x 190 is arm (138); at row
  // 380, x 100, 193 and 200 give body, arm and the whole collection. Rows 46 and 47 split
  // positions 9 and 10, and at row 85 the body ends between x 194 and 195.
  const Case cases[] = {
      {100, 3, 0},
      {100, 46, 9},
      {100, 47, 10},
      {100, 300, 64},
      {100, 636, 120},
      {190, 150, 138},
      {185, 150, 36},
      {188, 230, 53},
      {195, 280, 61},
      {193, 380, 190},
      {100, 380, 74},
      {200, 100, 20},
      {200, 380, InspectorFigure::kShowAll},
      {200, 50, InspectorFigure::kShowAll},
      {195, 85, InspectorFigure::kShowAll},
      {194, 85, 17},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InspectorFigure::positionOfClick(c.x, c.y), c.position) << c.x << "," << c.y;
}

// The two directions are not exact inverses: a click at row 3 gives position 0, but position 0
// gives row 7, and 636 gives 120, which gives 635. Rows 100 and 380 do survive the round trip,
// through positions 20 and 190.
TEST(InspectorFigure, PositionsGiveFigureRows) {
  const std::pair<int, int> rows[] = {{45, 185},  {183, 345}, {190, 380}, {120, 635},
                                      {130, 125}, {47, 193},  {0, 7},     {20, 100}};
  for (auto [position, row] : rows)
    EXPECT_EQ(InspectorFigure::location_ReturnY_Pixel(position), row) << position;
  // A position without a boundary yields 0 instead of a row, so 0 has to be read as no line; 130
  // has one at 125.
  EXPECT_EQ(InspectorFigure::pixelBoundary(15), 0);
  EXPECT_EQ(InspectorFigure::pixelBoundary(200), 0);
  EXPECT_EQ(InspectorFigure::pixelBoundary(130), 125);
  // The marker lines cover the arm column only for an extent that ends beyond 130.
  EXPECT_EQ(InspectorFigure::markerLineLeft(130), 818);
  // 130 itself still counts as a body extent here, although the expected() query of
  // InspectorFixture.h treats a clicked position of 130 as one on the arm.
  EXPECT_EQ(InspectorFigure::markerLineLeft(131), 1000);
}

TEST(RecentObjects, RowOneGivesWayAtTheCapAndKnownObjectsStay) {
  Str1Int1Array list;
  for (int id = 1; id <= 12; ++id)
    RecentObjects::record(list, "o" + QString::number(id), id, RecentObjects::kCapCreateDot);
  EXPECT_EQ(list.size(), 12);
  // Objects are recognised by id, not by name: id 5 comes back under a new name, yet row 4 keeps
  // "o5" and nothing moves.
  RecentObjects::record(list, "again", 5, RecentObjects::kCapCreateDot);
  EXPECT_EQ(list.get1(4), "o5");
  EXPECT_EQ(list.size(), 12);
  // The thirteenth object pushes out row 1; row 0 keeps the first object.
  RecentObjects::record(list, "o13", 13, RecentObjects::kCapCreateDot);
  EXPECT_EQ(list.size(), 12);
  // Id 2 sat in row 1 and is gone, so the rows now run 1, 3, 4 up to 13.
  EXPECT_EQ(list.get2(0), 1);
  EXPECT_EQ(list.get2(1), 3);
  EXPECT_EQ(list.get2(11), 13);

  // The other cap is 10 and drops rows the same way. All eleven names are equal, which shows that
  // a repeated name alone does not make an object known.
  Str1Int1Array spot;
  for (int id = 1; id <= 11; ++id)
    RecentObjects::record(spot, "s", id, RecentObjects::kCapDotOnSpot);
  EXPECT_EQ(spot.size(), 10);
  EXPECT_EQ(spot.get2(0), 1);
  EXPECT_EQ(spot.get2(9), 11);
}

TEST(TextColorCycle, StepsBothWaysThroughSixteenColours) {
  EXPECT_EQ(TextColorCycle::next(TextColorCycle::kStart), QColor(0x334833));
  EXPECT_EQ(TextColorCycle::previous(TextColorCycle::kStart), QColor(0xE4CE39));
  QColor forward = TextColorCycle::kStart, backward = TextColorCycle::kStart;
  QList<QRgb> seenForward, seenBackward;
  for (int i = 0; i < 16; ++i) {
    forward = TextColorCycle::next(forward);
    backward = TextColorCycle::previous(backward);
    seenForward << forward.rgb();
    // Prepending turns the backward walk round, leaving the start colour in front, where the
    // forward walk has it last. Moving that one entry to the end lines the two lists up.
    seenBackward.prepend(backward.rgb());
  }
  EXPECT_EQ(forward, TextColorCycle::kStart);
  EXPECT_EQ(backward, TextColorCycle::kStart);
  // The backward walk passes every colour of the forward walk in the opposite order.
  seenBackward.append(seenBackward.takeFirst());
  EXPECT_EQ(seenBackward, seenForward);
  // A colour outside the cycle has no neighbours, so both directions fall back to the same fixed
  // colour.
  EXPECT_EQ(TextColorCycle::next(QColor(0x123456)), QColor(0xFF8000));
  EXPECT_EQ(TextColorCycle::previous(QColor(0x123456)), QColor(0xFF8000));
}

TEST(EfAlphaOnly, TakesLettersAndBackspaceOnly) {
  // The flag is true when the key is swallowed. "[" and "_" lie between "Z" and "a" in ASCII and
  // "{" follows "z", so a single range test from "A" to "z" would fail here.
  const std::pair<QString, bool> keys[] = {{"a", false},
                                           {"Z", false},
                                           {QString(QChar(8)), false},
                                           {"1", true},
                                           {" ", true},
                                           {"-", true},
                                           {"'", true},
                                           {"[", true},
                                           {"_", true},
                                           {"{", true},
                                           {QString::fromUtf8("é"), true},
                                           {"\r", true},
                                           {QString(QChar(0x1C)), true},
                                           {QString(), true},
                                           {QString(QChar(127)), true},
                                           {QString(QChar(128)), false}};
  for (const auto& [key, swallowed] : keys)
    EXPECT_EQ(EfAlphaOnly::Event_KeyDown(key), swallowed) << key.toStdString();
}

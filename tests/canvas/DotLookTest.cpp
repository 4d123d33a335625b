/*
 * Checks that keeping drawn looks for reuse never changes what a dot shows. Each look is a list of
 * drawing steps; it is drawn once with the store emptied before every step, then again with the
 * store filling up, and the pictures must match. The store outlives a single dot, so the tests
 * call forgetStoredLooks() first to be independent of each other. The last two tests cover drawing
 * on a picture that others share and on one whose size does not fit its dot.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "canvas/Dot.h"
#include "support/TestSupport.h"

namespace {
// What the pane shows of a dot: its picture drawn over a busy backdrop.
QImage shownOver(const QImage& dot) {
  // Eight pixels larger than the dot and drawn at (4, 4), so a border of four stays visible on
  // each side.
  QImage backdrop(dot.width() + 8, dot.height() + 8, QImage::Format_RGB32);
  for (int y = 0; y < backdrop.height(); ++y)
    for (int x = 0; x < backdrop.width(); ++x)
      backdrop.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256));
  QPainter p(&backdrop);
  p.drawImage(4, 4, dot);
  return backdrop;
}

using Step = std::function<void(Dot&)>;

struct Look {
  const char* name;
  std::vector<Step> steps;
};

const std::vector<Look>& lookTable() {
  // The steps reused in the table: a chosen look at grey 50 and a normal one at grey 100.
  const Step chosen = [](Dot& d) { d.createChosenPic(50); };
  const Step normal = [](Dot& d) { d.createRoutinePic(100); };
  // Static, because each Case keeps a pointer to its Look and needs the table to stay in place.
  static const std::vector<Look> table = {
      {"as made", {}},
      {"normal grey 0", {[](Dot& d) { d.createRoutinePic(0); }}},
      {"normal grey 200", {[](Dot& d) { d.createRoutinePic(200); }}},
      {"normal grey 245", {[](Dot& d) { d.createRoutinePic(245); }}},
      {"chosen", {chosen}},
      {"chosen grey 0", {[](Dot& d) { d.createChosenPic(0); }}},
      {"chosen, then normal", {chosen, normal}},
      {"scaled down, normal", {[](Dot& d) { d.scaleDiaDot = d.calcScaleDotDia(50); }, normal}},
      {"scaled down, chosen", {[](Dot& d) { d.scaleDiaDot = d.calcScaleDotDia(30); }, chosen}},
      {"one colour for all", {[](Dot& d) { d.fillDot = QColor(12, 200, 99); }, normal}},
      {"one colour for all, chosen", {[](Dot& d) { d.fillDot = QColor(12, 200, 99); }, chosen}},
  };
  return table;
}

struct Case {
  int dia;
  int category;
  const Look* look;
  QImage reference;
};
}  // namespace

TEST(DotLook, DotsSharingALookShowExactlyWhatAFreshDrawingShows) {
  // 8 diameters * 6 categories * 11 looks make 528 cases.
  std::vector<Case> cases;
  for (const int dia : {5, 7, 9, 11, 15, 23, 37, 101})
    for (const int category : {7, 12, 13, 15, 18, -1})
      for (const Look& look : lookTable()) cases.push_back({dia, category, &look, {}});

  // Each step drawn afresh, nothing stored from before.
  for (Case& c : cases) {
    Dot::forgetStoredLooks();
    Dot fresh(c.dia, 0.5, 0.5, 100, 100, c.category, 1);
    for (const Step& step : c.look->steps) {
      // The constructor or the step before may have stored a look, so the store is emptied again
      // before every step.
      Dot::forgetStoredLooks();
      step(fresh);
    }
    // A deep copy, so the reference keeps its pixels whatever is drawn later.
    c.reference = fresh.dotImage->copy();
  }

  // The same again with every look of every case kept, twice over.
  Dot::forgetStoredLooks();
  // The first round meets a store that is still filling; the second finds what the whole first
  // round left in it.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const auto where = [&] {
        return ::testing::Message()
               << c.dia << " category " << c.category << " " << c.look->name << " round " << round;
      };
      Dot again(c.dia, 0.5, 0.5, 100, 100, c.category, 2);
      for (const Step& step : c.look->steps) step(again);
      ASSERT_TRUE(again.dotImage);
      EXPECT_EQ(again.dotImage->format(), c.reference.format()) << where();
      EXPECT_EQ(*again.dotImage, c.reference) << where();
      EXPECT_EQ(shownOver(*again.dotImage), shownOver(c.reference)) << where();
    }
  }
}

TEST(DotLook, DrawingOneDotLeavesOthersOfTheSameLookAlone) {
  Dot::forgetStoredLooks();
  Dot first(15, 0.5, 0.5, 100, 100, 13, 1);
  const QImage normal = first.dotImage->copy();
  Dot second(15, 0.2, 0.2, 100, 100, 13, 2);
  auto twin = std::make_shared<Dot>(0, 0, 0, 0, 0, -1, -1);
  second.copyMeTo(twin.get());

  // Both dots have the same diameter and category, so this drawing must not write into a picture
  // that second or the store still uses.
  first.createChosenPic(50);
  EXPECT_NE(*first.dotImage, normal);
  EXPECT_EQ(*second.dotImage, normal);
  EXPECT_EQ(*Dot(15, 0, 0, 0, 0, 13, 3).dotImage, normal) << "the stored look is untouched";

  // A copy still shares its source's picture, stored look or not.
  twin->scaleDiaDot = 15;
  // The twin took second's picture but kept the placeholder's scaleDiaDot of 5. With 15 set it
  // draws the same chosen look as first, and that shows in second too.
  twin->createChosenPic(50);
  EXPECT_EQ(*second.dotImage, *first.dotImage);
  EXPECT_EQ(*Dot(15, 0, 0, 0, 0, 13, 4).dotImage, normal);
}

TEST(DotLook, PictureOfAnotherSizeIsDrawnOnAndNotStored) {
  Dot::forgetStoredLooks();
  const QImage big = Dot(37, 0, 0, 0, 0, 13, 1).dotImage->copy();

  // Empties the store of the 37 look just made; otherwise made could be served from it and the
  // test would pass even if the odd picture had been stored.
  Dot::forgetStoredLooks();
  // The dot-data copy sets a new diameter and keeps the old picture.
  Dot odd(15, 0, 0, 0, 0, 13, 2);
  // Now the dot's numbers describe a 37 look while its picture stays 15 by 15. Stored under those
  // numbers, that picture would be handed to the next real dot of 37.
  odd.diaDot = 37;
  odd.scaleDiaDot = 37;
  odd.createRoutinePic(100);
  odd.createChosenPic(50);
  EXPECT_EQ(odd.dotImage->size(), QSize(15, 15));

  Dot made(37, 0, 0, 0, 0, 13, 3);
  EXPECT_EQ(*made.dotImage, big);
}

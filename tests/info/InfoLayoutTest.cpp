// Where the information window puts its controls for what an object has linked.
#include <gtest/gtest.h>

#include "info/InfoLayout.h"

namespace {
// One row of the table: what the object has linked, and the layout expected for it. Rectangles are
// x, y, width, height. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct LayoutCase {
  const char* name;
  InfoLayoutInput in;
  // The last three may stay {} when their control is hidden, since they are then not compared.
  // efInfo is compared in every row, so it needs its real rectangle even where the description is
  // hidden.
  QRect efInfo, lbForeign, lbHisPer, note;
  // The rows fill these by position, so a flag added or moved here shifts the meaning of every row
  // below.
  bool efInfoVisible, foreignVisible, hisPerVisible, noteVisible, noInformationText;
};

// Fills InfoLayoutInput by position, so the order must follow that struct's fields. longest is the
// length that decides between the two arrangements: 499 still gives the ordinary one, 500 the one
// for a long biography.
InfoLayoutInput input(bool netbook, int words, int persons, bool anyNote, int longest,
                      bool descEmpty, int windowHeight = 700) {
  return {netbook, words, persons, anyNote, longest, descEmpty, windowHeight};
}

class InfoLayoutTable : public testing::TestWithParam<LayoutCase> {};

// compute() gets its input by value of the row alone and no window is built, so a failure here
// lies in the rules or in the table.
TEST_P(InfoLayoutTable, PlacesTheControls) {
  const LayoutCase& c = GetParam();
  const InfoLayout l = InfoLayoutRules::compute(c.in);
  EXPECT_EQ(l.efInfo, c.efInfo);
  EXPECT_EQ(l.efInfoVisible, c.efInfoVisible);
  EXPECT_EQ(l.foreignVisible, c.foreignVisible);
  EXPECT_EQ(l.hisPerVisible, c.hisPerVisible);
  EXPECT_EQ(l.noteVisible, c.noteVisible);
  EXPECT_EQ(l.noInformationText, c.noInformationText);
  // A hidden list's rectangle is left open; only its flag is fixed.
  if (c.foreignVisible) {
    EXPECT_EQ(l.lbForeign, c.lbForeign);
  }
  if (c.hisPerVisible) {
    EXPECT_EQ(l.lbHisPer, c.lbHisPer);
  }
  if (c.noteVisible) {
    EXPECT_EQ(l.note, c.note);
  }
}

// With nothing linked the description fills the window less 20 above and below: 700 gives 660, 570
// gives 530. With rows it ends at 20 + 444 = 464 and the words start 15 lower, at 479; on a
// netbook it ends at 377 and they start 8 lower, at 385. A long biography shortens it to 225 and
// gives the note the full width of 710. Persons without words then move up to 260, the words'
// place, but in the ordinary arrangement they stay at 582. A missing description hides its box
// only when something is linked; otherwise the box stays for the no-information text.
INSTANTIATE_TEST_SUITE_P(Cases, InfoLayoutTable,
                         testing::Values(LayoutCase{"NothingLinkedWithDescription",
                                                    input(false, 0, 0, false, 0, false, 700),
                                                    {20, 20, 710, 660},
                                                    {},
                                                    {},
                                                    {},
                                                    true,
                                                    false,
                                                    false,
                                                    false,
                                                    false},
                                         LayoutCase{"NothingLinkedNoDescription",
                                                    input(false, 0, 0, false, 0, true, 570),
                                                    {20, 20, 710, 530},
                                                    {},
                                                    {},
                                                    {},
                                                    true,
                                                    false,
                                                    false,
                                                    false,
                                                    true},
                                         LayoutCase{"RowsNoLongBiography",
                                                    input(false, 2, 1, true, 120, false),
                                                    {20, 20, 710, 444},
                                                    {20, 479, 400, 100},
                                                    {20, 582, 400, 100},
                                                    {450, 479, 280, 201},
                                                    true,
                                                    true,
                                                    true,
                                                    true,
                                                    false},
                                         LayoutCase{"RowsAndNoDescriptionHideTheDescription",
                                                    input(false, 0, 2, false, 0, true),
                                                    {20, 20, 710, 444},
                                                    {},
                                                    {20, 582, 400, 100},
                                                    {},
                                                    false,
                                                    false,
                                                    true,
                                                    false,
                                                    false},
                                         LayoutCase{"LongBiographyWithWords",
                                                    input(false, 3, 1, true, 500, false),
                                                    {20, 20, 710, 225},
                                                    {20, 260, 400, 100},
                                                    {20, 361, 400, 100},
                                                    {20, 479, 710, 201},
                                                    true,
                                                    true,
                                                    true,
                                                    true,
                                                    false},
                                         LayoutCase{"LongBiographyNoWords",
                                                    input(false, 0, 1, true, 800, false),
                                                    {20, 20, 710, 225},
                                                    {},
                                                    {20, 260, 400, 100},
                                                    {20, 384, 710, 303},
                                                    true,
                                                    false,
                                                    true,
                                                    true,
                                                    false},
                                         LayoutCase{"BiographyOf499IsNotLong",
                                                    input(false, 0, 1, true, 499, false),
                                                    {20, 20, 710, 444},
                                                    {},
                                                    {20, 582, 400, 100},
                                                    {450, 479, 280, 201},
                                                    true,
                                                    false,
                                                    true,
                                                    true,
                                                    false},
                                         LayoutCase{"NetbookRows",
                                                    input(true, 1, 1, true, 0, false),
                                                    {20, 20, 710, 357},
                                                    {20, 385, 400, 80},
                                                    {20, 467, 400, 80},
                                                    {450, 385, 280, 162},
                                                    true,
                                                    true,
                                                    true,
                                                    true,
                                                    false},
                                         LayoutCase{"NetbookLongBiographyNoWords",
                                                    input(true, 0, 2, true, 600, false),
                                                    {20, 20, 710, 180},
                                                    {},
                                                    {20, 208, 400, 80},
                                                    {20, 308, 710, 243},
                                                    true,
                                                    false,
                                                    true,
                                                    true,
                                                    false}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           // googletest accepts only letters, digits and underscores here and
                           // refuses duplicates; without this function the cases would be
                           // numbered.
                           return std::string(info.param.name);
                         });

// The rows of both lists count together: one word or one person alone keeps the first text, one of
// each does not. The last line checks another flag: with nothing linked and no note, no note text
// is set.
TEST(InfoLayout, FirstTextSurvivesOnlyForASingleRow) {
  EXPECT_TRUE(InfoLayoutRules::compute(input(false, 1, 0, true, 0, false)).firstTextShown);
  EXPECT_TRUE(InfoLayoutRules::compute(input(false, 0, 1, true, 0, false)).firstTextShown);
  EXPECT_FALSE(InfoLayoutRules::compute(input(false, 1, 1, true, 0, false)).firstTextShown);
  EXPECT_FALSE(InfoLayoutRules::compute(input(false, 0, 0, false, 0, false)).noteTextSet);
}
}  // namespace

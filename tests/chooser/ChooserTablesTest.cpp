// The chooser's arithmetic: body figure positions, the match score, the preview's layout and
// fit, the row cells' texts and the provider text.
#include <gtest/gtest.h>

#include "chooser/BodyFigure.h"
#include "chooser/PreviewLayout.h"
#include "chooser/ProviderText.h"
#include "chooser/SeriesListBox.h"
#include "chooser/SeriesRows.h"
#include "chooser/SeriesScore.h"

namespace {

TEST(BodyFigure, PositionsAtTheFiguresPoints) {
  struct Case {
    int x, y, position;
  };
  // The columns meet at x = 190: row 200 is body position 49 at x = 189 but arm position 147 at x
  // = 190. Rows beyond a column's ends are held at its end positions, so body row 700 still gives
  // 120, arm row 10 gives 130 and arm row 500 gives 190.
  const Case cases[] = {{0, 0, 0},       {100, 47, 9},    {100, 48, 10},   {100, 119, 29},
                        {100, 120, 30},  {189, 700, 120}, {100, 625, 120}, {190, 10, 130},
                        {190, 148, 139}, {200, 149, 140}, {237, 324, 179}, {190, 379, 190},
                        {190, 500, 190}, {189, 200, 49},  {190, 200, 147}};
  for (const Case& c : cases)
    EXPECT_EQ(BodyFigure::locationFromXY_Pixel(c.x, c.y), c.position) << c.x << "," << c.y;
}

TEST(BodyFigure, ReverseMappingTableAndInterpolation) {
  // Positions without a boundary of their own give row 0, so a caller can't tell them from a real
  // row 0 by the result alone.
  EXPECT_EQ(BodyFigure::pixelBoundary(125), 0);
  EXPECT_EQ(BodyFigure::pixelBoundary(200), 0);
  // Positions 15 and 35 lie between tens, so their rows are interpolated; the tens in the loop
  // below come straight from the table.
  EXPECT_EQ(BodyFigure::location_ReturnY_Pixel(15), 74);
  EXPECT_EQ(BodyFigure::location_ReturnY_Pixel(35), 145);
  for (int p : {0, 20, 70, 120, 130, 180})
    EXPECT_EQ(BodyFigure::location_ReturnY_Pixel(p), BodyFigure::pixelBoundary(p)) << p;
}

TEST(BodyFigure, RowLimitsOnNormalAndSmallScreens) {
  using BodyFigure::Column;
  // Body rows are held to 7..625 and arm rows to 120..379, in the figure's full-size rows.
  EXPECT_EQ(BodyFigure::limitShownRow(Column::Body, 3, false), 7);
  EXPECT_EQ(BodyFigure::limitShownRow(Column::Body, 700, false), 625);
  EXPECT_EQ(BodyFigure::limitShownRow(Column::Arm, 50, false), 120);
  EXPECT_EQ(BodyFigure::limitShownRow(Column::Arm, 500, false), 379);
  // The small figure is drawn at three quarters: its last body row is 625 * 3 / 4 = 468, and
  // figureRow turns that back into 468 * 4 / 3 = 624, one short of 625 through rounding.
  const int shown = BodyFigure::limitShownRow(Column::Body, 470, true);
  EXPECT_EQ(shown, 468);
  EXPECT_EQ(BodyFigure::figureRow(shown, true), 624);
}

// A row of the list with the cells the score reads.
QStringList row(int up, int dn, const QString& type = "CT", const QString& orient = "Axial",
                int pictures = 20) {
  // The indices are the list's own columns, so the row keeps all 13 cells although only 3 to 7 are
  // filled; in the window, cell 12 holds the score itself.
  QStringList cells(13);
  cells[3] = QString::number(pictures);
  cells[4] = type;
  cells[5] = orient;
  cells[6] = QString::number(up);
  cells[7] = QString::number(dn);
  return cells;
}

TEST(SeriesScore, WorkedExamples) {
  using SeriesScore::Choice;
  using SeriesScore::rsScoreMatch;
  const Choice none;
  // Scores are text padded to three digits because the list orders them as text: unpadded, "99"
  // would rank above "126". With nothing chosen, series nearer the top of the body score higher.
  EXPECT_EQ(rsScoreMatch(row(0, 20), none), "018");
  EXPECT_EQ(rsScoreMatch(row(100, 120), none), "008");
  EXPECT_EQ(rsScoreMatch(row(130, 190), none), "003");

  // A Choice holds the two ends of the range, then the type and the orientation; -1 and 0 mean not
  // chosen. Row 40..60 scores 014 by itself, so the matching orientation adds 200, Coronal adds 20
  // and 2D adds nothing.
  const Choice axial{-1, -1, 0, 1};
  EXPECT_EQ(rsScoreMatch(row(40, 60, "CT", "Axial"), axial), "214");
  EXPECT_EQ(rsScoreMatch(row(40, 60, "CT", "Coronal"), axial), "034");
  EXPECT_EQ(rsScoreMatch(row(40, 60, "CT", "2D"), axial), "014");

  // Over the same 014, the matching type adds 180 and MR, when CT is chosen, still adds 80, while
  // Illustration adds nothing.
  const Choice ct{-1, -1, 1, 0};
  EXPECT_EQ(rsScoreMatch(row(40, 60, "CT"), ct), "194");
  EXPECT_EQ(rsScoreMatch(row(40, 60, "MR"), ct), "094");
  EXPECT_EQ(rsScoreMatch(row(40, 60, "Illustration"), ct), "014");
  // Names compare without letter case.
  EXPECT_EQ(rsScoreMatch(row(40, 60, "Gross Sliced"), Choice{-1, -1, 3, 0}), "194");

  const Choice range{40, 60, 0, 0};
  // A series covering the whole range (068) beats one lying inside it (059). Among those that miss
  // it, the one starting at 61, just past the end, beats the one that stops 20 short.
  EXPECT_EQ(rsScoreMatch(row(30, 70), range), "068");
  EXPECT_EQ(rsScoreMatch(row(0, 20), range), "023");
  EXPECT_EQ(rsScoreMatch(row(61, 70), range), "030");
  EXPECT_EQ(rsScoreMatch(row(45, 55), range), "059");
  EXPECT_EQ(rsScoreMatch(row(60, 80), Choice{60, 80, 0, 0}), "126");
  EXPECT_EQ(rsScoreMatch(row(130, 150), Choice{130, 150, 0, 0}), "154");

  // From 4 to 49 each step to the next square adds 8 or 9 points. Counts 1 and 4 tie at the
  // bottom, and 99 pictures earn no more than 49.
  const int counts[] = {1, 4, 9, 16, 25, 36, 49, 99};
  const char* scores[] = {"051", "051", "060", "068", "076", "085", "093", "093"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(rsScoreMatch(row(30, 70, "CT", "Axial", counts[i]), range), scores[i]) << counts[i];
}

// Reading stops at the first character that can't continue a whole number, and text with no
// leading number counts as 0, so an empty cell is no error.
TEST(SeriesScore, CellTextsReadAsLeadingNumbers) {
  EXPECT_EQ(SeriesScore::valInt(""), 0);
  EXPECT_EQ(SeriesScore::valInt("07"), 7);
  EXPECT_EQ(SeriesScore::valInt("-1"), -1);
  EXPECT_EQ(SeriesScore::valInt("12.9abc"), 12);
  EXPECT_EQ(SeriesScore::valInt("x5"), 0);
}

TEST(PreviewLayout, WidthsForWindowWidths) {
  struct Case {
    int window, left, width, preview;
  };
  // The description ends 20 short of the window's right edge and starts 292 right of the preview's
  // width: at 1000, 246 + 292 = 538 and 1000 - 20 - 538 = 442. Extra width goes to the description
  // until it reaches 600, then to the preview until that reaches 600, then to the description
  // again.
  const Case cases[] = {{1000, 538, 442, 246}, {1042, 538, 484, 246}, {1158, 538, 600, 246},
                        {1159, 539, 600, 247}, {1512, 892, 600, 600}, {1850, 892, 938, 600}};
  for (const Case& c : cases) {
    const PreviewLayout::Widths w = PreviewLayout::forWindowWidth(c.window);
    EXPECT_EQ(w.descriptionLeft, c.left) << c.window;
    EXPECT_EQ(w.descriptionWidth, c.width) << c.window;
    EXPECT_EQ(w.previewWidth, c.preview) << c.window;
  }
}

TEST(PreviewLayout, FitCentresAcrossOrDown) {
  // Tall picture in a wide box: full height, centred across, top 480.
  EXPECT_EQ(PreviewLayout::fit(280, 480, 246, 172, 100, 200),
            QRect(280 + (246 - 86) / 2, 480, 86, 172));
  // Wide picture: full width, centred down, left 280.
  EXPECT_EQ(PreviewLayout::fit(280, 480, 246, 172, 400, 100),
            QRect(280, 480 + (172 - 61) / 2, 246, 61));
  // The box's own proportions fill it.
  EXPECT_EQ(PreviewLayout::fit(280, 480, 246, 172, 492, 344), QRect(280, 480, 246, 172));
  // Rows count from 0, so this is the count halved and rounded down; an even count takes the later
  // of its two middle rows.
  EXPECT_EQ(PreviewLayout::middleRow(1), 0);
  EXPECT_EQ(PreviewLayout::middleRow(2), 1);
  EXPECT_EQ(PreviewLayout::middleRow(3), 1);
  EXPECT_EQ(PreviewLayout::middleRow(4), 2);
}

TEST(SeriesRows, CellTexts) {
  EXPECT_EQ(SeriesRows::rsTypeFromTypeNum(0), "Unspecified");
  EXPECT_EQ(SeriesRows::rsTypeFromTypeNum(7), "Radiography");
  // Numbers past the last name give an empty text rather than failing, so a database row with an
  // unknown type can still be listed.
  EXPECT_EQ(SeriesRows::rsTypeFromTypeNum(8), "");
  EXPECT_EQ(SeriesRows::rsOrientFromOrientNum(5), "3D");
  EXPECT_EQ(SeriesRows::rsOrientFromOrientNum(6), "");
  EXPECT_EQ(SeriesRows::digits(7, 2), "07");
  // The width is a minimum: a longer number keeps all its digits.
  EXPECT_EQ(SeriesRows::digits(150, 2), "150");
  EXPECT_EQ(SeriesRows::digits(5, 3), "005");
  EXPECT_EQ(SeriesRows::providerName("Okonkwe", ""), "Okonkwe");
  EXPECT_EQ(SeriesRows::providerName("", "Lisbeth"), "Lisbeth");
  EXPECT_EQ(SeriesRows::providerName("Valdamir", "Orsola"), "Valdamir, Orsola");
  EXPECT_EQ(SeriesRows::providerName("", ""), "");
}

TEST(SeriesRows, OnlyAnExactPlainNameIsOnDisk) {
  const QStringList existing = {"Arm", "Head_CT", "Leg"};
  EXPECT_EQ(SeriesRows::onDiskIndex("Arm", existing), 0);
  EXPECT_EQ(SeriesRows::onDiskIndex("Leg", existing), 2);
  EXPECT_EQ(SeriesRows::onDiskIndex("head_ct", existing), -1);
  // Each bad name is added to the list before the lookup, so the -1 comes from the form of the
  // name and not from its absence.
  for (const char* bad : {"", ".", "..", "../Arm", "Arm/..", "/etc", "a\\b"})
    EXPECT_EQ(SeriesRows::onDiskIndex(bad, QStringList(existing) << bad), -1) << bad;
}

TEST(SeriesListBox, RowTints) {
  const QColor even(0xFF, 0xFF, 0xF0), odd(0xF0, 0xFF, 0xF0), grey(0x80, 0x80, 0x80);
  EXPECT_EQ(SeriesListBox::cellBackground(0, false, false), even);
  EXPECT_EQ(SeriesListBox::cellBackground(3, false, false), odd);
  EXPECT_EQ(SeriesListBox::cellBackground(3, false, true), grey);
  // The second flag wins over the third: no colour is returned, even where the third alone would
  // give grey.
  EXPECT_FALSE(SeriesListBox::cellBackground(2, true, true).has_value());
}

TEST(ProviderText, PersonAndInstitutionParts) {
  using ProviderText::compose;
  const QString CR = ProviderText::CR;
  struct Case {
    QString L, F, B, expected;
  };
  // With L present, an empty F or B leaves no stray separator. Without L, the space and the CR
  // stay as soon as F or B has text, and only three empty parts give an empty result.
  const Case people[] = {{"L", "F", "B", "F L" + CR + "B"},
                         {"L", "F", "", "F L"},
                         {"L", "", "", "L"},
                         {"L", "", "B", "L" + CR + "B"},
                         {"", "", "", ""},
                         {"", "F", "", "F " + CR},
                         {"", "F", "B", "F " + CR + "B"},
                         {"", "", "B", " " + CR + "B"}};
  for (const Case& c : people)
    EXPECT_EQ(ProviderText::personPart(c.L, c.F, c.B), c.expected)
        << c.L.toStdString() << "|" << c.F.toStdString();
  EXPECT_EQ(ProviderText::institutionPart("N", "D"), "N" + CR + "D");
  EXPECT_EQ(ProviderText::institutionPart("N", ""), "N");
  EXPECT_EQ(ProviderText::institutionPart("", "D"), "D");
  // personPart adds no CR when B is empty, so all three here are put in by compose between person
  // and institution; with no person, the text starts directly with the institution.
  EXPECT_EQ(compose("Rowe", "Ines", "", "Halvering", ""), "Ines Rowe" + CR + CR + CR + "Halvering");
  EXPECT_EQ(compose("", "", "", "Halvering", ""), "Halvering");
  EXPECT_EQ(compose("", "", "", "", ""), "");
}

}  // namespace

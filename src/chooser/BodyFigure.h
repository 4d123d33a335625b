#pragma once

// The body figure of the series chooser (the built-in picture AnatomyFilter, 238 x 638): a body
// column left of x 190 and an arm column from x 190, each read from top to bottom. Positions run
// 0 to 120 down the body and 130 to 190 down the arm.
namespace BodyFigure {

inline constexpr int kArmColumnX = 190;
inline constexpr int kWidth = 238;
inline constexpr int kHeight = 638;
// A small screen shows the figure 478 rows high; a shown row / 0.75 is a row of the full figure.
inline constexpr int kSmallHeight = 478;

enum class Column { Body = 1, Arm = 2 };

inline Column columnAt(int x) { return x < kArmColumnX ? Column::Body : Column::Arm; }

// The body position of a point of the full-size figure (its row limited to the column first).
int locationFromXY_Pixel(int x, int y);
// The row of the full-size figure of a multiple of 10; 0 for any other position.
int pixelBoundary(int position);
// The row of any position, between the rows of the multiples of 10 around it.
int location_ReturnY_Pixel(int position);

// A mouse row limited to the column's rows as shown (small or normal screen).
int limitShownRow(Column column, int y, bool smallScreen);
// The row of the full-size figure that a shown (limited) row stands for.
int figureRow(int shownRow, bool smallScreen);

}  // namespace BodyFigure

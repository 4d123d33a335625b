#pragma once

// The Inspector's body figure (238 x 638 pixels): the body drawn down its left part, the arm
// in a narrow column at its right. Body positions run 0 to 120 down the body and 130 to 190
// down the arm; the same rows turn a click into a position and a position into a figure row.
namespace InspectorFigure {
// What a click in a show-all region gives: the whole collection, not a position.
inline constexpr int kShowAll = -1;

// The body position of a click at (x, y) in figure pixels, or kShowAll when the click lies
// right of the body above or below the arm.
int positionOfClick(int x, int y);
// The figure row of a multiple of 10 from 0 to 190; 0 for any other position.
int pixelBoundary(int position);
// The figure row of any position, between the rows of the multiples of 10 around it.
int location_ReturnY_Pixel(int position);
// The window x at which the lines marking an extent begin: over the arm column only when the
// extent ends beyond position 130, else across the whole figure.
int markerLineLeft(int lowerEnd);
}  // namespace InspectorFigure

#pragma once

#include <QColor>
#include <Qt>

// The two leader-line colour squares: square 1 colours the lines of the odd label rows of a
// margin, square 2 those of the even rows. Each square steps through its own list of eleven
// alternate colours; the two lists hold look-alike colours one apart in the blue byte.
namespace LeaderLineColours {

inline constexpr int kListSize = 11;
// Position 4 of its list: where a colour that is not in the list counts.
inline constexpr int kFallbackPosition = 4;

// What a click on a square does, by the modifier keys held.
enum class Action { Forward, Backward, Picker, Match };

// Shift and Option: match; Shift: picker; Option: backward; neither: forward. Option is the
// Alt key here; Meta stands for it as well, since some desktops take Alt-clicks for themselves.
Action actionFor(Qt::KeyboardModifiers keys);

// The colour at a position (1 to 11) of a square's list.
QRgb entry(int square, int position);
// The position (1 to 11) of a colour in a square's list; 0 when the list lacks it.
int positionOf(int square, QRgb colour);
// The start colour of a square: &hFF8000 for square 1, &hFFCC67 for square 2.
QRgb startColour(int square);
// The next (direction 1) or previous (-1) colour of a square's list, wrapping at the ends; a
// colour the list lacks gives the fallback position's colour.
QRgb step(int square, QRgb colour, int direction);
// The colour the other square takes when this square matches it: the entry at the same
// position of the other square's list.
QRgb matchFor(int thisSquare, QRgb thisColour);

}  // namespace LeaderLineColours

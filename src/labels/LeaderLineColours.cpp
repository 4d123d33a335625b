/*
 * Steps and matches the two squares' colours by their place in a list: positionOf turns a colour
 * into a place counted from 1, and entry turns a place back into a colour. No current colour is
 * kept here, so the caller passes it in each time.
 */
#include "labels/LeaderLineColours.h"

namespace {
constexpr QRgb kLists[2][LeaderLineColours::kListSize] = {
    {0x334833, 0x008080, 0x6666FF, 0xFF8000, 0x80FF00, 0x800080, 0xFFCC66, 0xC3686C, 0xEDDAFE,
     0xFFFF00, 0xC477B1},
    {0x334834, 0x008081, 0x6666FE, 0xFF8001, 0x80FF01, 0x800081, 0xFFCC67, 0xC3686C, 0xEDDAFF,
     0xFFFF01, 0xC477B2},
};

int listOf(int square) { return square == 2 ? 1 : 0; }
}  // namespace

namespace LeaderLineColours {

Action actionFor(Qt::KeyboardModifiers keys) {
  const bool shift = keys & Qt::ShiftModifier;
  const bool option = keys & (Qt::AltModifier | Qt::MetaModifier);
  // Both keys together are tested first, since either single test below would also hold then.
  if (shift && option) return Action::Match;
  if (shift) return Action::Picker;
  if (option) return Action::Backward;
  return Action::Forward;
}

QRgb entry(int square, int position) {
  // The lists hold no alpha, so the opaque byte is added here and in positionOf. Position 0 wraps
  // to the last colour, 12 to the first.
  return 0xFF000000u | kLists[listOf(square)][(position - 1 + kListSize) % kListSize];
}

int positionOf(int square, QRgb colour) {
  for (int p = 0; p < kListSize; ++p)
    if ((0xFF000000u | kLists[listOf(square)][p]) == colour) return p + 1;
  return 0;
}

QRgb startColour(int square) { return square == 2 ? entry(2, 7) : entry(1, 4); }

QRgb step(int square, QRgb colour, int direction) {
  const int here = positionOf(square, colour);
  // A colour from outside the list steps to the fallback position itself.
  if (here == 0) return entry(square, kFallbackPosition);
  const int p = here + (direction < 0 ? -1 : 1);
  return entry(square, p < 1 ? kListSize : (p > kListSize ? 1 : p));
}

QRgb matchFor(int thisSquare, QRgb thisColour) {
  const int here = positionOf(thisSquare, thisColour);
  return entry(thisSquare == 2 ? 1 : 2, here == 0 ? kFallbackPosition : here);
}

}  // namespace LeaderLineColours

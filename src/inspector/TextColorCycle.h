#pragma once

#include <QColor>

// The sixteen colours that the Inspector's text-label swatch steps through.
namespace TextColorCycle {
// The swatch's colour when it opens (the last colour of the cycle).
inline const QColor kStart = QColor(0xCC6600);
// What a colour outside the cycle goes to, either way.
inline const QColor kOutside = QColor(0xFF8000);

// The colour after this one (after the last comes the first).
QColor next(const QColor& colour);
// The colour before this one (before the first comes the last).
QColor previous(const QColor& colour);
}  // namespace TextColorCycle

#pragma once

#include <QVariant>

// What the tables need of a variant: its kind, a three-way comparison and a whole number.
namespace RowVariant {

inline constexpr int kEmpty = 0;
inline constexpr int kInteger = 2;
inline constexpr int kDouble = 5;
inline constexpr int kString = 8;

// 2 for a whole number, 8 for a text, 5 for a real number, 0 for anything else.
int typeCode(const QVariant& value);
// Numbers compare as numbers; anything else compares as text (the system's text comparison).
int compare(const QVariant& a, const QVariant& b);
// The whole-number value: numbers truncated, texts read as decimal (0 when they are not).
qint64 toInt64(const QVariant& value);

}  // namespace RowVariant

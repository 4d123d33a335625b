#pragma once

#include <QString>

namespace StringUtils {
// True for a non-empty text of the digits 0 to 9 only.
bool IsPosInteger(const QString& text);
}  // namespace StringUtils

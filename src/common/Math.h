#pragma once

#include <QtGlobal>

namespace Math {
bool IsEven(qint64 n);
}  // namespace Math

/*
 * Tests parity by a zero remainder, which holds for negative numbers too.
 */
#include "common/Math.h"

bool Math::IsEven(qint64 n) { return n % 2 == 0; }

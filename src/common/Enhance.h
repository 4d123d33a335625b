#pragma once

#include <QtGlobal>

class QWidget;

namespace Enhance {
// The highest index of the control set the control belongs to: the number of controls of
// its window with the same name (letter case ignored) less one; -1 for nil.
// A control without a window raises NilObjectException.
qint64 UBound(const QWidget* control);
}  // namespace Enhance

#pragma once

#include <QString>

// Text and parity tests.
namespace RtrnBoolean {
// True when the text ends with the ending exactly, letter case counting.
bool rbDoesStringEndWith(const QString& text, const QString& ending);
// True when the text begins with the beginning exactly, letter case counting.
bool rbDoesStringStartWith(const QString& text, const QString& beginning);
bool rbIsEven(qint64 n);
}  // namespace RtrnBoolean

#pragma once

#include <QString>
#include <QtGlobal>

// Number masks of the row tables' dumps and displays.
namespace RowFormat {

// "#" digits without a sign; "-#" digits with a leading minus when negative; "-0000#" the same
// with leading zeros to at least five digits. Any other mask renders as "-#".
QString number(qint64 value, const char* mask);

// The values of a row, each rendered with the mask, joined by the separator.
QString joinRow(const qint64* values, int count, const char* mask,
                const QString& separator = QStringLiteral("  "));

}  // namespace RowFormat

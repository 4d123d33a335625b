#pragma once

#include <QString>
#include <QStringList>

// Where and how the row tables write their developer dumps.
namespace TableDump {

// The folder "DeBug" in the current folder, created when missing; empty when there is no
// such folder afterwards.
QString debugFolder();

// Writes the lines, each followed by the end of line, into folder/name, replacing a file of
// that name. Written atomically; throws IOException when the file cannot be written.
void writeLines(const QString& folder, const QString& name, const QStringList& lines);

// The next two-letter tag of a dump series: the first letter moves fastest (Aa, Ba, ... Za,
// Ab, ...), 676 tags before one returns. Both codes start at 0.
QString nextTag(int& upper, int& lower);

}  // namespace TableDump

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

// Stand-ins for the older stamp module's rsAlphaDateTime (styles 4 and 7) and
// rsCorrectFileName, until the common module provides them.
QString stamp(int style);
QString correctFileName(const QString& name, int maxLength);

}  // namespace TableDump

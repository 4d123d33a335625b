#pragma once

#include <QString>

// The developer's trace: time-stamped lines kept in memory and written to a dated text file
// in the folder "PlimtDebug" on the Desktop.
namespace Debug {
// The trace itself; only the two operations below change it.
extern QString DebugInfo;
// Appends one line (time stamp, blank, text, EOL); an empty text adds nothing.
void DebugInfoAddText(const QString& text);
// Writes the trace to a new file and empties it; a trace of white space only writes nothing.
// A failed write keeps the trace for the next write.
void DebugInfoToFile();
}  // namespace Debug

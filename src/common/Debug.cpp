/*
 * Gathers trace lines in one shared string and empties it only once a write to file has succeeded.
 */
#include "common/Debug.h"

#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/RtrnDateString.h"

QString Debug::DebugInfo;

void Debug::DebugInfoAddText(const QString& text) {
  try {
    if (text.isEmpty()) return;
    const QString stamp = RtrnDateString::rsAlphaTime(11);
    DebugInfo += stamp + " " + text + EOL;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Debug", "DebugInfoAddText"));
  }
}

void Debug::DebugInfoToFile() {
  try {
    // Trimming turns a trace of blanks into an empty one before the Desktop folder is created.
    DebugInfo = DebugInfo.trimmed();
    if (DebugInfo.isEmpty()) return;
    const FolderItem folder = FileTools::CreateFolderOnDesktop("PlimtDebug");
    const QString name = RtrnDateString::rsAlphaDateTime(10) + "DebugPlimtInfo";
    // A nil folder makes StringToFileItem report and return false, so the trace is kept.
    if (FileTools::StringToFileItem(DebugInfo, name, folder)) DebugInfo.clear();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Debug", "DebugInfoToFile"));
  }
}

#pragma once

#include <QString>
#include <QStringList>

#include "platform/FileDialogs.h"
#include "platform/UiServices.h"

// Shared by every test program: headless Qt, a temporary home, and recorders in place of
// message boxes, the system log and speech.
namespace TestSupport {
RecordingUiServices& ui();
// The file and folder choosers: `.requests` asked for, `.answer` given back (nil by default).
RecordingFileDialogs& dialogs();
QStringList& log();
QStringList& spoken();
// The temporary home folder of this test run (HOME, XDG folders and Desktop live under it).
QString home();
// Clears the recorders.
void clearRecorders();
}  // namespace TestSupport

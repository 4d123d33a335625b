#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "platform/FileDialogs.h"

class QWidget;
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
// The path of the demo atlas generator built beside the test programs.
QString demoAtlasGenerator();
// The demo atlas of this build of the generator, made once under a lock beside the test programs
// and shared by every test program that reads it. Empty when it cannot be had; then *error says
// why (the generator's output when it failed).
QString demoAtlas(QString* error = nullptr);
// Connects the application's database connection read-only to ZorData.sqlite in folder
// without the atlas check, which refuses a file lacking a table: for what a reader does when its
// query fails. False when it does not open.
bool openDatabaseUnchecked(const QString& folder);
// Runs the event loop until the condition holds; a generous bound only stops a hung test.
bool spinUntil(const std::function<bool()>& done);
// The controls the keyboard focus visits in first's window: first itself, then one per press
// of Tab until the focus comes back to first (at most 60 presses; a null entry where no control
// had the focus). The window is shown and made active first.
QList<QWidget*> tabCycle(QWidget* first);
// Each control's object name, or its class's name where it has none, for messages.
QStringList names(const QList<QWidget*>& controls);
// Messages hard to fit on a screen, each with a name: a short one, one naming a path of
// 4,083 characters in folders of 200, and one of 60 lines.
QList<std::pair<const char*, QString>> messagesHardToFit();
}  // namespace TestSupport

#pragma once

#include <QString>

// Small stand-ins for neighbouring services that start-up calls before those services exist.
namespace StartupStandIns {
// An open-file chooser; the chosen path, or empty text when cancelled.
QString chooseFile(const QString& prompt);
// A folder chooser starting in the named special folder; the chosen path, or empty text.
QString chooseFolder(const QString& specialFolder, const QString& prompt);
// Removes a folder tree without following links; 0, or the first failure's error number.
int RemoveEntireFolder(const QString& folder);
// Opens App::sqlDB read-only on the support folder's database; false after its message.
bool OpenDatabase();
// Writes the debug trace (nothing to write yet).
void DebugInfoToFile();
// The window-state globals start-up sets.
inline int winChoseAnaLeft = 0;
inline bool isNetbook = false;
}  // namespace StartupStandIns

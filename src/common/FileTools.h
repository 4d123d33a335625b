#pragma once

#include <QString>

#include "platform/FolderItem.h"

// Text files, paths, folders and choosers.
namespace FileTools {
// --- Text files and paths ---

// Writes content to a text file in a folder named in words ("Desktop", "Documents", one of
// them + "/" + one folder) or given as a path, with an optional stamp (styles 1 to 13).
void TextToFile(const QString& content, const QString& fileName, const QString& folder,
                int stampStyle);
// Writes content to a text file of that name (".txt" added without an extension) in folder.
// Reports its own failures; the result tells whether the file was written.
bool StringToFileItem(const QString& content, const QString& fileName, const FolderItem& folder);
// The folder of that name on the Desktop, made when missing; nil when it cannot be had.
FolderItem CreateFolderOnDesktop(const QString& name);
// Creates every missing folder of the path, under the user's home folder.
void CreateAllFoldersInPath(const QString& path);
// The path made usable under the user's home folder.
QString rsViablePath(const QString& path);
// The path with a final "/".
QString PathFolderEndSlash(const QString& path);
// True when the proposed file name ends in an extension (a point and two to four characters).
bool rbHasExtension(const QString& proposedName);

// --- Folders, choosers and folder removal ---

// The open-file chooser: typeName "TextThing" filters text files, any other name any file.
FolderItem FolderItemSelect(const QString& prompt, const QString& typeName,
                            const FolderItem& startFolder);
// The select-folder chooser, starting in a special folder named in words.
FolderItem FolderSelect(const QString& specialFolderName, const QString& prompt);
// "ApplicationData", "Desktop", "Documents", "Movies", "Music" or "Pictures"; else the Desktop.
FolderItem rfiSpecialFolder(const QString& specialFolderName);
FolderItem FolderContainingApp();
// Folders nested deeper than this below the one removed are not entered; the removal stops there.
inline constexpr int kMaxRemovalDepth = 128;
// Removes the folder with everything in it, by the names the system gives (any bytes), never
// following a symbolic link. 0 when the folder is gone (or was never there), else the
// error of the first failure; *failedItem then names the item that could not go, readably.
int RemoveEntireFolder(const FolderItem& folder, bool continueOnError,
                       QString* failedItem = nullptr);
// Makes the folder name of the open folder dirFd readable, writable and enterable by its owner,
// without following a link: a copy of the program's own that took a read-only original's
// permissions, before anything in it goes.
void UnlockFolder(int dirFd, const char* name);
// A name's bytes as text: UTF-8 as it stands; any other byte, and each byte of a control
// character (C0, DEL, C1) or a direction formatting character, as \xNN.
QString ReadableName(const QByteArray& bytes);
// The system's words for an error number ("No such file or directory").
QString ErrorText(int errorNumber);
bool rfTwoFolderItemEqual(const FolderItem& a, const FolderItem& b);
// True for an existing file of the registered type "image".
bool rbIsFolderItemImage(const FolderItem& item);
}  // namespace FileTools

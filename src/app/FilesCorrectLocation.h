#pragma once

#include <QString>

// Whether the application and its support files lie where the system expects them, and the
// moves that put a database file or image folder the user located into the support folder.
// A folder item is an absolute path; an empty path is no item.
namespace FilesCorrectLocation {
inline bool isAppCorrectLoc = false;
inline bool isSupportCorrectLoc = false;
inline bool isSQL_CorrectLoc = false;
inline bool isImagesCorrectLoc = false;
inline bool isImagesFolderFull = false;
inline bool isAllTrue = false;
// Set only by the support-files window: the user chose to quit there.
inline bool quitApplication = false;

void FilesAllCorrectLocation();
void DealWithProblems();
void FileToSupportFolder(const QString& f);
void MoveDataSQL_File(const QString& f);
void FolderAndContentsToSupportFolder(const QString& f);
void MoveRar_AzodavFolder(const QString& f);

// Why an item cannot be taken in as the atlas's database or image folder; empty when it can.
// The database must be a regular file (no link) that passes the read-only probe; the image
// folder must be a real folder (no link) holding at least one series folder.
QString databaseFault(const QString& path);
QString imagesFolderFault(const QString& path);
// Locate: moves a located image folder in only when it is sound; otherwise tells why and moves
// nothing.
void LocatedImagesFolder(const QString& f);

// The entries directly inside a folder, files and folders alike, hidden ones included.
int entryCount(const QString& folder);
}  // namespace FilesCorrectLocation

#pragma once

#include <QString>

#include "atlasmove/AtlasFaults.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportPlaces.h"
#include "database/DatabaseMethods.h"

class FolderLock;

// Whether the application and its support files lie where the system expects them, and the
// moves that put a database file or image folder the user located into the support folder.
// A folder item is an absolute path; an empty path is no item.
namespace FilesCorrectLocation {
inline bool isAppCorrectLoc = false;
inline bool isSupportCorrectLoc = false;
// What takes the support folder's name when that is neither a folder nor a link to one ("file",
// "link", "FIFO", "socket" or "device"); else empty. Nothing can be placed into it.
inline QString supportTakenBy;
// The sentence that names it, as takenSentence says it; else empty.
inline QString supportFault;
// The folder start-up could not make on the way to the support folder, and the system's error
// number; else empty and 0. Set by MakeSupportFolder.
inline QString supportUnmadePath;
inline int supportUnmadeError = 0;
inline bool isSQL_CorrectLoc = false;
// ZorData.sqlite in the support folder passes the database check (DatabaseMethods::AtlasFault)
// that a delivery, Locate and the opening make.
inline bool isSQL_Sound = false;
// Why that database does not pass the check, as a clause; else empty.
inline QString sqlFault;
// The journal or log beside that database whose changes stop its reading; else empty.
inline QString sqlChangesWaitIn;
// That database cannot be read only because the path is too long for it to be opened, or
// (isSQL_CorrectLoc false) for the system to look it up at all.
inline bool sqlPathTooLong = false;
inline bool isImagesCorrectLoc = false;
inline bool isImagesFolderFull = false;
inline bool isAllTrue = false;
// Set only by the support-files window: the user chose to quit there.
inline bool quitApplication = false;

// Makes the support folder, and each folder above it that is missing, as start-up does before
// anything looks at it; one there already, or a link to one, is passed. Returns 0, or the error
// of the first folder that could not be made, which supportUnmadePath and supportUnmadeError
// keep for the support-files window.
int MakeSupportFolder(const QString& folder);
void FilesAllCorrectLocation();
void DealWithProblems();
void FileToSupportFolder(const QString& f);
void MoveDataSQL_File(const QString& f);
void FolderAndContentsToSupportFolder(const QString& f);
void MoveRar_AzodavFolder(const QString& f);

// The checks a delivery, Locate and the opening make of a database or a delivered pair.
using AtlasFaults::databaseFault;
using AtlasFaults::deliveryFault;
using AtlasFaults::faultSentence;
using AtlasFaults::lookUpFault;
using AtlasFaults::tooLongToLookUp;
// Why a located folder is no atlas's picture folder; empty when it is. Every entry but hidden
// files must be a real folder holding pictures; with listed (the series the database in use
// lists; nullptr without a readable database) each must be one it lists.
QString locatedImagesFault(const QString& path, const QStringList* listed);
// Locate for the image folder: takes a located picture folder in as Rar_Azodav, keeping a
// replaced one aside; anything else is refused with a message and nothing moves.
void LocatedImagesFolder(const QString& f);
using SupportMove::moveDatabaseInto;
using SupportPlaces::replacedAtlasFolder;

// What stands under path when it is neither a folder nor a link to one, as a noun ("file",
// "link", "FIFO", "socket" or "device"); empty for a folder, a link to one, or nothing there.
// Nothing is opened, so a FIFO never blocks.
QString notFolderNoun(const QString& path);
// The sentence that names what takes path's place, where a folder should be: "<path> is taken
// by a file, not a folder."; empty where notFolderNoun is.
QString takenSentence(const QString& path);

// The entries directly inside a folder, files and folders alike, hidden ones included.
int entryCount(const QString& folder);
}  // namespace FilesCorrectLocation

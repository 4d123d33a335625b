#pragma once

#include <QString>

// The places start-up works with: the user's Application Support folder, the support folder
// named by the application identifier inside it, and the folder that holds the application.
namespace SupportPlaces {
inline constexpr const char* kDatabaseName = "ZorData.sqlite";
inline constexpr const char* kImagesName = "Rar_Azodav";
// How the name of a folder of the support folder that keeps a replaced atlas begins.
inline constexpr const char* kReplacedAtlasPrefix = "Replaced atlas ";
// How the name of a folder of the support folder begins that keeps what a move left when it
// could go neither way.
inline constexpr const char* kUnfinishedPrefix = "Unfinished move ";

// Empty when the platform gives no data location (never a relative or root path).
QString applicationSupport();
// applicationSupport() + "/" + identifier; empty when applicationSupport() is.
QString supportFolder();
QString appFolder();

// Puts the application in another folder (empty text restores the real one). Tests move the
// Application Support folder through XDG_DATA_HOME, so every reader of it agrees.
void setAppFolder(const QString& appFolder);

// A name in folder that begins with prefix, followed by the date and time and, when that is
// taken, a number: "<prefix>2024-05-01 10.30.00 (2)".
QString unusedDatedName(const QString& folder, const char* prefix);
}  // namespace SupportPlaces

#pragma once

#include <QString>
#include <functional>
#include <optional>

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
// How the name of a folder beside the application begins that keeps what stays there of a
// delivery part of which went.
inline constexpr const char* kRestPrefix = "Rest of delivery ";

// Empty when the platform gives no data location (never a relative or root path).
QString applicationSupport();
// applicationSupport() + "/" + identifier; empty when applicationSupport() is.
QString supportFolder();
// The folder that holds the application; empty where the system cannot give its path, as for a
// path of 4,096 bytes or more.
QString appFolder();

// Puts the application in another folder, or, given an empty path, in one whose path the system
// cannot give (none restores the real one). Tests move the Application Support folder through
// XDG_DATA_HOME, so every reader of it agrees.
void setAppFolder(const std::optional<QString>& appFolder);

// The first name in folder that nothing has: nth(1), nth(2), and so on; empty when none below
// 10000 is free.
QString unusedName(const QString& folder, const std::function<QString(int n)>& nth);
// name, then "name (2)", "name (3)" and so on: the visible names of items of the same name.
QString numbered(const QString& name, int n);
// A name in folder that begins with prefix, followed by the date and time and, when that is
// taken, a number: "<prefix>2024-05-01 10.30.00 (2)".
QString unusedDatedName(const QString& folder, const char* prefix);
// A folder "Replaced atlas <date and time>" in the support folder that does not exist yet, where
// a replaced database or image folder is kept.
QString replacedAtlasFolder();

// Where other lies below path, as a relative path ("" for the same item), both taken as they are
// on disk (links resolved); none when path does not hold other.
std::optional<QString> pathWithin(const QString& path, const QString& other);
// True when path names the same item as, or a folder that holds, other.
bool holds(const QString& path, const QString& other);
}  // namespace SupportPlaces

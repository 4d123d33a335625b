#pragma once

#include <QString>

// The platform's special folders, as absolute paths without a trailing slash.
namespace SpecialFolders {
inline constexpr const char* kAppIdentifier = "org.divevazud.DivEvazud";

// The user's Application Support folder (the generic data location).
QString applicationSupport();
// The application's own support folder: applicationSupport() + "/" + identifier.
QString supportFolder();
QString desktop();
QString documents();
QString home();
QString movies();
QString music();
QString pictures();
// The folder that holds the executable.
QString executableFolder();
// Makes a home of the caller's own in an existing folder (Desktop, Documents, the XDG data,
// config, cache and runtime folders) and points HOME and the XDG variables at it, so that a run
// of tests or tools reads and writes nothing of the user's. False when a folder cannot be made.
bool useOwnHome(const QString& home);
}  // namespace SpecialFolders

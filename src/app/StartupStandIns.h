#pragma once

#include <QString>

// Small stand-ins for neighbouring services that start-up calls before those services exist.
namespace StartupStandIns {
// Opens App::sqlDB read-only on the support folder's database; false after its message.
bool OpenDatabase();
}  // namespace StartupStandIns

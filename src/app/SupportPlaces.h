#pragma once

#include <QString>

// The places start-up works with: the user's Application Support folder, the support folder
// named by the application identifier inside it, and the folder that holds the application.
// Tests point them at temporary folders.
namespace SupportPlaces {
inline constexpr const char* kDatabaseName = "ZorData.sqlite";
inline constexpr const char* kImagesName = "Rar_Azodav";
inline constexpr const char* kMemoryName = "ZorMemory";

// Empty when the platform gives no data location (never a relative or root path).
QString applicationSupport();
// applicationSupport() + "/" + identifier; empty when applicationSupport() is.
QString supportFolder();
QString appFolder();

// Replaces the two places (empty texts restore the platform's).
void setOverride(const QString& applicationSupport, const QString& appFolder);
void clearOverride();
}  // namespace SupportPlaces

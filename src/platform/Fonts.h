#pragma once

#include <QFont>
#include <QString>

// Named fonts: "System" is the application's family at pixel size 13, "SmallSystem" at 11.
// A design size N is a pixel size; size 0 means the named font's own size.
namespace Fonts {
QFont system();
QFont smallSystem();
QFont named(const QString& name, int pixelSize = 0, bool bold = false);
}  // namespace Fonts

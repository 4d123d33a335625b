/*
 * Builds fonts from the application's font, sized in pixels. Any name but the two built-in ones is
 * taken as a family.
 */
#include "platform/Fonts.h"

#include <QGuiApplication>

namespace {
QFont base(int pixelSize) {
  QFont f = QGuiApplication::font();
  f.setPixelSize(pixelSize);
  return f;
}
}  // namespace

QFont Fonts::system() { return base(13); }

QFont Fonts::smallSystem() { return base(11); }

QFont Fonts::named(const QString& name, int pixelSize, bool bold) {
  QFont f;
  if (name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0) {
    f = system();
  } else if (name.compare("SmallSystem", Qt::CaseInsensitive) == 0) {
    f = smallSystem();
  } else {
    f = system();
    f.setFamily(name);
  }
  // A positive size replaces the 13 or 11 set above; 0 or less keeps it.
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

#include "atlasmove/SupportPlaces.h"

#include <QDir>

#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"

namespace {
QString overrideApp;
}  // namespace

QString SupportPlaces::applicationSupport() {
  const QString path = SpecialFolders::applicationSupport();
  // A relative or empty location would put the support folder somewhere arbitrary.
  if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) == "/") return {};
  return QDir::cleanPath(path);
}

QString SupportPlaces::supportFolder() {
  const QString root = applicationSupport();
  if (root.isEmpty()) return {};
  return root + "/" + QString::fromLatin1(SpecialFolders::kAppIdentifier);
}

QString SupportPlaces::appFolder() {
  return overrideApp.isEmpty() ? FileTools::FolderContainingApp().nativePath()
                               : QDir::cleanPath(overrideApp);
}

void SupportPlaces::setAppFolder(const QString& appFolder) { overrideApp = appFolder; }

QString SupportPlaces::unusedDatedName(const QString& folder, const char* prefix) {
  const QString base = QString::fromLatin1(prefix) +
                       Clock::now().local.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  QString name = base;
  for (int n = 2; BoundedInput::entryExists(folder + "/" + name) && n < 10000; ++n)
    name = base + " (" + QString::number(n) + ")";
  return name;
}

/*
 * Works out where the support folder and the application folder lie, picks names not yet taken in
 * a folder, and tells whether one path lies inside another. An unusable location comes back as
 * empty text, which callers have to check before they build a path on it. Names are only looked
 * up, not reserved, so a name is free only as of the check.
 */
#include "atlasmove/SupportPlaces.h"

#include <QDir>
#include <filesystem>

#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"

namespace fs = std::filesystem;

namespace {
// Three states: unset asks for the real folder, empty text means there is no application folder,
// and any other text is used once cleaned.
std::optional<QString> overrideApp;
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
  if (!overrideApp) return FileTools::FolderContainingApp().nativePath();
  return overrideApp->isEmpty() ? QString() : QDir::cleanPath(*overrideApp);
}

void SupportPlaces::setAppFolder(const std::optional<QString>& appFolder) {
  overrideApp = appFolder;
}

// Tries nth(1) to nth(9999); empty when all are taken.
QString SupportPlaces::unusedName(const QString& folder, const std::function<QString(int n)>& nth) {
  for (int n = 1; n < 10000; ++n) {
    const QString name = nth(n);
    if (!BoundedInput::entryExists(folder + "/" + name)) return name;
  }
  return {};
}

QString SupportPlaces::numbered(const QString& name, int n) {
  return n == 1 ? name : name + " (" + QString::number(n) + ")";
}

// The time goes down to the second, so a second name within the same second gets " (2)".
QString SupportPlaces::unusedDatedName(const QString& folder, const char* prefix) {
  const QString base = QString::fromLatin1(prefix) +
                       Clock::now().local.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  return unusedName(folder, [&](int n) { return numbered(base, n); });
}

// The prefix has to lead the name: SupportMoveRecord::read refuses an aside folder that does not
// begin with it.
QString SupportPlaces::replacedAtlasFolder() {
  const QString support = supportFolder();
  return support + "/" + unusedDatedName(support, kReplacedAtlasPrefix);
}

// Compares whole parts, not characters: for /a/b, /a/b/c/d gives "c/d", while /a/bc gives nullopt.
// The same folder gives empty text, which still counts as within.
std::optional<QString> SupportPlaces::pathWithin(const QString& path, const QString& other) {
  const fs::path a = MoveSteps::canonicalOf(MoveSteps::pathOf(path));
  const fs::path b = MoveSteps::canonicalOf(MoveSteps::pathOf(other));
  auto bi = b.begin();
  for (const fs::path& part : a) {
    if (part.empty()) continue;  // a trailing separator
    if (bi == b.end() || *bi != part) return std::nullopt;
    ++bi;
  }
  fs::path rest;
  for (; bi != b.end(); ++bi)
    if (!bi->empty()) rest /= *bi;
  return MoveSteps::textOf(rest);
}

// Also true when both are the same folder.
bool SupportPlaces::holds(const QString& path, const QString& other) {
  return pathWithin(path, other).has_value();
}

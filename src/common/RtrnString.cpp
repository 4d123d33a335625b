/*
 * Cleans file names and splits "/" paths purely as text, without looking at the disk. Lengths are
 * counted in characters rather than UTF-16 units, so cutting a name does not halve a surrogate
 * pair. The cleaning rule has no catch of its own; rsCorrectFileName wraps it with one.
 */
#include "common/RtrnString.h"

#include <QStringList>

#include "common/ErrorHandling.h"

QString RtrnString::leftChars(const QString& text, int n) {
  if (n <= 0) return {};
  int units = 0;
  int chars = 0;
  while (units < text.size() && chars < n) {
    // For a letter, a surrogate pair and a letter, n = 2 takes 1 + 2 = 3 units. A high surrogate
    // at the very end counts as one unit, which keeps the index within the text.
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    ++chars;
  }
  return text.left(units);
}

qsizetype RtrnString::charCount(const QString& text) {
  qsizetype chars = text.size();
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
      --chars;
      // Steps over the low half of the pair just counted.
      ++i;
    }
  return chars;
}

QString RtrnString::cleanFileName(const QString& name, int maxLength) {
  QString s = name;
  s.replace(':', '_');
  s.replace('/', '_');
  s.replace(' ', '_');
  return leftChars(s, maxLength);
}

QString RtrnString::rsCorrectFileName(const QString& name, int maxLength) {
  try {
    return cleanFileName(name, maxLength);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::module("RtrnString", "rsCorrectFileName"));
    return {};
  }
}

QString RtrnString::rsOnlyFileName(const QString& path) {
  try {
    // split gives at least one part even for an empty path, so last() has an element to return.
    return path.split('/').last();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("RtrnString", "rsOnlyFileName"));
    return {};
  }
}

QString RtrnString::rsParentFolderPath(const QString& path) {
  try {
    const QStringList parts = path.split('/');
    QString result;
    // The last part is the file name and is left out: "/a//b/c.txt" gives "/a/b/", while "c.txt"
    // alone gives "/".
    for (int i = 0; i < parts.size() - 1; ++i)
      if (!parts[i].isEmpty()) result += "/" + parts[i];
    return result + "/";
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("RtrnString", "rsParentFolderPath"));
    return {};
  }
}

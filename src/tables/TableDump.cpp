/*
 * Finds or creates the dump folder, writes dump files and produces the letter tags that tell dumps
 * apart.
 */
#include "tables/TableDump.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"

QString TableDump::debugFolder() {
  const QString folder = QDir::current().absoluteFilePath(QStringLiteral("DeBug"));
  // The result is ignored because mkdir also fails for an existing folder; the isDir test decides.
  QDir().mkdir(folder);
  return QFileInfo(folder).isDir() ? folder : QString();
}

void TableDump::writeLines(const QString& folder, const QString& name, const QStringList& lines) {
  QSaveFile file(folder + u'/' + name);
  if (!file.open(QIODevice::WriteOnly)) throw IOException(file.errorString());
  QByteArray bytes;
  for (const QString& line : lines) bytes += (line + EOL).toUtf8();
  // A short write throws before commit, so a file already there keeps its old content.
  if (file.write(bytes) != bytes.size() || !file.commit()) throw IOException(file.errorString());
}

QString TableDump::nextTag(int& upper, int& lower) {
  // From 0 and 0 the first tag is Aa; after Za, upper has passed 'Z' and the next is Ab.
  if (upper == 0 || upper > 'Z') {
    upper = 'A';
    ++lower;
    if (lower < 'a' || lower > 'z') lower = 'a';
  }
  const QString tag = QString(QChar(upper)) + QChar(lower);
  ++upper;
  return tag;
}

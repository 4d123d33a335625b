#include "tables/TableDump.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "platform/Clock.h"

QString TableDump::debugFolder() {
  const QString folder = QDir::current().absoluteFilePath(QStringLiteral("DeBug"));
  QDir().mkdir(folder);
  return QFileInfo(folder).isDir() ? folder : QString();
}

void TableDump::writeLines(const QString& folder, const QString& name, const QStringList& lines) {
  QSaveFile file(folder + u'/' + name);
  if (!file.open(QIODevice::WriteOnly)) throw IOException(file.errorString());
  QByteArray bytes;
  for (const QString& line : lines) bytes += (line + EOL).toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit()) throw IOException(file.errorString());
}

QString TableDump::stamp(int style) {
  static int upper = 0;
  static int lower = 0;
  const QDateTime now = Clock::now().local;
  QString text = now.toString(QStringLiteral("yyMMdd_HHmmss"));
  if (style == 7) {
    if (upper == 0) upper = 'A';
    if (lower == 0) lower = 'a';
    if (lower > 'z') lower = 'a', ++upper;
    if (upper > 'Z') upper = 'A', lower = 'a';
    text += QChar(upper);
    text += QChar(lower++);
  }
  return text;
}

QString TableDump::correctFileName(const QString& name, int maxLength) {
  QString clean = name;
  clean.replace(u':', u'_').replace(u'/', u'_').replace(u' ', u'_');
  return clean.left(maxLength);
}

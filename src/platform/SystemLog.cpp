/*
 * Writes lines to the system log and stderr, or to a capture list, under one mutex so that threads
 * take turns.
 */
#include "platform/SystemLog.h"

#include <syslog.h>

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {
QMutex mutex;
QStringList* capture = nullptr;
}  // namespace

void SystemLog::write(const QString& line) {
  QMutexLocker lock(&mutex);
  if (capture) {
    capture->append(line);
    return;
  }
  const QByteArray bytes = line.toUtf8();
  // The fixed format keeps a percent sign in the line from being read as a directive.
  syslog(LOG_ERR, "%s", bytes.constData());
  std::fprintf(stderr, "%s\n", bytes.constData());
}

void SystemLog::setCapture(QStringList* lines) {
  QMutexLocker lock(&mutex);
  capture = lines;
}

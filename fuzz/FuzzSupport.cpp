#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/App.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// Removed as the run ends (libFuzzer ends with exit()).
std::unique_ptr<QTemporaryDir> tempHome;
RecordingUiServices* ui = nullptr;
QStringList logLines;
QStringList spokenTexts;
}  // namespace

void FuzzSupport::init(int* argc, char*** argv) {
  if (tempHome) return;
  // In memory where the system offers it: the readers copy and sync files on every input.
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
  tempHome = std::make_unique<QTemporaryDir>(base + "/divevazud-fuzz-XXXXXX");
  if (!tempHome->isValid()) qFatal("No temporary home folder");
  const QString h = tempHome->path();
  if (!SpecialFolders::useOwnHome(h)) qFatal("No temporary home folder");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object lives for the whole run; a fixed clock keeps every run alike.
  new App(*argc, *argv);
  Clock::setSource([] {
    ClockReading r;
    r.local = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::LocalTime);
    return r;
  });
  ui = new RecordingUiServices;
  UiServices::setInstance(ui);
  SystemLog::setCapture(&logLines);
  Speech::setCapture(&spokenTexts);
}

QString FuzzSupport::home() { return tempHome ? tempHome->path() : QString(); }

void FuzzSupport::clearRecorders() {
  if (ui) ui->clear();
  logLines.clear();
  spokenTexts.clear();
}

QByteArray FuzzSupport::bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

bool FuzzSupport::writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

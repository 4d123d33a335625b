#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTest>
#include <QWidget>

#include "database/DatabaseMethods.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"

namespace {
RecordingUiServices recordingUi;
RecordingFileDialogs recordingDialogs;
QStringList logLines;
QStringList spokenTexts;
}  // namespace

QString testHomePath;

RecordingUiServices& TestSupport::ui() { return recordingUi; }
RecordingFileDialogs& TestSupport::dialogs() { return recordingDialogs; }
QStringList& TestSupport::log() { return logLines; }
QStringList& TestSupport::spoken() { return spokenTexts; }
QString TestSupport::home() { return testHomePath; }

void TestSupport::clearRecorders() {
  recordingUi.clear();
  recordingDialogs.requests.clear();
  recordingDialogs.answer = FolderItem();
  logLines.clear();
  spokenTexts.clear();
}

QString TestSupport::demoAtlasGenerator() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("../tools/make_demo_atlas");
}

QString TestSupport::demoAtlas(QString* error) {
  const QFileInfo generator(demoAtlasGenerator());
  if (!generator.exists()) {
    if (error) *error = "the demo atlas generator is not built";
    return {};
  }
  // Keyed by the generator's build, so a rebuilt generator makes a new atlas.
  const QString key = QString::number(generator.lastModified().toMSecsSinceEpoch()) + "_" +
                      QString::number(generator.size());
  const QDir cache(QCoreApplication::applicationDirPath() + "/demo_atlas_cache");
  cache.mkpath(".");
  QLockFile lock(cache.filePath("lock"));
  lock.setStaleLockTime(0);
  if (!lock.lock()) {
    if (error) *error = "cannot lock the demo atlas cache";
    return {};
  }
  const QString folder = cache.filePath(key);
  if (!QFileInfo::exists(folder + "/made")) {
    for (const QString& old : cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      QDir(cache.filePath(old)).removeRecursively();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Under the thread checker the generator is a tool, not what is checked: its Qt drawing
    // threads must not fail it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TSAN_OPTIONS", env.value("TSAN_OPTIONS") + " report_bugs=0");
    p.setProcessEnvironment(env);
    p.start(generator.filePath(), {folder});
    const bool finished = p.waitForFinished(600000);
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      if (error) *error = "make_demo_atlas failed: " + QString::fromUtf8(p.readAll());
      return {};
    }
    QFile marker(folder + "/made");
    if (!marker.open(QIODevice::WriteOnly)) {
      if (error) *error = "cannot mark the demo atlas as made";
      return {};
    }
  }
  return folder;
}

bool TestSupport::spinUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(60000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

QList<QWidget*> TestSupport::tabCycle(QWidget* first) {
  QWidget* window = first->window();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return {nullptr};
  first->setFocus(Qt::TabFocusReason);
  QList<QWidget*> visited;
  QWidget* at = QApplication::focusWidget();
  for (int presses = 0; presses <= 60; ++presses) {
    visited << at;
    if (!at) break;
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    if (at == first) break;
  }
  return visited;
}

QStringList TestSupport::names(const QList<QWidget*>& controls) {
  QStringList out;
  for (const QWidget* c : controls) {
    if (!c)
      out << QStringLiteral("(none)");
    else if (c->objectName().isEmpty())
      out << QString::fromLatin1(c->metaObject()->className());
    else
      out << c->objectName();
  }
  return out;
}

bool TestSupport::openDatabaseUnchecked(const QString& folder) {
  const QString name = QString::fromLatin1(DatabaseMethods::kConnectionName);
  QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                 : QSqlDatabase::addDatabase("QSQLITE", name);
  db.close();
  db.setDatabaseName(QDir(folder).filePath("ZorData.sqlite"));
  db.setConnectOptions("QSQLITE_OPEN_READONLY");
  return db.open();
}

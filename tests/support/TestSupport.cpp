#include "support/TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
#include <QThread>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <vector>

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

namespace {
// Runs the generator into folder, its output going to the log file; true when it ended well
// within a generous bound. Started with posix_spawn, which the thread checker follows: QProcess
// starts its child by a clone of its own, in the test program's memory, and the calls that child
// makes leave the checker blind to the main thread's locks from then on, so races that are none
// would be reported.
bool runGenerator(const QString& program, const QString& folder, const QString& log,
                  QString* output) {
  // Under the thread checker the generator is a tool, not what is checked: its Qt drawing
  // threads must not fail it.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TSAN_OPTIONS", env.value("TSAN_OPTIONS") + " report_bugs=0");
  // The atlas is the same whichever test program makes it first: drawn offscreen at one pixel
  // per layout pixel, not on the X server or at the scale a program runs on, which change how
  // its text is drawn.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "DISPLAY"})
    env.remove(QString::fromLatin1(name));
  QList<QByteArray> envBytes;
  for (const QString& entry : env.toStringList()) envBytes << entry.toLocal8Bit();
  std::vector<char*> envp;
  for (QByteArray& entry : envBytes) envp.push_back(entry.data());
  envp.push_back(nullptr);
  QByteArray programBytes = QFile::encodeName(program);
  QByteArray folderBytes = QFile::encodeName(folder);
  char* argv[] = {programBytes.data(), folderBytes.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(log).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    *output = QString::fromLocal8Bit(std::strerror(started));
    return false;
  }
  int status = 0;
  QDeadlineTimer bound(600000);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (bound.hasExpired()) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      *output = "did not end";
      return false;
    }
    QThread::msleep(50);
  }
  QFile written(log);
  if (written.open(QIODevice::ReadOnly)) *output = QString::fromUtf8(written.readAll());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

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
    QString output;
    if (!runGenerator(generator.filePath(), folder, cache.filePath("generator.log"), &output)) {
      if (error) *error = "make_demo_atlas failed: " + output;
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

QList<std::pair<const char*, QString>> TestSupport::messagesHardToFit() {
  QString deep = "/home/user";
  for (int n = 0; deep.size() + 201 <= 4083; ++n) deep += "/" + QString(200, QChar('a' + n % 26));
  deep += "/" + QString(4083 - deep.size() - 1, QChar('z'));
  QString lines;
  for (int n = 1; n <= 60; ++n)
    lines += QString("Rar_Azodav/Head_Gross_Sagittal/p%1.jpg stays beside the application.\n")
                 .arg(n, 3, 10, QChar('0'));
  return {
      {"short", "Nothing was moved. The atlas in use stays as it is."},
      {"a path too long",
       "The atlas delivered beside the application was not taken in: " + deep +
           "/ZorData.sqlite cannot be read, as the path is too long for the system to look it "
           "up. Nothing was moved. The atlas in use stays as it is."},
      {"many lines", lines.trimmed()},
  };
}

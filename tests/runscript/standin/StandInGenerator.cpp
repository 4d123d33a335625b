// The demo atlas generator as run.sh runs it, for the tests of run.sh: the generator's real way of
// putting the demo atlas in use, with a small whole atlas (the folder RUNSCRIPT_ATLAS) copied in
// place of the one it draws. Each generation appends its folder to the file RUNSCRIPT_CALLS. With
// RUNSCRIPT_HOLD, the first generation writes the database, makes RUNSCRIPT_HOLD.started and
// waits until RUNSCRIPT_HOLD.release is there before it copies the pictures.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include "DemoInstall.h"

namespace {
bool copyTree(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(path);
    if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target)) return false;
  }
  return true;
}

void holdOnce() {
  const QByteArray hold = qgetenv("RUNSCRIPT_HOLD");
  if (hold.isEmpty() || ::mkdir((hold + ".started").constData(), 0700) != 0) return;
  QDeadlineTimer deadline(180000);
  while (!QFile::exists(QFile::decodeName(hold + ".release")) && !deadline.hasExpired())
    QThread::msleep(100);
}

bool copyAtlas(const QString& folder, QString* error) {
  QFile calls(qEnvironmentVariable("RUNSCRIPT_CALLS"));
  if (calls.open(QIODevice::WriteOnly | QIODevice::Append)) calls.write(folder.toUtf8() + "\n");
  calls.close();
  const QString atlas = qEnvironmentVariable("RUNSCRIPT_ATLAS");
  *error = "the test's atlas could not be copied into " + folder;
  if (!QFile::copy(atlas + "/ZorData.sqlite", folder + "/ZorData.sqlite")) return false;
  holdOnce();
  return copyTree(atlas + "/Rar_Azodav", folder + "/Rar_Azodav");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3 || args[1] != "--install") return 2;
  return DemoInstall::command(args[2], copyAtlas);
}

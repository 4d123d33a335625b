#pragma once

#include <QProcess>
#include <QString>

// A writer of SQLite's own (the sqlite3 program) that runs statements on a database, as another
// program would change it.
namespace SqliteWriter {
// Runs the statements to their end; empty, or what went wrong.
inline QString run(const QString& database, const QString& statements) {
  QProcess p;
  p.start("sqlite3", {database});
  if (!p.waitForStarted()) return "sqlite3 did not start";
  p.write(statements.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) return "sqlite3 did not end";
  return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

// Runs the statements, then kills the writer where they end, as a writer that dies: what it has
// not committed stays in its journal or log. Empty, or what went wrong.
inline QString runKilled(const QString& database, const QString& statements) {
  QProcess p;
  p.start("sqlite3", {database});
  if (!p.waitForStarted()) return "sqlite3 did not start";
  p.write((statements + "\n.shell kill -9 $PPID\n").toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) return "sqlite3 did not end";
  return p.exitStatus() == QProcess::CrashExit
             ? QString()
             : "sqlite3 was not killed: " + QString::fromLocal8Bit(p.readAllStandardError());
}
}  // namespace SqliteWriter

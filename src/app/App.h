#pragma once

#include <QApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class ReadWriteMemory;

// The single application object. Start-up and shut-down live in run() and the open and close
// events; constructing it does nothing else, so tests can make one cheaply.
class App : public QApplication {
  Q_OBJECT
 public:
  App(int& argc, char** argv);
  ~App() override;

  // The framework's current application object as an App (nullptr when it is none).
  static App* instance();

  // Starts the application and runs the event loop; returns the exit code.
  int run();

  // The database file ZorData.sqlite inside appSupportFolder (absolute path); set by
  // DatabaseMethods::OpenDatabase and kept for the run whether or not the file exists.
  QString dbf;
  // The one connection to the anatomy database (named kDatabaseConnection); created new and
  // unconnected by the open event, connected by DatabaseMethods::OpenDatabase, open for the run.
  QSqlDatabase sqlDB;
  // The settings memory; created by the open event after the database has opened.
  std::shared_ptr<ReadWriteMemory> recentMemory;
  // Nothing sets it; the main window would open the series chooser at once when it were true.
  bool altKeyDownWhenOpened = false;

  // Global slots read by the logic-error window.
  bool fGlobalBoolean = false;
  qint64 iGlobalInteger = 0;
  QString sGlobalMessage;
  QString sGlobalWindowTitle;

  // The application-support folder (absolute path), set by the open event.
  QString appSupportFolder;
  // Global slot; empty (no rows) from creation, used by nothing.
  QList<QList<qint64>> aiGlobalMultiDim;

  // The name of sqlDB's connection among Qt's database connections.
  static constexpr const char* kDatabaseConnection = "ZorData";

  // Blocks the calling thread for the given number of milliseconds.
  static void SleepCurrentThread(int milliseconds);
};

#pragma once

#include <QApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "app/DeliveryAhead.h"
#include "common/GlobalSlots.h"

class QWidget;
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

  // Registers the file types, the common ones first; run once before the application object
  // is made. False (after a line on stderr) when a registration failed: the run ends there.
  static bool InitFileTypes();
  // The rest of the start-up sequence: menus, the open event, the main window, the event loop.
  // Returns the exit code.
  int run();

  // What the open event decided: go on to the main window, or end with the exit code.
  struct OpenResult {
    bool completed = false;
    int exitCode = 0;
  };
  // Puts the support files in place, opens the database and reads the settings memory.
  OpenResult Event_Open();
  // Writes the debug trace; runs as the application ends.
  void Event_Close();
  // The quit path that closing the main window runs (the same as File > Quit).
  void QuitFromMainWindow(QWidget* mainWindow);
  // True once the application has been asked to quit.
  bool quitRequested() const { return quitRequested_; }

  // Seams for what start-up reaches that other parts of the system provide.
  struct Hooks {
    // Fills the help dictionary; empty while the application has no built-in help.
    std::function<void()> fillHelpDictionary;
    // Makes and shows the main window (the main window installs it); empty ends the run.
    std::function<QWidget*()> makeMainWindow;
  };
  static Hooks& hooks();

  // The database file ZorData.sqlite inside appSupportFolder (absolute path); set by
  // DatabaseMethods::OpenDatabase and kept for the run whether or not the file exists.
  QString dbf;
  // The one connection to the anatomy database (DatabaseMethods::sqlDB() is the same one);
  // created new and unconnected by the open event, connected by DatabaseMethods::OpenDatabase,
  // open for the run.
  QSqlDatabase sqlDB;
  // The settings memory; created by the open event after the database has opened.
  std::shared_ptr<ReadWriteMemory> recentMemory;
  // Nothing sets it; the main window would open the series chooser at once when it were true.
  bool altKeyDownWhenOpened = false;

  // Global slots read by the logic-error window.
  bool& fGlobalBoolean = GlobalSlots::instance().fGlobalBoolean;
  qint64& iGlobalInteger = GlobalSlots::instance().iGlobalInteger;
  QString& sGlobalMessage = GlobalSlots::instance().sGlobalMessage;
  QString& sGlobalWindowTitle = GlobalSlots::instance().sGlobalWindowTitle;

  // The application-support folder (absolute path), set by the open event.
  QString appSupportFolder;
  // Global slot; empty (no rows) from creation, used by nothing.
  QList<QList<qint64>> aiGlobalMultiDim;

  // The version data. Only the About window reads it (major, minor, and whether Version() is
  // empty).
  static constexpr int MajorVersion = 2;
  static constexpr int MinorVersion = 1;
  static constexpr int BugVersion = 2;
  static constexpr int NonReleaseVersion = 11;
  static constexpr int StageCode = 3;  // final release
  static QString LongVersion();
  static QString ShortVersion() { return {}; }
  static QString PackageInfo() { return QStringLiteral("Pellory"); }
  // The framework's reading of the version data.
  static QString Version() { return ShortVersion(); }
  static QString Description() { return PackageInfo(); }

  // Blocks the calling thread for the given number of milliseconds.
  static void SleepCurrentThread(int milliseconds);

 protected:
  bool event(QEvent* e) override;
  bool notify(QObject* receiver, QEvent* e) override;

 private:
  void dropDatabaseConnection();
  // Settles a move into the support folder that was cut off, and takes in an atlas delivered
  // beside the application (DeliveryIntake), telling the user what became of them; false when
  // half a delivery there ends the start.
  bool settleAndTakeIn();
  bool quitRequested_ = false;
  // Begun as the run starts, taken by the open event.
  DeliveryAhead deliveryAhead_;
};

#include "app/App.h"

#include <QEventLoop>
#include <QFileInfo>
#include <cstdio>

#include "app/AppMenuCommands.h"
#include "app/AppWindows.h"
#include "app/FileTypes.h"
#include "app/FilesCorrectLocation.h"
#include "app/MainMenuBar.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "atlasmove/DeliveryIntake.h"
#include "atlasmove/SupportPlaces.h"
#include "common/AreaFrames.h"
#include "common/Debug.h"
#include "common/ErrorHandling.h"
#include "common/FileTypesCommon.h"
#include "common/GeneralMethods.h"
#include "common/ScreenFit.h"
#include "database/DatabaseMethods.h"
#include "database/SQL_Strings.h"
#include "database/SqliteCompanions.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("DivEvazud");
  setOrganizationDomain("divevazud.org");
  setApplicationVersion(Version());
  installEventFilter(new AreaFrames(this));
  // A box shown while no window is active goes on the screen of the main window, or where it
  // will appear.
  QtUiServices::setBoxArea([] { return AppWindows::openerArea(nullptr); });
  QtUiServices::setBoxFrame([](const QWidget* box) { return ScreenFit::frameOf(box); });
  // Each application object starts with empty global slots.
  GlobalSlots::instance() = GlobalSlots();
  // The series queries rank by this object's settings memory.
  SQL_Strings::setApplicationRecentSource([] {
    App* app = App::instance();
    if (!app || !app->recentMemory) throw NilObjectException("There is no settings memory");
    return app->recentMemory->bestRecent;
  });
}

App::~App() { dropDatabaseConnection(); }

App* App::instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

App::Hooks& App::hooks() {
  static Hooks h;
  return h;
}

QString App::LongVersion() {
  return QStringLiteral("DivEvazud, copyright the DivEvazud authors. All rights reserved.");
}

void App::SleepCurrentThread(int milliseconds) { GeneralMethods::SleepCurrentThread(milliseconds); }

void App::dropDatabaseConnection() {
  if (!sqlDB.isValid()) return;
  const QString name = sqlDB.connectionName();
  sqlDB.close();
  sqlDB = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
}

bool App::event(QEvent* e) {
  if (e->type() == QEvent::Quit) quitRequested_ = true;
  return QApplication::event(e);
}

bool App::notify(QObject* receiver, QEvent* e) {
  // No exception may cross the event loop; what escapes a handler is reported here.
  try {
    return QApplication::notify(receiver, e);
  } catch (RuntimeException& ex) {
    try {
      ErrorHandling::ReportCatch(ex, Location::appEvent("UnhandledException"));
    } catch (...) {
      std::fprintf(stderr, "DivEvazud: unhandled exception: %s\n", ex.what());
    }
  } catch (std::exception& ex) {
    SystemLog::write(QStringLiteral("Exception - App.UnhandledException: ") + ex.what());
  }
  return false;
}

bool App::settleAndTakeIn() {
  DeliveryIntake intake(appSupportFolder, SupportPlaces::appFolder(),
                        [this](const QString& folder, const QStringList& items) {
                          return deliveryAhead_.take(folder, items);
                        });
  // Told once all is done, as what became of a cut move's sources may have changed meanwhile;
  // what was told before a failure is told too.
  const auto show = [&] {
    for (const QString& text : intake.told()) UiServices::instance().messageBox(text);
  };
  bool goOn = false;
  try {
    goOn = intake.run();
  } catch (...) {
    show();
    throw;
  }
  show();
  return goOn;
}

App::OpenResult App::Event_Open() {
  try {
    // 1. The support folder.
    if (appSupportFolder.isEmpty()) {
      const QString folder = SupportPlaces::supportFolder();
      if (folder.isEmpty())
        throw IOException("The user's Application Support folder is not available.");
      appSupportFolder = folder;
      FilesCorrectLocation::MakeSupportFolder(folder);
    }
    // What checks of a database killed before their end left in the temporary folder.
    SqliteCompanions::removeLeftCopies();

    // 3 and 5 to 7. A move cut off is settled, and a delivery beside the application taken in;
    // half a delivery there ends the start.
    // 4. No translocation warning: the platform moves no application at launch.
    // Without a support folder nothing is settled, moved or noted, whatever lies beside the
    // application: the support-files window below says what stands in the folder's way.
    if (QFileInfo(appSupportFolder).isDir() && !settleAndTakeIn()) return {false, 0};

    // 2. The support-file checks, with at most two showings of the support-files window. They
    // run after a delivery beside the application has been taken in, so a first start with the
    // atlas delivered beside the application needs no window.
    FilesCorrectLocation::FilesAllCorrectLocation();
    for (int showing = 0; !FilesCorrectLocation::isAllTrue; ++showing) {
      if (showing == 2) return {false, 0};
      FilesCorrectLocation::DealWithProblems();
      if (FilesCorrectLocation::quitApplication) return {false, 0};
      FilesCorrectLocation::FilesAllCorrectLocation();
    }

    // 8. A new connection, not yet connected.
    dropDatabaseConnection();
    sqlDB = QSqlDatabase::addDatabase("QSQLITE", DatabaseMethods::kConnectionName);

    // 9. The database; on failure it has shown its own message.
    const bool opened = DatabaseMethods::OpenDatabase(appSupportFolder);
    dbf = DatabaseMethods::dbf();

    // 10. The help dictionary.
    if (hooks().fillHelpDictionary) hooks().fillHelpDictionary();

    // 11. The series chooser has no remembered position yet.
    RememberWinInfo::winChoseAnaLeft = -1;

    // 12. A small screen.
    RememberWinInfo::isNetbook = RememberWinInfo::screen0IsNetbook();

    // 13. No database, no start; every file stays where it is.
    if (!opened) return {false, 0};

    // 14. The settings memory.
    recentMemory = std::make_shared<ReadWriteMemory>();
    return {true, 0};
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::appEvent("Open"));
    return {false, 1};
  }
}

void App::Event_Close() {
  try {
    Debug::DebugInfoToFile();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::appEvent("Close"));
  }
}

void App::QuitFromMainWindow(QWidget* mainWindow) {
  // A quit already under way closes the windows itself; its command has run.
  if (quitRequested_) return;
  MenuHandlers::dispatch("FileQuit", mainWindow);
}

bool App::InitFileTypes() {
  try {
    FileTypesCommon::_Initialize();
    FileTypes::_Initialize();
    return true;
  } catch (RuntimeException& e) {
    std::fprintf(stderr, "DivEvazud could not register its file types: %s\n", e.what());
    return false;
  }
}

int App::run() {
  quitRequested_ = false;
  // Made while the menus are built and the support folder is found.
  deliveryAhead_.start(SupportPlaces::appFolder());
  try {
    // The default menu bar, then the application's menu handlers.
    MainMenuBar::instance();
    AppMenuCommands::ApplicationAddMenuHandlers();
    // The open event; a quit there ends the run before any window opens.
    const OpenResult opened = Event_Open();
    deliveryAhead_.forget();
    if (!opened.completed) {
      // A report shown above the support-files window is read before the run ends.
      UiServices::instance().awaitReports();
      // A failure report stays on screen until the user has closed it.
      if (opened.exitCode != 0) {
        auto anyShown = [] {
          for (QWidget* w : topLevelWidgets())
            if (w->isVisible()) return true;
          return false;
        };
        QEventLoop loop;
        while (anyShown()) loop.processEvents(QEventLoop::WaitForMoreEvents);
      }
      Event_Close();
      return opened.exitCode;
    }
    // Late start-up: the main window, which start-up installs before the run.
    if (!hooks().makeMainWindow) throw NilObjectException("There is no main window.");
    QWidget* mainWindow = hooks().makeMainWindow();
    Q_UNUSED(mainWindow);
    const int code = exec();
    // The application ends here, whichever way it was asked to quit.
    Event_Close();
    return code;
  } catch (RuntimeException& e) {
    std::fprintf(stderr, "DivEvazud could not start: %s\n", e.what());
    return 1;
  }
}

#include "app/App.h"

#include <QLabel>
#include <QThread>

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("DivEvazud");
  setOrganizationDomain("divevazud.org");
  setApplicationVersion(DIVEVAZUD_VERSION);
}

App::~App() {
  // The connection lives for the whole run; it is let go only when the application object goes.
  if (sqlDB.isValid()) {
    const QString name = sqlDB.connectionName();
    sqlDB.close();
    sqlDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
}

App* App::instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

void App::SleepCurrentThread(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

int App::run() {
  QLabel placeholder("DivEvazud");
  placeholder.resize(400, 200);
  placeholder.show();
  return exec();
}

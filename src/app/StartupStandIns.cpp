/*
 * Points the application's shared connection at the database file in the support folder, opens it
 * read-only and proves it readable with a query; a missing or unreadable file gives a message and
 * false.
 */
#include "app/StartupStandIns.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "app/App.h"
#include "common/ErrorHandling.h"
#include "platform/UiServices.h"

bool StartupStandIns::OpenDatabase() {
  try {
    App* app = App::instance();
    app->dbf = app->appSupportFolder + "/ZorData.sqlite";
    if (!QFileInfo(app->dbf).isFile()) {
      UiServices::instance().messageBox(
          "A file, ZorData.sqlite is expected to be sitting in the application support folder. "
          "This file is not located so the program will shut down.");
      return false;
    }
    app->sqlDB.setDatabaseName(app->dbf);
    app->sqlDB.setConnectOptions("QSQLITE_OPEN_READONLY");
    bool ok = app->sqlDB.open();
    if (ok) {
      // SQLite can open a file without reading it, so one that is no database is noticed only by
      // this first query.
      QSqlQuery probe(app->sqlDB);
      ok = probe.exec("SELECT count(*) FROM sqlite_master") && probe.next();
      if (!ok) app->sqlDB.close();
    }
    if (!ok)
      UiServices::instance().messageBox(
          "Cannot make sense of the anatomy data file, ZorData.sqlite,  as a database.");
    return ok;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("DatabaseMethods", "OpenDatabase"));
    return false;
  }
}

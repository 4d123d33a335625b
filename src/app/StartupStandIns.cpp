#include "app/StartupStandIns.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>

#include "app/App.h"
#include "common/ErrorHandling.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

QString StartupStandIns::chooseFile(const QString& prompt) {
  QFileDialog dialog(nullptr, prompt, SpecialFolders::documents());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  UiServices::instance().showWindow(&dialog, true);
  return dialog.result() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString StartupStandIns::chooseFolder(const QString& specialFolder, const QString& prompt) {
  const QString start =
      specialFolder == "Desktop" ? SpecialFolders::desktop() : SpecialFolders::home();
  QFileDialog dialog(nullptr, "Folder Chooser", start);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setLabelText(QFileDialog::Accept, "Select");
  dialog.setLabelText(QFileDialog::LookIn, prompt);
  UiServices::instance().showWindow(&dialog, true);
  return dialog.result() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

int StartupStandIns::RemoveEntireFolder(const QString& folder) {
  if (folder.isEmpty()) return 0;
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
  return ec ? ec.value() : 0;
}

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

void StartupStandIns::DebugInfoToFile() {}

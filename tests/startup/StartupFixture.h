#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <functional>

#include "app/App.h"
#include "app/FilesCorrectLocation.h"
#include "app/ReadWriteMemory.h"
#include "app/SupportPlaces.h"
#include "app/winSupportFiles.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

// Recorder that also plays the user in modal windows: each modal showing runs the next action.
class ScriptedUi : public RecordingUiServices {
 public:
  void showWindow(QWidget* window, bool modal) override {
    RecordingUiServices::showWindow(window, modal);
    if (auto* support = qobject_cast<winSupportFiles*>(window)) {
      titles.append(support->labTitle->text());
      locateShown.append(!support->pbLocateSomething->isHidden());
      if (!onSupportWindow.isEmpty()) onSupportWindow.takeFirst()(support);
    }
  }
  QList<std::function<void(winSupportFiles*)>> onSupportWindow;
  QStringList titles;
  QList<bool> locateShown;
};

// Temporary Application Support and application folders, with the start-up state reset.
class StartupFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // As at start-up, the file types are registered before anything else runs.
    ASSERT_TRUE(App::InitFileTypes());
    root = tmp.path();
    QDir(root).mkpath("data");
    QDir(root).mkpath("app");
    savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    SupportPlaces::setAppFolder(root + "/app");
    support = root + "/data/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app";
    UiServices::setInstance(&ui);
    App* app = App::instance();
    app->appSupportFolder.clear();
    app->dbf.clear();
    if (app->sqlDB.isValid()) app->sqlDB.close();
    FilesCorrectLocation::quitApplication = false;
    FilesCorrectLocation::isAllTrue = false;
  }
  void TearDown() override {
    UiServices::setInstance(&TestSupport::ui());
    SupportPlaces::setAppFolder({});
    qputenv("XDG_DATA_HOME", savedDataHome);
    App* app = App::instance();
    if (app->sqlDB.isValid()) app->sqlDB.close();
    app->appSupportFolder.clear();
  }

 public:
  // A small SQLite atlas database with the two tables every reader needs.
  static void makeDatabase(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("CREATE TABLE FolderInfo (fdID INTEGER PRIMARY KEY, fdName TEXT)"));
      ASSERT_TRUE(q.exec("CREATE TABLE Universal (uID INTEGER PRIMARY KEY, u48 TEXT)"));
      ASSERT_TRUE(q.exec("INSERT INTO Universal VALUES (1, 'Biceps brachii')"));
      db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
  }
  // An image folder with n series folders.
  static void makeImages(const QString& path, int n) {
    QDir().mkpath(path);
    for (int i = 0; i < n; ++i) QDir(path).mkpath(QString("Series%1").arg(i, 2, 10, QChar('0')));
  }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A settings memory file in the support folder, written by the settings memory itself.
  static void makeMemory(qint64 language) {
    ReadWriteMemory memory;
    memory.languageChosen = language;
    memory.saveMemory();
  }
  // A complete atlas in a folder: the database and an image folder of 32 series.
  static void makeAtlas(const QString& folder) {
    QDir().mkpath(folder);
    makeDatabase(folder + "/ZorData.sqlite");
    makeImages(folder + "/Rar_Azodav", 32);
  }

 protected:
  QTemporaryDir tmp;
  QString root;
  QString support;
  QString appFolder;
  QByteArray savedDataHome;
  ScriptedUi ui;
};

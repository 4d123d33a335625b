#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "InstallWindows.h"
#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "canvas/AnaCanvas.h"
#include "canvas/Dot.h"
#include "canvas/PictureCache.h"
#include "chooser/LinkLabel.h"
#include "chooser/SeriesListBox.h"
#include "common/Dp.h"
#include "database/DatabaseMethods.h"
#include "database/SpecificMethods.h"
#include "mainwindow/winDeity.h"
#include "platform/Keyboard.h"
#include "support/TestSupport.h"

// The demo atlas in a support folder of the test's own, its database a copy the test changes
// (texts put in by the test: markup, huge texts) through a second connection before start()
// opens it, installs every window and opens the main window, as the viewer runs them.
class AtlasTextsTest : public testing::Test {
 public:
  static constexpr const char* kSeries = "Head_CT_Axial";

  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    ASSERT_TRUE(support.isValid());
    const QString db = support.filePath("ZorData.sqlite");
    ASSERT_TRUE(QFile::copy(atlas + "/ZorData.sqlite", db));
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir(support.path()).mkpath("Rar_Azodav");
    const QDir images(atlas + "/Rar_Azodav");
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      ASSERT_TRUE(QFile::link(images.filePath(name), support.filePath("Rar_Azodav/" + name)));
    {
      QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", kEditor);
      side.setDatabaseName(db);
      ASSERT_TRUE(side.open());
    }
  }

  // After the test's changes to the database (the viewer takes it as never changing): opens
  // it as the viewer does, installs every window and opens the main window.
  void start() {
    firstObject();
    QSqlDatabase::database(kEditor).close();
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(support.path()));
    App* app = App::instance();
    app->appSupportFolder = support.path();
    app->recentMemory = std::make_shared<ReadWriteMemory>();
    app->recentMemory->languageChosen = 0;
    RememberWinInfo::isNetbook = false;
    RememberWinInfo::winChoseAnaLeft = -1;
    Dp::labelStatus = 0;
    Keyboard::setForTests(Qt::NoModifier);
    AppWindows::hooks() = AppWindows();
    installWindows();
    main = winSeeAna::instance();
    TestSupport::clearRecorders();
  }

  void TearDown() override {
    if (winChooseAna* c = winChooseAna::existing()) {
      c->previewLoader().waitForIdle();
      c->close();
    }
    if (winInform::exists()) winInform::instance()->close();
    if (winTerAna::exists()) winTerAna::instance()->close();
    if (winAboutBox::exists()) winAboutBox::instance()->close();
    if (Inspector* i = Inspector::exists()) i->close();
    if (winDeity* d = winDeity::existing()) d->close();
    if (main) {
      main->endThumbnails(-1);
      main->myAnatomyCanvas->pictureCache().waitForIdle();
      delete main;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppWindows::hooks() = AppWindows();
    App::hooks().makeMainWindow = nullptr;
    App* app = App::instance();
    app->recentMemory.reset();
    app->appSupportFolder.clear();
    SpecificMethods::omnipotent = false;
    Keyboard::reset();
    DatabaseMethods::CloseDatabase();
    QSqlDatabase::removeDatabase(kEditor);
  }

  // Runs a statement on the test's own connection to the atlas's database.
  void edit(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(QSqlDatabase::database(kEditor));
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values) q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
  }

  // The chooser open with the series' row chosen, as a click on the row leaves it.
  winChooseAna* chooseSeriesRow() {
    winChooseAna* c = winChooseAna::instance();
    for (int r = 0; r < c->lbFolder->rowCount(); ++r)
      if (c->lbFolder->cell(r, 2) == kSeries) c->lbFolder->setListIndex(r);
    c->previewLoader().waitForIdle();
    QCoreApplication::processEvents();
    return c;
  }

  // The series opened through the chooser's View button, and a dot of the object chosen.
  void openSeriesAndChoose(qint64 objectID) {
    chooseSeriesRow()->pbViewFolder->click();
    QCoreApplication::processEvents();
    main->myAnatomyCanvas->chosenDot = std::make_shared<Dot>(9, 0.5, 0.5, 100, 100, 7, objectID);
    main->showChosenObject(objectID);
  }

  // The first object of the atlas.
  qint64 firstObject() {
    if (first_ < 0) {
      QSqlQuery q(QSqlDatabase::database(kEditor));
      q.exec("SELECT uID FROM Universal ORDER BY uID LIMIT 1");
      if (q.next()) first_ = q.value(0).toLongLong();
    }
    return first_;
  }

  static constexpr const char* kEditor = "atlas_texts_editor";
  QString atlas;
  QTemporaryDir support;
  winSeeAna* main = nullptr;

 private:
  qint64 first_ = -1;
};

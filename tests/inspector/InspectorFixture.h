#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "app/AppWindows.h"
#include "canvas/PictureCache.h"
#include "database/DatabaseMethods.h"
#include "inspector/AnaListBox.h"
#include "inspector/Inspector.h"
#include "series/PaneFixture.h"
#include "support/TestSupport.h"

// An open Inspector on the demo atlas, its main window's image pane a pane of the test's own
// (no picture until showDemoPicture), and a second read-only connection that says what the
// lists should hold.
class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kExpect);
      db.setDatabaseName(atlas + "/ZorData.sqlite");
      db.setConnectOptions("QSQLITE_OPEN_READONLY");
      ASSERT_TRUE(db.open());
    }
    Dp::labelStatus = 1;
    SpecificMethods::omnipotent = true;
    pane = std::make_unique<AnaCanvas>(&host);
    host.pane = pane.get();
    AppWindows& h = AppWindows::hooks();
    h.mainCanvas = [this] { return pane.get(); };
    h.showNewDotName = [this](const QString& name) { namesShown << name; };
    h.inspectorClosed = [this] { ++closed; };
    Inspector::install();
    w = Inspector::instance();
  }

  void TearDown() override {
    closeInspector();
    AppWindows& h = AppWindows::hooks();
    h.mainCanvas = {};
    h.showNewDotName = {};
    h.inspectorClosed = {};
    h.showInspector = {};
    h.inspectorExists = {};
    h.inspectorPressCreateDot = {};
    h.inspectorPressCreateDotOldSpot = {};
    if (pane) pane->pictureCache().waitForIdle();
    host.pane = nullptr;
    pane.reset();
    SpecificMethods::omnipotent = false;
    QSqlDatabase::removeDatabase(kExpect);
    DatabaseMethods::CloseDatabase();
  }

  static void closeInspector() {
    if (Inspector* open = Inspector::exists()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A copy of the first demo series, its first picture shown in the pane; returns its folder.
  QString showDemoPicture() {
    const QDir images(atlas + "/Rar_Azodav");
    const QString name = images.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).first();
    const QString copy = dir.path() + "/" + name;
    QDir().mkpath(copy);
    for (const QFileInfo& f : QDir(images.filePath(name)).entryInfoList(QDir::Files))
      QFile::copy(f.absoluteFilePath(), copy + "/" + f.fileName());
    pane->acFolderItem = copy;
    pane->FindAndOrderPictInfo();
    pane->orientation = 1;
    pane->clearAwayDots();
    pane->establishPrimaryPicture_ac();
    pane->SizeAdjustToPictureAndWindow();
    pane->CreateScaledPict();
    return copy;
  }

  // What the database holds for a category (uID, u48), in the order it returns them: the
  // rarities listed, and when a position is given, the objects whose extent covers it.
  QStringList expected(int category, const QList<int>& rarities, int position = -1) const {
    QString sql = "SELECT uID, u48 FROM Universal WHERE uType = " + QString::number(category);
    QStringList r;
    for (int x : rarities) r << QString::number(x);
    sql += " AND uRarity IN (" + r.join(',') + ")";
    const QString p = QString::number(position);
    if (position >= 130)
      sql += " AND uUp <= " + p + " AND uDn >= " + p + " AND (uUp <= 40 OR uUp >= 130)";
    else if (position >= 0)
      sql += " AND uUp <= " + p + " AND uDn >= " + p + " AND uDn < 130";
    QSqlQuery q(QSqlDatabase::database(kExpect));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList out;
    while (q.next()) out << q.value(0).toString() + "|" + q.value(1).toString();
    return out;
  }

  // A list's rows as "id|name".
  static QStringList rows(const AnaListBox* list) {
    QStringList out;
    for (int i = 0; i < list->RowCount(); ++i) out << list->Cell(i, 0) + "|" + list->Cell(i, 1);
    return out;
  }

  // The first object of a category matching a condition on Universal (its row in the list
  // that shows it is found by id).
  qint64 objectWhere(const QString& condition) const {
    QSqlQuery q(QSqlDatabase::database(kExpect));
    EXPECT_TRUE(q.exec("SELECT uID FROM Universal WHERE " + condition + " ORDER BY uID"));
    return q.next() ? q.value(0).toLongLong() : -1;
  }

  static int rowOf(const AnaListBox* list, qint64 id) {
    for (int i = 0; i < list->RowCount(); ++i)
      if (list->Cell(i, 0) == QString::number(id)) return i;
    return -1;
  }

  static constexpr const char* kExpect = "inspector_expect";
  QString atlas;
  QTemporaryDir dir;
  FakeHost host;
  std::unique_ptr<AnaCanvas> pane;
  Inspector* w = nullptr;
  QStringList namesShown;
  int closed = 0;
};

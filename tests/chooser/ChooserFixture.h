#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "chooser/PreviewLoader.h"
#include "chooser/SeriesListBox.h"
#include "chooser/winChooseAna.h"
#include "database/DatabaseMethods.h"
#include "support/TestSupport.h"

// The demo atlas in a support folder of the test's own, with one series folder left out of
// Rar_Azodav (listed but not on disk), and the settings memory's recent list set by the test.
class ChooserTest : public testing::Test {
 protected:
  static constexpr const char* kMissing = "Neck_Unsorted";

  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    ASSERT_TRUE(support.isValid());
    QDir(support.path()).mkpath("Rar_Azodav");
    ASSERT_TRUE(QFile::link(atlas + "/ZorData.sqlite", support.filePath("ZorData.sqlite")));
    const QDir images(atlas + "/Rar_Azodav");
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (name == kMissing) continue;
      ASSERT_TRUE(QFile::link(images.filePath(name), support.filePath("Rar_Azodav/" + name)));
    }
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(support.path()));
    app()->appSupportFolder = support.path();
    app()->recentMemory = std::make_shared<ReadWriteMemory>();
    app()->recentMemory->bestRecent.clear();
    resetRemembered();
    AppWindows::hooks() = AppWindows();
    winChooseAna::install();
    TestSupport::clearRecorders();
  }

  void TearDown() override {
    closeChooser();
    AppWindows::hooks() = AppWindows();
    resetRemembered();
    app()->recentMemory.reset();
    app()->appSupportFolder.clear();
    DatabaseMethods::CloseDatabase();
  }

  static App* app() { return App::instance(); }

  static void resetRemembered() {
    RememberWinInfo::winChoose_cbRecent = false;
    RememberWinInfo::winChoose_cbCT = false;
    RememberWinInfo::winChoose_cbMR = false;
    RememberWinInfo::isNetbook = false;
    RememberWinInfo::winChoseAnaLeft = -1;
  }

  static void closeChooser() {
    if (winChooseAna* w = winChooseAna::existing()) {
      w->previewLoader().waitForIdle();
      w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Waits for the preview's decode and delivers its answer.
  static void settlePreview(winChooseAna* w) {
    w->previewLoader().waitForIdle();
    QCoreApplication::processEvents();
  }

  // A left-button press or release at a point of the widget.
  static void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static void click(QWidget* w) {
    mouse(w, QEvent::MouseButtonPress, QPoint(2, 2));
    mouse(w, QEvent::MouseButtonRelease, QPoint(2, 2));
  }

  // Series ids of the list, in list order.
  static QList<qint64> listedIds(const winChooseAna* w) {
    QList<qint64> ids;
    for (int r = 0; r < w->lbFolder->rowCount(); ++r) ids << w->lbFolder->cell(r, 0).toLongLong();
    return ids;
  }

  // The row of the series with that folder name, or -1.
  static int rowOf(const winChooseAna* w, const QString& folder) {
    for (int r = 0; r < w->lbFolder->rowCount(); ++r)
      if (w->lbFolder->cell(r, 2) == folder) return r;
    return -1;
  }

  QString atlas;
  QTemporaryDir support;
};

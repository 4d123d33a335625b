// Every demo series carries its dot-data file, written by the system's own writer: it reads
// back whole, names objects of the atlas, and an export after the import gives the same store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "PaneFixture.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/PictureCache.h"
#include "support/TestSupport.h"

namespace {}  // namespace

TEST_F(PaneTest, EveryDemoSeriesHasADotDataFileThatReadsBackWhole) {
  QString why;
  const QString atlas = TestSupport::demoAtlas(&why);
  ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
  // Maps each object's uID to its uType, against which every dot's recordID and table are checked
  // below.
  QHash<qint64, int> categories;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "demo_dots");
    db.setDatabaseName(atlas + "/ZorData.sqlite");
    // Read-only, so the test cannot alter the demo atlas.
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT uID, uType FROM Universal"));
    while (q.next()) categories.insert(q.value(0).toLongLong(), q.value(1).toInt());
  }
  // Must come after the block above: Qt wants the QSqlDatabase and QSqlQuery objects gone before
  // their connection is removed.
  QSqlDatabase::removeDatabase("demo_dots");
  ASSERT_FALSE(categories.isEmpty());

  // A copy, so the export writes into a folder of this test only.
  const QDir images(atlas + "/Rar_Azodav");
  const QStringList folders = images.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  // Without this check a missing or empty image folder would skip the loop and test nothing. At
  // least 30 series are required.
  ASSERT_GT(folders.size(), 29);
  int withoutDots = 0, withLabels = 0, dots = 0;
  for (const QString& name : folders) {
    SCOPED_TRACE(name.toStdString());
    const QString copy = folder(name);
    for (const QFileInfo& f : QDir(images.filePath(name)).entryInfoList(QDir::Files))
      ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), copy + "/" + f.fileName()));
    const QString file = copy + "/" + DotDataFile::fileNameFor(name);
    ASSERT_TRUE(QFileInfo::exists(file));

    open(copy);
    // Prepares the primary picture, the pane size and the scaled picture by separate calls before
    // the import; the second pass below gets there through showPicture_indexPriPict.
    pane->establishPrimaryPicture_ac();
    pane->SizeAdjustToPictureAndWindow();
    pane->CreateScaledPict();
    ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, file));
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
        << TestSupport::ui().messages.join("\n").toStdString();
    for (const auto& r : pane->aPictInfo) {
      // Each bool adds 0 or 1, so these count pictures, while dots counts single dots.
      withoutDots += r->aDotPI.isEmpty();
      withLabels += !r->aDtxtPI.isEmpty();
      for (const auto& d : r->aDotPI) {
        ++dots;
        ASSERT_TRUE(categories.contains(d->recordID)) << d->recordID;
        EXPECT_EQ(categories.value(d->recordID), d->table);
      }
    }
    // Snapshot of the store after the first import. The export overwrites the copied file, and
    // reading that back must give the same list.
    const QStringList read = storeOf(*pane);
    pane->saveDotDtxtDataXML();
    EXPECT_EQ(TestSupport::ui().messages, QStringList({"Export complete: " + name}));
    TestSupport::ui().messages.clear();
    open(copy);
    pane->showPicture_indexPriPict();
    ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, file));
    EXPECT_EQ(storeOf(*pane), read);
    // Lets pending decoding finish before the next round opens another folder.
    pane->pictureCache().waitForIdle();
  }
  // The demo data must cover pictures without dots, pictures with labels and a large number of
  // dots.
  EXPECT_GT(withoutDots, 0);
  EXPECT_GT(withLabels, 0);
  EXPECT_GT(dots, 1000);
}

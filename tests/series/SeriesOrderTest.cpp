#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "canvas/SeriesOrder.h"

namespace {
void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}
}  // namespace

TEST(SeriesOrder, MixedFolderListsPicturesByName) {
  QTemporaryDir dir;
  const QString d = dir.path();
  for (const char* n : {"dd_Knee.xml", "b.jpg", "notes.txt", "a.png", "C.TIF", "e.JPEG", "f.bmp",
                        "noext", "g.gif", "h.jfif", "i.jpe", "j.tiff"})
    touch(d + "/" + n);
  QDir(d).mkdir("extra");
  touch(d + "/extra/z.png");
  QDir(d).mkdir("dir.png");  // a folder named like a picture is not one
  QFile::link(d + "/missing.png", d + "/broken.png");

  const SeriesOrder::Listing l = SeriesOrder::order(d);
  ASSERT_TRUE(l.folderExists);
  // Listing by code point: C.TIF broken.png b.jpg dd_Knee.xml dir.png e.JPEG extra f.bmp g.gif
  // h.jfif i.jpe j.tiff noext notes.txt; a.png sorts first.
  EXPECT_EQ(l.totItem, 15);
  QStringList names;
  for (const auto& e : l.pictures) names << e.name;
  EXPECT_EQ(names, QStringList({"a.png", "b.jpg", "C.TIF", "e.JPEG", "g.gif", "h.jfif", "i.jpe",
                                "j.tiff"}));
  const QFileInfoList items = SeriesOrder::listItems(d);
  for (const auto& e : l.pictures) {
    ASSERT_GE(e.itemNum, 1);
    EXPECT_EQ(items[e.itemNum - 1].fileName(), e.name);  // item numbers find the file again
    EXPECT_EQ(e.path, QDir(d).absoluteFilePath(e.name));
  }
}

TEST(SeriesOrder, SpecExampleItemNumbers) {
  QTemporaryDir dir;
  for (const char* n : {"dd_Knee.xml", "b.jpg", "notes.txt", "a.png"}) touch(dir.path() + "/" + n);
  const SeriesOrder::Listing l = SeriesOrder::order(dir.path());
  EXPECT_EQ(l.totItem, 4);
  ASSERT_EQ(l.pictures.size(), 2);
  EXPECT_EQ(l.pictures[0].name, "a.png");
  EXPECT_EQ(l.pictures[1].name, "b.jpg");
  // Listing: a.png b.jpg dd_Knee.xml notes.txt
  EXPECT_EQ(l.pictures[0].itemNum, 1);
  EXPECT_EQ(l.pictures[1].itemNum, 2);
}

TEST(SeriesOrder, FoldersWithoutPictures) {
  QTemporaryDir dir;
  touch(dir.path() + "/dd_X.xml");
  touch(dir.path() + "/readme.txt");
  QDir(dir.path()).mkdir("sub");
  touch(dir.path() + "/sub/p.png");
  EXPECT_FALSE(SeriesOrder::containsPicture(dir.path()));
  const SeriesOrder::Listing l = SeriesOrder::order(dir.path());
  EXPECT_EQ(l.totItem, 3);
  EXPECT_TRUE(l.pictures.isEmpty());
  EXPECT_FALSE(SeriesOrder::containsPicture(dir.path() + "/readme.txt"));
  EXPECT_FALSE(SeriesOrder::order(dir.path() + "/gone").folderExists);
  touch(dir.path() + "/p.Png");
  EXPECT_TRUE(SeriesOrder::containsPicture(dir.path()));
}

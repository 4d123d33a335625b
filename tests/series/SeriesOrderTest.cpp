#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "canvas/SeriesOrder.h"
#include "common/FileTools.h"
#include "common/FileTypesCommon.h"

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

TEST(SeriesOrder, KneeExampleItemNumbers) {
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

TEST(SeriesOrder, NamesEqualApartFromCaseFollowTheTableSort) {
  QTemporaryDir dir;
  const QString d = dir.path();
  // Listing by code point: X.png Y.png b.png x.png (items 1 to 4). The table's Shell sort
  // carries x.png past X.png in its first pass and never exchanges the two again.
  for (const char* n : {"x.png", "b.png", "Y.png", "X.png"}) touch(d + "/" + n);
  const SeriesOrder::Listing l = SeriesOrder::order(d);
  QStringList names;
  QList<int> itemNums;
  for (const auto& e : l.pictures) {
    names << e.name;
    itemNums << e.itemNum;
    EXPECT_EQ(e.path, QDir(d).absoluteFilePath(e.name));  // the path travels with its name
  }
  EXPECT_EQ(names, QStringList({"b.png", "x.png", "X.png", "Y.png"}));
  EXPECT_EQ(itemNums, QList<int>({3, 4, 1, 2}));
  // The same folder gives the same order every time.
  QStringList again;
  for (const auto& e : SeriesOrder::order(d).pictures) again << e.name;
  EXPECT_EQ(again, names);
}

TEST(SeriesOrder, PictureTestAgreesWithTheRegisteredImageType) {
  // Unregistered, the list is already there: the demo generator runs without start-up.
  const QStringList exts = FileTypesCommon::CommonImageExtensionList();
  EXPECT_EQ(exts, QString(".png .jfif .jpe .jpeg .jpg .tif .tiff .gif").split(' '));
  FileTypesCommon::_Initialize();
  EXPECT_EQ(FileTypesCommon::CommonImageExtensions()->extensionList(), exts);

  QTemporaryDir dir;
  QList<std::pair<QString, bool>> files;
  for (const char* f : {"noext", "a.bmp", "a.xml", "a.png.txt", "a.svg", "a.webp", "png", "a."})
    files.append({f, false});
  for (const QString& e : exts) {
    files.append({"p" + e, true});
    files.append({"U" + e.toUpper(), true});
    files.append({"m" + e.left(2) + e.mid(2).toUpper(), true});
  }
  for (const auto& [name, picture] : files) {
    const QString path = dir.path() + "/" + name;
    touch(path);
    EXPECT_EQ(SeriesOrder::isPicture(QFileInfo(path)), picture) << name.toStdString();
    EXPECT_EQ(FileTools::rbIsFolderItemImage(FolderItem(path)), picture) << name.toStdString();
  }
}

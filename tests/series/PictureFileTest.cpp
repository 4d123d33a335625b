// Opening a picture file as every reader does: only a regular file, never waiting, and the
// pixel cap read from the header; and the smooth scaling of pictures in small formats.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
#include "support/FifoInPlace.h"
#include "support/IconAroundPng.h"
#include "support/ZeroPng.h"

namespace {

// What each kind of path gives: whether it opens, its size and the reason it does not.
TEST(PictureFile, OnlyARegularPictureWithinTheCapOpens) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const qint64 cap = PictureFile::kMaxPixels;
  const QSize atCap(10000, int(cap / 10000));
  const QSize overCap(10000, int(cap / 10000) + 1);
  ASSERT_EQ(qint64(atCap.width()) * atCap.height(), cap);
  QImage small(30, 20, QImage::Format_RGB32);
  small.fill(Qt::red);
  ASSERT_TRUE(small.save(dir.filePath("small.png")));
  ASSERT_TRUE(ZeroPng::write(dir.filePath("at.png"), atCap.width(), atCap.height()));
  ASSERT_TRUE(ZeroPng::write(dir.filePath("over.png"), overCap.width(), overCap.height()));
  ASSERT_TRUE(ZeroPng::write(dir.filePath("huge.png"), 16000, 16000));
  // Icon files whose directory says 16 x 16, whatever the PNG they hold.
  ASSERT_TRUE(IconAroundPng::write(dir.filePath("icon-small.png"), ZeroPng::bytes(30, 20, 4)));
  ASSERT_TRUE(IconAroundPng::write(dir.filePath("icon-at.png"),
                                   ZeroPng::bytes(atCap.width(), atCap.height())));
  ASSERT_TRUE(IconAroundPng::write(dir.filePath("icon-over.png"),
                                   ZeroPng::bytes(overCap.width(), overCap.height())));
  ASSERT_TRUE(IconAroundPng::write(dir.filePath("icon-huge.png"), ZeroPng::bytes(16000, 16000)));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
  FifoInPlace fifo(dir.filePath("fifo.png"));
  ASSERT_TRUE(fifo.made());

  struct Case {
    const char* name;
    QSize size;  // empty: refused
    const char* error;
  } cases[] = {
      {"small.png", {30, 20}, ""},
      {"at.png", atCap, ""},
      {"over.png", {}, "A picture of 10000 x 10001 pixels is larger than"},
      {"huge.png", {}, "A picture of 16000 x 16000 pixels is larger than"},
      {"icon-small.png", {30, 20}, ""},
      {"icon-at.png", atCap, ""},
      {"icon-over.png", {}, "A picture of 10000 x 10001 pixels is larger than"},
      {"icon-huge.png", {}, "A picture of 16000 x 16000 pixels is larger than"},
      {"fifo.png", {}, "Not a regular file"},
      {"folder.png", {}, "Not a regular file"},
      {"missing.png", {}, "File not found"},
  };
  const auto watch = fifo.watch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    const PictureFile file(path);
    EXPECT_EQ(file.isOpen(), !c.size.isEmpty());
    EXPECT_EQ(file.size(), c.size);
    if (*c.error)
      EXPECT_TRUE(file.error().startsWith(c.error)) << file.error().toStdString();
    else
      EXPECT_TRUE(file.error().isEmpty()) << file.error().toStdString();
    EXPECT_EQ(PictureLoader::storedSize(path), c.size);
  }
  EXPECT_FALSE(fifo.waitedOn());
}

// Grey, indexed, 16-bit and straight-alpha pictures scaled down come out as smooth scaling makes
// them, in a format the pane paints directly.
TEST(PictureFile, SmallFormatsScaleLikeSmoothScaling) {
  QImage grey(403, 301, QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x)
      grey.scanLine(y)[x] = static_cast<uchar>(128 + 100 * std::sin(x / 17.0) * std::cos(y / 11.0));
  for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16,
                                QImage::Format_Indexed8, QImage::Format_ARGB32}) {
    SCOPED_TRACE(int(format));
    const QImage picture = grey.convertToFormat(format);
    for (QSize to : {QSize(100, 75), QSize(57, 41), QSize(201, 150), QSize(400, 300), QSize(402, 7),
                     QSize(3, 300), QSize(1, 1)}) {
      const QImage got = PictureFile::scaled(picture, to);
      const QImage want = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      ASSERT_EQ(got.size(), to);
      const QImage rgb = got.convertToFormat(QImage::Format_RGB32);
      int worst = 0;
      long total = 0;
      for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x) {
          const int d = std::abs(qGray(rgb.pixel(x, y)) - qGray(want.pixel(x, y)));
          worst = std::max(worst, d);
          total += d;
        }
      EXPECT_LE(double(total) / (to.width() * to.height()), 1.0) << to.width();
      EXPECT_LE(worst, 3) << to.width();
    }
  }
}

}  // namespace

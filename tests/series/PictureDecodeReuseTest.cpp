#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "canvas/PictureCache.h"

namespace {

QImage filled(int side, QRgb a, QRgb b) {
  QImage img(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) img.setPixel(x, y, (x + y) % 2 ? a : b);
  return img;
}

// Pictures of one size decoded one after another reuse one buffer: each scaled picture must
// still equal the one made from its own file alone.
TEST(PictureDecodeReuse, SameSizePicturesInTurnKeepTheirOwnPixels) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* format : {"png", "jpg"}) {
    SCOPED_TRACE(format);
    const QString a = dir.filePath(QStringLiteral("a.%1").arg(QLatin1String(format)));
    const QString b = dir.filePath(QStringLiteral("b.%1").arg(QLatin1String(format)));
    ASSERT_TRUE(filled(64, qRgb(250, 10, 10), qRgb(200, 0, 0)).save(a, format, 95));
    ASSERT_TRUE(filled(64, qRgb(10, 10, 250), qRgb(0, 200, 0)).save(b, format, 95));
    QImageReader fresh(b);
    const QImage expected =
        fresh.read().scaled(51, 51, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage first = PictureLoader::makeScaled(a, 1, {64, 64}, 51, 51);
    const QImage second = PictureLoader::makeScaled(b, 1, {64, 64}, 51, 51);
    const QImage again = PictureLoader::makeScaled(a, 1, {64, 64}, 51, 51);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.convertToFormat(expected.format()), expected);
    EXPECT_EQ(again, first);
    EXPECT_NE(first, second);
  }
}

// Waiting for the decodes in flight leaves the cache usable for more of them.
TEST(PictureDecodeReuse, WaitForIdleThenPrefetchAgain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("p.png");
  ASSERT_TRUE(filled(40, qRgb(1, 2, 3), qRgb(4, 5, 6)).save(path));
  PictureCache cache;
  PaneGeometry::Room room;
  room.windowWidth = 300;
  room.windowHeight = 300;
  const PictureCache::Key key{path, 1, room};
  cache.waitForIdle();  // nothing in flight: returns at once
  for (int round = 0; round < 3; ++round) {
    cache.prefetch({key});
    cache.waitForIdle();
    EXPECT_TRUE(cache.contains(key));
    cache.clear();
  }
}

}  // namespace

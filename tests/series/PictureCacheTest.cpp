/*
 * Checks how picture files become turned, scaled images, and how the cache serves them. Small
 * generated pictures are written to a temporary folder and read back through PictureLoader, whose
 * turning is compared pixel by pixel with the rules in landing. The cache is then filled in the
 * background and must hold what a direct read gives.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "canvas/PictureCache.h"

namespace {

// A picture whose every pixel differs, with odd sizes and alpha.
QImage asymmetric(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  // qRgba keeps the low 8 bits of each channel, so larger pictures wrap: x = 13 gives red 260,
  // stored as 4. The 5 x 3 picture of the turning test stays below that.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgba(x * 20, y * 30, (x + y) * 7, 255 - x));
  return img;
}

// Where the stored pixel (x, y) of a W x H picture lands under each code.
QPoint landing(int code, int x, int y, int w, int h) {
  // These codes are not EXIF orientation values: here 2 is the clockwise quarter turn, which EXIF
  // numbers 6. With 5 x 3 stored, code 2 sends (0, 0) to (2, 0). Pixels mirror from W - 1, whereas
  // toPane mirrors positions from W.
  switch (code) {
    case 2:
      return {h - 1 - y, x};
    case 3:
      return {w - 1 - x, h - 1 - y};
    case 4:
      return {y, w - 1 - x};
    case 5:
      return {w - 1 - x, y};
    case 6:
      return {h - 1 - y, w - 1 - x};
    case 7:
      return {x, h - 1 - y};
    case 8:
      return {y, x};
    default:
      return {x, y};
  }
}

}  // namespace

TEST(PictureLoader, TurnMatchesThePixelRulesOfEveryCode) {
  const QImage src = asymmetric(5, 3);
  for (int code = 1; code <= 8; ++code) {
    const QImage out = PictureLoader::turn(src, code);
    const bool swap = code % 2 == 0;
    // The size must hold before the loop, or landing would point outside the image.
    ASSERT_EQ(out.size(), swap ? QSize(3, 5) : QSize(5, 3)) << code;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(out.pixel(landing(code, x, y, 5, 3)), src.pixel(x, y)) << code;
  }
}

TEST(PictureLoader, CorruptAndMissingFilesFail) {
  QTemporaryDir dir;
  QFile bad(dir.path() + "/bad.png");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("this is no picture at all");
  bad.close();
  const PaneGeometry::Room room{800, 650, false, 1, 174};
  for (const QString& p : {dir.path() + "/bad.png", dir.path() + "/none.jpg"}) {
    const PictureLoader::Shown s = PictureLoader::make(p, 1, room);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.scaled.isNull());
  }
  // A truncated JPEG: the header reads, the pixels do not all come.
  QImage img = asymmetric(64, 64);
  img.save(dir.path() + "/t.jpg", "JPG");
  QFile t(dir.path() + "/t.jpg");
  // ReadWrite keeps the contents; WriteOnly alone would empty the file, and resize would then pad
  // it with zeros.
  ASSERT_TRUE(t.open(QIODevice::ReadWrite));
  t.resize(200);
  t.close();
  PictureLoader::make(dir.path() + "/t.jpg", 2, room);  // must not crash
}

TEST(PictureLoader, ScaledPictureHasThePaneSize) {
  QTemporaryDir dir;
  asymmetric(300, 200).save(dir.path() + "/p.png");
  asymmetric(300, 200).save(dir.path() + "/p.jpg", "JPG", 95);
  for (const char* name : {"/p.png", "/p.jpg"}) {
    for (int code : {1, 2, 6, 7}) {
      const PaneGeometry::Room room{500, 400, false, 1, 174};
      const PictureLoader::Shown s = PictureLoader::make(dir.path() + name, code, room);
      ASSERT_TRUE(s.ok) << name << code;
      // The stored size stays unturned even for codes 2 and 6; only the fit and the scaled picture
      // follow the turn.
      EXPECT_EQ(s.stored, QSize(300, 200));
      EXPECT_EQ(s.scaled.size(), QSize(s.fit.width, s.fit.height)) << name << code;
    }
  }
  // A pane one pixel narrower than an unscaled picture: the picture keeps its own size.
  const PaneGeometry::Room exact{300, 365, false, 1, 174};
  const PictureLoader::Shown s = PictureLoader::make(dir.path() + "/p.png", 1, exact);
  // The room is 300 x (365 - 165) = 300 x 200, a factor of 1. The pane is made odd, 299 x 199,
  // without resampling the picture.
  EXPECT_EQ(s.fit.width, 299);
  EXPECT_EQ(s.fit.height, 199);
  EXPECT_EQ(s.scaled.size(), QSize(300, 200));
}

TEST(PictureCache, PrefetchedPicturesAreReadyAndEqualToADirectRead) {
  QTemporaryDir dir;
  for (int i = 0; i < 3; ++i) asymmetric(120 + i, 90).save(dir.path() + QString("/%1.png").arg(i));
  PictureCache cache(4);
  const PaneGeometry::Room room{400, 400, false, 1, 174};
  QList<PictureCache::Key> keys;
  for (int i = 0; i < 3; ++i) keys.append({dir.path() + QString("/%1.png").arg(i), 4, room});
  cache.prefetch(keys);
  cache.waitForIdle();
  for (const auto& k : keys) {
    // Asked before get, so that readiness is owed to the prefetch and not to this read.
    EXPECT_TRUE(cache.contains(k));
    const PictureLoader::Shown s = cache.get(k);
    const PictureLoader::Shown direct = PictureLoader::make(k.path, k.code, k.room);
    EXPECT_EQ(s.scaled, direct.scaled);
  }
  // The code is part of the key because the cached picture is already turned.
  PictureCache::Key other = keys[0];
  other.code = 1;
  EXPECT_FALSE(cache.contains(other));
  cache.clear();
  EXPECT_FALSE(cache.contains(keys[0]));
}

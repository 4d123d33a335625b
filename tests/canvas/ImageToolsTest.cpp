#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas/ImageTools.h"
#include "support/TestSupport.h"

namespace {
// Every pixel distinct, alpha included, so any misplaced pixel shows.
QImage uniquePicture(int w, int h, QImage::Format format = QImage::Format_ARGB32) {
  QImage image(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y * w) % 256, 40 + (x + y) % 200));
  return image;
}

using Transform = std::function<QImage(const QImage&)>;

// Where the source pixel (x, y) of a w × h picture lands.
struct Named {
  const char* name;
  Transform transform;
  std::function<QPoint(int x, int y, int w, int h)> lands;
  bool quarter;
};

const Named kTransforms[] = {
    {"Rotate90cw", ImageTools::Rotate90cw,
     [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }, true},
    {"Rotate90ccw", ImageTools::Rotate90ccw,
     [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }, true},
    {"Rotate180QJZ", ImageTools::Rotate180QJZ,
     [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }, false},
    {"HmirrorQJZ", ImageTools::HmirrorQJZ,
     [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }, false},
    {"VmirrorQJZ", ImageTools::VmirrorQJZ,
     [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }, false},
};

// Every transform of `source` puts each pixel where its move says, with its alpha, in a 32-bit
// result, and leaves the source as it was; `label` names the case.
void expectEveryPixelLands(const QImage& source, const std::string& label) {
  const int w = source.width();
  const int h = source.height();
  const QImage before = source.copy();
  for (const Named& t : kTransforms) {
    const QImage result = t.transform(source);
    ASSERT_FALSE(result.isNull()) << t.name << " " << label;
    EXPECT_EQ(result.depth(), 32) << t.name << " " << label;
    EXPECT_EQ(result.size(), t.quarter ? QSize(h, w) : QSize(w, h)) << t.name << " " << label;
    bool allMatch = true;
    for (int y = 0; y < h && allMatch; ++y)
      for (int x = 0; x < w && allMatch; ++x) {
        const QPoint p = t.lands(x, y, w, h);
        allMatch = result.pixel(p) == source.pixel(x, y);
      }
    EXPECT_TRUE(allMatch) << t.name << " " << label;
  }
  EXPECT_EQ(source, before) << "the source is unchanged: " << label;
}

bool samePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}
}  // namespace

TEST(ImageTools, FourByTwoCorners) {
  const QImage s = uniquePicture(4, 2);
  const QImage cw = ImageTools::Rotate90cw(s);
  ASSERT_EQ(cw.size(), QSize(2, 4));
  EXPECT_EQ(cw.pixel(1, 0), s.pixel(0, 0));
  EXPECT_EQ(cw.pixel(0, 3), s.pixel(3, 1));
  const QImage ccw = ImageTools::Rotate90ccw(s);
  EXPECT_EQ(ccw.pixel(0, 3), s.pixel(0, 0));
  EXPECT_EQ(ccw.pixel(1, 0), s.pixel(3, 1));
  EXPECT_EQ(ImageTools::HmirrorQJZ(s).pixel(3, 0), s.pixel(0, 0));
  EXPECT_EQ(ImageTools::HmirrorQJZ(s).pixel(2, 1), s.pixel(1, 1));
  EXPECT_EQ(ImageTools::VmirrorQJZ(s).pixel(0, 1), s.pixel(0, 0));
  EXPECT_EQ(ImageTools::VmirrorQJZ(s).pixel(3, 0), s.pixel(3, 1));
  EXPECT_EQ(ImageTools::Rotate180QJZ(s).pixel(3, 1), s.pixel(0, 0));
  EXPECT_EQ(ImageTools::Rotate180QJZ(s).pixel(0, 0), s.pixel(3, 1));
}

// Every pixel of every size lands where its move says, with its alpha, in a 32-bit result;
// the sizes cover single rows and columns, odd sides, sides that are not block multiples, one
// whole block and one whole tile, a side one past or short of a tile, and pictures of several
// tiles with part tiles at their edges. Formats of every depth: those of 32 bits are moved as
// they are, the others through a 32-bit working copy.
TEST(ImageTools, EveryPixelLandsOnItsPartner) {
  const QSize sizes[] = {{1, 1},   {8, 1},   {1, 5},     {5, 5},    {10, 3},    {16, 8},
                         {13, 10}, {16, 16}, {17, 31},   {1, 100},  {100, 1},   {33, 65},
                         {64, 64}, {65, 79}, {129, 127}, {130, 67}, {601, 453}, {604, 450}};
  const QImage::Format formats[] = {QImage::Format_ARGB32,   QImage::Format_ARGB32_Premultiplied,
                                    QImage::Format_RGB32,    QImage::Format_RGBA8888,
                                    QImage::Format_RGB888,   QImage::Format_RGB16,
                                    QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                    QImage::Format_RGBA64};
  for (const QImage::Format format : formats) {
    for (const QSize size : sizes) {
      expectEveryPixelLands(uniquePicture(size.width(), size.height()).convertToFormat(format),
                            std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                " format " + std::to_string(format));
    }
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// Sources whose rows end in padding (a picture over memory of its own), sources with a pixel
// ratio, and results of 8 MB or more, which are written past the cache: rows that start off
// 16-byte boundaries, quarter turns whose result rows need padding to start on lines, with
// strips no whole block covers on three sides, and results a block high or wide at the most.
TEST(ImageTools, PaddedRowsAndLargePicturesLandOnTheirPartners) {
  struct Case {
    QSize size;
    int padding;  // pixels after each row
    qreal ratio;  // the source's device pixel ratio
  };
  const Case cases[] = {{{1, 1}, 1, 1},         {{8, 3}, 1, 1},       {{13, 10}, 3, 1},
                        {{13, 10}, 0, 2},       {{601, 453}, 2, 1},   {{2003, 1201}, 0, 1},
                        {{2003, 1201}, 3, 1},   {{2048, 1024}, 0, 1}, {{1455, 1443}, 0, 1},
                        {{1455, 1443}, 5, 1.5}, {{64, 32767}, 1, 1},  {{32767, 64}, 0, 1}};
  for (const Case& c : cases) {
    const int w = c.size.width();
    const int h = c.size.height();
    const QImage unique = uniquePicture(w, h);
    const qsizetype bytesPerLine = qsizetype(4) * (w + c.padding);
    std::vector<uchar> memory(size_t(bytesPerLine * h), 0xA5);  // padding no pixel may take
    QImage source(memory.data(), w, h, bytesPerLine, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
      std::memcpy(source.bits() + y * bytesPerLine, unique.constScanLine(y), size_t(4) * w);
    source.setDevicePixelRatio(c.ratio);
    ASSERT_EQ(source, unique);
    expectEveryPixelLands(source, std::to_string(w) + "x" + std::to_string(h) + " padding " +
                                      std::to_string(c.padding) + " ratio " +
                                      std::to_string(c.ratio));
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// A large quarter turn fills whole lines of its result at once, so every result row starts on a
// 64-byte line; the result is still a picture of its own: a copy that is changed leaves it as it
// was, and it outlives its source.
TEST(ImageTools, LargeQuarterTurnsStartEveryResultRowOnALine) {
  for (const Transform& turn :
       {Transform(ImageTools::Rotate90cw), Transform(ImageTools::Rotate90ccw)}) {
    QImage source = uniquePicture(1455, 1443);
    const QRgb corner = source.pixel(0, 0);
    QImage result = turn(source);
    source = QImage();
    ASSERT_EQ(result.size(), QSize(1443, 1455));
    EXPECT_EQ(reinterpret_cast<quintptr>(result.constBits()) % 64, 0u);
    EXPECT_EQ(result.bytesPerLine() % 64, 0);
    const QPoint at = result.pixel(1442, 0) == corner ? QPoint(1442, 0) : QPoint(0, 1454);
    ASSERT_EQ(result.pixel(at), corner);
    QImage changed = result;
    changed.setPixel(at, 0x12345678);
    EXPECT_EQ(result.pixel(at), corner);
    EXPECT_EQ(changed.pixel(at), 0x12345678u);
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(ImageTools, MiddleColumnAndRowStay) {
  const QImage s = uniquePicture(5, 5);
  const QImage h = ImageTools::HmirrorQJZ(s);
  const QImage v = ImageTools::VmirrorQJZ(s);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.pixel(2, i), s.pixel(2, i));
    EXPECT_EQ(v.pixel(i, 2), s.pixel(i, 2));
  }
  EXPECT_EQ(ImageTools::Rotate180QJZ(s).pixel(2, 2), s.pixel(2, 2));
}

// The group the orientation codes rely on.
TEST(ImageTools, GroupIdentities) {
  using namespace ImageTools;
  const QImage s = uniquePicture(13, 10);
  EXPECT_TRUE(samePixels(Rotate90ccw(Rotate90cw(s)), s));
  EXPECT_TRUE(samePixels(Rotate90cw(Rotate90ccw(s)), s));
  EXPECT_TRUE(samePixels(Rotate90cw(Rotate90cw(Rotate90cw(Rotate90cw(s)))), s));
  EXPECT_TRUE(samePixels(Rotate90ccw(Rotate90ccw(Rotate90ccw(Rotate90ccw(s)))), s));
  for (const Named& t : kTransforms) {
    if (t.quarter) continue;
    EXPECT_TRUE(samePixels(t.transform(t.transform(s)), s)) << t.name;
  }
  EXPECT_TRUE(samePixels(VmirrorQJZ(HmirrorQJZ(s)), Rotate180QJZ(s)));
  EXPECT_TRUE(samePixels(HmirrorQJZ(VmirrorQJZ(s)), Rotate180QJZ(s)));
  EXPECT_TRUE(samePixels(Rotate90cw(Rotate90cw(s)), Rotate180QJZ(s)));
}

TEST(ImageTools, NilOrOversizedSourceIsReportedAndGivesNil) {
  const QImage nil;
  const QImage wide(32768, 1, QImage::Format_ARGB32);
  for (const Named& t : kTransforms) {
    TestSupport::clearRecorders();
    EXPECT_TRUE(t.transform(nil).isNull()) << t.name;
    ASSERT_EQ(TestSupport::ui().reports.size(), 1) << t.name;
    EXPECT_TRUE(TestSupport::ui().reports[0].startsWith(
        QString("NilObjectException in ImageTools.%1\n\nMODULE: ImageTools\nMETHOD: %1\n")
            .arg(t.name)));
    EXPECT_EQ(TestSupport::log(), QStringList{QString("Exception - ImageTools.%1").arg(t.name)});

    TestSupport::clearRecorders();
    EXPECT_TRUE(t.transform(wide).isNull()) << t.name;
    ASSERT_EQ(TestSupport::ui().reports.size(), 1) << t.name;
    EXPECT_TRUE(TestSupport::ui().reports[0].startsWith("OutOfBoundsException in ImageTools."));
    EXPECT_TRUE(TestSupport::ui().reports[0].endsWith(
        "ERROR MESSAGE: Width/Height needs to be in the range 1-32767"));
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  }
}

// The eight orientation codes built from the stored picture with the transforms, and the code
// reached by each button (clockwise, anticlockwise, left-right, top-bottom) on each code: the
// transform of a shown picture must give exactly the picture of the code it steps to.
TEST(ImageTools, OrientationCodeCompositionTable) {
  using namespace ImageTools;
  const QImage s = uniquePicture(5, 3);
  const QImage shown[9] = {QImage(),
                           s,
                           Rotate90cw(s),
                           Rotate180QJZ(s),
                           Rotate90ccw(s),
                           HmirrorQJZ(s),
                           VmirrorQJZ(Rotate90cw(s)),
                           VmirrorQJZ(s),
                           Rotate90cw(VmirrorQJZ(s))};
  const Transform buttons[4] = {Rotate90cw, Rotate90ccw, HmirrorQJZ, VmirrorQJZ};
  const int table[9][4] = {{0, 0, 0, 0}, {2, 4, 5, 7}, {3, 1, 8, 6}, {4, 2, 7, 5}, {1, 3, 6, 8},
                           {6, 8, 1, 3}, {7, 5, 4, 2}, {8, 6, 3, 1}, {5, 7, 2, 4}};
  for (int code = 1; code <= 8; ++code) {
    for (int button = 0; button < 4; ++button) {
      EXPECT_TRUE(samePixels(buttons[button](shown[code]), shown[table[code][button]]))
          << "code " << code << " button " << button + 1;
    }
  }
  // The eight codes are eight different pictures.
  for (int a = 1; a <= 8; ++a)
    for (int b = a + 1; b <= 8; ++b) EXPECT_FALSE(samePixels(shown[a], shown[b])) << a << b;
}

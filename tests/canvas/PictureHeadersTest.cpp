// What a JPEG's own bytes say its decoder holds besides the pixels: padding a decoder skips
// (comment segments, fill bytes) or a broken walk never makes a JPEG of several scans count as
// one of one scan, and the walk reads little whatever the file holds.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <optional>

#include "canvas/PictureHeaders.h"
#include "support/GreyProgressiveJpeg.h"

namespace {

// A file in memory that counts the bytes read from it, each read as it is asked.
class CountingBuffer : public QBuffer {
 public:
  explicit CountingBuffer(const QByteArray& bytes) : bytes_(bytes) {
    setBuffer(&bytes_);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  qint64 bytesRead = 0;

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 n = QBuffer::readData(data, max);
    if (n > 0) bytesRead += n;
    return n;
  }

 private:
  QByteArray bytes_;
};

QByteArray jpegOf(QSize size, bool progressive) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(QColor(90, 140, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.write(img);
  return bytes;
}

// The grey progressive JPEG with the padding after its start marker.
QByteArray padded(const QByteArray& padding) {
  return GreyProgressiveJpeg::padded(GreyProgressiveJpeg::bytes(64, 48), padding);
}

// Its coefficients: three full-size components of 8 x 6 blocks.
constexpr qint64 kGreyCoefficients = 3 * 8 * 6 * 64 * 2;

// A frame of one pass (the grey JPEG's frame marked baseline) with comment segments between the
// frame and its first scan.
QByteArray baselineFrameThenComments(int comments) {
  QByteArray jpeg = GreyProgressiveJpeg::bytes(64, 48);
  jpeg.replace(QByteArray("\xFF\xC2", 2), QByteArray("\xFF\xC0", 2));
  const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
  return jpeg.left(scan) + GreyProgressiveJpeg::emptyComments(comments) + jpeg.mid(scan);
}

struct Case {
  const char* name;
  QByteArray bytes;
  std::optional<qint64> expected;  // nothing: the frame is not found, the worst is counted
};

}  // namespace

TEST(PictureHeaders, AJpegsDecoderBytesAreCountedWhateverPadsIt) {
  const QByteArray baseline = jpegOf({640, 480}, false);
  const QByteArray truncated = padded({}).left(30);
  const QList<Case> cases = {
      {"no JPEG", QByteArray("these bytes are not a picture"), 0},
      {"baseline JPEG", baseline, 0},
      {"progressive JPEG", padded({}), kGreyCoefficients},
      {"1,000 empty comments", padded(GreyProgressiveJpeg::emptyComments(1000)), kGreyCoefficients},
      {"2,000 fill bytes", padded(QByteArray(2000, '\xFF')), kGreyCoefficients},
      {"1,100 empty comments", padded(GreyProgressiveJpeg::emptyComments(1100)), std::nullopt},
      {"a megabyte of fill bytes", padded(QByteArray(1 << 20, '\xFF')), std::nullopt},
      {"a file cut before its frame", truncated, std::nullopt},
      {"a stray byte before the frame", padded(QByteArray("\x00", 1)), std::nullopt},
      {"the end marker before the frame", padded(QByteArray("\xFF\xD9", 2)), std::nullopt},
      {"a frame of one pass whose scan lies past the walk", baselineFrameThenComments(1100),
       kGreyCoefficients},
      {"a frame of one pass whose scan is found", baselineFrameThenComments(10), 0},
  };
  for (const Case& c : cases) {
    CountingBuffer device(c.bytes);
    EXPECT_EQ(PictureHeaders::multiScanJpegBytes(device), c.expected) << c.name;
    EXPECT_LE(device.bytesRead, 65 * 1024) << c.name << ": the walk read too much";
    EXPECT_EQ(device.pos(), 0) << c.name;
  }
}

// A progressive JPEG as an editor writes it counts its coefficients, at least those of its
// full-size first component; the worst for its size is at least what it counts.
TEST(PictureHeaders, AWrittenProgressiveJpegCountsItsCoefficients) {
  const QSize size(640, 480);
  CountingBuffer device(jpegOf(size, true));
  const std::optional<qint64> bytes = PictureHeaders::multiScanJpegBytes(device);
  ASSERT_TRUE(bytes.has_value());
  const qint64 lumaBlocks = (640 / 8) * (480 / 8);
  EXPECT_GE(*bytes, lumaBlocks * 128);
  EXPECT_LE(*bytes, 3 * lumaBlocks * 128);
  EXPECT_GE(PictureHeaders::mostJpegBytes(size), *bytes);
  EXPECT_GE(PictureHeaders::mostJpegBytes({64, 48}), kGreyCoefficients);
}

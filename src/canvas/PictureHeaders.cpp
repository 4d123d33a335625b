#include "canvas/PictureHeaders.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// Reads exactly n bytes at a position; empty when the file has fewer.
QByteArray readAt(QIODevice& device, qint64 at, qint64 n) {
  if (at < 0 || at + n > device.size() || !device.seek(at)) return {};
  QByteArray bytes = device.read(n);
  return bytes.size() == n ? bytes : QByteArray();
}

quint16 be16(const QByteArray& b, int at) {
  return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint32 be32(const QByteArray& b, int at) {
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint16 le16(const QByteArray& b, int at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint32 le32(const QByteArray& b, int at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

int side(quint32 v) { return int(std::min<quint32>(v, INT_MAX)); }

// Puts the device back where every reader starts.
struct Rewind {
  QIODevice& device;
  ~Rewind() { device.seek(0); }
};

// A JPEG frame's size and each component's sampling factors (across, down).
struct JpegFrame {
  qint64 width;
  qint64 height;
  std::vector<std::pair<int, int>> factors;
};

// 64 two-byte coefficients for each 8 x 8 block of each component at the frame's full size, the
// blocks of a component rounded up to whole groups of its sampling factors.
qint64 coefficientBytes(const JpegFrame& frame) {
  int hMax = 1, vMax = 1;
  for (const auto& [h, v] : frame.factors) {
    hMax = std::max(hMax, h);
    vMax = std::max(vMax, v);
  }
  qint64 blocks = 0;
  for (const auto& [h, v] : frame.factors) {
    const qint64 across = (frame.width * h + 8 * hMax - 1) / (8 * hMax);
    const qint64 down = (frame.height * v + 8 * vMax - 1) / (8 * vMax);
    blocks += (across + h - 1) / h * h * ((down + v - 1) / v * v);
  }
  return blocks * 64 * 2;
}

// A walk through a JPEG's segments: its reads are few and small whatever the file holds, fill
// bytes included.
class JpegWalk {
 public:
  explicit JpegWalk(QIODevice& device) : device_(device) {}

  // Exactly n bytes at a position, within what the walk may still read; empty otherwise.
  QByteArray read(qint64 at, qint64 n) {
    if (n > left_) {
      left_ = 0;
      return {};
    }
    left_ -= n;
    return readAt(device_, at, n);
  }

  // The code of the marker at `at` (0xFF, any fill bytes, the code), and `at` moved past it;
  // -1 when there is none.
  int marker(qint64& at) {
    const QByteArray start = read(at, 2);
    if (start.isEmpty() || uchar(start[0]) != 0xFF) return -1;
    at += 2;
    int code = uchar(start[1]);
    while (code == 0xFF) {  // fill bytes, read a chunk at a time
      if (left_ <= 0 || at >= device_.size() || !device_.seek(at)) return -1;
      const QByteArray chunk = device_.read(std::min(left_, kChunk));
      if (chunk.isEmpty()) return -1;
      const qsizetype run =
          std::find_if(chunk.begin(), chunk.end(), [](char c) { return uchar(c) != 0xFF; }) -
          chunk.begin();
      const qsizetype used = std::min(run + 1, chunk.size());
      left_ -= used;
      at += used;
      if (run < chunk.size()) code = uchar(chunk[run]);
    }
    return code;
  }

  // The frame header's body of the size given at a position; nothing when it is malformed.
  std::optional<JpegFrame> frame(qint64 at, int size) {
    const QByteArray head = size >= 6 ? read(at, 6) : QByteArray();
    if (head.isEmpty()) return std::nullopt;
    const int components = uchar(head[5]);
    if (components == 0 || size < 6 + 3 * components) return std::nullopt;
    const QByteArray perComponent = read(at + 6, 3 * components);
    if (perComponent.isEmpty()) return std::nullopt;
    JpegFrame frame{be16(head, 3), be16(head, 1), {}};
    for (int c = 0; c < components; ++c) {
      const uchar factors = uchar(perComponent[3 * c + 1]);
      frame.factors.emplace_back(std::max(1, factors >> 4), std::max(1, factors & 15));
    }
    return frame;
  }

 private:
  // The bytes a walk may read: the marker and length of every segment it may walk, a frame
  // header, and a few runs of fill bytes.
  static constexpr qint64 kMaxBytes = 64 * 1024;
  static constexpr qint64 kChunk = 256;
  QIODevice& device_;
  qint64 left_ = kMaxBytes;
};

}  // namespace

namespace PictureHeaders {

QSize iconPngSize(QIODevice& device) {
  const Rewind rewind{device};
  // The directory: reserved, type, count; then the first entry, whose last field is where its
  // picture starts.
  const QByteArray dir = readAt(device, 0, 6 + 16);
  if (dir.isEmpty() || le16(dir, 0) != 0 || le16(dir, 4) == 0) return QSize(-1, -1);
  const qint64 offset = le32(dir, 6 + 12);
  static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
  const QByteArray start = readAt(device, offset, 8);
  if (start != kPngSignature) return QSize(-1, -1);
  // The PNG's first chunk is its header: length 13, "IHDR", width, height.
  const QByteArray header = readAt(device, offset + 8, 16);
  if (header.isEmpty() || header.mid(4, 4) != "IHDR") return QSize(0, 0);
  return QSize(side(be32(header, 8)), side(be32(header, 12)));
}

std::optional<qint64> multiScanJpegBytes(QIODevice& device) {
  const Rewind rewind{device};
  if (readAt(device, 0, 2) != QByteArray("\xFF\xD8", 2)) return 0;
  // Enough segments for any metadata a camera or an editor writes before the frame.
  constexpr int kMaxSegments = 1024;
  JpegWalk walk(device);
  qint64 at = 2;
  std::optional<JpegFrame> frame;
  for (int n = 0; n < kMaxSegments; ++n) {
    const int m = walk.marker(at);
    if (m < 0 || m == 0x00 || m == 0xD8 || m == 0xD9) break;  // no marker where one belongs
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;      // markers without a segment
    const QByteArray length = walk.read(at, 2);
    if (length.isEmpty() || be16(length, 0) < 2) break;
    const int size = be16(length, 0) - 2;
    const bool isFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (isFrame) {
      frame = walk.frame(at + 2, size);
      if (!frame) break;
      // A progressive decoder keeps the whole picture's coefficients.
      if (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE) return coefficientBytes(*frame);
    } else if (m == 0xDA && frame) {
      // The first scan of a frame of one pass: the decoder keeps the whole picture's
      // coefficients when it holds fewer components than the frame.
      const QByteArray scan = walk.read(at + 2, 1);
      if (scan.isEmpty()) break;
      return uchar(scan[0]) >= int(frame->factors.size()) ? 0 : coefficientBytes(*frame);
    } else if (m == 0xDA) {
      break;
    }
    at += 2 + size;
  }
  // A frame whose first scan is not found counts as one of several scans.
  if (frame) return coefficientBytes(*frame);
  return std::nullopt;
}

qint64 mostJpegBytes(QSize size) {
  // Qt's reader decodes JPEGs of one, three or four components (it refuses others before the
  // decoder takes its buffers); each at most at the full size, rounded up to groups of blocks
  // of the largest sampling factor, 4.
  const JpegFrame worst{std::max(size.width(), 0), std::max(size.height(), 0),
                        std::vector<std::pair<int, int>>(4, {4, 4})};
  return coefficientBytes(worst);
}

}  // namespace PictureHeaders

#include "canvas/PictureHeaders.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <climits>

namespace {

// Reads exactly n bytes at a position; empty when the file has fewer.
QByteArray readAt(QIODevice& device, qint64 at, qint64 n) {
  if (at < 0 || !device.seek(at)) return {};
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

qint64 multiScanJpegBytes(QIODevice& device) {
  const Rewind rewind{device};
  if (readAt(device, 0, 2) != QByteArray("\xFF\xD8", 2)) return 0;
  // Enough segments for any metadata a camera or an editor writes before the frame.
  constexpr int kMaxSegments = 1024;
  qint64 at = 2;
  bool progressive = false;
  QByteArray frame;  // the frame header's body, from the precision on
  for (int n = 0; n < kMaxSegments; ++n) {
    QByteArray marker = readAt(device, at, 2);
    if (marker.isEmpty() || uchar(marker[0]) != 0xFF) return 0;
    const uchar m = uchar(marker[1]);
    if (m == 0xFF) {  // fill byte
      at += 1;
      continue;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a segment
      at += 2;
      continue;
    }
    if (m == 0xD9) return 0;
    const QByteArray length = readAt(device, at + 2, 2);
    if (length.isEmpty() || be16(length, 0) < 2) return 0;
    const int size = be16(length, 0) - 2;
    const bool isFrame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (isFrame) {
      frame = readAt(device, at + 4, size);
      progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
    } else if (m == 0xDA) {
      // The first scan: the decoder keeps the whole picture's coefficients when the picture
      // is progressive or this scan holds fewer components than the frame.
      const QByteArray scan = readAt(device, at + 4, 1);
      if (frame.size() < 6 || scan.isEmpty()) return 0;
      const int components = uchar(frame[5]);
      if (frame.size() < 6 + 3 * components || components == 0) return 0;
      if (!progressive && uchar(scan[0]) >= components) return 0;
      const qint64 height = be16(frame, 1);
      const qint64 width = be16(frame, 3);
      int hMax = 1, vMax = 1;
      for (int c = 0; c < components; ++c) {
        const uchar factors = uchar(frame[6 + 3 * c + 1]);
        hMax = std::max(hMax, factors >> 4);
        vMax = std::max(vMax, factors & 15);
      }
      qint64 blocks = 0;
      for (int c = 0; c < components; ++c) {
        const uchar factors = uchar(frame[6 + 3 * c + 1]);
        const int h = std::max(1, factors >> 4);
        const int v = std::max(1, factors & 15);
        // Blocks of the component, rounded up to whole groups of its sampling factors.
        const qint64 across = (width * h + 8 * hMax - 1) / (8 * hMax);
        const qint64 down = (height * v + 8 * vMax - 1) / (8 * vMax);
        blocks += (across + h - 1) / h * h * ((down + v - 1) / v * v);
      }
      return blocks * 64 * 2;
    }
    at += 2 + 2 + size;
  }
  return 0;
}

}  // namespace PictureHeaders

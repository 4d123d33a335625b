#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Writes a progressive JPEG of width x height pixels of one grey, its three components at full
// resolution (no colour subsampling), without ever holding its pixels: the scans are made by
// hand (every DC difference and every AC band zero), so a picture whose decoder needs hundreds of
// megabytes is a file of a few hundred kilobytes made in a moment. False when the file cannot be
// written.
namespace GreyProgressiveJpeg {

namespace detail {

// Entropy-coded bits, highest first, a zero byte stuffed after each 0xFF.
class Bits {
 public:
  void put(quint32 value, int count) {
    for (int i = count - 1; i >= 0; --i) push((value >> i) & 1);
  }
  QByteArray finish() {
    while (used_ != 0) push(1);
    return bytes_;
  }

 private:
  void push(quint32 bit) {
    current_ = current_ << 1 | bit;
    if (++used_ == 8) {
      bytes_.append(static_cast<char>(current_));
      if (current_ == 0xFF) bytes_.append('\0');
      current_ = 0;
      used_ = 0;
    }
  }
  QByteArray bytes_;
  quint32 current_ = 0;
  int used_ = 0;
};

inline QByteArray be16(quint16 v) {
  QByteArray b(2, '\0');
  qToBigEndian(v, b.data());
  return b;
}

inline QByteArray segment(quint8 marker, const QByteArray& body) {
  return QByteArray(1, '\xFF') + char(marker) + be16(quint16(body.size() + 2)) + body;
}

}  // namespace detail

inline QByteArray bytes(quint16 width, quint16 height) {
  using namespace detail;
  const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
  QByteArray out("\xFF\xD8", 2);
  out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));  // every step 1
  QByteArray frame = QByteArray(1, 8) + be16(height) + be16(width) + char(3);
  for (char c : {1, 2, 3}) frame += QByteArray(1, c) + char(0x11) + char(0);
  out += segment(0xC2, frame);
  // DC: one code, "0", for a difference of nothing. AC: fifteen codes of four bits, code r for
  // an end-of-band run of 2^r to 2^(r+1) - 1 blocks.
  QByteArray dc = QByteArray(1, 0x00) + char(1) + QByteArray(15, '\0') + char(0);
  QByteArray ac = QByteArray(1, 0x10) + QByteArray(3, '\0') + char(15) + QByteArray(12, '\0');
  for (int r = 0; r < 15; ++r) ac += char(r << 4);
  out += segment(0xC4, dc + ac);
  // The first scan: the DC of every block of the three components, interleaved.
  out += segment(0xDA, QByteArray(1, 3) + QByteArray("\x01\x00\x02\x00\x03\x00", 6) +
                           QByteArray("\x00\x00\x00", 3));
  Bits dcBits;
  for (qint64 i = 0; i < 3 * blocks; ++i) dcBits.put(0, 1);
  out += dcBits.finish();
  // Then the AC band of each component: nothing but runs of ended bands.
  for (char c : {1, 2, 3}) {
    out += segment(0xDA, QByteArray(1, 1) + char(c) + char(0) + char(1) + char(63) + char(0));
    Bits acBits;
    for (qint64 left = blocks; left > 0;) {
      const qint64 run = std::min<qint64>(left, 32767);
      int r = 0;
      while ((qint64(2) << r) <= run) ++r;
      acBits.put(quint32(r), 4);
      if (r > 0) acBits.put(quint32(run - (qint64(1) << r)), r);
      left -= run;
    }
    out += acBits.finish();
  }
  out += QByteArray("\xFF\xD9", 2);
  return out;
}

// The JPEG with the padding put right after its start marker, where a decoder skips it: empty
// comment segments (emptyComments) or a run of fill bytes (QByteArray(n, '\xFF')) that push the
// frame's header far from the start.
inline QByteArray padded(const QByteArray& jpeg, const QByteArray& padding) {
  return jpeg.left(2) + padding + jpeg.mid(2);
}
inline QByteArray emptyComments(int count) {
  return QByteArray("\xFF\xFE\x00\x02", 4).repeated(count);
}

inline bool write(const QString& path, quint16 width, quint16 height) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(bytes(width, height));
  return f.flush() && f.error() == QFileDevice::NoError;
}

}  // namespace GreyProgressiveJpeg

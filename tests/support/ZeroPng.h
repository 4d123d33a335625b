#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <array>
#include <cstdint>

// Writes a PNG of width x height 8-bit grey pixels (or, with 4 channels, 8-bit RGBA), all zero,
// without ever holding its pixels: the compressed stream is made by hand (one deflate block of
// fixed codes, a zero then repeats of 258 zeros), so a picture whose pixels would take hundreds
// of megabytes is a file of a few megabytes made in a moment. False when the file cannot be
// written.
namespace ZeroPng {

namespace detail {

inline std::uint32_t crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline QByteArray bigEndian(std::uint32_t v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}

inline QByteArray chunk(const char* type, const QByteArray& data) {
  const QByteArray typed = QByteArray(type, 4) + data;
  return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc32(typed));
}

// Deflate's bits, first bit lowest; a Huffman code goes in from its highest bit.
class Bits {
 public:
  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) push((value >> i) & 1);
  }
  void code(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) push((value >> i) & 1);
  }
  QByteArray finish() {
    if (used_ > 0) bytes_.append(static_cast<char>(current_));
    return bytes_;
  }

 private:
  void push(std::uint32_t bit) {
    current_ |= bit << used_;
    if (++used_ == 8) {
      bytes_.append(static_cast<char>(current_));
      current_ = 0;
      used_ = 0;
    }
  }
  QByteArray bytes_;
  std::uint32_t current_ = 0;
  int used_ = 0;
};

}  // namespace detail

// The PNG file's bytes.
inline QByteArray bytes(std::uint32_t width, std::uint32_t height, int channels = 1) {
  using namespace detail;
  // Every row is its filter byte (0) and its pixels (0): the whole stream is zeros.
  const std::uint64_t total = std::uint64_t(height) * (std::uint64_t(width) * channels + 1);
  Bits bits;
  bits.put(1, 1);      // the last block
  bits.put(1, 2);      // fixed codes
  bits.code(0x30, 8);  // the literal 0
  std::uint64_t left = total - 1;
  for (; left >= 258; left -= 258) {
    bits.code(0xC5, 8);  // length 258
    bits.code(0, 5);     // distance 1
  }
  for (; left > 0; --left) bits.code(0x30, 8);
  bits.code(0, 7);  // end of block
  // A zero byte leaves the checksum's first sum at 1 and adds 1 to the second for each byte.
  const std::uint32_t adler = std::uint32_t(total % 65521) << 16 | 1u;
  const QByteArray stream = QByteArray("\x78\x01", 2) + bits.finish() + bigEndian(adler);

  QByteArray header = bigEndian(width) + bigEndian(height);
  // 8 bits, grey or RGBA, no interlace.
  header.append(char(8)).append(char(channels == 4 ? 6 : 0)).append(QByteArray(3, '\0'));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream) +
         chunk("IEND", {});
}

inline bool write(const QString& path, std::uint32_t width, std::uint32_t height,
                  int channels = 1) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(bytes(width, height, channels));
  return f.flush() && f.error() == QFileDevice::NoError;
}

}  // namespace ZeroPng

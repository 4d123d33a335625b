#include "canvas/ImageTools.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "canvas/Pictures.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"

namespace {
enum class Move { Clockwise, Anticlockwise, HalfTurn, LeftRight, TopBottom };

// Side of the square tiles of a quarter turn.
constexpr int kTile = 64;

// The 32-bit picture whose pixels move: the source itself when it is already 32-bit (it is
// only read), else the source drawn into a new 32-bit picture.
QImage workingCopy(const QImage& source) {
  if (source.isNull()) throw NilObjectException(QStringLiteral("The source picture is Nil."));
  if (source.width() < Pictures::kMinSide || source.width() > Pictures::kMaxSide ||
      source.height() < Pictures::kMinSide || source.height() > Pictures::kMaxSide)
    throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
  if (source.depth() == 32) return source;
  QImage copy = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
  if (copy.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));
  return copy;
}

inline const quint32* rowOf(const uchar* bits, qsizetype bytesPerLine, int y) {
  return reinterpret_cast<const quint32*>(bits + y * bytesPerLine);
}
inline quint32* rowOf(uchar* bits, qsizetype bytesPerLine, int y) {
  return reinterpret_cast<quint32*>(bits + y * bytesPerLine);
}

// One pixel of a quarter turn.
inline void turnPixel(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int x, int y,
                      int w, int h, bool clockwise) {
  const quint32 value = rowOf(in, inBpl, y)[x];
  if (clockwise)
    rowOf(out, outBpl, x)[h - 1 - y] = value;  // (x, y) lands at (h − 1 − y, x)
  else
    rowOf(out, outBpl, w - 1 - x)[y] = value;  // (x, y) lands at (y, w − 1 − x)
}

// Four source rows by four columns at (x, y), turned as one piece: four loads, a transpose in
// registers and four stores, each a run of four pixels of one result row.
inline void turn4x4(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int x, int y,
                    int w, int h, bool clockwise) {
#if defined(__SSE2__)
  const auto load = [&](int r) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowOf(in, inBpl, y + r) + x));
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
  const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
  const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
  const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
  // column[k] holds source column x + k, rows y .. y + 3.
  const __m128i column[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                             _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
  for (int k = 0; k < 4; ++k) {
    if (clockwise) {
      // Result row x + k, columns h − 4 − y .. h − 1 − y, rows read from the bottom up.
      auto* dst = reinterpret_cast<__m128i*>(rowOf(out, outBpl, x + k) + (h - 4 - y));
      _mm_storeu_si128(dst, _mm_shuffle_epi32(column[k], _MM_SHUFFLE(0, 1, 2, 3)));
    } else {
      // Result row w − 1 − (x + k), columns y .. y + 3.
      auto* dst = reinterpret_cast<__m128i*>(rowOf(out, outBpl, w - 1 - (x + k)) + y);
      _mm_storeu_si128(dst, column[k]);
    }
  }
#else
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) turnPixel(in, inBpl, out, outBpl, x + k, y + r, w, h, clockwise);
#endif
}

// A quarter turn in square tiles of 4 × 4 pieces, so the rows read and the rows written of a
// tile stay in the cache; the right and bottom strips that no whole piece covers go pixel by
// pixel.
void quarterTurn(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int w, int h,
                 bool clockwise) {
  const int w4 = w & ~3;
  const int h4 = h & ~3;
  for (int tx = 0; tx < w4; tx += kTile) {
    const int xEnd = std::min(tx + kTile, w4);
    for (int ty = 0; ty < h4; ty += kTile) {
      const int yEnd = std::min(ty + kTile, h4);
      for (int y = ty; y < yEnd; y += 4)
        for (int x = tx; x < xEnd; x += 4) turn4x4(in, inBpl, out, outBpl, x, y, w, h, clockwise);
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = y < h4 ? w4 : 0; x < w; ++x)
      turnPixel(in, inBpl, out, outBpl, x, y, w, h, clockwise);
}

QImage transform(const QImage& source, Move move) {
  const QImage copy = workingCopy(source);
  const int w = copy.width();
  const int h = copy.height();
  const bool quarter = move == Move::Clockwise || move == Move::Anticlockwise;
  QImage result = Pictures::make(quarter ? h : w, quarter ? w : h, copy.format());
  if (result.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));

  const uchar* in = copy.constBits();
  const qsizetype inBpl = copy.bytesPerLine();
  uchar* out = result.bits();
  const qsizetype outBpl = result.bytesPerLine();
  switch (move) {
    case Move::Clockwise:
      // Source (x, y) lands at (h − 1 − y, x): result row x, read from the source's column x.
      quarterTurn(in, inBpl, out, outBpl, w, h, true);
      break;
    case Move::Anticlockwise:
      // Source (x, y) lands at (y, w − 1 − x).
      quarterTurn(in, inBpl, out, outBpl, w, h, false);
      break;
    case Move::HalfTurn:
      for (int y = 0; y < h; ++y) {
        const quint32* from = rowOf(in, inBpl, h - 1 - y);
        std::reverse_copy(from, from + w, rowOf(out, outBpl, y));
      }
      break;
    case Move::LeftRight:
      for (int y = 0; y < h; ++y) {
        const quint32* from = rowOf(in, inBpl, y);
        std::reverse_copy(from, from + w, rowOf(out, outBpl, y));
      }
      break;
    case Move::TopBottom:
      for (int y = 0; y < h; ++y)
        std::memcpy(rowOf(out, outBpl, y), rowOf(in, inBpl, h - 1 - y), sizeof(quint32) * w);
      break;
  }
  return result;
}

QImage guarded(const QImage& source, Move move, const char* method) {
  try {
    try {
      return transform(source, move);
    } catch (const std::bad_alloc&) {
      throw RuntimeException(QStringLiteral("Out of memory."));
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("ImageTools", QString::fromLatin1(method)));
    return QImage();
  }
}
}  // namespace

QImage ImageTools::Rotate90cw(const QImage& source) {
  return guarded(source, Move::Clockwise, "Rotate90cw");
}

QImage ImageTools::Rotate90ccw(const QImage& source) {
  return guarded(source, Move::Anticlockwise, "Rotate90ccw");
}

QImage ImageTools::Rotate180QJZ(const QImage& source) {
  return guarded(source, Move::HalfTurn, "Rotate180QJZ");
}

QImage ImageTools::HmirrorQJZ(const QImage& source) {
  return guarded(source, Move::LeftRight, "HmirrorQJZ");
}

QImage ImageTools::VmirrorQJZ(const QImage& source) {
  return guarded(source, Move::TopBottom, "VmirrorQJZ");
}

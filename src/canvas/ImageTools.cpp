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

// Side of the square blocks of a quarter turn: one 64-byte line of 32-bit pixels.
constexpr int kBlock = 16;
// Side of the square tiles a quarter turn goes through, block by block (a multiple of kBlock).
// A tile keeps the rows read and written meanwhile to 64 of each; block bands down the whole
// picture, or across it, measured slower and far less steady where rows lie a power of two apart
// (2048 wide).
constexpr int kTile = 64;

// Results at least this large are written with streaming stores: a store that fills a whole
// line needs no read of that line first, and a result this large would only drive other data out
// of the cache. Smaller results measured no faster streamed, and the next reader of the result
// then has to fetch it from memory.
constexpr qsizetype kStreamBytes = qsizetype(8) << 20;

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

#if defined(__SSE2__)
// Four rows of four pixels from `at` on, transposed in registers: column[k] holds the four
// pixels of the k-th column, top to bottom.
inline void loadColumns4x4(const uchar* at, qsizetype bpl, __m128i column[4]) {
  const auto load = [&](int r) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + r * bpl));
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
  const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
  const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
  const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
  column[0] = _mm_unpacklo_epi64(t0, t1);
  column[1] = _mm_unpackhi_epi64(t0, t1);
  column[2] = _mm_unpacklo_epi64(t2, t3);
  column[3] = _mm_unpackhi_epi64(t2, t3);
}
#endif

// Four source rows by four columns at (x, y), turned as one piece: four loads, a transpose in
// registers and four stores, each a run of four pixels of one result row.
inline void turn4x4(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int x, int y,
                    int w, int h, bool clockwise) {
#if defined(__SSE2__)
  // column[k] holds source column x + k, rows y .. y + 3.
  __m128i column[4];
  loadColumns4x4(reinterpret_cast<const uchar*>(rowOf(in, inBpl, y) + x), inBpl, column);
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

#if defined(__SSE2__)
template <bool Stream>
inline void store4(quint32* to, __m128i value) {
  if constexpr (Stream)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), value);  // `to` is 16-byte aligned
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
}

// Streaming stores need 16-byte aligned targets: the pixels before the first such one.
inline qsizetype unalignedHead(const quint32* to, qsizetype count) {
  return std::min<qsizetype>(count, (16 - (reinterpret_cast<quintptr>(to) & 15)) / 4 & 3);
}

// One 16 × 16 block at (x, y), turned in registers four rows at a time into a small buffer
// that stays in the first-level cache: buffer row k is the result row of source column x + k.
// Reading four whole source lines at a time, and writing each result line whole, keeps rows
// that lie a power of two apart from driving each other out of the cache. Streamed, each result
// run must start on a 16-byte boundary (a whole line where the result's rows start on lines).
template <bool Stream>
inline void turnBlock(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int x, int y,
                      int w, int h, bool clockwise) {
  __m128i buffer[kBlock][kBlock / 4];
  for (int ky = 0; ky < kBlock / 4; ++ky) {
    const uchar* row = in + (y + 4 * ky) * inBpl + x * 4;
    for (int kx = 0; kx < kBlock / 4; ++kx) {
      __m128i column[4];
      loadColumns4x4(row + 16 * kx, inBpl, column);
      for (int k = 0; k < 4; ++k) {
        if (clockwise)  // rows read from the bottom up
          buffer[4 * kx + k][3 - ky] = _mm_shuffle_epi32(column[k], _MM_SHUFFLE(0, 1, 2, 3));
        else
          buffer[4 * kx + k][ky] = column[k];
      }
    }
  }
  for (int k = 0; k < kBlock; ++k) {
    // Clockwise: result row x + k, columns h − 16 − y ..; else row w − 1 − (x + k), columns y ..
    quint32* dst = clockwise ? rowOf(out, outBpl, x + k) + (h - kBlock - y)
                             : rowOf(out, outBpl, w - 1 - x - k) + y;
    for (int q = 0; q < kBlock / 4; ++q) store4<Stream>(dst + 4 * q, buffer[k][q]);
  }
}
#endif

// `count` pixels written forward from `to`, taken backward from just before `fromEnd`:
// to[k] = fromEnd[−1 − k]. Eight at a time, each four turned round in a register.
template <bool Stream>
void reverseRun(const quint32* fromEnd, quint32* to, qsizetype count) {
  qsizetype k = 0;
#if defined(__SSE2__)
  if constexpr (Stream)
    for (const qsizetype head = unalignedHead(to, count); k < head; ++k) to[k] = fromEnd[-1 - k];
  for (; k + 8 <= count; k += 8) {
    const quint32* from = fromEnd - k - 8;
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    store4<Stream>(to + k, _mm_shuffle_epi32(high, _MM_SHUFFLE(0, 1, 2, 3)));
    store4<Stream>(to + k + 4, _mm_shuffle_epi32(low, _MM_SHUFFLE(0, 1, 2, 3)));
  }
#endif
  for (; k < count; ++k) to[k] = fromEnd[-1 - k];
}

// `count` pixels copied as they are.
template <bool Stream>
void copyRun(const quint32* from, quint32* to, qsizetype count) {
#if defined(__SSE2__)
  if constexpr (Stream) {
    qsizetype k = 0;
    for (const qsizetype head = unalignedHead(to, count); k < head; ++k) to[k] = from[k];
    for (; k + 16 <= count; k += 16)
      for (int q = 0; q < 16; q += 4)
        store4<true>(to + k + q, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + q)));
    for (; k < count; ++k) to[k] = from[k];
    return;
  }
#endif
  std::memcpy(to, from, sizeof(quint32) * count);
}

// The half turn and the two mirrors, row by row. The half turn writes the result from the top
// down and reads the source from its last pixel back, so that each side is one run through
// memory (the source read from the top and the result written from the bottom measured over
// twice as slow). The top-bottom mirror reads the source from the top, rows copied whole; source
// rows taken from the bottom up measured slower.
template <bool Stream>
void rowMoves(Move move, const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int w,
              int h) {
  switch (move) {
    case Move::HalfTurn:
      if (inBpl == qsizetype(4) * w && outBpl == inBpl) {  // no padding: one reversal of it all
        const qsizetype count = qsizetype(w) * h;
        reverseRun<Stream>(reinterpret_cast<const quint32*>(in) + count,
                           reinterpret_cast<quint32*>(out), count);
      } else {
        for (int y = 0; y < h; ++y)
          reverseRun<Stream>(rowOf(in, inBpl, h - 1 - y) + w, rowOf(out, outBpl, y), w);
      }
      break;
    case Move::LeftRight:
      for (int y = 0; y < h; ++y)
        reverseRun<Stream>(rowOf(in, inBpl, y) + w, rowOf(out, outBpl, y), w);
      break;
    case Move::TopBottom:
      for (int y = 0; y < h; ++y)
        copyRun<Stream>(rowOf(in, inBpl, y), rowOf(out, outBpl, h - 1 - y), w);
      break;
    default:
      break;
  }
#if defined(__SSE2__)
  if constexpr (Stream) _mm_sfence();  // the streamed lines are complete before the result is used
#endif
}

// The source rectangle [x0, x1) × [y0, y1) turned in 4 × 4 pieces, and pixel by pixel what no
// piece covers.
void turnPieces(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int w, int h,
                int x0, int x1, int y0, int y1, bool clockwise) {
  const int x4 = x0 + (x1 - x0) / 4 * 4;
  const int y4 = y0 + (y1 - y0) / 4 * 4;
  for (int y = y0; y < y4; y += 4)
    for (int x = x0; x < x4; x += 4) turn4x4(in, inBpl, out, outBpl, x, y, w, h, clockwise);
  for (int y = y0; y < y1; ++y)
    for (int x = y < y4 ? x4 : x0; x < x1; ++x)
      turnPixel(in, inBpl, out, outBpl, x, y, w, h, clockwise);
}

// A quarter turn in tiles of 16 × 16 blocks, each tile one column band of blocks after another.
// The blocks sit where each writes 16-pixel runs that start at a multiple of 16 pixels in their
// result rows, so on a result whose rows start on lines every run fills one whole line: source
// row y lands in result column h − 1 − y clockwise (blocks from row h mod 16 on) and in column y
// anticlockwise (blocks from row 0 on). The strips no block covers go in 4 × 4 pieces, and what
// no piece covers pixel by pixel; there each line is written by ordinary stores only.
template <bool Stream>
void quarterTurn(const uchar* in, qsizetype inBpl, uchar* out, qsizetype outBpl, int w, int h,
                 bool clockwise) {
  const int w16 = w & ~(kBlock - 1);
  const int y16 = clockwise ? h % kBlock : 0;
  const int y16End = y16 + (h - y16) / kBlock * kBlock;
  if constexpr (Stream)  // streamed runs fill whole lines only where rows start on lines
    Q_ASSERT((reinterpret_cast<quintptr>(out) | quintptr(outBpl)) % (4 * kBlock) == 0);
#if defined(__SSE2__)
  for (int ty = y16; ty < y16End; ty += kTile)
    for (int tx = 0; tx < w16; tx += kTile) {
      const int x1 = std::min(tx + kTile, w16);
      const int y1 = std::min(ty + kTile, y16End);
      for (int x = tx; x < x1; x += kBlock)
        for (int y = ty; y < y1; y += kBlock)
          turnBlock<Stream>(in, inBpl, out, outBpl, x, y, w, h, clockwise);
    }
#else
  turnPieces(in, inBpl, out, outBpl, w, h, 0, w16, y16, y16End, clockwise);
#endif
  turnPieces(in, inBpl, out, outBpl, w, h, w16, w, y16, y16End, clockwise);  // right strip
  turnPieces(in, inBpl, out, outBpl, w, h, 0, w, 0, y16, clockwise);         // top strip
  turnPieces(in, inBpl, out, outBpl, w, h, 0, w, y16End, h, clockwise);      // bottom strip
#if defined(__SSE2__)
  if constexpr (Stream) _mm_sfence();  // the streamed lines are complete before the result is used
#endif
}

QImage transform(const QImage& source, Move move) {
  const QImage copy = workingCopy(source);
  const int w = copy.width();
  const int h = copy.height();
  const bool quarter = move == Move::Clockwise || move == Move::Anticlockwise;
  const bool stream = qsizetype(4) * w * h >= kStreamBytes;
  // A streamed quarter turn fills whole result lines, so its result rows start on lines.
  QImage result = quarter && stream
                      ? Pictures::makeLineAligned(h, w, copy.format())
                      : Pictures::make(quarter ? h : w, quarter ? w : h, copy.format());
  if (result.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));

  const uchar* in = copy.constBits();
  const qsizetype inBpl = copy.bytesPerLine();
  uchar* out = result.bits();
  const qsizetype outBpl = result.bytesPerLine();
  switch (move) {
    case Move::Clockwise:
    case Move::Anticlockwise:
      // Clockwise, source (x, y) lands at (h − 1 − y, x); anticlockwise at (y, w − 1 − x).
      if (stream)
        quarterTurn<true>(in, inBpl, out, outBpl, w, h, move == Move::Clockwise);
      else
        quarterTurn<false>(in, inBpl, out, outBpl, w, h, move == Move::Clockwise);
      break;
    default:
      if (stream)
        rowMoves<true>(move, in, inBpl, out, outBpl, w, h);
      else
        rowMoves<false>(move, in, inBpl, out, outBpl, w, h);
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

#include "canvas/ImageTools.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "canvas/Pictures.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"

namespace {
enum class Move { Clockwise, Anticlockwise, HalfTurn, LeftRight, TopBottom };

// Tiles keep both the rows read and the rows written of a quarter turn in the cache.
constexpr int kTile = 32;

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

inline const quint32* rowOf(const QImage& image, int y) {
  return reinterpret_cast<const quint32*>(image.constScanLine(y));
}
inline quint32* rowOf(uchar* bits, qsizetype bytesPerLine, int y) {
  return reinterpret_cast<quint32*>(bits + y * bytesPerLine);
}

QImage transform(const QImage& source, Move move) {
  const QImage copy = workingCopy(source);
  const int w = copy.width();
  const int h = copy.height();
  const bool quarter = move == Move::Clockwise || move == Move::Anticlockwise;
  QImage result = Pictures::make(quarter ? h : w, quarter ? w : h, copy.format());
  if (result.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));

  uchar* bits = result.bits();
  const qsizetype bpl = result.bytesPerLine();
  switch (move) {
    case Move::Clockwise:
      for (int ty = 0; ty < h; ty += kTile) {
        const int yEnd = std::min(ty + kTile, h);
        for (int tx = 0; tx < w; tx += kTile) {
          const int xEnd = std::min(tx + kTile, w);
          for (int x = tx; x < xEnd; ++x) {
            quint32* out = rowOf(bits, bpl, x);
            for (int y = ty; y < yEnd; ++y) out[h - 1 - y] = rowOf(copy, y)[x];
          }
        }
      }
      break;
    case Move::Anticlockwise:
      for (int ty = 0; ty < h; ty += kTile) {
        const int yEnd = std::min(ty + kTile, h);
        for (int tx = 0; tx < w; tx += kTile) {
          const int xEnd = std::min(tx + kTile, w);
          for (int x = tx; x < xEnd; ++x) {
            quint32* out = rowOf(bits, bpl, w - 1 - x);
            for (int y = ty; y < yEnd; ++y) out[y] = rowOf(copy, y)[x];
          }
        }
      }
      break;
    case Move::HalfTurn:
      for (int y = 0; y < h; ++y) {
        const quint32* in = rowOf(copy, h - 1 - y);
        std::reverse_copy(in, in + w, rowOf(bits, bpl, y));
      }
      break;
    case Move::LeftRight:
      for (int y = 0; y < h; ++y) {
        const quint32* in = rowOf(copy, y);
        std::reverse_copy(in, in + w, rowOf(bits, bpl, y));
      }
      break;
    case Move::TopBottom:
      for (int y = 0; y < h; ++y)
        std::memcpy(rowOf(bits, bpl, y), rowOf(copy, h - 1 - y), sizeof(quint32) * w);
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

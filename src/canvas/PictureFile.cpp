#include "canvas/PictureFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "canvas/DecodeBudget.h"
#include "common/BoundedInput.h"

namespace {

bool paintsDirectly(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// Formats the pane paints directly; others (indexed, 16-bit, grey) are converted once.
QImage paintable(QImage image) {
  if (paintsDirectly(image.format())) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

qint64 area(QSize s) { return s.isValid() ? qint64(s.width()) * s.height() : 0; }

// The decoded picture is only a step to the scaled one: decoding each picture into the
// buffer the last one left spares the page faults of fresh memory, which cost as much as the
// scaling. Only the JPEG and PNG readers are known to write every pixel of a reused buffer.
constexpr qsizetype kScratchLimitBytes = 64 * 1024 * 1024;
thread_local QImage scratch;

QImage takeScratch(QImageReader& reader, QSize decoded) {
  const QByteArray format = reader.format();
  if (format != "jpeg" && format != "png") return {};
  if (scratch.size() != decoded || scratch.format() != reader.imageFormat()) return {};
  return std::exchange(scratch, QImage());
}

void keepScratch(QImage image) {
  if (image.isDetached() && image.sizeInBytes() <= kScratchLimitBytes) scratch = std::move(image);
}

// Where each pixel of a line of `from` pixels goes in a line of `to` (fewer): the first pixel
// of the shorter line it covers, and the part of it that falls there (the rest falls on the
// next).
struct Cover {
  int to;
  float first;
};
std::vector<Cover> covers(int from, int to) {
  std::vector<Cover> out(static_cast<size_t>(from));
  const double scale = double(to) / from;
  for (int i = 0; i < from; ++i) {
    const double start = i * scale;
    const int cell = std::min(int(start), to - 1);
    const double end = start + scale;
    // The last pixel of the shorter line takes all that reaches it, rounding errors included.
    const bool whole = end <= cell + 1 || cell == to - 1;
    out[size_t(i)] = {cell, whole ? 1.0f : float((cell + 1 - start) / scale)};
  }
  return out;
}

// The picture shrunk to the size (not larger on either side) by averaging the area each pixel
// covers, as smooth scaling does, into a 32-bit picture; one row of the picture is converted at
// a time.
QImage areaAveraged(const QImage& picture, QSize size) {
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const int w = size.width();
  QImage out(size, format);
  if (out.isNull()) return {};
  const std::vector<Cover> across = covers(picture.width(), w);
  const std::vector<Cover> down = covers(picture.height(), size.height());
  const float perPixel = float(picture.width()) / w * picture.height() / size.height();
  std::vector<float> row(size_t(w) * 4), here(size_t(w) * 4), next(size_t(w) * 4);
  int target = 0;
  auto finishRow = [&] {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(target));
    auto mean = [perPixel](float sum) { return std::clamp(int(sum / perPixel + 0.5f), 0, 255); };
    for (int x = 0; x < w; ++x) {
      const float* s = &here[size_t(x) * 4];
      line[x] = qRgba(mean(s[1]), mean(s[2]), mean(s[3]), mean(s[0]));
    }
    here.swap(next);
    std::fill(next.begin(), next.end(), 0.0f);
    ++target;
  };
  for (int y = 0; y < picture.height(); ++y) {
    const QImage line = picture.copy(0, y, picture.width(), 1).convertToFormat(format);
    if (line.isNull()) return {};
    const QRgb* pixels = reinterpret_cast<const QRgb*>(line.constScanLine(0));
    std::fill(row.begin(), row.end(), 0.0f);
    for (int x = 0; x < picture.width(); ++x) {
      const Cover& a = across[size_t(x)];
      const float channel[4] = {float(qAlpha(pixels[x])), float(qRed(pixels[x])),
                                float(qGreen(pixels[x])), float(qBlue(pixels[x]))};
      float* first = &row[size_t(a.to) * 4];
      for (int c = 0; c < 4; ++c) first[c] += channel[c] * a.first;
      if (a.first < 1.0f)
        for (int c = 0; c < 4; ++c) first[4 + c] += channel[c] * (1.0f - a.first);
    }
    const Cover& d = down[size_t(y)];
    while (target < d.to) finishRow();
    for (size_t i = 0; i < row.size(); ++i) {
      here[i] += row[i] * d.first;
      if (d.first < 1.0f) next[i] += row[i] * (1.0f - d.first);
    }
  }
  while (target < size.height()) finishRow();
  return out;
}

}  // namespace

PictureFile::PictureFile(const QString& path) {
  switch (BoundedInput::openRegularFile(path, &file_)) {
    case BoundedInput::ReadStatus::Ok:
      break;
    case BoundedInput::ReadStatus::Missing:
      error_ = QStringLiteral("File not found");
      return;
    case BoundedInput::ReadStatus::NotRegular:
      error_ = QStringLiteral("Not a regular file");
      return;
    default:
      error_ = QStringLiteral("The file cannot be opened");
      return;
  }
  reader_.setDevice(&file_);
  reader_.setAutoTransform(false);
  reader_.setAllocationLimit(kAllocationLimitMB);
  const QSize stored = reader_.size();
  if (!stored.isValid() || stored.isEmpty()) {
    error_ = reader_.errorString();
    return;
  }
  if (area(stored) > kMaxPixels) {
    error_ = QStringLiteral("A picture of %1 x %2 pixels is larger than %3 megapixels")
                 .arg(stored.width())
                 .arg(stored.height())
                 .arg(kMaxPixels / 1'000'000);
    return;
  }
  size_ = stored;
  open_ = true;
}

qint64 PictureFile::bytesToRead(QSize decoded, QSize shown) {
  const QImage::Format format = reader_.imageFormat();
  // A format the header does not tell counts as 32 bits a pixel, converted once more.
  const int bits =
      format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  qint64 bytes = area(decoded) * std::max(bits, 8) / 8;
  // The scaled picture, converted once more; the picture itself is converted whole only when it
  // is not shrunk.
  bytes += area(shown) * 8;
  const bool shrunk =
      !shown.isEmpty() && shown.width() <= decoded.width() && shown.height() <= decoded.height();
  if (!shrunk && !paintsDirectly(format)) bytes += area(decoded) * 4;
  return bytes;
}

QImage PictureFile::read(QSize shown, bool reuse) {
  if (!open_) return {};
  const QSize decoded = reader_.scaledSize().isValid() ? reader_.scaledSize() : size_;
  const bool scaling = shown.isValid() && !shown.isEmpty();
  // Held until the pixels are handed back: every buffer of the read is counted.
  const DecodeBudget::Share share =
      DecodeBudget::shared().take(bytesToRead(decoded, scaling ? shown : QSize()));
  QImage image = reuse ? takeScratch(reader_, decoded) : QImage();
  if (!reader_.read(&image) || image.isNull()) {
    error_ = reader_.errorString();
    return {};
  }
  if (scaling && image.size() != shown) {
    QImage out = scaled(image, shown);
    if (reuse) keepScratch(std::move(image));
    image = std::move(out);
    if (image.isNull()) {
      error_ = QStringLiteral("Out of memory");
      return {};
    }
  }
  return paintable(std::move(image));
}

QImage PictureFile::scaled(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty() || picture.size() == size) return picture;
  if (paintsDirectly(picture.format()) || size.width() > picture.width() ||
      size.height() > picture.height())
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return areaAveraged(picture, size);
}

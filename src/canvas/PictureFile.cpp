#include "canvas/PictureFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "canvas/DecodeBudget.h"
#include "canvas/PictureHeaders.h"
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
// scaling. The budget keeps such buffers, counted. Only the JPEG and PNG readers are known to
// write every pixel of a reused buffer.
QImage reusedBuffer(QImageReader& reader, QSize decoded) {
  const QByteArray format = reader.format();
  if (format != "jpeg" && format != "png") return {};
  return DecodeBudget::shared().reuse(decoded, reader.imageFormat());
}

QString overCap(QSize size) {
  return QStringLiteral("A picture of %1 x %2 pixels is larger than %3 megapixels")
      .arg(size.width())
      .arg(size.height())
      .arg(PictureFile::kMaxPixels / 1'000'000);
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

// What each pixel of a line of `to` pixels takes from a line of `from` (more): the pixels it
// covers whole, and the parts of the pixels just before and at the end of them.
struct Span {
  int begin;  // the pixels covered whole: begin to end - 1
  int end;
  float before;  // the part of pixel begin - 1
  float after;   // the part of pixel end
};
std::vector<Span> spans(int from, int to) {
  std::vector<Span> out(static_cast<size_t>(to));
  const double scale = double(from) / to;
  constexpr double kSlack = 1e-9;
  for (int i = 0; i < to; ++i) {
    const double start = i * scale;
    const double stop = i == to - 1 ? from : (i + 1) * scale;
    Span& s = out[size_t(i)];
    s.begin = std::min(int(std::ceil(start - kSlack)), from);
    s.end = std::max(std::min(int(std::floor(stop + kSlack)), from), s.begin);
    s.before = s.begin > 0 ? float(s.begin - start) : 0.0f;
    s.after = s.end < from ? float(stop - s.end) : 0.0f;
    if (s.before < 1e-6f) s.before = 0.0f;
    if (s.after < 1e-6f) s.after = 0.0f;
  }
  return out;
}

// The picture shrunk to the size (not larger on either side) by averaging the area each pixel
// covers, as smooth scaling does, into a 32-bit picture. 8-bit grey is read as it is; other
// formats are converted a band of rows at a time.
QImage areaAveraged(const QImage& picture, QSize size) {
  const bool grey = picture.format() == QImage::Format_Grayscale8;
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const int w = size.width();
  const size_t channels = grey ? 1 : 4;
  QImage out(size, format);
  if (out.isNull()) return {};
  const std::vector<Span> across = spans(picture.width(), w);
  const std::vector<Cover> down = covers(picture.height(), size.height());
  const float perPixel = float(picture.width()) / w * picture.height() / size.height();
  std::vector<float> row(w * channels), here(w * channels), next(w * channels);
  int target = 0;
  auto finishRow = [&] {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(target));
    auto mean = [perPixel](float sum) { return std::clamp(int(sum / perPixel + 0.5f), 0, 255); };
    for (int x = 0; x < w; ++x) {
      const float* s = &here[size_t(x) * channels];
      line[x] = grey ? qRgb(mean(s[0]), mean(s[0]), mean(s[0]))
                     : qRgba(mean(s[1]), mean(s[2]), mean(s[3]), mean(s[0]));
    }
    here.swap(next);
    std::fill(next.begin(), next.end(), 0.0f);
    ++target;
  };
  constexpr int kBandRows = 32;
  QImage band;
  int bandTop = 0;
  for (int y = 0; y < picture.height(); ++y) {
    if (grey) {
      const uchar* pixels = picture.constScanLine(y);
      for (int x = 0; x < w; ++x) {
        const Span& a = across[size_t(x)];
        quint32 sum = 0;
        for (int i = a.begin; i < a.end; ++i) sum += pixels[i];
        float v = float(sum);
        if (a.before > 0.0f) v += pixels[a.begin - 1] * a.before;
        if (a.after > 0.0f) v += pixels[a.end] * a.after;
        row[size_t(x)] = v;
      }
    } else {
      if (band.isNull() || y >= bandTop + band.height()) {
        bandTop = y;
        band = picture.copy(0, y, picture.width(), std::min(kBandRows, picture.height() - y))
                   .convertToFormat(format);
        if (band.isNull()) return {};
      }
      const QRgb* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y - bandTop));
      for (int x = 0; x < w; ++x) {
        const Span& a = across[size_t(x)];
        quint32 sum[4] = {0, 0, 0, 0};
        for (int i = a.begin; i < a.end; ++i) {
          sum[0] += qAlpha(pixels[i]);
          sum[1] += qRed(pixels[i]);
          sum[2] += qGreen(pixels[i]);
          sum[3] += qBlue(pixels[i]);
        }
        float* v = &row[size_t(x) * 4];
        for (int c = 0; c < 4; ++c) v[c] = float(sum[c]);
        auto addPart = [v](QRgb p, float part) {
          v[0] += qAlpha(p) * part;
          v[1] += qRed(p) * part;
          v[2] += qGreen(p) * part;
          v[3] += qBlue(p) * part;
        };
        if (a.before > 0.0f) addPart(pixels[a.begin - 1], a.before);
        if (a.after > 0.0f) addPart(pixels[a.end], a.after);
      }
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

// Why a decode called off has no picture.
const QString kNotWanted = QStringLiteral("The picture is no longer wanted");

QMutex watchMutex;
std::shared_ptr<const std::function<void(const QString&)>> decodeWatch;

void noteDecoded(const QString& path) {
  std::shared_ptr<const std::function<void(const QString&)>> w;
  {
    QMutexLocker lock(&watchMutex);
    w = decodeWatch;
  }
  if (w) (*w)(path);
}

}  // namespace

void PictureFile::setDecodeWatch(std::function<void(const QString& path)> watch) {
  auto w = watch ? std::make_shared<const std::function<void(const QString&)>>(std::move(watch))
                 : nullptr;
  QMutexLocker lock(&watchMutex);
  decodeWatch = std::move(w);
}

qint64 PictureFile::File::readData(char* data, qint64 maxSize) {
  if (ticket && ticket->cancelled()) {
    setErrorString(kNotWanted);
    return -1;
  }
  return QFile::readData(data, maxSize);
}

PictureFile::PictureFile(const QString& path) : path_(path) {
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
  // Both asked before the reader reads the header: it tells its format only while nothing has
  // been read, and the file's own bytes are read from its start.
  const QByteArray format = reader_.format();
  QSize held(-1, -1);
  std::optional<qint64> jpegBytes = 0;
  if (format == "ico" || format == "cur")
    // The directory's size of an icon's PNG is not the size it decodes to.
    held = PictureHeaders::iconPngSize(file_);
  else if (format == "jpeg")
    jpegBytes = PictureHeaders::multiScanJpegBytes(file_);
  const QSize stored = held.isValid() ? held : reader_.size();
  if (!stored.isValid() || stored.isEmpty()) {
    error_ = held.isValid() ? QStringLiteral("The picture the icon file holds cannot be read")
                            : reader_.errorString();
    return;
  }
  if (area(stored) > kMaxPixels) {
    error_ = overCap(stored);
    return;
  }
  size_ = stored;
  // A JPEG whose frame hides past the walk may be of several scans, however large.
  decoderBytes_ = jpegBytes ? *jpegBytes : PictureHeaders::mostJpegBytes(stored);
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
  return bytes + decoderBytes_;
}

QImage PictureFile::read(QSize shown, bool reuse, const DecodeBudget::Ticket* ticket) {
  if (!open_) return {};
  const QSize decoded = reader_.scaledSize().isValid() ? reader_.scaledSize() : size_;
  const bool scaling = shown.isValid() && !shown.isEmpty();
  // Held until the pixels are handed back: every buffer of the read is counted.
  std::optional<DecodeBudget::Share> share =
      DecodeBudget::shared().take(bytesToRead(decoded, scaling ? shown : QSize()), ticket);
  if (!share) {
    error_ = kNotWanted;
    return {};
  }
  QImage image = reuse ? reusedBuffer(reader_, decoded) : QImage();
  file_.ticket = ticket;
  const bool decodedWhole = reader_.read(&image) && !image.isNull();
  file_.ticket = nullptr;
  // A decoder cut short by the failed read may still hand back a picture, partly blank.
  if (ticket && ticket->cancelled()) {
    error_ = kNotWanted;
    return {};
  }
  if (!decodedWhole) {
    error_ = reader_.errorString();
    return {};
  }
  noteDecoded(path_);
  // A reader that decodes more than it said may not keep it: the cap and the share hold for
  // what is decoded.
  if (area(image.size()) > area(decoded)) {
    error_ = area(image.size()) > kMaxPixels
                 ? overCap(image.size())
                 : QStringLiteral("The picture is larger than its header says");
    return {};
  }
  if (scaling && image.size() != shown) {
    QImage out = scaled(image, shown);
    if (reuse && image.isDetached()) DecodeBudget::shared().keep(std::move(image), *share);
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
  // Qt scales RGB32 and premultiplied ARGB32 as they are; a picture with straight alpha it
  // would first convert whole.
  const bool scalesAsItIs = picture.format() == QImage::Format_RGB32 ||
                            picture.format() == QImage::Format_ARGB32_Premultiplied;
  if (scalesAsItIs || size.width() > picture.width() || size.height() > picture.height())
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return areaAveraged(picture, size);
}

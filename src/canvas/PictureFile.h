#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <functional>

#include "canvas/DecodeBudget.h"

// A picture file as every reader of the series' pictures opens it (the pane, its neighbours,
// the thumbnails, the chooser's preview): a regular file only, opened without waiting; its size
// taken from the header, and a picture over the pixel cap refused before a pixel is decoded.
// The size is the one the picture decodes to, also where a container's header says another
// (an icon file holding a PNG). A decode holds its share of the shared decode budget
// (DecodeBudget) while it has the pixels, the decoder's own buffers for the whole picture
// counted in it.
class PictureFile {
 public:
  // Opens a 10,000 x 10,000 atlas scan, yet no small file's header can ask for over ~400 MB.
  static constexpr qint64 kMaxPixels = 100'000'000;
  // Large atlas pictures must open; the default limit of the reader is too small for them.
  static constexpr int kAllocationLimitMB = 1024;

  explicit PictureFile(const QString& path);
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // True when the file is open and its header gives a size within the cap.
  bool isOpen() const { return open_; }
  // Why the file is not open, or why the last read failed.
  const QString& error() const { return error_; }
  // The stored size from the header; empty when the file is not open.
  QSize size() const { return size_; }
  // The reader on the open file: its format, and the scaled size a decoder can shrink to itself.
  QImageReader& reader() { return reader_; }

  // Decodes the picture (at the reader's scaled size when one was set) and returns it scaled to
  // `shown` (as decoded when `shown` is empty), in a format the pane paints directly. With
  // `reuse` the decode goes into a buffer an earlier decode of the same size left. The decode
  // waits for its share of the budget in the ticket's place (no ticket: the shown picture's).
  // Null on failure, or when the ticket is cancelled before the decode ends: the decoder's next
  // read of the file fails, so a decode nobody wants any more stops where it is.
  QImage read(QSize shown = {}, bool reuse = false, const DecodeBudget::Ticket* ticket = nullptr);

  // Called on the decoding thread with the path of every picture decoded whole (tests and
  // benchmarks that check what the user's actions had decoded). Null: nobody watches.
  static void setDecodeWatch(std::function<void(const QString& path)> watch);

  // The picture smoothly scaled to the size. Qt's smooth scaling works on 32-bit pixels with
  // premultiplied alpha: a picture in another format (8-bit grey above all, or straight alpha)
  // that shrinks is averaged down here a row at a time instead, so it is never converted at its
  // full size.
  static QImage scaled(const QImage& picture, QSize size);

 private:
  // The memory a read takes at its peak, from the header's size and format.
  qint64 bytesToRead(QSize decoded, QSize shown);

  // The file as the decoder reads it: its reads fail once the decode's ticket is cancelled.
  class File : public QFile {
   public:
    const DecodeBudget::Ticket* ticket = nullptr;

   protected:
    qint64 readData(char* data, qint64 maxSize) override;
  };

  QString path_;
  File file_;
  QImageReader reader_;
  QSize size_;
  QString error_;
  // What the decoder holds besides the pixels, whatever size it decodes to.
  qint64 decoderBytes_ = 0;
  bool open_ = false;
};

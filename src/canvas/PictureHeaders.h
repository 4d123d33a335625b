#pragma once

#include <QIODevice>
#include <QSize>
#include <QtGlobal>
#include <optional>

// What a picture file's own bytes say beyond the size its reader reports. Each reads from the
// start of the device, at most a bounded number of small reads, and leaves the device at its
// start again.
namespace PictureHeaders {

// The size of the picture an icon or cursor file decodes to when its first picture is a PNG:
// the directory's size of it need not be its own. Invalid when the first picture is no PNG (the
// reader then decodes it at most at the directory's 256 x 256); empty when the file holds a PNG
// whose header cannot be read.
QSize iconPngSize(QIODevice& device);

// The bytes the JPEG decoder holds for the whole picture while it decodes a JPEG of several
// scans (progressive, or one scan per component): 64 two-byte coefficients for each 8 x 8 block
// of each component at the full size, whatever size the picture is decoded to. 0 for a file that
// is no JPEG and for a JPEG of one scan; a frame of one pass whose first scan is not found counts
// as one of several scans. Nothing when the file starts as a JPEG but its frame's header is not
// found within a bounded walk (of segments and of bytes read): the caller then counts
// mostJpegBytes for the size the reader reports.
std::optional<qint64> multiScanJpegBytes(QIODevice& device);

// The most the JPEG decoder holds besides the pixels for a picture of that size whose frame is
// not known.
qint64 mostJpegBytes(QSize size);

}  // namespace PictureHeaders

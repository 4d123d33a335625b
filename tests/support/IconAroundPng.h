#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Writes an icon file of one picture whose directory gives it a side of 16 pixels, whatever
// the PNG it holds says: the reader reports the directory's size and decodes the PNG's. False
// when the file cannot be written.
namespace IconAroundPng {

inline QByteArray bytes(const QByteArray& png) {
  auto le16 = [](quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
  };
  auto le32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
  };
  constexpr int kHeader = 6 + 16;
  // The directory: an icon file of one picture; the entry: 16 x 16, 32 bits, where it lies.
  return le16(0) + le16(1) + le16(1) + QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32) +
         le32(quint32(png.size())) + le32(kHeader) + png;
}

inline bool write(const QString& path, const QByteArray& png) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(bytes(png));
  return f.flush() && f.error() == QFileDevice::NoError;
}

}  // namespace IconAroundPng

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "common/Debug.h"
#include "mainwindow/LoadThumb.h"
#include "mainwindow/SeriesThumbnails.h"
#include "support/FifoInPlace.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::spinUntil;

QString writePicture(const QString& folder, const QString& name, QSize size, QColor colour,
                     const char* format = "PNG") {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  const QString path = QDir(folder).filePath(name);
  EXPECT_TRUE(img.save(path, format));
  return path;
}

QStringList writeSeries(const QString& folder, int count, QSize size = {40, 30}) {
  QStringList paths;
  for (int i = 0; i < count; ++i)
    paths << writePicture(folder, QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')), size,
                          QColor::fromHsv((i * 7) % 360, 200, 200));
  return paths;
}

QString writeBroken(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("these bytes are not a picture");
  return path;
}

bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 40 && qBlue(c) < 40; }

}  // namespace

// The picture is scaled by 200 over its longer side and centred; the bands stay white.
TEST(Thumbnail, LandscapeAndPortraitAreCentredAtTheirScale) {
  QTemporaryDir dir;
  struct Case {
    QSize size;
    const char* format;
    bool rows;  // the band is above and below (rows) or left and right (columns)
  };
  for (const Case c : {Case{{400, 300}, "PNG", true}, Case{{300, 401}, "PNG", false},
                       Case{{800, 600}, "JPG", true}}) {
    SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                     .arg(c.size.width())
                     .arg(c.size.height())
                     .arg(c.format)
                     .toStdString());
    const QString path = writePicture(dir.path(), QStringLiteral("r.%1").arg(c.format).toLower(),
                                      c.size, Qt::red, c.format);
    QString error;
    const QImage t = LoadThumb::makeThumb(path, &error);
    ASSERT_FALSE(t.isNull()) << error.toStdString();
    EXPECT_EQ(t.size(), QSize(200, 200));
    EXPECT_EQ(t.depth(), 16);
    for (int k = 0; k < 200; ++k) {
      auto at = [&](int along, int across) {
        return c.rows ? t.pixel(along, across) : t.pixel(across, along);
      };
      EXPECT_TRUE(isWhite(at(k, 0))) << k;
      EXPECT_TRUE(isWhite(at(k, 23))) << k;
      EXPECT_TRUE(isRed(at(k, 26))) << k;
      EXPECT_TRUE(isRed(at(k, 173))) << k;
      EXPECT_TRUE(isWhite(at(k, 176))) << k;
      EXPECT_TRUE(isWhite(at(k, 199))) << k;
    }
  }
  EXPECT_EQ(LoadThumb::placement({400, 300}), QRectF(0, 25, 200, 150));
}

TEST(Thumbnail, AFileThatIsNoPictureGivesNone) {
  QTemporaryDir dir;
  QString error;
  EXPECT_TRUE(LoadThumb::makeThumb(writeBroken(dir.path(), "bad.jpg"), &error).isNull());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(LoadThumb::makeThumb(dir.filePath("missing.png")).isNull());
}

// 100 pictures get 100 thumbnails, each in its own place; the flag clears when they are done.
TEST(SeriesThumbnails, HundredPicturesGetAThumbnailEach) {
  QTemporaryDir dir;
  const QStringList paths = writeSeries(dir.path(), 100);
  SeriesThumbnails thumbs;
  QList<bool> changes;
  QObject::connect(&thumbs, &SeriesThumbnails::thumbRunningChanged,
                   [&changes](bool running) { changes << running; });
  EXPECT_FALSE(thumbs.create(paths));
  EXPECT_TRUE(thumbs.thumbRunning());
  EXPECT_EQ(thumbs.apThumb().size(), 100);
  ASSERT_TRUE(spinUntil([&] { return !thumbs.thumbRunning(); }));
  EXPECT_EQ(changes, (QList<bool>{true, false}));
  for (int i = 0; i < 100; ++i) {
    ASSERT_FALSE(thumbs.apThumb()[i].isNull()) << i;
    // Each picture is filled with its own colour; the thumbnail's middle shows it.
    const QColor want = QColor::fromHsv((i * 7) % 360, 200, 200);
    const QColor got = thumbs.apThumb()[i].pixelColor(100, 100);
    EXPECT_NEAR(got.red(), want.red(), 8) << i;
    EXPECT_NEAR(got.green(), want.green(), 8) << i;
    EXPECT_NEAR(got.blue(), want.blue(), 8) << i;
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// 101 pictures: no thumbnails, no pass, and the trace file says why the strip shows at once.
TEST(SeriesThumbnails, HundredAndOnePicturesGetNone) {
  QTemporaryDir dir;
  const QStringList paths = writeSeries(dir.path(), 101, {8, 8});
  SeriesThumbnails thumbs;
  thumbs.create(writeSeries(dir.path(), 3));
  const QDir debugFolder(TestSupport::home() + "/Desktop/PlimtDebug");
  const int filesBefore = debugFolder.entryList(QDir::Files).size();
  EXPECT_TRUE(thumbs.create(paths));
  EXPECT_FALSE(thumbs.thumbRunning());
  EXPECT_TRUE(thumbs.apThumb().isEmpty());
  // Nothing of the ended pass arrives later.
  QCoreApplication::processEvents();
  EXPECT_TRUE(thumbs.apThumb().isEmpty());
  const QStringList files = debugFolder.entryList(QDir::Files, QDir::Time);
  ASSERT_EQ(files.size(), filesBefore + 1);
  QFile trace(debugFolder.filePath(files.first()));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  // The trace is trimmed when written, so the line's last blank goes with it.
  EXPECT_TRUE(trace.readAll().contains(
      "createThumbPictures: Self.cnvSelectImg.Visible = True // normally relies on timer"));
}

// A file that does not decode keeps a blank entry and is reported once; the others are made
// and the flag clears.
TEST(SeriesThumbnails, APictureThatDoesNotDecodeAmongGoodOnes) {
  QTemporaryDir dir;
  QStringList paths = writeSeries(dir.path(), 6);
  paths.insert(2, writeBroken(dir.path(), "p002b.jpg"));
  SeriesThumbnails thumbs;
  thumbs.create(paths);
  ASSERT_TRUE(spinUntil([&] { return !thumbs.thumbRunning(); }));
  ASSERT_EQ(thumbs.apThumb().size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(thumbs.apThumb()[i].isNull(), i == 2) << i;
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains("LoadThumb.Run"));
  EXPECT_TRUE(TestSupport::log().contains("Exception - LoadThumb.Run"));
}

// A FIFO put in a picture's place after the series was listed: the pass does not wait on it,
// its entry stays blank and the pass reports it once.
TEST(SeriesThumbnails, AFifoInAPicturesPlaceIsNotWaitedOn) {
  QTemporaryDir dir;
  const QStringList paths = writeSeries(dir.path(), 4);
  FifoInPlace fifo(paths[2]);
  ASSERT_TRUE(fifo.made());
  SeriesThumbnails thumbs;
  {
    const auto watch = fifo.watch();
    thumbs.create(paths);
    ASSERT_TRUE(spinUntil([&] { return !thumbs.thumbRunning(); }));
  }
  EXPECT_FALSE(fifo.waitedOn()) << "the pass waited on the FIFO";
  ASSERT_EQ(thumbs.apThumb().size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(thumbs.apThumb()[i].isNull(), i == 2) << i;
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains(
      "The picture \"p002.png\" cannot be opened as a picture: Not a regular file"))
      << TestSupport::ui().reports[0].toStdString();
}

// A new series while thumbnails are being made: the old pass ends, none of its thumbnails
// lands in the new list, and the flag stays set until the new pass ends.
TEST(SeriesThumbnails, SwitchingSeriesWhileThumbnailsAreMade) {
  QTemporaryDir a, b;
  const QStringList big = writeSeries(a.path(), 90, {600, 450});
  const QStringList small = writeSeries(b.path(), 5, {20, 20});
  SeriesThumbnails thumbs;
  for (int round = 0; round < 5; ++round) {
    thumbs.create(big);
    // Let some of the first series' thumbnails arrive and others be under way.
    spinUntil([&] {
      return std::any_of(thumbs.apThumb().begin(), thumbs.apThumb().end(),
                         [](const QImage& t) { return !t.isNull(); });
    });
    thumbs.create(small);
    EXPECT_TRUE(thumbs.thumbRunning());
    ASSERT_EQ(thumbs.apThumb().size(), 5);
    ASSERT_TRUE(spinUntil([&] { return !thumbs.thumbRunning(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(thumbs.apThumb().size(), 5);
    for (int i = 0; i < 5; ++i) {
      ASSERT_FALSE(thumbs.apThumb()[i].isNull());
      const QColor want = QColor::fromHsv((i * 7) % 360, 200, 200);
      EXPECT_NEAR(thumbs.apThumb()[i].pixelColor(100, 100).red(), want.red(), 8);
    }
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// Quit asks the pass to end and waits for it; nothing arrives afterwards.
TEST(SeriesThumbnails, EndingAPassClearsTheFlag) {
  QTemporaryDir dir;
  SeriesThumbnails thumbs;
  thumbs.create(writeSeries(dir.path(), 60, {600, 450}));
  thumbs.end(10000);
  EXPECT_FALSE(thumbs.thumbRunning());
  EXPECT_FALSE(thumbs.loader().isRunning());
  QList<QImage> before = thumbs.apThumb();
  QCoreApplication::processEvents();
  EXPECT_EQ(thumbs.apThumb(), before);
}

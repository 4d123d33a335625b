// Pictures a series folder should not hold, met by the main window: a FIFO in a picture's
// place, pictures whose headers claim more pixels than the cap, and files that are no pictures.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "SeriesWindowFixture.h"
#include "canvas/PictureFile.h"
#include "support/FifoInPlace.h"
#include "support/ZeroPng.h"

namespace {

// A main window over a support folder of the test's own (the demo atlas's database, for the
// series' title lookup).
class HostilePicturesTest : public SeriesWindowTest {
 protected:
  void SetUp() override {
    SeriesWindowTest::SetUp();
    ASSERT_TRUE(support.isValid());
    App::instance()->appSupportFolder = support.path();
  }
  void TearDown() override {
    SeriesWindowTest::TearDown();
    App::instance()->appSupportFolder.clear();
  }

  // A series folder whose pictures are given by name: a normal picture, a picture of the size
  // given (grey zeros), or bytes that are no picture.
  struct Picture {
    const char* name;
    QSize zeros;          // empty: a normal small picture
    bool broken = false;  // no picture at all
  };
  QString makeSeries(const QString& series, const QList<Picture>& pictures) {
    const QString folder = support.filePath("Rar_Azodav/" + series);
    EXPECT_TRUE(QDir().mkpath(folder));
    int n = 0;
    for (const Picture& p : pictures) {
      const QString path = QDir(folder).filePath(p.name);
      if (p.broken) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these bytes are not a picture");
      } else if (!p.zeros.isEmpty()) {
        EXPECT_TRUE(ZeroPng::write(path, p.zeros.width(), p.zeros.height()));
      } else {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(n++ * 40 % 360, 200, 200));
        EXPECT_TRUE(img.save(path));
      }
    }
    return folder;
  }
  // A step with the right arrow key, and the neighbours decoded ahead after it.
  void stepRight() {
    w->Event_KeyDown(Qt::Key_Right, false);
    QCoreApplication::processEvents();
    w->myAnatomyCanvas->pictureCache().waitForIdle();
  }
  QTemporaryDir support;
};

}  // namespace

// A picture replaced by a FIFO while its series is open: neither the neighbour decoded ahead
// nor the step to it waits on the FIFO; the step gives the message of a picture that cannot be
// opened, and stepping goes on past it.
TEST_F(HostilePicturesTest, APictureReplacedByAFifoIsRefusedWithoutWaiting) {
  QList<Picture> pictures;
  for (const char* name :
       {"p001.png", "p002.png", "p003.png", "p004.png", "p005.png", "p006.png", "p007.png"})
    pictures.append(Picture{name, {}});
  const QString folder = makeSeries("Fifo_Series", pictures);
  openSeries("Fifo_Series");
  thumbnailsDone();
  ASSERT_EQ(w->totNumPicture, 7);
  TestSupport::clearRecorders();

  FifoInPlace fifo(folder + "/p005.png");
  ASSERT_TRUE(fifo.made());
  {
    const auto watch = fifo.watch();
    for (int i = 0; i < 5; ++i) stepRight();
  }
  EXPECT_FALSE(fifo.waitedOn()) << "a read waited on the FIFO";
  EXPECT_EQ(shown(), 6);
  EXPECT_EQ(w->labWhichImage->text(), "06/7");
  EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"The picture \"p005.png\" could not be opened."});
}

// Pictures whose headers claim more pixels than the cap, one a small file of 16000 x 16000
// zeros: the thumbnail pass and every step refuse them from the header, with one report for the
// pass and the message of a picture that cannot be opened for each step onto one.
TEST_F(HostilePicturesTest, PicturesOverThePixelCapAreRefusedFromTheirHeaders) {
  const QSize overCap(10000, int(PictureFile::kMaxPixels / 10000) + 1);
  makeSeries(
      "Huge_Series",
      {{"p001.png", {}}, {"p002.png", {16000, 16000}}, {"p003.png", {}}, {"p004.png", overCap}});
  openSeries("Huge_Series");
  thumbnailsDone();
  ASSERT_EQ(w->totNumPicture, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->apThumbPictures[i].isNull(), i % 2 == 1) << i;
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  const QString report = TestSupport::ui().reports[0];
  EXPECT_TRUE(report.contains(QStringLiteral("2 pictures cannot be opened as pictures; the first "
                                             "is \"p002.png\": A picture of 16000 x 16000 "
                                             "pixels is larger than %1 megapixels")
                                  .arg(PictureFile::kMaxPixels / 1'000'000)))
      << report.toStdString();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());

  for (int i = 0; i < 3; ++i) stepRight();
  EXPECT_EQ(shown(), 4);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"The picture \"p002.png\" could not be opened.",
                         "The picture \"p004.png\" could not be opened."}));
}

// Many files of a series that are no pictures: the thumbnail pass reports once, with their
// count and the first of them, and makes the thumbnails of the others.
TEST_F(HostilePicturesTest, TheThumbnailPassReportsUnreadablePicturesOnce) {
  QList<Picture> pictures{{"p001.png", {}}};
  for (const char* name : {"p002.png", "p003.jpg", "p004.gif", "p005.png", "p006.tif"})
    pictures.append(Picture{name, {}, true});
  pictures.append(Picture{"p007.png", {}});
  makeSeries("Broken_Series", pictures);
  openSeries("Broken_Series");
  thumbnailsDone();
  ASSERT_EQ(w->apThumbPictures.size(), 7);
  EXPECT_FALSE(w->apThumbPictures[0].isNull());
  EXPECT_FALSE(w->apThumbPictures[6].isNull());
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains(
      "5 pictures cannot be opened as pictures; the first is \"p002.png\""))
      << TestSupport::ui().reports[0].toStdString();
  EXPECT_TRUE(TestSupport::ui().reports[0].contains("LoadThumb.Run"));
  EXPECT_EQ(TestSupport::log().filter("Exception - LoadThumb.Run").size(), 1);
}

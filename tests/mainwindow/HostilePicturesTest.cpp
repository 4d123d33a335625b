// Pictures a series folder should not hold, met by the main window: a FIFO in a picture's
// place, pictures whose headers claim more pixels than the cap, containers that hide the size of
// the picture they hold, pictures whose decoder needs more than their pixels, files that are no
// pictures; and pictures too big to be decoded side by side while the user steps.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>

#include "HostilePicturesFixture.h"
#include "app/AppMenuCommands.h"
#include "canvas/DecodeBudget.h"
#include "canvas/PictureFile.h"
#include "controls/OrdinalOne.h"
#include "mainwindow/LoadThumb.h"
#include "mainwindow/SeriesThumbnails.h"
#include "support/BudgetGate.h"
#include "support/FifoInPlace.h"
#include "support/GreyProgressiveJpeg.h"
#include "support/IconAroundPng.h"
#include "support/ZeroPng.h"

namespace {

QByteArray pngOf(QSize size, QColor colour) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

constexpr qint64 kMB = qint64(1) << 20;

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

// Thumbnails of pictures too big to be decoded beside a decode already running wait for the
// budget; the user's steps onto pictures that fit go ahead of them, both onto the neighbour
// decoded ahead and onto the next one.
TEST_F(HostilePicturesTest, StepsGoAheadOfThumbnailsWaitingForTheBudget) {
  const QSize big(6000, 6000);  // 36 MB of grey: no room for it beside the gate
  makeSeries("Busy_Series", {{"p001.png", {}},
                             {"p002.png", {}},
                             {"p003.png", {}},
                             {"p004.png", big},
                             {"p005.png", big},
                             {"p006.png", big},
                             {"p007.png", big},
                             {"p008.png", big}});
  DecodeBudget::shared().resize(64 * kMB);
  BudgetGate gate(32 * kMB);
  openBehindTheGate("Busy_Series");
  for (int n = 2; n <= 3; ++n) {
    w->Event_KeyDown(Qt::Key_Right, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), n);
    EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
  }
  EXPECT_FALSE(gate.lapsed()) << "a step waited behind the thumbnails";
  EXPECT_TRUE(w->thumbRunning);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // The big pictures still waiting are called off before the gate opens.
  w->endThumbnails(-1);
  w->myAnatomyCanvas->pictureCache().clear();
}

// A quit while thumbnails wait for the budget: they leave their waits unread, the quit does not
// wait for them, and none of the big pictures is decoded.
TEST_F(HostilePicturesTest, AQuitWhileThumbnailsWaitForTheBudgetLeavesThemUnread) {
  const QSize big(6000, 6000);
  makeSeries("Quit_Series", {{"p001.png", {}},
                             {"p002.png", big},
                             {"p003.png", big},
                             {"p004.png", big},
                             {"p005.png", big},
                             {"p006.png", big}});
  DecodeBudget::shared().resize(64 * kMB);
  BudgetGate gate(32 * kMB);
  openBehindTheGate("Quit_Series");
  AppMenuCommands::ApplicationAddMenuHandlers();
  int quits = 0;
  MenuHandlers::setQuitAction([&quits] { ++quits; });
  w->close();
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(w->thumbRunning) << "the quit waited for the thumbnails";
  EXPECT_FALSE(gate.lapsed());
  ASSERT_EQ(w->apThumbPictures.size(), 6);
  for (int i = 1; i < 6; ++i) EXPECT_TRUE(w->apThumbPictures[i].isNull()) << i;
  MenuHandlers::setQuitAction(nullptr);
  MenuHandlers::clear();
  w->myAnatomyCanvas->pictureCache().clear();
}

// The buffers kept for the next decode of the same size are counted in the budget, and give way
// to a picture that needs the whole budget.
TEST_F(HostilePicturesTest, KeptDecodeBuffersAreCountedAndGiveWay) {
  DecodeBudget& budget = DecodeBudget::shared();
  budget.resize(24 * kMB);
  const QSize side(1600, 1600);
  makeSeries("Kept_Series", {{"p001.png", {}, false, pngOf(side, Qt::red)},
                             {"p002.png", {}, false, pngOf(side, Qt::green)},
                             {"p003.png", {}, false, pngOf(side, Qt::blue)},
                             {"p004.png", {5000, 5000}}});
  openSeries("Kept_Series");
  thumbnailsDone();
  stepRight();
  // Nothing decodes now: what the budget holds is kept buffers.
  EXPECT_GT(budget.held(), 0);
  for (int i = 0; i < 2; ++i) stepRight();
  EXPECT_EQ(shown(), 4);
  EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
  EXPECT_LE(budget.held(), 24 * kMB);
}

// An icon file whose directory says 16 x 16 but which holds a PNG just over the pixel cap is
// refused as a picture over the cap, by the thumbnails and the pane alike; one holding a small
// PNG is shown at the PNG's size.
TEST_F(HostilePicturesTest, AnIconHidingAPictureOverTheCapIsRefused) {
  const QSize overCap(10000, int(PictureFile::kMaxPixels / 10000) + 1);
  makeSeries("Icon_Series",
             {{"p001.png", {}},
              {"p002.png",
               {},
               false,
               IconAroundPng::bytes(ZeroPng::bytes(overCap.width(), overCap.height()))},
              {"p003.png", {}, false, IconAroundPng::bytes(pngOf({120, 90}, Qt::red))}});
  openSeries("Icon_Series");
  thumbnailsDone();
  ASSERT_EQ(w->apThumbPictures.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w->apThumbPictures[i].isNull(), i == 1) << i;
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains(
      QStringLiteral("The picture \"p002.png\" cannot be opened as a picture: A picture of "
                     "10000 x 10001 pixels is larger than %1 megapixels")
          .arg(PictureFile::kMaxPixels / 1'000'000)))
      << TestSupport::ui().reports[0].toStdString();

  stepRight();
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"The picture \"p002.png\" could not be opened."});
  stepRight();
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(w->myAnatomyCanvas->storedPictSize, QSize(120, 90));
  EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
}

// A progressive JPEG's decoder keeps the coefficients of the whole picture, whatever size it
// decodes to: the decode budget counts them.
TEST_F(HostilePicturesTest, AProgressiveJpegsDecoderBuffersAreCounted) {
  const int side = 2400;
  // Three components of 300 x 300 blocks, 64 coefficients of two bytes each.
  const qint64 coefficients = 3 * qint64(side / 8) * (side / 8) * 64 * 2;
  const QByteArray jpeg = GreyProgressiveJpeg::bytes(side, side);
  makeSeries("Progressive_Series", {{"p001.jpg", {}, false, jpeg}, {"p002.jpg", {}, false, jpeg}});
  DecodeBudget::shared().takeLargestShare();
  openSeries("Progressive_Series");
  thumbnailsDone();
  stepRight();
  EXPECT_EQ(shown(), 2);
  EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
  EXPECT_GE(DecodeBudget::shared().takeLargestShare(), coefficients);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// A progressive JPEG whose frame's header hides behind padding its decoder skips (1,100 empty
// comment segments, or 100,000 fill bytes) is counted at the most its size may hold, never as a
// JPEG of one scan: stepping onto it and its thumbnail take at least its coefficients.
TEST_F(HostilePicturesTest, AProgressiveJpegHiddenBehindPaddingIsCountedAllTheSame) {
  const int side = 2400;
  const qint64 coefficients = 3 * qint64(side / 8) * (side / 8) * 64 * 2;
  const QByteArray jpeg = GreyProgressiveJpeg::bytes(side, side);
  const QList<QPair<QString, QByteArray>> paddings = {
      {"Comments", GreyProgressiveJpeg::emptyComments(1100)},
      {"Fill", QByteArray(100'000, '\xFF')}};
  for (const auto& [name, padding] : paddings) {
    const QByteArray padded = GreyProgressiveJpeg::padded(jpeg, padding);
    makeSeries(name + "_Series", {{"p001.png", {}}, {"p002.jpg", {}, false, padded}});
    DecodeBudget::shared().takeLargestShare();
    openSeries(name + "_Series");
    thumbnailsDone();
    stepRight();
    EXPECT_EQ(shown(), 2) << name.toStdString();
    EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull()) << name.toStdString();
    EXPECT_FALSE(w->apThumbPictures.value(1).isNull()) << name.toStdString();
    EXPECT_GE(DecodeBudget::shared().takeLargestShare(), coefficients) << name.toStdString();
    EXPECT_TRUE(TestSupport::ui().reports.isEmpty()) << name.toStdString();
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty()) << name.toStdString();
  }
}

// A JPEG whose sides the decoder's reductions do not divide is decoded reduced for the pane all
// the same: a large progressive one is never held whole beside its coefficients.
TEST_F(HostilePicturesTest, AnOddSizedJpegIsDecodedReducedForThePane) {
  const int side = 2401;
  const qint64 blocks = (side + 7) / 8;
  const qint64 coefficients = 3 * blocks * blocks * 64 * 2;
  const qint64 whole = qint64(side) * side * 4;
  const QByteArray jpeg = GreyProgressiveJpeg::bytes(side, side);
  makeSeries("Odd_Series", {{"p001.jpg", {}, false, jpeg}, {"p002.jpg", {}, false, jpeg}});
  DecodeBudget::shared().takeLargestShare();
  openSeries("Odd_Series");
  thumbnailsDone();
  stepRight();
  EXPECT_EQ(shown(), 2);
  EXPECT_FALSE(w->myAnatomyCanvas->scaledShowPict.isNull());
  const qint64 largest = DecodeBudget::shared().takeLargestShare();
  EXPECT_GE(largest, coefficients);
  EXPECT_LT(largest, coefficients + whole) << "the pane decoded the whole picture";
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// Right presses queued at once while a long decode holds the whole budget, on pictures too big
// for the pane to wait for: each press is handled at once and counted, the pictures passed over
// are never decoded, and the picture the count lands on is shown once its decode has its share.
TEST_F(HostilePicturesTest, QueuedStepsLandOnTheirPictureAndSkipThoseBetween) {
  openBigSeries("Held_Series");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  DecodeLog decoded;
  {
    BudgetGate gate(DecodeBudget::kSharedBytes);
    postRightPresses(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), 8);
    EXPECT_EQ(w->labWhichImage->text(), "08/8");
    EXPECT_EQ(w->strip()->selectedItem(), 8);
    EXPECT_TRUE(pane.pictureOnItsWay());
    EXPECT_TRUE(pane.scaledShowPict.isNull()) << "another picture stands in for the eighth";
    EXPECT_FALSE(gate.lapsed()) << "a press waited for a decode";
  }
  ASSERT_TRUE(spinUntil([&] {
    QCoreApplication::processEvents();
    return !pane.pictureOnItsWay();
  }));
  ASSERT_FALSE(pane.scaledShowPict.isNull());
  EXPECT_TRUE(pane.scaledShowPict.hasAlphaChannel()) << "not the eighth picture";
  EXPECT_EQ(qAlpha(pane.scaledShowPict.pixel(0, 0)), 0);
  pane.pictureCache().waitForIdle();
  const QStringList names = decoded.names();
  EXPECT_EQ(names.count("p008.png"), 1) << names.join(' ').toStdString();
  for (const char* passed : {"p003.png", "p004.png", "p005.png", "p006.png"})
    EXPECT_FALSE(names.contains(passed)) << passed << " was decoded";
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// A quit while the shown picture is on its way calls its decode off: the quit waits for
// nothing, and the picture is never decoded.
TEST_F(HostilePicturesTest, AQuitWhileAPictureIsOnItsWayCallsItsDecodeOff) {
  openBigSeries("Quit_Big_Series");
  DecodeLog decoded;
  AppMenuCommands::ApplicationAddMenuHandlers();
  int quits = 0;
  MenuHandlers::setQuitAction([&quits] { ++quits; });
  {
    BudgetGate gate(DecodeBudget::kSharedBytes);
    postRightPresses(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->myAnatomyCanvas->pictureOnItsWay());
    w->close();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(gate.lapsed());
  }
  w->myAnatomyCanvas->pictureCache().waitForIdle();
  EXPECT_TRUE(decoded.names().isEmpty()) << decoded.names().join(' ').toStdString();
  MenuHandlers::setQuitAction(nullptr);
  MenuHandlers::clear();
}

// A picture too big for the pane to wait for whose pixels break off: the step shows its number
// at once, and the message of a picture that cannot be opened comes when its decode ends.
TEST_F(HostilePicturesTest, ABigPictureThatBreaksOffGivesItsMessageWhenItsDecodeEnds) {
  const QByteArray whole = ZeroPng::bytes(4100, 4100);
  makeSeries(
      "Broken_Big_Series",
      {{"p001.png", {}}, {"p002.png", {}}, {"p003.png", {}, false, whole.left(whole.size() / 2)}});
  openSeries("Broken_Big_Series");
  thumbnailsDone();
  AnaCanvas& pane = *w->myAnatomyCanvas;
  pane.pictureCache().waitForIdle();
  QCoreApplication::processEvents();
  TestSupport::clearRecorders();
  // Two presses at once: the neighbour read ahead is the second picture, not the third.
  postRightPresses(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown(), 3);
  EXPECT_TRUE(pane.pictureOnItsWay());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  ASSERT_TRUE(spinUntil([&] {
    QCoreApplication::processEvents();
    return !pane.pictureOnItsWay();
  }));
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"The picture \"p003.png\" could not be opened."});
  EXPECT_TRUE(pane.scaledShowPict.isNull());
}

// The shown picture's decode called off while the pane waits for it: the pane asks for it
// again and shows it.
TEST_F(HostilePicturesTest, APictureWhoseDecodeIsCalledOffIsAskedForAgain) {
  openBigSeries("Called_Off_Series");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  {
    BudgetGate gate(DecodeBudget::kSharedBytes);
    postRightPresses(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pane.pictureOnItsWay());
    pane.pictureCache().clear();
    EXPECT_FALSE(gate.lapsed());
  }
  ASSERT_TRUE(spinUntil([&] {
    QCoreApplication::processEvents();
    return !pane.pictureOnItsWay();
  })) << "the pane still waits for a decode called off";
  EXPECT_EQ(shown(), 4);
  EXPECT_FALSE(pane.scaledShowPict.isNull());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

namespace {
// Message boxes that let the events through while they are up, as a modal box does.
class ModalMessages : public RecordingUiServices {
 public:
  std::function<void()> whileUp;
  void messageBox(const QString& text) override {
    RecordingUiServices::messageBox(text);
    if (whileUp) whileUp();
  }
};
}  // namespace

// Another series chosen while the thumbnails of the one on show are made, some of its pictures
// unreadable; the new series' first picture cannot be opened, and its message box is up until
// the thumbnails of the series left would have ended. No report of theirs comes: only the new
// series' own.
TEST_F(HostilePicturesTest, ThumbnailReportsOfASeriesLeftAreDropped) {
  makeSeries("Left_Series", {{"p001.png", {}},
                             {"p002.png", {}, true},
                             {"p003.png", {2000, 2000}},
                             {"p004.png", {2000, 2000}},
                             {"p005.png", {2000, 2000}},
                             {"p006.png", {2000, 2000}}});
  makeSeries("Next_Series", {{"p001.png", {}, true}, {"p002.png", {}}});
  ModalMessages modal;
  modal.whileUp = [this] {
    spinUntil([&] { return !w->thumbnails().loader().isRunning(); });
    QCoreApplication::processEvents();
  };
  UiServices::setInstance(&modal);
  openSeries("Left_Series");
  openSeries("Next_Series");
  thumbnailsDone();
  UiServices::setInstance(&TestSupport::ui());
  EXPECT_EQ(modal.messages, QStringList{"The picture \"p001.png\" could not be opened."});
  ASSERT_EQ(modal.reports.size(), 1) << modal.reports.join("\n---\n").toStdString();
  EXPECT_TRUE(modal.reports[0].contains("The picture \"p001.png\" cannot be opened as a picture"))
      << modal.reports[0].toStdString();
}

#pragma once

// The main window over series of pictures a test makes: hostile ones, and ones too big for the
// pane to wait for.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <mutex>

#include "SeriesWindowFixture.h"
#include "canvas/DecodeBudget.h"
#include "canvas/PictureFile.h"
#include "mainwindow/LoadThumb.h"
#include "mainwindow/SeriesThumbnails.h"
#include "support/ZeroPng.h"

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
    DecodeBudget::shared().resize(DecodeBudget::kSharedBytes);
  }

  // A series folder whose pictures are given by name: a normal picture, a picture of the size
  // given (grey zeros), bytes that are no picture, or the file's bytes themselves.
  struct Picture {
    const char* name;
    QSize zeros;          // empty: a normal small picture
    bool broken = false;  // no picture at all
    QByteArray bytes = {};
  };
  QString makeSeries(const QString& series, const QList<Picture>& pictures) {
    const QString folder = support.filePath("Rar_Azodav/" + series);
    EXPECT_TRUE(QDir().mkpath(folder));
    int n = 0;
    for (const Picture& p : pictures) {
      const QString path = QDir(folder).filePath(p.name);
      if (p.broken || !p.bytes.isEmpty()) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.broken ? QByteArray("these bytes are not a picture") : p.bytes);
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
  // Opens a series while the gate holds part of the budget, and waits until every thumbnail
  // worker waits for a share that does not fit beside it.
  void openBehindTheGate(const QString& series) {
    openSeries(series);
    const int workers = w->thumbnails().loader().workers();
    ASSERT_TRUE(spinUntil([&] { return DecodeBudget::shared().waiting() >= workers; }));
  }
  // A series of eight pictures too big for the pane to wait for, the last one transparent so
  // that it is told apart; opened, its thumbnails and the neighbour decoded ahead done.
  void openBigSeries(const QString& series) {
    const QSize big(4100, 4100);
    ASSERT_GT(qint64(big.width()) * big.height(), AnaCanvas::kWaitedPixels);
    QList<Picture> pictures;
    static const char* names[] = {"p001.png", "p002.png", "p003.png", "p004.png",
                                  "p005.png", "p006.png", "p007.png"};
    for (const char* name : names) pictures.append(Picture{name, big});
    pictures.append(Picture{"p008.png", {}, false, ZeroPng::bytes(4100, 4100, 4)});
    makeSeries(series, pictures);
    openSeries(series);
    thumbnailsDone();
    w->myAnatomyCanvas->pictureCache().waitForIdle();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->totNumPicture, 8);
  }
  // Queues right arrow presses at the window, as a user's held key leaves them.
  void postRightPresses(int count) {
    for (int i = 0; i < count; ++i)
      QCoreApplication::postEvent(w,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
  }
  // Notes the name of every picture decoded while it lives.
  class DecodeLog {
   public:
    DecodeLog() {
      PictureFile::setDecodeWatch([this](const QString& path) {
        std::lock_guard lock(mutex_);
        names_.append(QFileInfo(path).fileName());
      });
    }
    ~DecodeLog() { PictureFile::setDecodeWatch(nullptr); }
    QStringList names() {
      std::lock_guard lock(mutex_);
      return names_;
    }

   private:
    std::mutex mutex_;
    QStringList names_;
  };
  QTemporaryDir support;
};

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <memory>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/PictureCache.h"
#include "common/Dp.h"
#include "database/SpecificMethods.h"
#include "mainwindow/SeriesOnPane.h"
#include "support/TestSupport.h"

namespace {

class Host : public AnaCanvasHost {
 public:
  bool winDeityOpen() const override { return false; }
  QList<QImage> apThumb() const override { return {}; }
  QSize canvasWindowSize() const override { return {1000, 800}; }
};

class SeriesOnPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dp::labelStatus = 1;
    Dp::widthForLabels = 174;
    pane = std::make_unique<AnaCanvas>(&host);
  }
  void TearDown() override {
    pane->pictureCache().waitForIdle();
    pane.reset();
  }
  // The window's opening steps that act on the pane, in their order.
  void open(const QString& folder) {
    pane->acFolderItem = folder;
    pane->FindAndOrderPictInfo();
    SeriesOnPane::emptyShown(*pane);
    SeriesOnPane::showUnturned(*pane);
    pane->CreateScaledPict();
    SeriesOnPane::importDotData(*pane);
  }
  Host host;
  std::unique_ptr<AnaCanvas> pane;
};

// A 31 x 21 picture, different in each corner, so every turn and mirror shows.
QImage asymmetric() {
  QImage img(31, 21, QImage::Format_RGB32);
  img.fill(Qt::darkGray);
  QPainter p(&img);
  p.fillRect(0, 0, 6, 6, Qt::red);
  p.fillRect(25, 0, 6, 6, Qt::green);
  p.fillRect(0, 15, 6, 6, Qt::blue);
  return img;
}

// The same press done straight on the picture, apart from the system's transforms.
QImage pressed(const QImage& img, int adjustment) {
  switch (adjustment) {
    case 1:
      return img.transformed(QTransform().rotate(90));
    case 2:
      return img.transformed(QTransform().rotate(-90));
    case 3:
      return img.mirrored(true, false);
    default:
      return img.mirrored(false, true);
  }
}

// The colours near the four corners, where the test picture has its blocks (or not): a picture
// and the same picture scaled show the same.
QList<QRgb> corners(const QImage& img) {
  QList<QRgb> out;
  for (double v : {0.08, 0.92})
    for (double u : {0.08, 0.92})
      out << (img.pixel(int(u * img.width()), int(v * img.height())) & 0xFFFFFF);
  return out;
}

}  // namespace

// One series of each kind of the demo atlas opens at picture 1, unturned, with its dot data.
TEST_F(SeriesOnPaneTest, OpensEachKindOfDemoSeries) {
  QString why;
  const QString atlas = TestSupport::demoAtlas(&why);
  ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
  const QStringList kinds = {"Head_CT_Axial",       "Head_MR_Axial",      "Head_Gross_Sagittal",
                             "Thorax_Sliced_Axial", "Thorax_Drawn_Axial", "Chest_Radiograph",
                             "Trunk_CT_Coronal",    "Abdomen_CT_Thin"};
  for (const QString& name : kinds) {
    SCOPED_TRACE(name.toStdString());
    const QString folder = atlas + "/Rar_Azodav/" + name;
    ASSERT_TRUE(SeriesOnPane::holdsPictures(folder));
    pane->orientation = 3;  // the previous series was turned
    open(folder);
    EXPECT_EQ(pane->orientation, 1);
    EXPECT_EQ(pane->indexPictInfo, 0);
    EXPECT_GT(pane->totPict, 1);
    EXPECT_FALSE(pane->scaledShowPict.isNull());
    EXPECT_EQ(pane->scaledShowPict.size(), pane->size());
    // The dot data was read: picture 1 shows its stored dots.
    EXPECT_EQ(pane->aDot.size(), pane->aPictInfo[0]->aDotPI.size());
    EXPECT_TRUE(std::any_of(pane->aPictInfo.begin(), pane->aPictInfo.end(),
                            [](const PictInfoPtr& r) { return !r->aDotPI.isEmpty(); }));
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
        << TestSupport::ui().messages.join("\n").toStdString();
  }
}

// A series without a dot-data file shows without dots, and nothing of the previous series'
// shown dots, labels, chosen dot or twins stays.
TEST_F(SeriesOnPaneTest, OpeningEmptiesWhatThePreviousSeriesShowed) {
  QTemporaryDir dir;
  asymmetric().save(dir.filePath("a.png"));
  asymmetric().save(dir.filePath("b.png"));
  pane->aDot.append(std::make_shared<Dot>(15, 0.5, 0.5, 100, 100, 13, 5));
  pane->chosenDot = pane->aDot[0];
  pane->aTwinDot = {pane->aDot[0]};
  pane->aDtxt.append(
      std::make_shared<Dtxt>(80, 16, "System", Qt::black, "Old", 0.5, 0.5, 100, 100));
  open(dir.path());
  EXPECT_TRUE(pane->aDot.isEmpty());
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  EXPECT_FALSE(pane->chosenDot);
  EXPECT_TRUE(pane->aTwinDot.isEmpty());
  EXPECT_EQ(pane->totPict, 2);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(SeriesOnPaneTest, AFolderWithoutPicturesIsNoSeries) {
  QTemporaryDir dir;
  QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(SeriesOnPane::holdsPictures(dir.path()));
  EXPECT_FALSE(SeriesOnPane::holdsPictures(dir.filePath("missing")));
  EXPECT_FALSE(SeriesOnPane::holdsPictures(""));
}

// Presses reach all eight codes; after each, the picture is the presses applied to the stored
// one, and the same as opening the file afresh in the code reached. Both with the picture
// decoded at full size and with only the pane's scaled copy.
TEST_F(SeriesOnPaneTest, PressesReachAllEightOrientations) {
  QTemporaryDir dir;
  const QImage stored = asymmetric();
  stored.save(dir.filePath("a.png"));
  struct Case {
    QList<int> presses;
    int code;
  } cases[] = {{{}, 1},  {{1}, 2},    {{1, 1}, 3}, {{2}, 4},
               {{3}, 5}, {{1, 4}, 6}, {{4}, 7},    {{1, 3}, 8}};
  for (bool fullSize : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "code " << c.code << (fullSize ? " full" : " scaled"));
      open(dir.path());
      if (fullSize) pane->ensureShowPict();
      QImage want = stored.convertToFormat(QImage::Format_RGB32);
      for (int a : c.presses) {
        ASSERT_TRUE(SeriesOnPane::turn(*pane, a));
        SeriesOnPane::refit(*pane);
        want = pressed(want, a);
      }
      EXPECT_EQ(pane->orientation, c.code);
      EXPECT_EQ(pane->width() > pane->height(), want.width() > want.height());
      EXPECT_EQ(corners(pane->scaledShowPict), corners(want));
      EXPECT_EQ(PictureLoader::turn(stored, c.code).convertToFormat(QImage::Format_RGB32), want);
      // Back to the stored form.
      SeriesOnPane::turnToStored(*pane);
      SeriesOnPane::refit(*pane);
      EXPECT_EQ(pane->orientation, 1);
      EXPECT_EQ(corners(pane->scaledShowPict), corners(stored));
    }
  }
}

// No picture (code 0): nothing turns and the code stays 0.
TEST_F(SeriesOnPaneTest, NoPictureNoTurn) {
  EXPECT_FALSE(SeriesOnPane::turn(*pane, 1));
  EXPECT_EQ(pane->orientation, 0);
}

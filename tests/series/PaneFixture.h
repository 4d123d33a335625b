#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/Dtxt.h"
#include "common/Dp.h"
#include "database/SpecificMethods.h"
#include "support/TestSupport.h"

// A window for the pane: its size and what the pane asks of it.
class FakeHost : public AnaCanvasHost {
 public:
  QSize window{800, 650};
  bool deity = false;
  bool developer = false;
  bool omniTicked = false;
  int controlsAdjusted = 0;
  int cornerButtonsShown = 0;
  QList<qint64> shownObjects;

  bool winDeityOpen() const override { return deity; }
  QList<QImage> apThumb() const override { return {}; }
  QSize canvasWindowSize() const override { return window; }
  void controlsAdjustPosition() override { ++controlsAdjusted; }
  void showCornerButtons() override { ++cornerButtonsShown; }
  bool developerEnabled() const override { return developer; }
  bool omnipotentTicked() const override { return omniTicked; }
  // The record id of the chosen dot when the window is told to show names (-1 for none).
  void displayAnatomyObject48() override {
    shownObjects.append(pane && pane->chosenDot ? pane->chosenDot->recordID : -1);
  }
  void displayAnaInfoInExistant_winInform() override { ++informRefreshed; }
  oneAnaObjRecord* chosenAnatomyObject() override { return record; }
  void labelsChanged() override { ++labelsChangedCount; }

  AnaCanvas* pane = nullptr;
  oneAnaObjRecord* record = nullptr;
  int informRefreshed = 0;
  int labelsChangedCount = 0;
};

// Corner colours of the test pictures: top left, top right, bottom left, bottom right.
inline const QRgb kCorner[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                qRgb(255, 255, 0)};
inline const QRgb kMark = qRgb(255, 0, 255);
inline const QRgb kGround = qRgb(40, 40, 40);

// A W x H picture with coloured corner blocks and a mark (a 9 x 9 square) at each relative
// position given.
inline QImage markedPicture(int w, int h, const QList<QPointF>& marks) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kGround);
  QPainter p(&img);
  const int c = std::max(4, std::min(w, h) / 8);
  p.fillRect(0, 0, c, c, QColor(kCorner[0]));
  p.fillRect(w - c, 0, c, c, QColor(kCorner[1]));
  p.fillRect(0, h - c, c, c, QColor(kCorner[2]));
  p.fillRect(w - c, h - c, c, c, QColor(kCorner[3]));
  for (const QPointF& m : marks)
    p.fillRect(int(m.x() * w) - 4, int(m.y() * h) - 4, 9, 9, QColor(kMark));
  return img;
}

// A text label as text: size, font, colour, content and place.
inline QString labelText(const Dtxt& t) {
  return QString("%1 %2 %3 %4 %5 %6 %7")
      .arg(t.sizeWidth)
      .arg(t.sizeHeight)
      .arg(t.txtFont, t.txtColor.name(), t.txtContent)
      .arg(t.relativeX)
      .arg(t.relativeY);
}

// The pane's store as text, ids of dots aside (a reader gives new ones).
inline QStringList storeOf(const AnaCanvas& pane) {
  QStringList out;
  for (const auto& r : pane.aPictInfo) {
    out << r->pictName + "|" + r->pictCaption + "|" + r->pictHead1 + "|" + r->pictHead2;
    for (const auto& d : r->aDotPI)
      out << QString("dot %1 %2 %3 %4 %5")
                 .arg(d->diaDot)
                 .arg(d->recordID)
                 .arg(d->table)
                 .arg(d->relativeX)
                 .arg(d->relativeY);
    for (const auto& t : r->aDtxtPI) out << "txt " + labelText(*t);
  }
  return out;
}

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dp::labelStatus = 1;
    Dp::widthForLabels = 174;
    SpecificMethods::omnipotent = false;
    pane = std::make_unique<AnaCanvas>(&host);
    host.pane = pane.get();
    pane->transparencyDot = 0;
  }
  void TearDown() override {
    host.pane = nullptr;
    pane.reset();
    SpecificMethods::omnipotent = false;
  }

  QString folder(const QString& name) {
    const QString path = dir.path() + "/" + name;
    QDir().mkpath(path);
    return path;
  }

  // Opens a series as the main window does: order, code 1, first picture, then show.
  void open(const QString& path) {
    pane->acFolderItem = path;
    pane->FindAndOrderPictInfo();
    pane->orientation = 1;
    pane->clearAwayDots();
  }

  // What the screen would show: the paint's composition of the buffer.
  QImage painted() {
    EXPECT_TRUE(pane->PrepareBuffer());
    pane->redraw_ac(0, 0, pane->width(), pane->height());
    return pane->mBuffer;
  }

  QTemporaryDir dir;
  FakeHost host;
  std::unique_ptr<AnaCanvas> pane;
};

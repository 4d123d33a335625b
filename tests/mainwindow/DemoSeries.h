#pragma once

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <cmath>

#include "canvas/AnaCanvas.h"
#include "canvas/Dot.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "common/Dp.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"

// Shows the demo picture with the most dots (of the first series that has one with at least
// twenty) in the main window, topped up with further dots of its own objects to the number
// asked for, as a series opening leaves it. Returns the series' folder name, empty when none.
inline QString showDemoPicture(winSeeAna* w, const QString& atlas, int dots) {
  const QDir images(atlas + "/Rar_Azodav");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    pane.acFolderItem = images.filePath(name);
    pane.FindAndOrderPictInfo();
    pane.orientation = 1;
    pane.clearAwayDots();
    Dp::labelStatus = 1;  // names off, as a series opening leaves them
    if (!DotDataImport::getDotDtxtDataFromXML_File(
            pane, pane.acFolderItem + "/" + DotDataFile::fileNameFor(name)))
      continue;
    int best = -1;
    for (int i = 0; i < pane.aPictInfo.size(); ++i)
      if (best < 0 || pane.aPictInfo[i]->aDotPI.size() > pane.aPictInfo[best]->aDotPI.size())
        best = i;
    if (best < 0 || pane.aPictInfo[best]->aDotPI.size() < 20) continue;
    PictInfo& p = *pane.aPictInfo[best];
    const int own = static_cast<int>(p.aDotPI.size());
    if (own > dots) p.aDotPI.resize(dots);
    for (int k = own; k < dots; ++k) {
      const Dot& d = *p.aDotPI[k % own];
      const double x = 0.1 + std::fmod(d.relativeX + 0.13 * (k / own + 1), 0.8);
      p.appendDotWithThesePropertiesTo_aDotPI(d.diaDot, x, d.relativeY, 1000, 1000, d.table,
                                              d.recordID);
    }
    pane.indexPictInfo = best;
    w->cnvRodevSplash->setVisible(false);
    pane.setVisible(true);
    w->totNumPicture = pane.totPict;
    pane.showPicture_indexPriPict();
    w->headOne = p.pictHead1;
    w->headTwo = p.pictHead2;
    w->sFolderTitle->setText(name);
    for (QWidget* c : QList<QWidget*>{w->sFolderTitle, w->bbCW, w->bbSS, w->bbRL, w->bbCCW,
                                      w->cbLabel, w->labWhichImage})
      c->setVisible(true);
    w->controlsAdjustPosition();
    w->captionAfterPictureChange();
    return name;
  }
  return {};
}

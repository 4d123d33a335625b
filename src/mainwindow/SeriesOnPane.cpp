#include "mainwindow/SeriesOnPane.h"

#include <QDir>
#include <QFileInfo>

#include "canvas/AnaCanvas.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/ImageTools.h"
#include "canvas/SeriesOrder.h"
#include "database/SpecificMethods.h"

namespace SeriesOnPane {

bool holdsPictures(const QString& folder) {
  return !folder.isEmpty() && SeriesOrder::containsPicture(folder);
}

void emptyShown(AnaCanvas& pane) {
  if (pane.grabbedDtxt()) pane.DeleteDtxt(pane.grabbedDtxt());
  pane.aDtxt.clear();
  pane.clearAwayDots();
  pane.chosenDot = nullptr;
  pane.aTwinDot.clear();
}

void showUnturned(AnaCanvas& pane) {
  pane.orientation = 1;
  pane.clearAwayDots();
  pane.establishPrimaryPicture_ac();
  pane.SizeAdjustToPictureAndWindow();
}

QString dotDataFile(const QString& folder) {
  return QDir(folder).filePath(DotDataFile::fileNameFor(QFileInfo(folder).fileName()));
}

bool importDotData(AnaCanvas& pane) {
  const QString file = dotDataFile(pane.acFolderItem);
  if (!QFileInfo(file).isFile()) return false;
  return DotDataImport::getDotDtxtDataFromXML_File(pane, file);
}

bool turn(AnaCanvas& pane, int adjustment) {
  if (pane.orientation == 0) return false;
  const int code = static_cast<int>(SpecificMethods::Reorient(pane.orientation, adjustment));
  if (code == 0) return false;
  if (!pane.showPict.isNull()) {
    QImage (*transform)(const QImage&) = nullptr;
    switch (adjustment) {
      case 1:
        transform = ImageTools::Rotate90cw;
        break;
      case 2:
        transform = ImageTools::Rotate90ccw;
        break;
      case 3:
        transform = ImageTools::HmirrorQJZ;
        break;
      default:
        transform = ImageTools::VmirrorQJZ;
        break;
    }
    QImage turned = transform(pane.showPict);
    // The transform reports its own failure; the picture and its code stay as they were.
    if (turned.isNull()) return false;
    pane.showPict = std::move(turned);
  }
  // A picture not decoded at full size follows the code by itself: it is decoded at the pane's
  // size and turned when the scaled copy is made.
  pane.orientation = code;
  return true;
}

void turnToStored(AnaCanvas& pane) { pane.Orient1_8To1(); }

void refit(AnaCanvas& pane) {
  pane.SizeAdjustToPictureAndWindow();
  pane.CreateScaledPict();
  pane.displayScaledPict();
}

}  // namespace SeriesOnPane

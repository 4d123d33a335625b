// The display side of the image pane: ordering a series' pictures, showing one, turning it to
// the orientation code, fitting the pane to the window and placing dots and labels on it.
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/ImageTools.h"
#include "canvas/PictureCache.h"
#include "canvas/Pictures.h"
#include "canvas/SeriesOrder.h"
#include "common/Dp.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "common/ThreadHandOver.h"
#include "database/SpecificMethods.h"
#include "platform/FileDialogs.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

namespace {

// The names state a picture will leave, without the message for an unexpected state.
qint64 labelStatusFor(qint64 status, bool hasDots) {
  // The states work in pairs, 1 with 2 and 3 with 4, the lower one for a picture with dots. Status
  // 2 becomes 1 when there are dots, and 3 becomes 4 when there are none; other values pass
  // through unchanged.
  switch (status) {
    case 1:
    case 2:
      return hasDots ? 1 : 2;
    case 3:
    case 4:
      return hasDots ? 3 : 4;
    default:
      return status;
  }
}

}  // namespace

// Built on first use. The end of a decode is handed over by a post, so decodeEnded does not run
// inside the cache's own callback.
PictureCache& AnaCanvas::pictureCache() {
  if (!pictureCache_) {
    pictureCache_ = std::make_shared<PictureCache>();
    pictureCache_->setOnEnded([this] { ThreadHandOver::post(this, [this] { decodeEnded(); }); });
  }
  return *pictureCache_;
}

// ---------------------------------------------------------------- series folder and order

bool AnaCanvas::folderContainsAtLeastOnePicture_ac(const QString& folder) {
  return SeriesOrder::containsPicture(folder);
}

// acFolderItem changes only when an existing folder with a picture was chosen; a cancelled dialog
// leaves the old series in place. The new folder is not read into records until
// FindAndOrderPictInfo runs.
bool AnaCanvas::select_acFolderItem() {
  FileDialogRequest request;
  request.chooseFolder = true;
  const FolderItem chosen = FileDialogs::instance().choose(request);
  const QString folder = chosen.nativePath();
  if (chosen.isNil() || !chosen.exists() || !chosen.isFolder()) return false;
  if (!folderContainsAtLeastOnePicture_ac(folder)) return false;
  acFolderItem = folder;
  return true;
}

void AnaCanvas::FindAndOrderPictInfo() {
  try {
    // Whatever the shown picture waited for belongs to the series left.
    onItsWay_ = false;
    // Index -1 marks the empty series, and establishPrimaryPicture_ac returns early on it. The
    // item count is passed in because a folder can hold files without holding pictures: five text
    // files give totItem 5 and totPict 0.
    auto noSeries = [this](int items) {
      aPictInfo.clear();
      indexPictInfo = -1;
      showPict = QImage();
      storedPictSize = QSize();
      showPictPath_.clear();
      itemNumShowPict = 0;
      totItem = items;
      totPict = 0;
    };
    const SeriesOrder::Listing listing = SeriesOrder::order(acFolderItem);
    if (!listing.folderExists) {
      noSeries(0);
      return;
    }
    totItem = listing.totItem;
    totPict = static_cast<int>(listing.pictures.size());
    if (totPict == 0) {
      UiServices::instance().messageBox("No pictures are found in this folder");
      noSeries(listing.totItem);
      return;
    }
    // The records are built aside and moved in together, so aPictInfo changes from the old series
    // to the new one in a single step.
    QList<PictInfoPtr> records;
    records.reserve(totPict);
    for (const SeriesOrder::Entry& e : listing.pictures) {
      auto rec = std::make_shared<PictInfo>();
      rec->pictItemNum = e.itemNum;
      rec->pictName = e.name;
      rec->pictPath = e.path;
      records.append(std::move(rec));
    }
    aPictInfo = std::move(records);
    indexPictInfo = 0;
    // Cache keys hold a path but nothing of the file's content, so results from the series left
    // are dropped rather than matched again.
    pictureCache().clear();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::customControl("AnaCanvas", "FindAndOrderPictInfo"));
  }
}

// ---------------------------------------------------------------- showing

bool AnaCanvas::hasShownPicture() const { return !showPict.isNull() || storedPictSize.isValid(); }

// A decoded showPict is already turned, so its own size counts. Before that, the size from the
// file header has to be converted by the orientation code.
QSize AnaCanvas::shownPictSize() const {
  if (!showPict.isNull()) return showPict.size();
  return PaneGeometry::shownSize(orientation, storedPictSize);
}

// Decodes the full picture on the calling thread at first need and keeps it. From then on
// CreateScaledPict scales this image instead of asking the cache. After a failure the stored size
// is invalid, so the next call returns the null image without reading again.
const QImage& AnaCanvas::ensureShowPict() {
  if (showPict.isNull() && storedPictSize.isValid()) {
    QString error;
    const QImage stored = PictureLoader::readFull(showPictPath_, &error);
    if (stored.isNull())
      pictureFailedToOpen();
    else
      showPict = PictureLoader::turn(stored, orientation);
  }
  return showPict;
}

// The state is cleared before the message, so whatever runs while the box is up finds no picture
// and no awaited decode. Clearing showPict and storedPictSize together is what makes
// hasShownPicture false.
void AnaCanvas::pictureFailedToOpen() {
  const QString name = QFileInfo(showPictPath_).fileName();
  showPict = QImage();
  scaledShowPict = QImage();
  standIn_ = false;
  onItsWay_ = false;
  storedPictSize = QSize();
  UiServices::instance().messageBox(
      QStringLiteral("The picture \"%1\" could not be opened.").arg(name));
  update();
}

// Makes the indexed record the shown picture, but leaves showPict null with only the size known.
// An empty series returns quietly, while an index past the end throws.
void AnaCanvas::establishPrimaryPicture_ac() {
  if (indexPictInfo < 0) return;
  if (indexPictInfo >= aPictInfo.size())
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(indexPictInfo));
  const PictInfoPtr& rec = aPictInfo.at(indexPictInfo);
  if (!rec) throw NilObjectException(QStringLiteral("The picture record is missing."));
  itemNumShowPict = rec->pictItemNum;
  // Reopened by the path it had when the series was ordered: files added to the folder since
  // (a dot-data file the system itself writes) never shift it.
  QString path = rec->pictPath;
  // Fallback for a record without a path. Item numbers start at 1, so item 3 is items.at(2), and
  // the range check comes first because the folder may have shrunk.
  if (path.isEmpty()) {
    const QFileInfoList items = SeriesOrder::listItems(acFolderItem);
    if (itemNumShowPict < 1 || itemNumShowPict > items.size())
      throw OutOfBoundsException(QStringLiteral("No item %1 in the folder.").arg(itemNumShowPict));
    path = items.at(itemNumShowPict - 1).absoluteFilePath();
  }
  showPictPath_ = path;
  // The last picture's full image must go, or CreateScaledPict would scale it under the new path.
  showPict = QImage();
  // Only the header is read here; the pixels are decoded at the pane's size when the scaled
  // picture is made (or taken from the neighbours decoded ahead).
  const QSize stored = PictureLoader::storedSize(path);
  if (stored.isEmpty()) {
    pictureFailedToOpen();
    return;
  }
  storedPictSize = stored;
  // With the pixels still undecoded nothing is turned here; the call only reports an orientation
  // code outside 1 to 8.
  Orient1To1_8(showPict);
}

void AnaCanvas::showPicture_indexPriPict() {
  try {
    establishPrimaryPicture_ac();
    // establishPrimaryPicture_ac returns without a word on index -1, so this check is what turns
    // an empty series into the message below.
    if (indexPictInfo < 0 || indexPictInfo >= aPictInfo.size() || !aPictInfo.at(indexPictInfo))
      throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(indexPictInfo));
    const PictInfoPtr rec = aPictInfo.at(indexPictInfo);
    const bool hasDots = !rec->aDotPI.isEmpty();
    // Must be set before paneRoom is read, since the room carries this status. Changed later, it
    // would give the early decode and the scaled picture different keys, and the decode would be
    // wasted.
    Dp::labelStatus = Dp::labelStatusAfterShowing(Dp::labelStatus, hasDots);
    // The pixels are decoded on a worker while the dots and labels are made ready here.
    if (hasShownPicture() && showPict.isNull())
      pictureCache().prefetch({shownKey()}, DecodeBudget::Priority::Shown);
    // Skipped only when omnipotent is on and the record has no dots; aDot then stays as it stands.
    if (hasDots || !SpecificMethods::omnipotent) copyTo_aDot_aDotData(indexPictInfo);
    CopyTo_aDtxt_aDtxtData(indexPictInfo);
    if (hasShownPicture()) {
      SizeAdjustToPictureAndWindow();
      CreateScaledPict();
    } else {
      // The placeholder keeps the pane's size; the dots follow the pane, not a stale picture.
      CalcDot_Dtxt_XYFromRelativeXY();
    }
    update();
    if (host()) host()->controlsAdjustPosition();
    // Both distances must be under 34 for the corner to count as taken. A pane at x 10 and y 40
    // still gets the buttons.
    if (x() < 34 && y() < 34) return;
    if (host()) host()->showCornerButtons();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: AnaCanvas showPicture_indexPriPict");
  }
}

void AnaCanvas::displayScaledPict() {
  try {
    // The scaled picture reaches the screen through the paint; nothing else to do here.
    (void)(hasShownPicture() && !scaledShowPict.isNull());
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: AnaCanvas displayScaledPict");
  }
}

void AnaCanvas::redrawAllDotsOnCanvas() {
  const QList<DotPtr> dots = aDot;
  for (const DotPtr& d : dots) {
    if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
    d->createRoutinePic(transparencyDot);
    refreshDot(d);
  }
}

// Only the shown list is emptied; the dots stored in the picture's record stay, and no repaint is
// asked for here.
void AnaCanvas::clearAwayDots() { aDot.clear(); }

void AnaCanvas::setNewDotColor(const QColor& color) { newDotColor = color; }

// ---------------------------------------------------------------- scaling

PaneGeometry::Room AnaCanvas::paneRoom() const {
  // The window size comes from the host, then the parent widget, then the pane itself. The result
  // feeds both the fit and the cache keys, so the two have to be worked out from the same state.
  PaneGeometry::Room room;
  QSize window;
  if (host())
    window = host()->canvasWindowSize();
  else if (parentWidget())
    window = parentWidget()->size();
  else
    window = size();
  room.windowWidth = window.width();
  room.windowHeight = window.height();
  room.deityOpen = host() && host()->winDeityOpen();
  room.labelStatus = static_cast<int>(Dp::labelStatus);
  room.widthForLabels = static_cast<int>(Dp::widthForLabels);
  if (host()) room.keptClear = host()->keptClear();
  return room;
}

void AnaCanvas::SizeAdjustToPictureAndWindow() {
  try {
    const PaneGeometry::Room room = paneRoom();
    // Without a picture the pane keeps its size and place.
    if (!hasShownPicture()) return;
    const PaneGeometry::Fit fit = PaneGeometry::fit(shownPictSize(), room);
    resize(fit.width, fit.height);
    cornerLeftTopX = fit.left;
    cornerLeftTopY = fit.top;
    move(cornerLeftTopX, cornerLeftTopY);
    scalePercent_ = fit.percent;
    createScaleDiaDot(fit.percent);
    // Comes after resize because it reads width() and height(); run earlier, it would place dots
    // and labels for the old pane.
    CalcDot_Dtxt_XYFromRelativeXY();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "SizeAdjustToPictureAndWindow"));
  }
}

void AnaCanvas::createScaleDiaDot(int percent) {
  const QList<DotPtr> dots = aDot;
  for (const DotPtr& d : dots) {
    if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
    d->scaleDiaDot = d->calcScaleDotDia(percent);
    d->createRoutinePic(transparencyDot);
  }
  // The chosen dot has a second picture of its own, made again with the same 50 that
  // makeChosenDotFromTableRecord uses.
  if (chosenDot) chosenDot->createChosenPic(50);
}

// Takes one of three routes: scale a full image already in memory, leave a large uncached picture
// to a worker and return, or get the scaled picture from the cache at once. The worker route is
// finished by decodeEnded, which calls this method again.
void AnaCanvas::CreateScaledPict() {
  try {
    onItsWay_ = false;
    if (!hasShownPicture() || indexPictInfo < 0) return;
    QImage made;
    // Scaled to the pixels of the pane's screen, not to its layout size.
    const qreal ratio = screenRatio();
    if (!showPict.isNull()) {
      // A full-size picture is at hand (turned by the window's commands): scale it.
      const QSize canvas = ScreenPixels::deviceSize(
          PaneGeometry::scaledPictSize(showPict.size(), width(), height()), ratio);
      made = Pictures::make(canvas.width(), canvas.height());
      if (made.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));
      // From here the painter counts in layout units, so the pane's rectangle fills the canvas: at
      // ratio 2, a pane of 400 by 300 covers 800 by 600 pixels.
      made.setDevicePixelRatio(ratio);
      made.fill(Qt::transparent);
      QPainter p(&made);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect(0, 0, width(), height()), showPict);
    } else {
      const PictureCache::Key key = shownKey();
      PictureCache& cache = pictureCache();
      // Widened before multiplying, as 50000 by 50000 is 2.5 billion and overflows a 32-bit int.
      const qint64 pixels = qint64(storedPictSize.width()) * storedPictSize.height();
      if (pixels > kWaitedPixels && !cache.contains(key)) {
        // Decoded on a worker; this call replaces the shown picture's decode the user has left.
        cache.prefetch({key}, DecodeBudget::Priority::Shown);
        // An older scaling of the same picture at the same code may stand in while the worker
        // runs. One of another picture or another turn is dropped, so it does not appear under the
        // new dots.
        const bool samePicture = scaledPath_ == showPictPath_ && scaledCode_ == orientation;
        if (!samePicture) scaledShowPict = QImage();
        standIn_ = samePicture && !scaledShowPict.isNull();
        onItsWay_ = true;
        waitedRatio_ = ratio;
        return;
      }
      PictureLoader::Shown shown = cache.get(key);
      // A cached result counts only if the file had the size read from its header here and the fit
      // matches the pane as it is now.
      if (shown.ok && shown.stored == storedPictSize && shown.fit.width == width() &&
          shown.fit.height == height()) {
        made = std::move(shown.scaled);
      } else if (shown.ok || shown.stored != storedPictSize) {
        // Made for another size of the file than its header gave here: it changed meanwhile.
        made = PictureLoader::makeScaled(showPictPath_, orientation, storedPictSize, width(),
                                         height(), nullptr, ratio);
      }
      // A failed read with an unchanged stored size takes neither branch above, so it arrives here
      // with made still null and is reported without a second try.
      if (made.isNull()) {
        pictureFailedToOpen();
        return;
      }
    }
    scaledShowPict = std::move(made);
    standIn_ = false;
    // Path and code are noted with the image; the next call compares them to decide whether it can
    // stand in.
    scaledPath_ = showPictPath_;
    scaledCode_ = orientation;
    // The neighbours are decoded once this picture is on the screen, not while it gets there.
    QMetaObject::invokeMethod(
        this, [this]() { prefetchNeighbours(); }, Qt::QueuedConnection);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::customControl("AnaCanvas", "CreateScaledPict"));
  }
}

PictureCache::Key AnaCanvas::shownKey() const {
  // The key names the room in the window, not the pane's current size. showPicture_indexPriPict
  // can therefore ask for the decode before the pane is resized and still find it afterwards.
  return PictureCache::Key{showPictPath_, orientation, paneRoom(), screenRatio()};
}

void AnaCanvas::decodeEnded() {
  try {
    // This call arrives by post, so the wait may have ended meanwhile through callOffDecodes, a
    // failed opening or a new series.
    if (!onItsWay_ || !hasShownPicture() || indexPictInfo < 0) return;
    // Worked out afresh: if the window was resized during the decode, the new key is neither ready
    // nor pending, and CreateScaledPict asks again for the new size.
    const PictureCache::Key key = shownKey();
    PictureCache& cache = pictureCache();
    if (!cache.contains(key) && cache.pending(key)) return;  // another decode ended
    // Ready, or no longer asked for under this key: shown, or asked for again.
    CreateScaledPict();
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::customControl("AnaCanvas", "decodeEnded"));
  }
}

void AnaCanvas::callOffDecodes() {
  // Set first: the decodes called off here are not asked for again when they end.
  onItsWay_ = false;
  PictureCache& cache = pictureCache();
  // Clearing comes before waiting, so the wait does not have to last through decodes that can
  // still be called off.
  cache.clear();
  cache.waitForIdle();
}

void AnaCanvas::prefetchNeighbours() {
  if (indexPictInfo < 0 || aPictInfo.isEmpty()) return;
  QList<PictureCache::Key> keys;
  const PaneGeometry::Room room = paneRoom();
  // The next picture is asked for before the previous one. At index 0 the previous index is -1 and
  // is skipped, as is the one past the end.
  for (int i : {indexPictInfo + 1, indexPictInfo - 1}) {
    if (i < 0 || i >= aPictInfo.size() || !aPictInfo.at(i)) continue;
    const PictInfoPtr& rec = aPictInfo.at(i);
    if (rec->pictPath.isEmpty()) continue;
    PictureCache::Key key{rec->pictPath, orientation, room, screenRatio()};
    // Uses the status the neighbour would leave once shown. With status 1 now and a neighbour
    // without dots, its key carries 2; with 1 it would not match when the user gets there.
    key.room.labelStatus =
        static_cast<int>(labelStatusFor(Dp::labelStatus, !rec->aDotPI.isEmpty()));
    keys.append(key);
  }
  pictureCache().prefetch(keys);
}

// ---------------------------------------------------------------- orientation

void AnaCanvas::Orient1To1_8(QImage& picture) {
  // Turns the given image from code 1 to the current code and leaves orientation itself alone.
  // Calling it twice on one image would turn it twice.
  const int code = orientation;
  if (code == 1) return;
  if (code < 1 || code > 8) {
    UiServices::instance().messageBox(
        "Orient1To1_8 cannot function because no recognized orientation  is  present in "
        "AnaCanvas");
    return;
  }
  try {
    // The shown picture not yet decoded: its shown size follows the code by itself.
    if (&picture == &showPict && showPict.isNull() && storedPictSize.isValid()) return;
    auto step = [&picture](QImage (*transform)(const QImage&)) {
      // Tested before each step, so in the two-step cases a first transform that gave a null image
      // also ends here.
      if (picture.isNull()) throw NilObjectException(QStringLiteral("No picture to turn."));
      picture = transform(picture);
    };
    switch (code) {
      case 2:
        step(ImageTools::Rotate90cw);
        break;
      case 3:
        step(ImageTools::Rotate180QJZ);
        break;
      case 4:
        step(ImageTools::Rotate90ccw);
        break;
      case 5:
        step(ImageTools::HmirrorQJZ);
        break;
      case 6:
        // The same two steps as code 8 in the other order. A quarter turn and a mirror do not
        // commute: swapped, the result would be off by a half turn.
        step(ImageTools::Rotate90cw);
        step(ImageTools::VmirrorQJZ);
        break;
      case 7:
        step(ImageTools::VmirrorQJZ);
        break;
      case 8:
        step(ImageTools::VmirrorQJZ);
        step(ImageTools::Rotate90cw);
        break;
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "Orient1To1_8"));
  }
}

void AnaCanvas::Orient1_8To1() {
  const int code = orientation;
  if (code < 1 || code > 8) {
    UiServices::instance().messageBox(
        "Orient1_8To1 cannot function because no recognized orientation  is  present in "
        "AnaCanvas");
    // An unknown code is reset to 1 here, while Orient1To1_8 reports it and leaves it.
    orientation = 1;
    return;
  }
  try {
    // With no pixels decoded there is nothing to turn back; changing the code is enough, because
    // the shown size is derived from it.
    if (code != 1 && !(showPict.isNull() && storedPictSize.isValid())) {
      auto step = [this](QImage (*transform)(const QImage&)) {
        if (showPict.isNull()) throw NilObjectException(QStringLiteral("No picture to turn."));
        showPict = transform(showPict);
      };
      switch (code) {
        case 2:
          step(ImageTools::Rotate90ccw);
          break;
        case 3:
          step(ImageTools::HmirrorQJZ);
          step(ImageTools::VmirrorQJZ);
          break;
        case 4:
          step(ImageTools::Rotate90cw);
          break;
        case 5:
          step(ImageTools::HmirrorQJZ);
          break;
        case 6:
          // Undoes the clockwise turn first and then the mirror. A quarter turn swaps the two
          // axes, so the mirror that was VmirrorQJZ on the way there is HmirrorQJZ on the way
          // back.
          step(ImageTools::Rotate90ccw);
          step(ImageTools::HmirrorQJZ);
          break;
        case 7:
          step(ImageTools::VmirrorQJZ);
          break;
        case 8:
          step(ImageTools::Rotate90cw);
          step(ImageTools::HmirrorQJZ);
          break;
      }
    }
    // Set after the steps: if one throws, the old code stays. The scaled picture is not remade
    // here.
    orientation = 1;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "Orient1_8To1"));
  }
}

// ---------------------------------------------------------------- pixel positions

void AnaCanvas::CalcDot_Dtxt_XYFromRelativeXY() {
  // The relative positions are the lasting values and x and y are derived from them, so this has
  // to run again after a change of pane size or orientation.
  try {
    const int w = width();
    const int h = height();
    for (const DotPtr& d : std::as_const(aDot)) {
      if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
      const QPoint p = PaneGeometry::toPane(orientation, d->relativeX, d->relativeY, w, h);
      d->x = p.x();
      d->y = p.y();
    }
    // Labels come after the dots, so a missing dot ends the work with the labels still at their
    // former places.
    for (const DtxtPtr& t : std::as_const(aDtxt)) {
      if (!t) throw NilObjectException(QStringLiteral("A shown label is missing."));
      const QPoint p = PaneGeometry::toPane(orientation, t->relativeX, t->relativeY, w, h);
      t->x = p.x();
      t->y = p.y();
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "CalcDot_Dtxt_XYFromRelativeXY"));
  }
}

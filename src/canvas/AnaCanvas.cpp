#include "canvas/AnaCanvas.h"

#include <QPainter>
#include <algorithm>
#include <exception>

#include "canvas/AnaCanvasHost.h"
#include "canvas/PictureCache.h"
#include "canvas/Pictures.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

AnaCanvas::AnaCanvas(AnaCanvasHost* host, QWidget* parent) : QWidget(parent), host_(host) {
  try {
    // The paint covers every pixel from the buffer, so Qt need not clear the pane first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    indexPictInfo = -1;
    transparencyDot = 132;
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: AnaCanvas Constructor");
  }
}

AnaCanvas::~AnaCanvas() {
  // The decodes in flight end (and stop telling the pane) before the pane goes.
  if (pictureCache_) pictureCache_->setOnEnded(nullptr);
  pictureCache_.reset();
}

void AnaCanvas::applyDesignValues() {
  hide();
  setGeometry(20, 80, 200, 200);
  mLastY = 0;
  mLastX = 0;
  totPict = 0;
  cornerLeftTopX = 0;
  cornerLeftTopY = 0;
  indexPictInfo = 0;
  lastChosenTableNum = 0;
  lastChosenRecordID = 0;
  orientation = 0;
  transparencyDot = 0;
  lastRelativeX = 0;
  lastRelativeY = 0;
  showThumb = false;
  nPict = 0;
}

int AnaCanvas::labelTextSize(int paneWidth) {
  if (paneWidth < 500) return 9;
  if (paneWidth < 600) return 10;
  if (paneWidth < 700) return 12;
  return 14;
}

bool AnaCanvas::boxMeetsRegion(const QRect& box, int x, int y, int width, int height) {
  const int left = box.x();
  const int top = box.y();
  return x < left + box.width() && left < x + width && y < top + box.height() && top < y + height;
}

QRect AnaCanvas::boxOf(const Dot& d) { return QRect(d.boxLeft(), d.boxTop(), d.diaDot, d.diaDot); }

QRect AnaCanvas::boxOf(const Dtxt& t) {
  // A box kept as read may be wider than any pane; the rectangle's far side must stay an int.
  const int far = 2 * Pictures::kMaxPanePosition;
  return QRect(t.boxLeft(), t.boxTop(), std::min(t.sizeWidth, far), std::min(t.sizeHeight, far));
}

void AnaCanvas::reportPaintFailureOnce(const RuntimeException& e, const Location& where) {
  const QString key = where.line1 + '\n' + e.className() + '\n' + e.message();
  if (reportedPaintFailures_.contains(key)) return;
  reportedPaintFailures_.insert(key);
  ErrorHandling::ReportCatch(e, where);
}

bool AnaCanvas::PrepareBuffer() {
  try {
    // A pane without area has nothing to show; that is no failure.
    if (width() < 1 || height() < 1) return false;
    // Made at the screen's own resolution: every position stays in layout pixels, and the
    // painter on the buffer maps them to the screen's pixels.
    const qreal ratio = screenRatio();
    const QSize pixels = ScreenPixels::deviceSize(size(), ratio);
    if (mBuffer.isNull() || mBuffer.size() != pixels || mBuffer.devicePixelRatio() != ratio) {
      QImage fresh =
          Pictures::make(pixels.width(), pixels.height(), QImage::Format_ARGB32_Premultiplied);
      if (fresh.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));
      fresh.setDevicePixelRatio(ratio);
      mBuffer = std::move(fresh);
    }
    return true;
  } catch (const RuntimeException& e) {
    reportPaintFailureOnce(e, Location::cls("AnaCanvas", "PrepareBuffer"));
    return false;
  }
}

void AnaCanvas::redraw_ac(int x, int y, int width, int height) {
  const Location where = Location::cls("AnaCanvas", "redraw_ac");
  try {
    if (mBuffer.isNull()) throw NilObjectException(QStringLiteral("The pane has no buffer."));
    QPainter p(&mBuffer);

    // The picture is drawn whole: it covers every dot and label drawn before.
    const QSizeF area = mBuffer.deviceIndependentSize();
    // A stand-in (the picture at its old size while it is made anew) fills the pane.
    const QSizeF pictureArea = standIn_ ? area : scaledShowPict.deviceIndependentSize();
    const bool covers = !scaledShowPict.isNull() && pictureArea.width() >= area.width() &&
                        pictureArea.height() >= area.height() && !scaledShowPict.hasAlphaChannel();
    if (!covers) p.fillRect(QRectF(QPointF(0, 0), area), kNeutralFill);
    if (!scaledShowPict.isNull()) {
      p.setCompositionMode(covers ? QPainter::CompositionMode_Source
                                  : QPainter::CompositionMode_SourceOver);
      // A picture made for a screen of another density (until it is made anew) is scaled.
      const bool sameDensity = scaledShowPict.devicePixelRatio() == mBuffer.devicePixelRatio();
      if (!sameDensity || standIn_) p.setRenderHint(QPainter::SmoothPixmapTransform);
      if (standIn_)
        p.drawImage(QRectF(QPointF(0, 0), area), scaledShowPict);
      else
        p.drawImage(0, 0, scaledShowPict);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const qreal ratio = mBuffer.devicePixelRatio();

    // Each item that fails is reported once and skipped; the pane paints what it can.
    for (const DotPtr& d : std::as_const(aDot)) {
      try {
        if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
        const QRect box = boxOf(*d);
        if (!boxMeetsRegion(box, x, y, width, height)) continue;
        if (!d->dotImage || d->dotImage->isNull())
          throw NilObjectException(QStringLiteral("A shown dot has no picture."));
        if (ratio == 1)
          p.drawImage(box.topLeft(), *d->dotImage);
        else
          p.drawImage(box.topLeft(), d->screenPicture(ratio));
      } catch (const RuntimeException& e) {
        reportPaintFailureOnce(e, where);
      }
    }

    const int textSize = labelTextSize(this->width());
    for (const DtxtPtr& t : std::as_const(aDtxt)) {
      try {
        if (!t) throw NilObjectException(QStringLiteral("A shown label is missing."));
        const QRect box = boxOf(*t);
        if (!boxMeetsRegion(box, x, y, width, height)) continue;
        QString failure;
        const QImage* picture = t->screenPicture(textSize, ratio, &failure);
        if (!picture) throw RuntimeException(failure);
        p.drawImage(box.topLeft(), *picture);
      } catch (const RuntimeException& e) {
        reportPaintFailureOnce(e, where);
      }
    }
  } catch (const RuntimeException& e) {
    reportPaintFailureOnce(e, where);
  }
}

void AnaCanvas::paintEvent(QPaintEvent*) {
  QPainter screen(this);
  try {
    try {
      if (showThumb) {
        // The preview draws the thumbnail over what the pane showed last; the flag is cleared
        // whether or not the thumbnail could be drawn.
        showThumb = false;
        if (!mBuffer.isNull())
          screen.drawImage(0, 0, mBuffer);
        else
          screen.fillRect(rect(), kNeutralFill);
        if (!host_) throw NilObjectException(QStringLiteral("The pane has no window."));
        const QList<QImage> thumbs = host_->apThumb();
        if (nPict < 0 || nPict >= thumbs.size())
          throw OutOfBoundsException(QStringLiteral("No thumbnail %1.").arg(nPict));
        screen.drawImage(cornerLeftTopX, cornerLeftTopY, thumbs.at(nPict));
        return;
      }
      if (!PrepareBuffer()) {
        screen.fillRect(rect(), kNeutralFill);
        return;
      }
      // The pane came to a screen of another density: its picture is made (or asked for)
      // anew for it once this paint is over (a failure to read it is no painting failure).
      const qreal ratio = screenRatio();
      if ((onItsWay_ && waitedRatio_ != ratio) ||
          (!scaledShowPict.isNull() && scaledShowPict.devicePixelRatio() != ratio &&
           (scaledShowPict.cacheKey() != rescaleTriedPicture_ || ratio != rescaleTriedRatio_)))
        QMetaObject::invokeMethod(
            this, [this]() { rescaleForScreen(); }, Qt::QueuedConnection);
      redraw_ac(0, 0, width(), height());
      screen.drawImage(0, 0, mBuffer);
    } catch (const std::bad_alloc&) {
      throw RuntimeException(QStringLiteral("Out of memory."));
    }
  } catch (const RuntimeException& e) {
    reportPaintFailureOnce(e, Location::customControlEvent("AnaCanvas", "Paint"));
  }
}

qreal AnaCanvas::screenRatio() const { return devicePixelRatioF(); }

void AnaCanvas::rescaleForScreen() {
  const qreal ratio = screenRatio();
  if (onItsWay_) {
    // The picture on its way was asked for the screen left: its decode is called off and the
    // picture asked for this screen instead.
    if (waitedRatio_ != ratio) CreateScaledPict();
    return;
  }
  if (scaledShowPict.isNull() || scaledShowPict.devicePixelRatio() == ratio) return;
  if (scaledShowPict.cacheKey() == rescaleTriedPicture_ && ratio == rescaleTriedRatio_) return;
  rescaleTriedPicture_ = scaledShowPict.cacheKey();
  rescaleTriedRatio_ = ratio;
  CreateScaledPict();
  // Painted again only with a picture made anew; the old one stays on show, scaled.
  if (scaledShowPict.devicePixelRatio() == ratio) update();
}

void AnaCanvas::refreshDot(DotPtr d) {
  if (!d) throw NilObjectException(QStringLiteral("No dot to refresh."));
  // Before the first paint there is nothing to patch: the paint that follows composes it all.
  if (!mBuffer.isNull()) {
    const QRect box = boxOf(*d);
    redraw_ac(box.x(), box.y(), box.width(), box.height());
  }
  update();
}

void AnaCanvas::sizeAdjustToWindow() {
  if (!host_) throw NilObjectException(QStringLiteral("The pane has no window."));
  const bool fullWindow = host_->winDeityOpen();
  const int topMargin = fullWindow ? 2 : 45;
  const int bottomMargin = fullWindow ? 2 : 120;
  const QSize window = host_->canvasWindowSize();

  // A window too small for the margins still leaves a pane of one pixel.
  int w = std::max(1, window.width() - 2 * x());
  int h = std::max(1, window.height() - (topMargin + bottomMargin));
  // Odd sides give the pane a middle pixel in each direction.
  if (w % 2 == 0) w -= 1;
  if (h % 2 == 0) h -= 1;
  setGeometry(x(), topMargin, w, h);

  for (const DotPtr& d : std::as_const(aDot)) {
    if (!d) continue;
    d->x = Pictures::truncToInt(d->relativeX * w);
    d->y = Pictures::truncToInt(d->relativeY * h);
  }
}

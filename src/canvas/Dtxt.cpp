/*
 * Builds a text label's fields and turns its text into a transparent picture with only the strokes
 * inked. The constructor and every later rendering end in render, which asks layoutSize for the
 * size in layout pixels, makes a picture only when the kept one does not fit, and draws over it.
 * At ratio 1 that picture is dtxtImage, at other ratios screenImage_. Text measurements are cached
 * in the label, so repainting does not measure a boxed text again. The quiet methods hand failures
 * back as text; the constructor, CreateDtxtImage and the copy methods show a message box.
 */
#include "canvas/Dtxt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "canvas/Pictures.h"
#include "common/GeneralMethods.h"
#include "common/RuntimeException.h"
#include "platform/Fonts.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

namespace {
const QString kOutOfMemory =
    QStringLiteral("Out of memory.  Please increase the RAM allocation to the IDE (or built app).");
}

Dtxt::Dtxt(int boxWidth, int boxHeight, const QString& fontName, const QColor& textColor,
           const QString& text, double relX, double relY, int pictureWidth, int pictureHeight) {
  try {
    // With relX 0.5 and a picture 30 wide, the width counts as 50 and x becomes 25.
    const int width = std::max(pictureWidth, 50);
    const int height = std::max(pictureHeight, 50);
    // The box is kept as given (as a file holds it); only its picture is bounded.
    sizeHeight = boxHeight;
    sizeWidth = boxWidth;
    txtFont = fontName;
    txtColor = textColor;
    txtContent = text.left(kMaxTextLength);
    // Never half a character: a lone surrogate is no text a file could carry.
    if (txtContent.size() == kMaxTextLength && txtContent.back().isHighSurrogate())
      txtContent.chop(1);
    relativeX = relX;
    relativeY = relY;
    x = Pictures::truncToInt(relX * width);
    y = Pictures::truncToInt(relY * height);
    // A box with a zero side leaves dtxtImage null; the first rendering at ratio 1 then sizes it
    // from the text.
    if (sizeWidth == 0 || sizeHeight == 0) return;

    // The throw ends in the catch below, so the label still exists with its fields set, but
    // without a picture.
    if (sizeWidth < 0 || sizeHeight < 0)
      throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
    const QSize size = pictureSizeInBox(kLargestTextSize);
    QImage image = Pictures::make(size.width(), size.height());
    if (image.isNull()) {
      UiServices::instance().messageBox("Dtxt Constructor" + kOutOfMemory);
      return;
    }
    image.fill(Qt::transparent);
    // The picture must be in place before the call: with an empty text or font name, layoutSize
    // falls back on its size.
    dtxtImage = std::make_shared<QImage>(std::move(image));
    // A virtual call inside a constructor runs this class's version, never a subclass's override.
    CreateDtxtImage(14);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: Dtxt Constructor");
  }
}

void Dtxt::CreateDtxtImage(int textSize) {
  QString failure;
  if (!renderQuietly(textSize, &failure)) UiServices::instance().messageBox(failure);
}

QSize Dtxt::pictureSizeInBox(int textSize) {
  // Sizes up to 14 are all measured as 14, so changing among them neither measures again nor
  // changes the picture's size.
  const int size = std::max(textSize, kLargestTextSize);
  if (measuredText_ != txtContent || measuredFont_ != txtFont || measuredSize_ != size ||
      !measured_.isValid()) {
    const double width = GeneralMethods::rdWidthDrawStringBold(txtFont, size, txtContent);
    const qint64 height = GeneralMethods::riHeightDrawStringBold(txtFont, size);
    // The bounds are applied before the casts, so a huge measurement cannot overflow int.
    measured_ = QSize(static_cast<int>(std::min<double>(std::ceil(width), kMaxBoxWidth)),
                      static_cast<int>(std::min<qint64>(height, kMaxBoxHeight)));
    measuredText_ = txtContent;
    measuredFont_ = txtFont;
    measuredSize_ = size;
  }
  // A box 2000 wide around a text needing 120 gives 120; a box 80 wide gives 80, and render
  // shortens the text.
  const auto side = [](int box, int need) { return std::max(1, std::min(box, need)); };
  return {side(sizeWidth, measured_.width()), side(sizeHeight, measured_.height())};
}

bool Dtxt::renderQuietly(int textSize, QString* failure) {
  return render(dtxtImage, textSize, 1, failure);
}

const QImage* Dtxt::screenPicture(int textSize, double ratio, QString* failure) {
  // The label keeps ownership of the returned picture, and a later rendering may redraw or replace
  // it.
  if (ratio == 1) return renderQuietly(textSize, failure) ? dtxtImage.get() : nullptr;
  return render(screenImage_, textSize, ratio, failure) ? screenImage_.get() : nullptr;
}

QSize Dtxt::layoutSize(int textSize, QString* failure) {
  // A label with a box keeps a picture the size its text needs in the box: a new text or font
  // gives a new picture, a smaller text size draws into the same one.
  if (sizeWidth > 0 && sizeHeight > 0 && !txtContent.isEmpty() && !txtFont.isEmpty())
    return pictureSizeInBox(textSize);
  // Without a box, an existing dtxtImage fixes the size, whatever the text size now is.
  if (dtxtImage && !dtxtImage->isNull()) return dtxtImage->size();
  if (txtContent.isEmpty() || txtFont.isEmpty()) {
    if (failure)
      *failure = "Not ready to create DtxtImage because do not know how big to create it";
    return {};
  }
  const int width = static_cast<int>(
      std::min(static_cast<double>(kMaxBoxWidth),
               std::ceil(GeneralMethods::rdWidthDrawStringBold(txtFont, textSize, txtContent))));
  const int height = static_cast<int>(
      std::min<qint64>(kMaxBoxHeight, GeneralMethods::riHeightDrawStringBold(txtFont, textSize)));
  return {width, height};
}

bool Dtxt::render(std::shared_ptr<QImage>& picture, int textSize, double ratio, QString* failure) {
  try {
    const QSize size = layoutSize(textSize, failure);
    if (!size.isValid()) return false;
    const QSize pixels = ScreenPixels::deviceSize(size, ratio);
    if (!picture || picture->isNull() || picture->size() != pixels ||
        picture->devicePixelRatio() != ratio) {
      QImage image = Pictures::make(pixels.width(), pixels.height());
      // The new picture replaces the old one only once it exists, so running out of memory leaves
      // the old one in place.
      if (image.isNull()) {
        if (failure) *failure = kOutOfMemory;
        return false;
      }
      image.setDevicePixelRatio(ratio);
      picture = std::make_shared<QImage>(std::move(image));
    }

    QImage& image = *picture;
    const QFont font = Fonts::named(txtFont, textSize, true);
    const QFontMetricsF metrics(font);
    const int baseline = static_cast<int>(metrics.ascent());
    // The width is in layout pixels because the painter scales by the device pixel ratio: at ratio
    // 2, x = 120 falls on device pixel 240.
    const QString shown = metrics.elidedText(txtContent, Qt::ElideRight, size.width());

    // Only the strokes show: whatever the picture held before shows nowhere.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    QColor ink = txtColor;
    // This replaces any alpha txtColor carries, without changing the field.
    ink.setAlpha(kInkAlpha);
    p.setPen(ink);
    p.drawText(QPointF(0, baseline), shown);
    return true;
  } catch (const RuntimeException&) {
    if (failure) *failure = "Exception: Dtxt CreateDtxtImage";
    return false;
  }
}

// dtxtImage keeps showing the former text until the next rendering. A null source leaves the
// fields untouched.
void Dtxt::CopyToMeFrom(const Dtxt* other) {
  try {
    if (!other) throw NilObjectException();
    sizeWidth = other->sizeWidth;
    sizeHeight = other->sizeHeight;
    txtFont = other->txtFont;
    txtColor = other->txtColor;
    txtContent = other->txtContent;
    relativeX = other->relativeX;
    relativeY = other->relativeY;
    x = other->x;
    y = other->y;
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: Dtxt CopyToMeFrom");
  }
}

// Mirrors CopyToMeFrom, so a field added to one belongs in the other too.
void Dtxt::CopyMeTo(Dtxt* other) const {
  try {
    if (!other) throw NilObjectException();
    other->sizeWidth = sizeWidth;
    other->sizeHeight = sizeHeight;
    other->txtFont = txtFont;
    other->txtColor = txtColor;
    other->txtContent = txtContent;
    other->relativeX = relativeX;
    other->relativeY = relativeY;
    other->x = x;
    other->y = y;
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: Dtxt CopyMeTo");
  }
}

#include "canvas/Dot.h"

#include <QColorSpace>
#include <QHash>
#include <QPainter>
#include <algorithm>

#include "canvas/Pictures.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "database/SpecificMethods.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

namespace {
constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kLime = 0xBAFF02;    // category 15
constexpr QRgb kOrange = 0xFF9900;  // category 18

int alphaOfGrey(int grey) { return 255 - std::clamp(grey, 0, 255); }

// An outline of pen width `pen` that lies wholly inside the disc's square (o, o, s, s).
QRectF ringPath(int o, int s, int pen) {
  const double inset = pen / 2.0;
  return QRectF(o + inset, o + inset, std::max(0.0, s - 2 * inset), std::max(0.0, s - 2 * inset));
}

QImage& pictureOf(const Dot& dot) {
  if (!dot.dotImage || dot.dotImage->isNull())
    throw NilObjectException(QStringLiteral("The dot has no picture."));
  return *dot.dotImage;
}

// Applies a mask to the dot's picture: only what the mask shows stays, at the mask's alpha.
void applyMask(QImage& image, const QImage& mask) {
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, mask);
}

// Looks already drawn, by everything that decides their pixels. Drawing a look costs tens of
// microseconds and a series brings thousands of dots in a handful of looks, so a dot takes a
// stored look as an implicitly shared copy; QPainter detaches a shared image before drawing on
// it, so no other dot or stored look is touched. Dots live on the main thread only.
struct Look {
  bool chosen = false;
  int dia = 0;
  int scaled = 0;
  int alpha = 0;
  quint64 fill = 0;
  quint64 ring = 0;
  // The device pixel ratio of the screen the look is drawn for (1: the dot's own picture).
  double ratio = 1;
  bool operator==(const Look&) const = default;
};

size_t qHash(const Look& k, size_t seed = 0) {
  return qHashMulti(seed, k.chosen, k.dia, k.scaled, k.alpha, k.fill, k.ring, k.ratio);
}

// Enough for every diameter and category of a series in both looks; beyond it the store
// starts again rather than grow.
constexpr qsizetype kMaxLooks = 256;

QHash<Look, QImage>& looks() {
  static QHash<Look, QImage> stored;
  return stored;
}

// The look each stored picture of a dot shows, by the picture's cache key (which a dot's
// picture shares with the stored look it took): a screen of another density has the same look
// drawn at its own resolution from it.
QHash<qint64, Look>& lookOfPicture() {
  static QHash<qint64, Look> shown;
  return shown;
}

void forgetLooks() {
  looks().clear();
  lookOfPicture().clear();
}

// A look decides every pixel only of a picture exactly the dot's size, as the dot made it;
// any other picture is drawn on as before.
bool plainPicture(const QImage& image, int dia) {
  return image.size() == QSize(dia, dia) && image.format() == QImage::Format_ARGB32_Premultiplied &&
         image.devicePixelRatio() == 1.0 && image.offset().isNull() &&
         !image.colorSpace().isValid() && image.textKeys().isEmpty();
}

bool plainColour(const QColor& c) { return c.spec() == QColor::Rgb; }

// Gives the picture the stored look; false when it has to be drawn.
bool takeStoredLook(const Look& look, QImage& image) {
  if (!plainPicture(image, look.dia)) return false;
  const auto it = looks().constFind(look);
  if (it == looks().cend() || it->dotsPerMeterX() != image.dotsPerMeterX() ||
      it->dotsPerMeterY() != image.dotsPerMeterY())
    return false;
  image = *it;
  return true;
}

void storeLook(const Look& look, const QImage& image) {
  if (!plainPicture(image, look.dia)) return;
  if (looks().size() >= kMaxLooks) forgetLooks();
  looks().insert(look, image);
  lookOfPicture().insert(image.cacheKey(), look);
}

QImage blankMask(const QImage& like) {
  QImage mask(like.size(), QImage::Format_ARGB32_Premultiplied);
  if (mask.isNull()) throw RuntimeException(QStringLiteral("Out of memory."));
  mask.setDevicePixelRatio(like.devicePixelRatio());
  mask.fill(Qt::transparent);
  return mask;
}

// Draws a look on a picture of the dot's size, or of that size at a screen's density (the
// painter maps the dot's pixels to the screen's): the disc in the fill, ringed (in the ring
// colour, or in highlight colours when chosen), and only the disc kept, at the look's alpha.
void drawLook(QImage& image, const Look& look, const QColor& fillColour, const QColor& ringColour) {
  const int d = look.dia;
  const int s = look.scaled;
  const int o = (d - s) / 2;
  QImage mask = blankMask(image);
  if (!look.chosen) {
    const int pen = d > 10 ? 2 : 1;
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(0, 0, d, d, fillColour);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setPen(QPen(ringColour, pen));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(ringPath(o, s, pen));
    }
    {
      QPainter p(&mask);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, look.alpha));
      p.drawEllipse(QRectF(o, o, s, s));
    }
    applyMask(image, mask);
    return;
  }

  const QRgb fill = fillColour.rgb() & 0xFFFFFF;
  QRgb outer = kYellow;
  QRgb inner = 0x0080FF;
  if (fill == kYellow) outer = 0x0000FF;
  if (fill == kLime) outer = 0x4500FD;
  if (fill == kOrange) outer = 0x0066FF;
  if (fill == kYellow || fill == kLime || fill == kOrange) inner = fill;

  const QRectF path = ringPath(o, s, 4);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 0, d, d, fillColour);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(outer), 4));
    p.drawEllipse(path);
    p.setPen(QPen(QColor::fromRgb(inner), 2));
    p.drawEllipse(path);
  }
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, look.alpha));
    p.drawEllipse(QRectF(o, o, s, s));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 255), 4));
    p.drawEllipse(path);
  }
  applyMask(image, mask);
}
}  // namespace

Dot::Dot(int diameter, double relX, double relY, int pictureWidth, int pictureHeight,
         int categoryNumber, qint64 recordId) {
  idDot = ++uniqueID;
  const int width = std::max(pictureWidth, 50);
  const int height = std::max(pictureHeight, 50);

  int dia = diameter;
  if (dia % 2 == 0) dia += 1;
  dia = std::clamp(dia, 5, 101);
  const int middle = dia / 2 + 1;

  QImage image = Pictures::make(dia, dia);
  if (image.isNull()) {
    UiServices::instance().messageBox(
        "Out of memory.  Please increase the RAM allocation to the IDE (or built app).");
    return;
  }
  dotImage = std::make_shared<QImage>(std::move(image));
  fillDot = SpecificMethods::rcTypeNum2Color(categoryNumber);

  diaDot = dia;
  scaleDiaDot = dia;
  center = middle;
  relativeX = relX;
  relativeY = relY;
  recordID = recordId;
  table = categoryNumber;
  x = Pictures::truncToInt(relX * width);
  y = Pictures::truncToInt(relY * height);

  createRoutinePic(100);
}

int Dot::routineMaskGrey(int diameter, int grey) {
  return diameter > 10 ? grey + 20 : std::max(0, grey - 20);
}

void Dot::createRoutinePic(int grey) {
  try {
    QImage& image = pictureOf(*this);
    const int level = routineMaskGrey(diaDot, grey);
    const QColor ring = SpecificMethods::rcTypeNum2ColorOpp(table);

    const bool storable = plainColour(fillDot) && plainColour(ring);
    const Look look{false,        diaDot, scaleDiaDot, alphaOfGrey(level), fillDot.rgba64(),
                    ring.rgba64()};
    if (storable && takeStoredLook(look, image)) return;
    drawLook(image, look, fillDot, ring);
    if (storable) storeLook(look, image);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: Dot createRoutinePic");
  }
}

void Dot::createChosenPic(int grey) {
  QImage& image = pictureOf(*this);
  const bool storable = plainColour(fillDot);
  const Look look{true, diaDot, scaleDiaDot, alphaOfGrey(grey), fillDot.rgba64(), 0};
  if (storable && takeStoredLook(look, image)) return;
  drawLook(image, look, fillDot, QColor());
  if (storable) storeLook(look, image);
}

QImage Dot::screenPicture(double ratio) const {
  const QImage& image = pictureOf(*this);
  if (ratio == 1) return image;
  const auto shown = lookOfPicture().constFind(image.cacheKey());
  // A picture drawn some other way is shown as it is, scaled by the painter.
  if (shown == lookOfPicture().cend()) return image;
  Look sharp = *shown;
  sharp.ratio = ratio;
  if (const auto it = looks().constFind(sharp); it != looks().cend()) return *it;
  const QSize pixels = ScreenPixels::deviceSize(QSize(sharp.dia, sharp.dia), ratio);
  QImage drawn = Pictures::make(pixels.width(), pixels.height());
  if (drawn.isNull()) return image;
  drawn.setDevicePixelRatio(ratio);
  drawLook(drawn, sharp, QColor(QRgba64::fromRgba64(sharp.fill)),
           QColor(QRgba64::fromRgba64(sharp.ring)));
  if (looks().size() >= kMaxLooks) forgetLooks();
  looks().insert(sharp, drawn);
  return drawn;
}

void Dot::forgetStoredLooks() { forgetLooks(); }

void Dot::copyMeTo(Dot* other) const {
  if (!other) throw NilObjectException();
  other->center = center;
  other->diaDot = diaDot;
  other->dotImage = dotImage;
  other->fillDot = fillDot;
  other->idDot = idDot;
  other->recordID = recordID;
  other->relativeX = relativeX;
  other->relativeY = relativeY;
  other->table = table;
  other->x = x;
  other->y = y;
}

void Dot::copyToMeFrom(const Dot* other) {
  if (!other) throw NilObjectException();
  other->copyMeTo(this);
}

int Dot::calcScaleDotDia(int p) const { return scaledDiameter(diaDot, p); }

int Dot::scaledDiameter(int diaDot, int p) {
  switch (diaDot) {
    case 7:
      return 7;
    case 9:
      return p > 80 ? 9 : 7;
    case 11:
      if (p > 85) return 11;
      if (p > 75) return 9;
      return 7;
    case 15:
      if (p > 80) return 15;
      if (p > 70) return 11;
      if (p > 60) return 9;
      return 7;
    case 19:
      if (p > 90) return 19;
      if (p > 75) return 15;
      if (p > 65) return 11;
      if (p > 55) return 9;
      return 7;
    case 23:
      if (p > 90) return 23;
      if (p > 80) return 19;
      if (p > 70) return 15;
      if (p > 60) return 11;
      if (p > 55) return 9;
      return 7;
    case 29:
      if (p > 90) return 29;
      if (p > 75) return 23;
      if (p > 65) return 19;
      if (p > 48) return 15;
      if (p > 35) return 11;
      if (p > 28) return 9;
      return 7;
    case 37:
      if (p > 90) return 37;
      if (p > 75) return 29;
      if (p > 55) return 23;
      if (p > 48) return 19;
      if (p > 37) return 15;
      if (p > 28) return 11;
      if (p > 21) return 9;
      return 7;
    default:
      return 50;
  }
}

int Dot::changeDotDia(int direction) const {
  const auto* begin = std::begin(kLadder);
  const auto* end = std::end(kLadder);
  const auto* at = std::find(begin, end, diaDot);
  if (at == end) return 0;
  if (direction == 2) return at == begin ? 0 : *(at - 1);
  return at + 1 == end ? 0 : *(at + 1);
}

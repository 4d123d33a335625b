#include "app/BuiltInPictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "platform/Fonts.h"
#include "platform/ScreenPixels.h"

namespace {
// A picture of w x h layout pixels in the pixels of a screen of the given device pixel ratio:
// every picture below is drawn in layout pixels, and the painter maps them to the screen's.
QImage blank(int w, int h, double ratio, QColor fill = Qt::transparent) {
  const QSize pixels = ScreenPixels::deviceSize(QSize(w, h), ratio);
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(fill);
  return image;
}

const QColor kInk(40, 52, 72);
const QColor kSkin(236, 204, 176);
const QColor kSkinEdge(150, 104, 80);
const QColor kBone(246, 242, 228);
const QColor kBlue(52, 110, 190);

// A bent arrow round the icon's centre; clockwise runs the arrow the other way.
QImage turnIcon(bool clockwise, double ratio) {
  QImage image = blank(29, 29, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring(5.5, 5.5, 18, 18);
  p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::FlatCap));
  // Qt angles run anticlockwise from three o'clock, in sixteenths of a degree.
  const int start = clockwise ? 200 * 16 : -20 * 16;
  const int span = clockwise ? -250 * 16 : 250 * 16;
  p.drawArc(ring, start, span);
  const double end = (start + span) / 16.0 * M_PI / 180.0;
  const QPointF tip(14.5 + 9 * std::cos(end), 14.5 - 9 * std::sin(end));
  // The head points along the direction of travel.
  const double dir = end + (clockwise ? -M_PI / 2 : M_PI / 2);
  const QPointF ahead(std::cos(dir), -std::sin(dir));
  const QPointF side(-ahead.y(), ahead.x());
  QPolygonF head;
  head << tip + ahead * 5.0 << tip + side * 4.5 << tip - side * 4.5;
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPolygon(head);
  return image;
}

// Two triangles facing each other across a dashed axis: one solid, its mirror image hollow.
QImage mirrorIcon(bool topBottom, double ratio) {
  QImage image = blank(29, 29, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (topBottom) p.setTransform(QTransform(0, 1, 1, 0, 0, 0));  // swap x and y
  p.setPen(QPen(kBlue, 1.4, Qt::DashLine));
  p.drawLine(QPointF(14.5, 2), QPointF(14.5, 27));
  QPolygonF left;
  left << QPointF(12, 6) << QPointF(12, 23) << QPointF(3, 23);
  QPolygonF right;
  right << QPointF(17, 6) << QPointF(17, 23) << QPointF(26, 23);
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(kInk);
  p.drawPolygon(left);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(right);
  return image;
}

// The body figure: a body whose rows follow the body-position scale (position 0 at row 7,
// 120 at row 635) left of x 186, and the arm (130 at row 125 to 190 at row 380) right of it.
QImage anatomyFilter(double ratio) {
  QImage image = blank(238, 638, ratio, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = 93;
  p.setPen(QPen(kSkinEdge, 1.5));
  p.setBrush(kSkin);
  // Head and neck: top of the head at row 7, chin near row 80, neck down to the shoulders.
  p.drawEllipse(QRectF(cx - 27, 7, 54, 76));
  QPainterPath trunk;
  trunk.moveTo(cx - 11, 78);
  trunk.lineTo(cx - 12, 112);
  trunk.cubicTo(cx - 40, 116, cx - 62, 120, cx - 66, 134);  // left shoulder
  trunk.cubicTo(cx - 62, 190, cx - 50, 240, cx - 46, 270);  // flank to the waist
  trunk.cubicTo(cx - 56, 300, cx - 60, 330, cx - 58, 350);  // hip
  trunk.cubicTo(cx - 56, 420, cx - 46, 470, cx - 40, 490);  // thigh to knee
  trunk.cubicTo(cx - 42, 540, cx - 36, 580, cx - 30, 604);  // shin to ankle
  trunk.cubicTo(cx - 40, 622, cx - 44, 632, cx - 34, 635);  // foot
  trunk.lineTo(cx - 10, 635);
  trunk.cubicTo(cx - 12, 610, cx - 14, 560, cx - 12, 490);
  trunk.cubicTo(cx - 8, 440, cx - 6, 400, cx, 372);  // inner thigh to the crotch
  trunk.cubicTo(cx + 6, 400, cx + 8, 440, cx + 12, 490);
  trunk.cubicTo(cx + 14, 560, cx + 12, 610, cx + 10, 635);
  trunk.lineTo(cx + 34, 635);
  trunk.cubicTo(cx + 44, 632, cx + 40, 622, cx + 30, 604);
  trunk.cubicTo(cx + 36, 580, cx + 42, 540, cx + 40, 490);
  trunk.cubicTo(cx + 46, 470, cx + 56, 420, cx + 58, 350);
  trunk.cubicTo(cx + 60, 330, cx + 56, 300, cx + 46, 270);
  trunk.cubicTo(cx + 50, 240, cx + 62, 190, cx + 66, 134);
  trunk.cubicTo(cx + 62, 120, cx + 40, 116, cx + 12, 112);
  trunk.lineTo(cx + 11, 78);
  trunk.closeSubpath();
  p.drawPath(trunk);
  // A few landmarks: collar bones, navel, knees.
  p.setPen(QPen(kSkinEdge, 1));
  p.drawLine(QPointF(cx - 50, 126), QPointF(cx - 8, 132));
  p.drawLine(QPointF(cx + 50, 126), QPointF(cx + 8, 132));
  p.drawEllipse(QPointF(cx, 262), 2, 2);
  p.drawArc(QRectF(cx - 38, 482, 20, 14), 0, 180 * 16);
  p.drawArc(QRectF(cx + 18, 482, 20, 14), 0, 180 * 16);

  // The arm hangs in its own column: shoulder at row 125, elbow near 215, wrist near 305,
  // fingertips at 380.
  const double ax = 214;
  QPainterPath arm;
  arm.moveTo(ax - 14, 122);
  arm.cubicTo(ax - 18, 160, ax - 14, 200, ax - 11, 215);
  arm.cubicTo(ax - 11, 250, ax - 8, 285, ax - 7, 305);
  arm.cubicTo(ax - 14, 330, ax - 10, 368, ax - 2, 380);
  arm.lineTo(ax + 6, 380);
  arm.cubicTo(ax + 12, 360, ax + 12, 330, ax + 7, 305);
  arm.cubicTo(ax + 8, 285, ax + 11, 250, ax + 11, 215);
  arm.cubicTo(ax + 14, 200, ax + 18, 160, ax + 14, 122);
  arm.cubicTo(ax + 6, 114, ax - 6, 114, ax - 14, 122);
  p.setPen(QPen(kSkinEdge, 1.5));
  p.setBrush(kSkin);
  p.drawPath(arm);
  // The column edge, faintly.
  p.setPen(QPen(QColor(210, 214, 222), 1, Qt::DotLine));
  p.drawLine(QPointF(190.5, 110), QPointF(190.5, 392));
  // Ticks every ten positions at the left edge of each column.
  static const int bodyRows[] = {7, 47, 100, 125, 165, 205, 270, 342, 430, 490, 565, 600, 635};
  static const int armRows[] = {125, 155, 215, 250, 305, 330, 380};
  p.setPen(QPen(QColor(150, 160, 178), 1));
  for (int y : bodyRows) p.drawLine(QPointF(0, y + 0.5), QPointF(6, y + 0.5));
  for (int y : armRows) p.drawLine(QPointF(232, y + 0.5), QPointF(238, y + 0.5));
  return image;
}

// The splash picture: a stylised skeleton of the head and chest with the name underneath.
QImage skeleton320(double ratio) {
  QImage image = blank(320, 320, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glow(QPointF(160, 140), 170);
  glow.setColorAt(0, QColor(44, 62, 96));
  glow.setColorAt(1, QColor(14, 20, 34));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(QRectF(0, 0, 320, 320), 18, 18);
  p.setPen(QPen(QColor(120, 110, 90), 1.5));
  p.setBrush(kBone);
  // Skull and jaw.
  p.drawEllipse(QRectF(124, 18, 72, 80));
  p.drawRoundedRect(QRectF(138, 82, 44, 26), 10, 10);
  p.setBrush(QColor(30, 34, 44));
  p.drawEllipse(QRectF(138, 48, 18, 16));
  p.drawEllipse(QRectF(164, 48, 18, 16));
  p.drawPolygon(QPolygonF({QPointF(160, 68), QPointF(154, 80), QPointF(166, 80)}));
  // Spine.
  p.setBrush(kBone);
  for (int i = 0; i < 12; ++i) p.drawRoundedRect(QRectF(152, 112 + i * 14, 16, 11), 3, 3);
  // Collar bones and ribs.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBone, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(154, 122), QPointF(96, 118));
  p.drawLine(QPointF(166, 122), QPointF(224, 118));
  p.setPen(QPen(kBone, 4, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 7; ++i) {
    const double y = 134 + i * 16;
    const double w = 54 + 6 * std::sin(i * 0.45) - i * 2;
    QPainterPath left;
    left.moveTo(153, y);
    left.cubicTo(153 - w, y - 6, 153 - w - 6, y + 18, 150 - w * 0.6, y + 26);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(167, y);
    right.cubicTo(167 + w, y - 6, 167 + w + 6, y + 18, 170 + w * 0.6, y + 26);
    p.drawPath(right);
  }
  // Pelvis.
  p.setPen(QPen(QColor(120, 110, 90), 1.5));
  p.setBrush(kBone);
  QPainterPath pelvis;
  pelvis.moveTo(112, 272);
  pelvis.cubicTo(120, 256, 200, 256, 208, 272);
  pelvis.cubicTo(200, 292, 180, 292, 160, 282);
  pelvis.cubicTo(140, 292, 120, 292, 112, 272);
  p.drawPath(pelvis);
  p.setPen(QColor(232, 238, 248));
  p.setFont(Fonts::named("System", 26, true));
  p.drawText(QRectF(0, 280, 320, 36), Qt::AlignCenter, "DivEvazud");
  return image;
}

void folderShape(QPainter& p, const QRectF& r, const QColor& colour) {
  QPainterPath path;
  path.moveTo(r.left(), r.top() + 8);
  path.lineTo(r.left(), r.bottom());
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.right(), r.top() + 8);
  path.lineTo(r.left() + r.width() * 0.45, r.top() + 8);
  path.lineTo(r.left() + r.width() * 0.38, r.top());
  path.lineTo(r.left(), r.top());
  path.closeSubpath();
  p.setPen(QPen(colour.darker(150), 1.2));
  p.setBrush(colour);
  p.drawPath(path);
}

// The support folder with the database and the image folder inside it.
QImage setup380(double ratio) {
  QImage image = blank(380, 394, ratio, QColor(248, 249, 252));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = Fonts::named("System", 13);
  QFont bold = Fonts::named("System", 13, true);
  p.setFont(bold);
  p.setPen(kInk);
  p.drawText(QRectF(0, 14, 380, 22), Qt::AlignCenter, "Where the support files belong");
  folderShape(p, QRectF(40, 56, 300, 300), QColor(214, 226, 244));
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(QRectF(52, 74, 276, 20), Qt::AlignLeft, "org.divevazud.DivEvazud");
  // The database: a cylinder.
  const QRectF db(78, 128, 84, 100);
  p.setPen(QPen(QColor(110, 82, 30), 1.2));
  p.setBrush(QColor(240, 196, 96));
  p.drawRect(QRectF(db.left(), db.top() + 12, db.width(), db.height() - 24));
  p.drawEllipse(QRectF(db.left(), db.bottom() - 24, db.width(), 24));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(db.left() + 0.7, db.bottom() - 20, db.width() - 1.4, 8));
  p.setPen(QPen(QColor(110, 82, 30), 1.2));
  p.setBrush(QColor(250, 214, 128));
  p.drawEllipse(QRectF(db.left(), db.top(), db.width(), 24));
  p.setPen(kInk);
  p.drawText(QRectF(50, 240, 140, 20), Qt::AlignCenter, "ZorData.sqlite");
  // The image folder with a few pictures in it.
  folderShape(p, QRectF(206, 140, 104, 84), QColor(170, 208, 160));
  for (int i = 0; i < 3; ++i) {
    const QRectF pic(218 + i * 26, 166, 22, 22);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(60 + i * 40, 80, 120 - i * 20));
    p.drawRect(pic);
  }
  p.setPen(kInk);
  p.drawText(QRectF(190, 240, 136, 20), Qt::AlignCenter, "Rar_Azodav");
  p.drawText(QRectF(52, 290, 276, 40), Qt::AlignCenter | Qt::TextWordWrap,
             "ZorMemory is written here too.");
  return image;
}

// The chooser's default preview: a face in profile made of blue shapes.
QImage faceBlue(double ratio) {
  QImage image = blank(246, 172, ratio, QColor(232, 240, 252));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(QPointF(70, 10), QPointF(180, 160));
  shade.setColorAt(0, QColor(96, 150, 226));
  shade.setColorAt(1, QColor(30, 70, 150));
  QPainterPath head;
  head.moveTo(120, 14);
  head.cubicTo(160, 12, 186, 40, 184, 74);
  head.lineTo(194, 96);
  head.lineTo(184, 100);
  head.cubicTo(186, 110, 182, 116, 178, 118);
  head.cubicTo(182, 128, 176, 142, 160, 140);
  head.lineTo(146, 140);
  head.lineTo(144, 162);
  head.lineTo(88, 162);
  head.cubicTo(90, 140, 72, 126, 70, 98);
  head.cubicTo(64, 50, 84, 16, 120, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawPath(head);
  p.setBrush(QColor(232, 240, 252));
  p.drawEllipse(QPointF(160, 66), 5, 4);
  p.setPen(QPen(QColor(232, 240, 252), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(96, 56, 30, 34), 60 * 16, 240 * 16);
  return image;
}

// The application picture: a blue disc with a white dot and its leader line.
QImage icon64(double ratio) {
  QImage image = blank(64, 64, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient disc(QPointF(26, 24), 40);
  disc.setColorAt(0, QColor(96, 150, 226));
  disc.setColorAt(1, QColor(28, 60, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(QRectF(2, 2, 60, 60));
  p.setPen(QPen(QColor(255, 222, 120), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(38, 38), QPointF(50, 22));
  p.drawLine(QPointF(50, 22), QPointF(58, 22));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 90, 70));
  p.drawEllipse(QPointF(34, 42), 6, 6);
  p.setPen(Qt::white);
  p.setFont(Fonts::named("System", 22, true));
  p.drawText(QRectF(6, 8, 32, 32), Qt::AlignCenter, "D");
  return image;
}

QImage drawByName(const QString& name) {
  // Drawn for the densest screen there is; on any other the painter scales them down.
  const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  if (name == "rCCW.png") return turnIcon(false, ratio);
  if (name == "rCW.png") return turnIcon(true, ratio);
  if (name == "rSS.png") return mirrorIcon(true, ratio);
  if (name == "rHMir.png") return mirrorIcon(false, ratio);
  if (name == "AnatomyFilter.png") return anatomyFilter(ratio);
  if (name == "SkeletonRodev320") return skeleton320(ratio);
  if (name == "SetupDivEvazud380") return setup380(ratio);
  if (name == "FaceBlueShaped.png") return faceBlue(ratio);
  if (name == "DivEvazud64") return icon64(ratio);
  return {};
}

std::function<QImage(const QString&)> loader;
QHash<QString, std::shared_ptr<QImage>>& cache() {
  static QHash<QString, std::shared_ptr<QImage>> pictures;
  return pictures;
}

std::shared_ptr<QImage> picture(const QString& name) {
  auto& held = cache()[name];
  if (!held) {
    QImage image = BuiltInPictures::load(name);
    if (!image.isNull()) held = std::make_shared<QImage>(std::move(image));
  }
  return held;
}
}  // namespace

QImage BuiltInPictures::load(const QString& resourceName) {
  return loader ? loader(resourceName) : drawByName(resourceName);
}

void BuiltInPictures::setLoader(std::function<QImage(const QString&)> newLoader) {
  loader = std::move(newLoader);
  forgetAll();
}

void BuiltInPictures::forgetAll() { cache().clear(); }

std::shared_ptr<QImage> rCCW() { return picture("rCCW.png"); }
std::shared_ptr<QImage> rCW() { return picture("rCW.png"); }
std::shared_ptr<QImage> rSS() { return picture("rSS.png"); }
std::shared_ptr<QImage> rHMir() { return picture("rHMir.png"); }
std::shared_ptr<QImage> AnatomyFilter() { return picture("AnatomyFilter.png"); }
std::shared_ptr<QImage> SkeletonRodev320() { return picture("SkeletonRodev320"); }
std::shared_ptr<QImage> SetupDivEvazud380() { return picture("SetupDivEvazud380"); }
std::shared_ptr<QImage> FaceBlueShaped() { return picture("FaceBlueShaped.png"); }
std::shared_ptr<QImage> DivEvazud64() { return picture("DivEvazud64"); }

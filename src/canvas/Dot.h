#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QtGlobal>
#include <memory>

// One marker on a picture of the open series, tied to one anatomical object (its category
// number `table` and its `recordID`). Plain data: the pane and the dot-data file code read and
// write the fields directly.
//
// `dotImage` is held by reference on purpose: the two copy operations make both dots share the
// one picture, so drawing either dot's look changes what both show.
class Dot {
 public:
  // Diameter in pixels, odd, 5..101; also the side of dotImage.
  int diaDot = 0;
  // The category's colour.
  QColor fillDot = QColor(Qt::black);
  // diaDot \ 2 + 1 (8 for 15); kept with the dot and written to the dot-data file.
  int center = 0;
  // Centre on the image pane, in pixels.
  int y = 0;
  int x = 0;
  // diaDot × diaDot, 32-bit; its alpha is the mask (alpha = 255 − mask grey).
  std::shared_ptr<QImage> dotImage;
  // Centre as fractions of the picture as stored (orientation code 1).
  double relativeX = 0;
  double relativeY = 0;
  // The dot's number, from the class-wide counter.
  qint64 idDot = 0;
  // Category number of the tied object (7..18; −1 in a placeholder).
  int table = 0;
  // Record id of the tied object (−1 in a placeholder).
  qint64 recordID = 0;
  // Diameter of the disc drawn at the current display scale.
  int scaleDiaDot = 0;

  // Class-wide counter: raised at the start of every construction, never lowered or reused.
  static inline qint64 uniqueID = 0;

  // The diameter ladder of the editing mode.
  static constexpr int kLadder[] = {7, 9, 11, 15, 19, 23, 29, 37};

  // Makes the dot, its picture and its normal look (grey 100). Picture width and height below 50
  // count as 50 when x and y are worked out.
  Dot(int diameter, double relX, double relY, int pictureWidth, int pictureHeight,
      int categoryNumber, qint64 recordId);
  virtual ~Dot() = default;

  Dot(const Dot&) = delete;
  Dot& operator=(const Dot&) = delete;

  // Chosen look: the disc ringed in highlight colours, the ring band opaque, the inside at grey.
  // A dot without a picture raises NilObjectException.
  virtual void createChosenPic(int grey);
  // Normal look at a base grey (0 opaque .. 255 transparent). Reports its own failures in a box.
  virtual void createRoutinePic(int grey);
  // Copy the eleven shared fields (dotImage by reference; scaleDiaDot stays). A null other
  // raises NilObjectException.
  virtual void copyMeTo(Dot* other) const;
  virtual void copyToMeFrom(const Dot* other);
  // Drawing diameter for a display scale in whole percent; the dot is not changed.
  virtual int calcScaleDotDia(int percent) const;
  // The same for a dot of that diameter, without a dot.
  static int scaledDiameter(int diaDot, int percent);
  // Next diameter on the ladder: down for direction 2, up otherwise; 0 when there is none.
  virtual int changeDotDia(int direction) const;

  // The box the pane draws the dot in: (x − diaDot \ 2, y − diaDot \ 2, diaDot, diaDot).
  int boxLeft() const { return boxAround(x, y, diaDot).left(); }
  int boxTop() const { return boxAround(x, y, diaDot).top(); }
  // The box of a dot of a diameter centred on (x, y).
  static QRect boxAround(int x, int y, int diameter) {
    return QRect(x - diameter / 2, y - diameter / 2, diameter, diameter);
  }

  // The dot's picture as a screen of a device pixel ratio shows it: dotImage itself at 1, else
  // the same look drawn at the screen's resolution (its device pixel ratio set). A dot without
  // a picture raises NilObjectException.
  QImage screenPicture(double ratio) const;

  // Looks are drawn once per diameter, colours and grey and then shared (copy on write) by
  // every dot that has them; this drops the stored ones so the next of each is drawn afresh.
  static void forgetStoredLooks();

  // Mask grey of the normal look for a base grey: +20 above 10 pixels, −20 (not below 0) else.
  static int routineMaskGrey(int diameter, int grey);
};

using DotPtr = std::shared_ptr<Dot>;

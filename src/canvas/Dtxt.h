#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

// One free text label on a picture: a text drawn bold in a font and colour inside a box, placed
// by the box's centre. Plain data: the pane and the dot-data file code use the fields directly.
// The label owns its picture; the copies never share or copy it.
class Dtxt {
 public:
  // Box width in pixels (the size of the picture the constructor makes).
  int sizeWidth = 0;
  QColor txtColor = QColor(Qt::black);
  // The rendered label: 32-bit, only the text's strokes show (alpha 225 where the ink is).
  std::shared_ptr<QImage> dtxtImage;
  QString txtContent;
  int sizeHeight = 0;
  // Centre of the box as fractions of the picture as stored.
  double relativeX = 0;
  double relativeY = 0;
  // Centre of the box on the image pane, in pixels.
  int x = 0;
  int y = 0;
  // Font name ("System" for the Inspector's labels and the placeholders).
  QString txtFont;

  // Alpha of the text's strokes: the mask ink is grey 30.
  static constexpr int kInkAlpha = 255 - 30;
  // Bounds of a label: a pasted text or a box read from a file never asks for a huge picture.
  // Longer texts are cut; a box is kept as given, but its picture is never larger than these
  // sides, nor than its text needs at the largest text size.
  static constexpr int kMaxTextLength = 250;
  static constexpr int kMaxBoxWidth = 2001;
  static constexpr int kMaxBoxHeight = 201;
  // The largest text size the pane renders at; a label's picture holds its text at this size.
  static constexpr int kLargestTextSize = 14;

  // Makes the label and, when the box has a size, its picture rendered at text size 14.
  // Picture width and height below 50 count as 50 when x and y are worked out. The text is
  // held within the bounds above.
  Dtxt(int boxWidth, int boxHeight, const QString& fontName, const QColor& textColor,
       const QString& text, double relX, double relY, int pictureWidth, int pictureHeight);
  virtual ~Dtxt() = default;

  Dtxt(const Dtxt&) = delete;
  Dtxt& operator=(const Dtxt&) = delete;

  // Renders txtContent into dtxtImage at a text size, making the picture first when there is
  // none. A failure is shown in a message box.
  virtual void CreateDtxtImage(int textSize);
  // Copy the nine fields (never the picture). A failure is shown in a message box.
  virtual void CopyToMeFrom(const Dtxt* other);
  virtual void CopyMeTo(Dtxt* other) const;

  // The rendering without any message box, for painting: false with the message the box would
  // have shown when the label could not be rendered.
  bool renderQuietly(int textSize, QString* failure);
  // The label rendered as a screen of a device pixel ratio shows it: dtxtImage itself at 1, else
  // a picture of the same size in layout pixels drawn at the screen's resolution (its device
  // pixel ratio set), which the label keeps beside dtxtImage. Null with the message when the
  // label could not be rendered.
  const QImage* screenPicture(int textSize, double ratio, QString* failure);

  int boxLeft() const { return x - sizeWidth / 2; }
  int boxTop() const { return y - sizeHeight / 2; }

  // The size of the picture of a label with a box: the box, cut to what the text needs at the
  // largest text size (at least one pixel) and to kMaxBoxWidth × kMaxBoxHeight.
  QSize pictureSizeInBox(int textSize);

 private:
  // The size in layout pixels of the label's picture at a text size; an invalid size, with the
  // message, when it cannot be known.
  QSize layoutSize(int textSize, QString* failure);
  // Renders the text into a picture of that size at a device pixel ratio, making the picture
  // when it is missing or of another size.
  bool render(std::shared_ptr<QImage>& picture, int textSize, double ratio, QString* failure);

  // The rendering for a screen of more than one pixel per layout pixel.
  std::shared_ptr<QImage> screenImage_;
  // The text's measured size, kept until the text or the font changes.
  QString measuredText_;
  QString measuredFont_;
  int measuredSize_ = 0;
  QSize measured_;
};

using DtxtPtr = std::shared_ptr<Dtxt>;

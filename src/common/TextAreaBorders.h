#pragma once

#include <QObject>

// Keeps the four lines of a text area's border in sight on a screen of fractional density. There
// Qt rounds the place of the area's contents (its text and its scroll bars) up to the next screen
// pixel, so they cover the border's right and bottom lines; and an area that begins halfway into
// a screen pixel is drawn only from the next one, which leaves out its top or left line. The
// border is drawn again by a clear widget just above the area, one layout pixel larger on each
// side, which begins early enough to draw those lines where the area would.
// Watches every text area of the application once installed on it.
class TextAreaBorders : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

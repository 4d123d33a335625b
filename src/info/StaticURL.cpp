/*
 * Makes a label behave like a link by changing its colour on mouse events and opening an address
 * on release. The Qt event overrides only forward to the Event_ methods, which hold the behaviour.
 * Failures in the mouse handlers are reported on the spot, while Event_Open passes them on to its
 * caller.
 */
#include "info/StaticURL.h"

#include <QMouseEvent>

#include "common/ErrorHandling.h"
#include "platform/ScreenPixels.h"
#include "platform/UrlOpener.h"

const QColor StaticURL::kBlue(0, 0, 255);
const QColor StaticURL::kMagenta(255, 0, 255);
const QColor StaticURL::kRed(255, 0, 0);

namespace {
// A failure in a mouse event is tagged with the handler and reported; it may not leave the
// event.
void reportTagged(RuntimeException& e, const QString& handler) {
  try {
    ErrorHandling::AnnotateAndRethrow(e, "StaticURL." + handler);
  } catch (RuntimeException& tagged) {
    ErrorHandling::ReportCatch(tagged, Location::customControlEvent("StaticURL", handler));
  }
}
}  // namespace

// Its text is an address or a name, never markup.
StaticURL::StaticURL(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QColor StaticURL::textColor() const { return palette().color(QPalette::WindowText); }

// The colour is kept in the label's own palette, not in a separate member, so textColor reads back
// what was set here.
void StaticURL::setTextColor(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void StaticURL::Event_Open() {
  try {
    setTextColor(kBlue);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // Emitted after the default look is set, so a directly connected slot can still change the
    // colour or font.
    Q_EMIT Open();
  } catch (RuntimeException& e) {
    ErrorHandling::AnnotateAndRethrow(e, "StaticURL.Open");
  }
}

void StaticURL::Event_MouseEnter() {
  try {
    setTextColor(kMagenta);
  } catch (RuntimeException& e) {
    reportTagged(e, "MouseEnter");
  }
}

void StaticURL::Event_MouseExit() {
  try {
    setTextColor(kBlue);
  } catch (RuntimeException& e) {
    reportTagged(e, "MouseExit");
  }
}

// The result tells mousePressEvent whether to claim the press.
bool StaticURL::Event_MouseDown() {
  try {
    setTextColor(kRed);
    return true;
  } catch (RuntimeException& e) {
    reportTagged(e, "MouseDown");
    return false;
  }
}

// In a label of 100 x 20, x from 1 to 99 and y from 1 to 19 count; a release at (0, 5) does not.
bool StaticURL::releaseInside(int x, int y, int width, int height) {
  return x > 0 && y > 0 && x < width && y < height;
}

void StaticURL::Event_MouseUp(int x, int y) {
  try {
    if (releaseInside(x, y, width(), height())) UrlOpener::ShowURL(URL.isEmpty() ? text() : URL);
    // Blue returns after a release outside as well, which opens nothing. It is set even if the
    // pointer is still over the label; magenta comes back at the next entry.
    setTextColor(kBlue);
  } catch (RuntimeException& e) {
    reportTagged(e, "MouseUp");
  }
}

void StaticURL::enterEvent(QEnterEvent*) { Event_MouseEnter(); }

void StaticURL::leaveEvent(QEvent*) { Event_MouseExit(); }

void StaticURL::mousePressEvent(QMouseEvent* e) {
  // Claiming the press brings its release here, also outside the control.
  if (Event_MouseDown())
    e->accept();
  else
    e->ignore();
}

void StaticURL::mouseReleaseEvent(QMouseEvent* e) {
  // Qt gives the position in fractions, relative to this label, while the inside test works on
  // whole pixels.
  const QPoint p = ScreenPixels::pixelUnder(e->position());
  Event_MouseUp(p.x(), p.y());
}

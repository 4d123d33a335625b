#include "platform/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
QtUiServices& realServices() {
  static QtUiServices services;
  return services;
}
UiServices* current = nullptr;
QtUiServices::ReportWindowMaker& reportWindowMaker() {
  static QtUiServices::ReportWindowMaker maker;
  return maker;
}
// Reports shown above a modal window, still to be read.
QList<QPointer<QWidget>>& modalReports() {
  static QList<QPointer<QWidget>> reports;
  return reports;
}
QtUiServices::BoxArea& boxArea() {
  static QtUiServices::BoxArea area;
  return area;
}

QtUiServices::BoxFrame& boxFrame() {
  static QtUiServices::BoxFrame frame;
  return frame;
}

// Before the layer above tells of the frames the window system draws: a usual title bar and a
// thin border.
constexpr QMargins kUsualFrame(1, 32, 1, 1);
// A size that no box's text takes, for measuring what the box shows beside its text.
constexpr QSize kProbe(4000, 10);
// Room left around a box that the screen has no room for whole, so that a frame the window system
// draws thicker than the one taken still lies within the screen.
constexpr QMargins kSpare(8, 8, 8, 8);
// Each step by which a text taller than the screen is wrapped wider.
constexpr int kWider = 100;
// Between a scrolling text and its frame.
constexpr int kScrollingMargin = 4;

// Where a box goes: the available area of the screen it shows on, and the frame of the window it
// is put over (none: the middle of the area).
struct Place {
  QRect area;
  QRect over;
};

// The middle of the screen of the window (the active one), else of the area the layer above
// says, else of the screen under the pointer.
Place middleFor(const QWidget* window) {
  if (window && window->window()->screen())
    return {window->window()->screen()->availableGeometry(), {}};
  const QRect area = boxArea() ? boxArea()() : QRect();
  if (!area.isEmpty()) return {area, {}};
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return {screen ? screen->availableGeometry() : QRect(), {}};
}

// Over the window the box belongs to, on that window's screen.
Place overWindow(const QWidget* parent) {
  Place place = middleFor(parent);
  if (parent) place.over = parent->window()->frameGeometry();
  return place;
}

// The text of a box, shown as the box's own label shows it, but wrapped also within a word wider
// than a line, as a long path is, so that each of its characters can be read; where the screen
// has no room for all of it, in a framed area that scrolls.
class BoxText : public QTextEdit {
 public:
  BoxText(const QString& text, const QFont& font) {
    setObjectName("boxText");
    setFont(font);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown whole: a scroll bar would take width from it and wrap it anew.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setPlainText(text);
  }

  // The width the text's longest line takes unwrapped.
  int naturalWidth() {
    document()->setTextWidth(-1);
    return static_cast<int>(std::ceil(document()->idealWidth()));
  }
  // The height of the text wrapped at the width.
  int heightAt(int width) {
    document()->setTextWidth(width);
    return static_cast<int>(std::ceil(document()->size().height()));
  }
  // What a text that scrolls has beside it across: its frame, margins and scroll bar.
  int besideText() const {
    return 2 * (frameWidth() + kScrollingMargin) + verticalScrollBar()->sizeHint().width();
  }
  // Framed, on the colour of a text area, and reachable from the keyboard, as it scrolls.
  void scrolls() {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(true);
    document()->setDocumentMargin(kScrollingMargin);
    setFocusPolicy(Qt::StrongFocus);
  }
};

// A message box that fits the available area of its screen, title bar and border included: its
// text wraps where QMessageBox wraps its label, a short message keeping the box it always had;
// a text taller than the screen is wrapped wider, as far as the screen allows, and then scrolls
// within the box, its buttons in sight below it. The box is put in the middle of its area, or
// over its window, whole within the area, at the size it keeps, before its window is made: the
// window system first shows it as it stays. (QMessageBox sizes itself as it shows, to the least
// size of its layout, which the text's fixed size sets here.)
class FittedBox : public QMessageBox {
 public:
  FittedBox(const QString& text, StandardButtons buttons, QWidget* parent) : QMessageBox(parent) {
    setText(text);
    setTextFormat(Qt::PlainText);
    setStandardButtons(buttons);
  }

  // Sizes the box for its place and puts it there. Without a screen, Qt sizes and places it.
  void fitTo(const Place& place) {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (place.area.isEmpty() || !label || !layout()) return;
    place_ = place;
    text_ = new BoxText(text(), label->font());
    delete layout()->replaceWidget(label, text_);
    label->hide();
    // On the area's screen, so that the frame taken is one drawn there.
    move(place_.area.center());
    fit();
    put();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (text_ && !event->spontaneous()) put();
  }

 private:
  QMargins frame() const { return boxFrame() ? boxFrame()(this) : kUsualFrame; }

  void fit() {
    // What the box shows beside its text: its margins, its buttons and the room between them.
    text_->setFixedSize(kProbe);
    layout()->invalidate();
    const QSize beside = layout()->totalMinimumSize() - kProbe;
    const QSize room = place_.area.size().shrunkBy(frame()).shrunkBy(kSpare) - beside;
    // QMessageBox wraps its text where the box would be wider than half the screen or 500
    // pixels, and never shows it wider than its own limit for a screen that wide.
    const int across = place_.area.width();
    const int wraps = std::min(across / 2, 500) - beside.width();
    const int limit = across <= 1024 ? across : std::min(across - 480, 1000);
    const int widest = std::max(1, std::min(room.width(), limit - beside.width()));
    const int natural = text_->naturalWidth();
    int width = std::max(1, std::min(natural <= wraps ? natural : wraps, widest));
    int height = text_->heightAt(width);
    // A text taller than the screen is wrapped wider where that makes it shorter.
    for (int wider = width; height > room.height() && wider < widest;) {
      wider = std::min(wider + kWider, widest);
      if (const int shorter = text_->heightAt(wider); shorter < height) {
        width = wider;
        height = shorter;
      }
    }
    if (height <= room.height()) {
      text_->setFixedSize(width, height);
    } else {
      text_->scrolls();
      text_->setFixedSize(std::min(widest, width + text_->besideText()),
                          std::max(1, room.height()));
    }
    layout()->invalidate();
    setFixedSize(layout()->totalMinimumSize());
  }

  // The box in the middle of the area, or over its window, its frame moved as little as it takes
  // to lie within the area, taken from the area's own origin. Placed by its frame's corner, where
  // the window system puts the frame.
  void put() {
    const QRect& area = place_.area;
    const QPoint middle = place_.over.isEmpty() ? area.center() : place_.over.center();
    QRect outer(middle - QPoint(width() / 2, height() / 2), size().grownBy(frame()));
    outer.moveTo(
        std::max(area.x(), std::min(outer.x(), area.x() + area.width() - outer.width())),
        std::max(area.y(), std::min(outer.y(), area.y() + area.height() - outer.height())));
    if (pos() != outer.topLeft()) move(outer.topLeft());
  }

  Place place_;
  BoxText* text_ = nullptr;
};

bool modalReportOpen() {
  for (const QPointer<QWidget>& r : modalReports())
    if (r && r->isVisible()) return true;
  return false;
}
}  // namespace

UiServices& UiServices::instance() { return current ? *current : realServices(); }

void UiServices::setInstance(UiServices* services) { current = services; }

QColor UiServices::pickColor(const QString& prompt, const QColor& start) {
  const QColor picked = QColorDialog::getColor(start, nullptr, prompt);
  return picked.isValid() ? picked : start;
}

void QtUiServices::messageBox(const QString& text) {
  // In the middle of the active window's screen; while none is active, as before the main
  // window, where the layer above says.
  FittedBox box(text, QMessageBox::Ok, nullptr);
  box.fitTo(middleFor(QApplication::activeWindow()));
  box.exec();
}

bool QtUiServices::okCancel(const QString& text, QWidget* parent) {
  FittedBox box(text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setWindowModality(Qt::WindowModal);
  box.button(QMessageBox::Ok)->setText("OK");
  box.fitTo(overWindow(parent));
  return box.exec() == QMessageBox::Ok;
}

void QtUiServices::beep() { QApplication::beep(); }

void QtUiServices::showWindow(QWidget* window, bool modal) {
  if (!window) return;
  if (!modal) {
    window->show();
    window->raise();
    window->activateWindow();
    return;
  }
  // A modal window shown later would cover a report and keep it from the user.
  awaitReports();
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->exec();
    return;
  }
  // A plain widget shown application-modal: wait until it is hidden or destroyed.
  QPointer<QWidget> guard(window);
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  QEventLoop loop;
  while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void QtUiServices::setReportWindowMaker(ReportWindowMaker maker) {
  reportWindowMaker() = std::move(maker);
}

void QtUiServices::setBoxArea(BoxArea area) { boxArea() = std::move(area); }

void QtUiServices::setBoxFrame(BoxFrame frame) { boxFrame() = std::move(frame); }

void QtUiServices::showReport(const QString& reportText) {
  // Without a report window the report still reaches the user, as a plain box.
  if (!reportWindowMaker()) return messageBox(reportText);
  QWidget* window = reportWindowMaker()(reportText);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // An open report must not keep the application running after its last window closed.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  // A modal window blocks every window shown beside it: the report goes above it instead.
  if (QApplication::activeModalWidget()) {
    window->setWindowModality(Qt::ApplicationModal);
    modalReports().append(window);
    window->show();
    window->raise();
    window->activateWindow();
    return;
  }
  window->show();
}

void QtUiServices::awaitReports() {
  QEventLoop loop;
  while (modalReportOpen()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  modalReports().clear();
}

void RecordingUiServices::showWindow(QWidget* window, bool modal) {
  shownWindows.append(window);
  shownModal.append(modal);
}

QColor RecordingUiServices::pickColor(const QString& prompt, const QColor& start) {
  colorPrompts.append(prompt);
  return colorAnswer.isValid() ? colorAnswer : start;
}

void RecordingUiServices::clear() {
  colorPrompts.clear();
  colorAnswer = QColor();
  messages.clear();
  reports.clear();
  questions.clear();
  okCancelAnswer = true;
  shownWindows.clear();
  shownModal.clear();
  beeps = 0;
}

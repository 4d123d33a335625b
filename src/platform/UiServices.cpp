#include "platform/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QWidget>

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

// The message box of messageBox: its one OK button and its text shown as it is.
void setUpBox(QMessageBox* box, const QString& text) {
  box->setText(text);
  box->setTextFormat(Qt::PlainText);
  box->setStandardButtons(QMessageBox::Ok);
}

// The hidden twin a box is measured on: it takes the size a box shows at, as QMessageBox's own
// showing gives it, but raises no alert, so a screen reader announces a notice once, for the box
// the user sees.
class TwinBox : public QMessageBox {
 public:
  explicit TwinBox(const QString& text) {
    setUpBox(this, text);
    setAttribute(Qt::WA_DontShowOnScreen);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // A box that is up fits itself to its text whenever the text is set: here, as QMessageBox's
    // showing does just before its alert, which this showing leaves out.
    setText(text());
    QDialog::showEvent(event);
  }
};

// A message box put in the middle of an area, at the size it takes on that area's screen from
// the moment the window system first shows it. The box sizes itself only as it shows, once its
// window is made: a change asked for between making the window and the window manager framing
// it can come back to Qt from the frame's corner, on another screen, where Qt then draws it and
// puts it. So the size is measured first on a twin that never shows, and the box's window made
// at its place and size. Without an area Qt places it.
class PlacedBox : public QMessageBox {
 public:
  PlacedBox(const QString& text, const QRect& area) : area_(area) {
    setUpBox(this, text);
    if (area_.isEmpty()) return;
    TwinBox twin(text);
    toMiddle(&twin);
    twin.show();
    resize(twin.size());
    twin.hide();
    toMiddle(this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (!area_.isEmpty() && !event->spontaneous()) toMiddle(this);
  }

 private:
  void toMiddle(QWidget* box) const {
    const QPoint corner = area_.center() - QPoint(box->width() / 2, box->height() / 2);
    if (box->pos() != corner) box->move(corner);
  }

  QRect area_;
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
  // A box over an active window is put over it by Qt; one without is put where the layer above
  // says.
  const bool over = QApplication::activeWindow() != nullptr;
  PlacedBox box(text, !over && boxArea() ? boxArea()() : QRect());
  box.exec();
}

bool QtUiServices::okCancel(const QString& text, QWidget* parent) {
  QMessageBox box(parent);
  box.setText(text);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::WindowModal);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.button(QMessageBox::Ok)->setText("OK");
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

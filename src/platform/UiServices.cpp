#include "platform/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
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
}  // namespace

UiServices& UiServices::instance() { return current ? *current : realServices(); }

void UiServices::setInstance(UiServices* services) { current = services; }

void QtUiServices::messageBox(const QString& text) {
  QMessageBox box;
  box.setText(text);
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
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

void QtUiServices::showReport(const QString& reportText) {
  // Without a report window the report still reaches the user, as a plain box.
  if (!reportWindowMaker()) return messageBox(reportText);
  QWidget* window = reportWindowMaker()(reportText);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // An open report must not keep the application running after its last window closed.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->show();
}

void RecordingUiServices::showWindow(QWidget* window, bool modal) {
  shownWindows.append(window);
  shownModal.append(modal);
}

void RecordingUiServices::clear() {
  messages.clear();
  reports.clear();
  shownWindows.clear();
  shownModal.clear();
  beeps = 0;
}

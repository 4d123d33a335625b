/*
 * Paints a dark background with the splash at the top left corner, and lets the application quit
 * before a close is accepted.
 */
#include "app/StandInMainWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "app/App.h"
#include "app/BuiltInPictures.h"

StandInMainWindow* StandInMainWindow::open() {
  auto* window = new StandInMainWindow();
  window->show();
  return window;
}

StandInMainWindow::StandInMainWindow() {
  // Closing deletes the window, so what open() returned is invalid afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("DivEvazud");
  resize(900, 660);
  setMinimumSize(320, 320);
}

void StandInMainWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(24, 30, 44));
  if (auto splash = SkeletonRodev320()) p.drawImage(QPoint(0, 0), *splash);
}

void StandInMainWindow::closeEvent(QCloseEvent* event) {
  if (App* app = App::instance()) app->QuitFromMainWindow(this);
  event->accept();
}

/*
 * Keeps Qt events flowing while the calling code waits, for a set time or until a condition holds.
 */
#include "Settle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void Settle::events(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  } while (clock.elapsed() < milliseconds);
}

bool Settle::until(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// processEvents() can leave deleteLater() objects alive, so their deletion events are sent here,
// for every receiver.
void Settle::deletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

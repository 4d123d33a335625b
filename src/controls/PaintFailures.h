#pragma once

#include <QSet>
#include <QString>

class RuntimeException;
struct Location;

// A control's failures while painting: each is reported once, so that a failure met on every
// repaint does not pile up report windows, and the control goes on drawing what it can.
class PaintFailures {
 public:
  void report(const RuntimeException& e, const Location& where);

 private:
  QSet<QString> reported_;
};

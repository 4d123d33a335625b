#include "inspector/EfAlphaOnly.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "common/ErrorHandling.h"

EfAlphaOnly::EfAlphaOnly(QWidget* parent) : QLineEdit(parent) {
  // Text that arrives without typing (a paste) passes only when it is letters alone.
  setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z]*"), this));
}

bool EfAlphaOnly::Event_KeyDown(const QString& key) {
  // Keys without a character of their own (arrows, Home, End) come as control characters.
  const int code = key.isEmpty() ? 0 : key.at(0).unicode();
  if (code == 8 || code == 128) return false;
  if (code > 122 || code < 65) return true;
  if (code >= 91 && code <= 96) return true;
  return false;
}

void EfAlphaOnly::RemoveCommaReturn() {
  QString t = text();
  t.replace(',', '~');
  t.replace('\r', '\\');
  t.replace('\n', '|');
  setText(t);
}

void EfAlphaOnly::RestoreCommaReturn() {
  QString t = text();
  t.replace('~', ',');
  t.replace('\\', '\r');
  t.replace('|', '\n');
  setText(t);
}

void EfAlphaOnly::keyPressEvent(QKeyEvent* event) {
  try {
    // Qt gives backspace without its character; the field takes it as code 8.
    const QString key = event->key() == Qt::Key_Backspace ? QString(QChar(8)) : event->text();
    if (Event_KeyDown(key)) {
      // A shortcut with the control key still reaches the window (Ctrl-D, Ctrl-S, Ctrl-F).
      if (event->modifiers() & Qt::ControlModifier)
        event->ignore();
      else
        event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::customControlEvent("EfAlphaOnly", "KeyDown"));
  }
}

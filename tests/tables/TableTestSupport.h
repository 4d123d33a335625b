#pragma once

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <ostream>

#include "common/winLogicError.h"
#include "platform/UiServices.h"
#include "support/TestSupport.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{';
  for (const QString& text : list) *out << '"' << text.toStdString() << "\" ";
  *out << '}';
}

// While it lives, records every logic-error window as "title: message" (the window lives only
// while it is shown) besides the usual boxes and reports.
class CaptureLogicErrors : public RecordingUiServices {
 public:
  CaptureLogicErrors() { UiServices::setInstance(this); }
  ~CaptureLogicErrors() override { UiServices::setInstance(&TestSupport::ui()); }
  void showWindow(QWidget* window, bool) override {
    if (auto* dialog = qobject_cast<winLogicError*>(window)) {
      logicErrors << dialog->windowTitle() + ": " + dialog->taMessage()->toPlainText();
    }
  }
  QStringList logicErrors;
};

// The lines of the only file in the folder (each line ended by "\n"), and its name.
inline std::pair<QString, QStringList> onlyFileIn(const QString& folder) {
  const QStringList names = QDir(folder).entryList(QDir::Files);
  if (names.size() != 1) return {QStringLiteral("%1 files").arg(names.size()), {}};
  QFile file(folder + '/' + names[0]);
  if (!file.open(QIODevice::ReadOnly)) return {names[0] + " unreadable", {}};
  const QString text = QString::fromUtf8(file.readAll());
  QStringList lines = text.split('\n');
  if (lines.last().isEmpty())
    lines.removeLast();
  else
    lines.append("<no line end at the end>");
  return {names[0], lines};
}

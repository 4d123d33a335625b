#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "common/RuntimeException.h"

// The platform's line end, as every multi-line text of the system uses it.
inline const QString EOL = QStringLiteral("\n");

// Where a catch block caught a failure: line 1 (Owner.Member), then labelled lines.
struct Location {
  QString line1;
  QList<std::pair<QString, QString>> labelled;  // label (with its ": ") and name

  // line1, EOL, EOL, then the labelled lines joined by EOL.
  QString text() const;

  static Location module(const QString& module, const QString& method);
  static Location cls(const QString& cls, const QString& method);
  static Location window(const QString& window, const QString& method);
  static Location windowEvent(const QString& window, const QString& event);
  static Location control(const QString& window, const QString& control, const QString& event);
  static Location customControl(const QString& controlClass, const QString& method);
  // An event of a custom control class. When the window that holds the control handles the
  // event, pass the window as holder and the control's name as controlClass: line 1 is then
  // Window.control.Event and the window's name follows "CUSTOM CONTROL: ".
  static Location customControlEvent(const QString& controlClass, const QString& event,
                                     const QString& holder = {});
  static Location appEvent(const QString& event);
  static Location threadEvent(const QString& cls, const QString& event);
  static Location menu(const QString& owner, const QString& handler);
};

namespace RuntimeExceptionExtension {
// The exception's full class name, or empty text.
QString Type(const RuntimeException* e);
}  // namespace RuntimeExceptionExtension

namespace ErrorHandling {
// Builds the error report and shows it in a new winReportError without waiting.
// Any thread: off the main thread the window is shown on the main thread.
bool HandleException(const RuntimeException* e, const QString& location);
// The report text itself (seven lines for an ordinary location text).
QString BuildReport(const RuntimeException& e, const QString& location);

// --- The catch families. Call them inside the catch block. ---

// Report-window catch: report, re-raise when the reporter returns false, then the
// system-log line "Exception - " + line 1 (unless writeLog is false).
void ReportCatch(const RuntimeException& e, const Location& where, bool writeLog = true);

// Oops-box catch: "Oops! " + line 1, EOL, the labelled lines each + EOL, "TYPE: " + type;
// then the log line (default "Exception - " + line 1; pass another for event handlers).
void OopsCatch(const RuntimeException& e, const Location& where, const QString& logLine = {});

// Short-box catch: one line in a box, optionally logged first.
void ShortCatch(const QString& line, bool writeLog);
// "Exception: " + owner + " " + member.
QString ShortLine(const QString& owner, const QString& member);
// Compact row-table form: "Exception:" + tag + ":" + member.
QString CompactLine(const QString& classTag, const QString& member);

// Star-line catch, plain form: log and box "Exception - CLASS: owner * METHOD: member".
void StarCatch(const QString& owner, const QString& member);
// Second form: log "Exception - Owner.Member"; the box adds EOL + Owner.Member.
void StarCatchSecond(const QString& owner, const QString& member);
// Control form.
void StarCatchControl(const QString& window, const QString& control, const QString& event);

// Banner-box catch for a method, a control's event and a window's own event. Event handlers
// log "Exception: " and their names; pass logLine where a handler words it differently.
void BannerCatch(const QString& owner, const QString& member);
// Logs "Exception: Window.control.Event" unless logLine is given.
void BannerCatchControl(const QString& window, const QString& control, const QString& event,
                        const QString& logLine = {});
// Logs "Exception: Window Window: Event" unless logLine is given.
void BannerCatchWindowEvent(const QString& window, const QString& event,
                            const QString& logLine = {});

// Annotate-and-rethrow catch: appends CR + name to the message and raises it again.
[[noreturn]] void AnnotateAndRethrow(RuntimeException& e, const QString& ownerDotMember);
}  // namespace ErrorHandling

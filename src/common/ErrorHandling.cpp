/*
 * Turns a caught exception into a report window, a message box or a log line, or raises it again
 * with a longer message. A Location supplies the names for the report and the "Oops!" box; the
 * other boxes take their names as plain texts. On the report route, HandleException builds the
 * text on the failing thread and has it shown on the main thread, with one plain box as the
 * fallback. The box routes call UiServices from the thread they are in.
 */
#include "common/ErrorHandling.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>

#include "common/ThreadHandOver.h"
#include "common/winReportError.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

// Each label brings its own EOL in front, so the text ends without one. Location::module("Debug",
// "DebugInfoToFile") gives "Debug.DebugInfoToFile", an empty line, "MODULE: Debug" and "METHOD:
// DebugInfoToFile".
QString Location::text() const {
  QString t = line1 + EOL;
  for (const auto& [label, name] : labelled) t += EOL + label + name;
  return t;
}

Location Location::module(const QString& module, const QString& method) {
  return {module + "." + method, {{"MODULE: ", module}, {"METHOD: ", method}}};
}
Location Location::cls(const QString& cls, const QString& method) {
  return {cls + "." + method, {{"CLASS: ", cls}, {"METHOD: ", method}}};
}
Location Location::window(const QString& window, const QString& method) {
  return {window + "." + method, {{"WINDOW: ", window}, {"METHOD: ", method}}};
}
Location Location::windowEvent(const QString& window, const QString& event) {
  return {window + "." + event, {{"WINDOW: ", window}, {"EVENT NAME: ", event}}};
}
Location Location::control(const QString& window, const QString& control, const QString& event) {
  return {window + "." + control + "." + event,
          {{"WINDOW: ", window}, {"CONTROL: ", control}, {"EVENT: ", event}}};
}
Location Location::customControl(const QString& controlClass, const QString& method) {
  return {controlClass + "." + method,
          {{"CUSTOM CONTROL: ", controlClass}, {"METHOD NAME: ", method}}};
}
Location Location::customControlEvent(const QString& controlClass, const QString& event,
                                      const QString& holder) {
  if (holder.isEmpty())
    return {controlClass + "." + event,
            {{"CUSTOM CONTROL: ", controlClass}, {"EVENT HANDLER: ", event}}};
  return {holder + "." + controlClass + "." + event,
          {{"CUSTOM CONTROL: ", holder}, {"EVENT HANDLER: ", event}}};
}
Location Location::appEvent(const QString& event) {
  return {"App." + event, {{"EVENT HANDLER: ", "App"}, {"EVENT NAME: ", event}}};
}
Location Location::threadEvent(const QString& cls, const QString& event) {
  return {cls + "." + event, {{"CLASS: ", cls}, {"EVENT HANDLER: ", cls}, {"EVENT NAME: ", event}}};
}
Location Location::menu(const QString& owner, const QString& handler) {
  return {owner + "." + handler, {{"APP:  ", handler}}};
}

QString RuntimeExceptionExtension::Type(const RuntimeException* e) {
  if (!e) return {};
  return e->className();
}

// Adds three lines to the location: a location with two labels has four lines and makes seven, one
// with three labels makes eight.
QString ErrorHandling::BuildReport(const RuntimeException& e, const QString& location) {
  const QString type = e.className();
  return type + " in " + location + EOL + "TYPE: " + RuntimeExceptionExtension::Type(&e) + EOL +
         "ERROR CODE: " + QString::number(e.errorNumber()) + EOL + "ERROR MESSAGE: " + e.message();
}

namespace {
// A failure inside the reporter goes to the fallback box once and never reports again.
thread_local int reporting = 0;

bool onMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no main thread to queue to, so the caller counts as
  // being on it and the showing runs at once.
  return !app || QThread::currentThread() == app->thread();
}

// Runs a piece of showing on the main thread: at once there, queued from any other thread.
void onMain(std::function<void()> show) {
  if (onMainThread()) {
    show();
    return;
  }
  ThreadHandOver::post(QCoreApplication::instance(), std::move(show));
}

bool fallbackShown = false;  // within the report being shown on the main thread

void fallbackBox() {
  onMain([] {
    // Set before the box opens, so that showReport can tell that a failure nested in its own
    // showing has already been announced.
    fallbackShown = true;
    UiServices::instance().messageBox("HandleException Error");
  });
}

void showReport(const QString& report) {
  // The static initialiser runs once, at the first report, and registers the window maker before
  // showReport of UiServices is called.
  static const bool makerSet = [] {
    QtUiServices::setReportWindowMaker(
        [](const QString& text) -> QWidget* { return new winReportError(text); });
    return true;
  }();
  (void)makerSet;
  // While this count is above zero, a HandleException call on the same thread shows the fallback
  // box instead of starting another report, which could fail in the same way without end.
  ++reporting;
  fallbackShown = false;
  try {
    UiServices::instance().showReport(report);
  } catch (...) {
    // The count must come down on this path as well as on the normal one; otherwise every later
    // report on this thread would end in the fallback box.
    --reporting;
    if (!fallbackShown) fallbackBox();
    return;
  }
  --reporting;
}
}  // namespace

// Returns true even when only the fallback box was shown, so ReportCatch still goes on to its log
// line.
bool ErrorHandling::HandleException(const RuntimeException* e, const QString& location) {
  if (!e || reporting > 0) {
    fallbackBox();
    return true;
  }
  // The text is finished before the hand-over and the lambda holds its own copy, because the
  // exception may be gone by the time a queued showing runs.
  QString report;
  try {
    report = BuildReport(*e, location);
  } catch (...) {
    fallbackBox();
    return true;
  }
  // Windows live on the main thread: a report met elsewhere is built here, shown there.
  onMain([report] { showReport(report); });
  return true;
}

void ErrorHandling::ReportCatch(const RuntimeException& e, const Location& where, bool writeLog) {
  // A bare throw raises the exception being handled with its full type; with none being handled it
  // would end the program.
  if (!HandleException(&e, where.text())) throw;
  if (writeLog) SystemLog::write("Exception - " + where.line1);
}

void ErrorHandling::OopsCatch(const RuntimeException& e, const Location& where,
                              const QString& logLine) {
  QString box = "Oops! " + where.line1 + EOL;
  for (const auto& [label, name] : where.labelled) box += label + name + EOL;
  box += "TYPE: " + RuntimeExceptionExtension::Type(&e);
  UiServices::instance().messageBox(box);
  // The log line comes after the box here, while the short, star and banner forms write the log
  // first.
  SystemLog::write(logLine.isEmpty() ? "Exception - " + where.line1 : logLine);
}

QString ErrorHandling::ShortLine(const QString& owner, const QString& member) {
  return "Exception: " + owner + " " + member;
}

QString ErrorHandling::CompactLine(const QString& classTag, const QString& member) {
  return "Exception:" + classTag + ":" + member;
}

// Takes a finished line, such as ShortLine or CompactLine builds, and uses it unchanged for both
// log and box.
void ErrorHandling::ShortCatch(const QString& line, bool writeLog) {
  if (writeLog) SystemLog::write(line);
  UiServices::instance().messageBox(line);
}

void ErrorHandling::StarCatch(const QString& owner, const QString& member) {
  const QString line = "Exception - CLASS: " + owner + " * METHOD: " + member;
  SystemLog::write(line);
  UiServices::instance().messageBox(line);
}

void ErrorHandling::StarCatchSecond(const QString& owner, const QString& member) {
  SystemLog::write("Exception - " + owner + "." + member);
  UiServices::instance().messageBox("Exception - CLASS: " + owner + " * METHOD: " + member + EOL +
                                    owner + "." + member);
}

void ErrorHandling::StarCatchControl(const QString& window, const QString& control,
                                     const QString& event) {
  // The log parts the names with blanks and the box labels them: W, c and E are logged as
  // "Exception: W c E".
  SystemLog::write("Exception: " + window + " " + control + " " + event);
  UiServices::instance().messageBox("Exception -  CLASS: " + window + " * CONTROL: " + control +
                                    " * EVENT: " + event);
}

void ErrorHandling::BannerCatch(const QString& owner, const QString& member) {
  SystemLog::write("Exception - " + owner + "." + member);
  UiServices::instance().messageBox("--- Exception ---" + EOL + "CLASS: " + owner + EOL +
                                    "METHOD: " + member + EOL + owner + "." + member);
}

void ErrorHandling::BannerCatchControl(const QString& window, const QString& control,
                                       const QString& event, const QString& logLine) {
  // logLine replaces the log text only; the box reads the same either way.
  SystemLog::write(logLine.isEmpty() ? "Exception: " + window + "." + control + "." + event
                                     : logLine);
  UiServices::instance().messageBox("--- Exception ---" + EOL + "CLASS: " + window + EOL +
                                    "CONTROL: " + control + EOL + "EVENT: " + event + EOL + window +
                                    "." + control + "." + event);
}

void ErrorHandling::BannerCatchWindowEvent(const QString& window, const QString& event,
                                           const QString& logLine) {
  // The window's name stands twice, as owner and as handler: W and Open are logged as "Exception:
  // W W: Open".
  SystemLog::write(logLine.isEmpty() ? "Exception: " + window + " " + window + ": " + event
                                     : logLine);
  UiServices::instance().messageBox("--- Exception ---" + EOL + "CLASS: " + window + EOL +
                                    "EVENT HANDLER: " + window + EOL + "EVENT NAME: " + event +
                                    EOL + window + "." + event);
}

void ErrorHandling::AnnotateAndRethrow(RuntimeException& e, const QString& ownerDotMember) {
  // The message is changed in place, so e must refer to the exception being handled, caught by
  // reference; a bare throw would not carry a change made to a copy. Passing "x" through A.b and
  // then C.d gives "x", "A.b" and "C.d", parted by CR.
  e.setMessage(e.message() + QChar(13) + ownerDotMember);
  throw;
}

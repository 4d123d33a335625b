#pragma once

// The frames of the windows as the window manager sees them: what X tells of a window's client
// area and of the frame the window manager put around it, in screen pixels. Every wait ends on
// what it waits for; its bound, generous for a loaded machine, only stops a hung test.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <csignal>
#include <optional>

namespace XFrames {

constexpr int kBound = 60000;

// What a tool of X printed about the window (or the root window without one); empty when it
// did not end within the bound.
inline QString ask(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(kBound)) {
    process.kill();
    process.waitForFinished(1000);
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers after "= " on the line of the property, or none where it is not set.
inline QList<int> property(const QString& window, const QString& name) {
  const QStringList where = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
  const QString line = ask("xprop", where + QStringList{name});
  const qsizetype equals = line.indexOf('=');
  QList<int> numbers;
  if (equals < 0) return numbers;
  for (const QString& part : line.mid(equals + 1).split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    if (!ok) return {};
    numbers << n;
  }
  return numbers;
}

// The area the window manager leaves to windows on the first desktop.
inline QRect workArea() {
  const QList<int> area = property({}, "_NET_WORKAREA");
  return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

inline QString idOf(const QWidget* window) { return "0x" + QString::number(window->winId(), 16); }

struct Frame {
  QRect client;
  QMargins extents;
  bool viewable = false;
  QRect outer() const { return client.marginsAdded(extents); }
  bool operator==(const Frame&) const = default;
};

// The window's client area on the screen and the frame around it; not viewable while the
// window manager has not framed and shown it.
inline Frame frameOf(const QWidget* window) {
  const QString id = idOf(window);
  const QString info = ask("xwininfo", {"-id", id});
  const auto field = [&](const char* name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(name) + R"(:\s*(-?\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  };
  Frame f;
  f.client = QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                   field("Height"));
  const QList<int> e = property(id, "_NET_FRAME_EXTENTS");
  f.viewable = info.contains("IsViewable") && e.size() == 4;
  if (e.size() == 4) f.extents = QMargins(e[0], e[2], e[1], e[3]);
  return f;
}

// The frame the window first shows with: read as soon as the window manager has framed and
// shown the window, the viewer handling nothing meanwhile. Not viewable when that did not come.
inline Frame firstFrame(const QWidget* window) {
  const QDeadlineTimer deadline(kBound);
  Frame f = frameOf(window);
  while (!f.viewable && !deadline.hasExpired()) {
    QThread::msleep(10);
    f = frameOf(window);
  }
  return f;
}

// Whether X shows the window as the viewer has it: shown, at the viewer's place and size and
// with the frame it knows of, within the rounding of a fractional density.
inline bool agrees(const Frame& f, const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (!f.viewable || !handle || !handle->isExposed() || !window->screen()) return false;
  const qreal ratio = handle->devicePixelRatio();
  // A screen's place on the desktop is the same in screen and in layout pixels.
  const QPoint origin = window->screen()->geometry().topLeft();
  const QRect g = window->geometry();
  const QMargins m = handle->frameMargins();
  const auto near = [](qreal layout, int screen) { return std::abs(layout - screen) <= 1.5; };
  return near(origin.x() + (g.x() - origin.x()) * ratio, f.client.x()) &&
         near(origin.y() + (g.y() - origin.y()) * ratio, f.client.y()) &&
         near(g.width() * ratio, f.client.width()) && near(g.height() * ratio, f.client.height()) &&
         near(m.left() * ratio, f.extents.left()) && near(m.top() * ratio, f.extents.top()) &&
         near(m.right() * ratio, f.extents.right()) && near(m.bottom() * ratio, f.extents.bottom());
}

// The window's frame once the window manager has drawn it and the viewer has handled all it
// was told: X and the viewer agree on the window, twice, the viewer's events handled between.
// None when that did not come within the bound.
inline std::optional<Frame> settledFrame(const QWidget* window) {
  const QDeadlineTimer deadline(kBound);
  Frame last;
  bool agreed = false;
  while (!deadline.hasExpired()) {
    const QDeadlineTimer spin(50);
    while (!spin.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const Frame now = frameOf(window);
    const bool agreeing = agrees(now, window);
    if (agreeing && agreed && now == last) return now;
    agreed = agreeing;
    last = now;
  }
  return std::nullopt;
}

// Moves the window to that place on the screen (in screen pixels) as the window manager moves a
// window a user drags; the frame as the window manager dropped it there, before the viewer
// handles the move. It is read once X shows the window at the place: its client's corner there,
// or its frame's, as the window's gravity asks. A wait for any change of place may end on
// another change, before the window manager has moved the window at all. None when the window
// did not come there within the bound.
inline std::optional<Frame> droppedAt(const QWidget* window, const QPoint& place) {
  ask("xdotool", {"windowmove", QString::number(window->winId()), QString::number(place.x()),
                  QString::number(place.y())});
  const auto at = [&](const QPoint& corner) {
    return std::abs(corner.x() - place.x()) <= 1 && std::abs(corner.y() - place.y()) <= 1;
  };
  const QDeadlineTimer deadline(kBound);
  while (!deadline.hasExpired()) {
    const Frame f = frameOf(window);
    if (f.viewable && (at(f.client.topLeft()) || at(f.outer().topLeft()))) return f;
    QThread::msleep(10);
  }
  return std::nullopt;
}

// Holds the window manager back while the viewer handles what it was told, so that the window
// manager answers late, as on a busy machine: what the viewer asks of it meanwhile is answered
// only after all it was asked before. Nothing when the test was not told its process.
inline void windowManagerLate(int milliseconds) {
  const int pid = qEnvironmentVariableIntValue("WINDOW_MANAGER_PID");
  const QDeadlineTimer pause(milliseconds);
  if (pid > 0) ::kill(pid, SIGSTOP);
  while (!pause.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (pid > 0) ::kill(pid, SIGCONT);
}

}  // namespace XFrames

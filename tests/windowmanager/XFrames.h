#pragma once

// The frames of the windows as the window manager sees them: what X tells of a window's client
// area and of the frame the window manager put around it, in screen pixels. Every wait ends on
// what it waits for; its bound, generous for a loaded machine, only stops a hung test.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QTemporaryFile>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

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

inline std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// Two frames the same within a pixel or two of the screen.
inline bool near(const QRect& a, const QRect& b) {
  return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
         std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
}

// The screen's available area in screen pixels (a screen's place on the desktop is the same in
// screen and in layout pixels).
inline QRect inScreenPixels(const QScreen* screen) {
  const QPoint origin = screen->geometry().topLeft();
  const QRect area = screen->availableGeometry();
  const qreal ratio = screen->devicePixelRatio();
  return QRect(origin + (area.topLeft() - origin) * ratio, area.size() * ratio);
}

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

// The frames the window manager puts windows in, as X tells of them, whatever the viewer does
// meanwhile: xev watches the root window while the record lives, its report going to a file.
class FrameRecord {
 public:
  FrameRecord() {
    report_.open();
    xev_.setStandardOutputFile(report_.fileName());
    // One line at a time, so that the report is whole up to each event told.
    xev_.start("stdbuf", {"-oL", "xev", "-root", "-event", "substructure", "-event", "property"});
    // Listening once a change made to the root window after it started is told.
    if (!xev_.waitForStarted(kBound)) return;
    ready_ = toldWithin([](const QString& report) {
      if (report.contains("DIVEVAZUD_FRAMES")) return true;
      // Changed again until xev tells of it: it may not have been listening yet.
      ask("xprop", {"-root", "-f", "DIVEVAZUD_FRAMES", "8s", "-set", "DIVEVAZUD_FRAMES", "1"});
      return false;
    });
  }
  ~FrameRecord() {
    xev_.kill();
    xev_.waitForFinished(kBound);
  }
  FrameRecord(const FrameRecord&) = delete;
  FrameRecord& operator=(const FrameRecord&) = delete;

  bool listening() const { return ready_; }

  // The outer frames, in screen pixels, of the window of that id from the moment it was first
  // shown in a frame until the frame was hidden: the first frame, then each other one it
  // showed in. Empty where X did not tell of the frame hidden within the bound.
  QList<QRect> framesOf(WId window) const {
    QList<QRect> frames;
    toldWithin([&](const QString& report) {
      frames = framesIn(report, "0x" + QString::number(window, 16));
      return !frames.isEmpty();
    });
    return frames;
  }

 private:
  bool toldWithin(const std::function<bool(const QString&)>& told) const {
    const QDeadlineTimer deadline(kBound);
    do {
      QFile file(report_.fileName());
      if (file.open(QIODevice::ReadOnly) && told(QString::fromUtf8(file.readAll()))) return true;
      QThread::msleep(20);
    } while (!deadline.hasExpired());
    return false;
  }

  // The frames of the report's first frame of the window, shown to hidden; empty while it has
  // not been hidden.
  static QList<QRect> framesIn(const QString& report, const QString& window) {
    static const QRegularExpression reparented(R"(window (0x[0-9a-f]+), parent (0x[0-9a-f]+))");
    static const QRegularExpression configured(
        R"(window (0x[0-9a-f]+), \((-?\d+),(-?\d+)\), width (\d+), height (\d+))");
    static const QRegularExpression window_(R"(event 0x[0-9a-f]+, window (0x[0-9a-f]+))");
    QString frame;
    QRect now;
    bool mapped = false;
    QList<QRect> frames;
    for (const QString& event : report.split("\n\n", Qt::SkipEmptyParts)) {
      const QString kind = event.trimmed().section(' ', 0, 0);
      if (frame.isEmpty()) {
        const QRegularExpressionMatch m = reparented.match(event);
        if (kind == "ReparentNotify" && m.hasMatch() && m.captured(1) == window)
          frame = m.captured(2);
        continue;
      }
      if (kind == "ConfigureNotify") {
        const QRegularExpressionMatch m = configured.match(event);
        if (!m.hasMatch() || m.captured(1) != frame) continue;
        now = QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                    m.captured(5).toInt());
        if (mapped && now != frames.last()) frames << now;
      } else if (kind == "MapNotify" || kind == "UnmapNotify") {
        const QRegularExpressionMatch m = window_.match(event);
        if (!m.hasMatch() || m.captured(1) != frame) continue;
        if (kind == "UnmapNotify") return mapped ? frames : QList<QRect>();
        mapped = true;
        frames << now;
      }
    }
    return {};
  }

  QTemporaryFile report_;
  QProcess xev_;
  bool ready_ = false;
};

}  // namespace XFrames

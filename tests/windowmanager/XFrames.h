#pragma once

// The frames of the windows as the window manager sees them: what X tells of a window's client
// area and of the frame the window manager put around it, in screen pixels.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace XFrames {

// What a tool of X printed about the window (or the root window without one); empty when it
// did not answer within a few seconds.
inline QString ask(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(5000)) {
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
  const QString id = "0x" + QString::number(window->winId(), 16);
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

// The window's frame once it has stayed the same for a while after the window manager showed
// it; a window that never settles is read as it is after ten seconds.
inline Frame settledFrame(const QWidget* window) {
  QDeadlineTimer deadline(10000);
  Frame last;
  int same = 0;
  while (!deadline.hasExpired()) {
    QDeadlineTimer pause(150);
    while (!pause.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const Frame now = frameOf(window);
    same = now.viewable && now == last ? same + 1 : 0;
    last = now;
    if (same >= 2) break;
  }
  return last;
}

// Moves the window's client area to that place on the screen (in screen pixels) as the window
// manager moves a window a user drags, and waits until the window has settled there.
inline Frame movedTo(const QWidget* window, const QPoint& place) {
  ask("xdotool", {"windowmove", QString::number(window->winId()), QString::number(place.x()),
                  QString::number(place.y())});
  return settledFrame(window);
}

}  // namespace XFrames

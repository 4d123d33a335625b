#pragma once

#include <QString>
#include <QStringList>

// One line per handled exception, to syslog(3) and stderr.
namespace SystemLog {
void write(const QString& line);
// Tests capture the lines instead of (not besides) logging them; nullptr stops capturing.
void setCapture(QStringList* lines);
}  // namespace SystemLog

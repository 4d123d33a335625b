#pragma once

#include <QString>
#include <QStringList>

// Short spoken confirmations; silent when no speech engine exists.
namespace Speech {
void say(const QString& text);
// Tests capture the spoken texts instead; nullptr stops capturing.
void setCapture(QStringList* texts);
}  // namespace Speech

#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Shared by the harnesses and the seed writer: a temporary home (the user's real one is never
// touched), the application object, a fixed clock, and recorders in place of message boxes, the
// system log and speech.
namespace FuzzSupport {
// Sets everything up once; the arguments are the program's own.
void init(int* argc, char*** argv);
// The temporary home folder (Desktop, Documents and the support folder live under it).
QString home();
// Forgets what the last input made the recorders keep, so memory stays flat over the run.
void clearRecorders();
QByteArray bytes(const uint8_t* data, size_t size);
// Writes the file whole (replacing it); false when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes);
}  // namespace FuzzSupport

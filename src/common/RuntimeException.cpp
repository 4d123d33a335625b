/*
 * Joins class name and message into what(), keeping the bytes in the object so the returned
 * pointer outlives the call.
 */
#include "common/RuntimeException.h"

const char* RuntimeException::what() const noexcept {
  what_ = (className() + QStringLiteral(": ") + message_).toUtf8();
  return what_.constData();
}

/*
 * Asks the platform for the held modifier keys unless a test value is set.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>
#include <optional>

namespace {
std::optional<Qt::KeyboardModifiers> forTests;
}

Qt::KeyboardModifiers Keyboard::modifiersNow() {
  // A set value of no modifiers still counts, and means no key is held.
  if (forTests) return *forTests;
  return QGuiApplication::queryKeyboardModifiers();
}

void Keyboard::setForTests(Qt::KeyboardModifiers held) { forTests = held; }

void Keyboard::reset() { forTests.reset(); }

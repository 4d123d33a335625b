#pragma once

#include <Qt>

// The modifier keys held down at the moment of asking (not those of the event being handled).
namespace Keyboard {
Qt::KeyboardModifiers modifiersNow();
// Tests say which keys count as held; call reset() to ask the platform again.
void setForTests(Qt::KeyboardModifiers held);
void reset();
}  // namespace Keyboard

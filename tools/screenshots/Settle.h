#pragma once

#include <functional>

// Lets the event loop run so windows finish opening, laying out and drawing.
namespace Settle {
// Runs pending events for about the given time.
void events(int milliseconds = 150);
// Runs events until the condition holds or the time is up; true when it holds.
bool until(const std::function<bool()>& condition, int milliseconds = 10000);
// Deletes the windows that closed; only where none of their code is running.
void deletions();
}  // namespace Settle

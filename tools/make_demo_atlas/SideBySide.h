#pragma once

#include <QString>
#include <cstddef>
#include <functional>

namespace DemoAtlas {
// Runs work(i) for every i below count on up to eight threads. The first failure stops what has
// not started yet and is told in *error.
bool sideBySide(size_t count, const std::function<bool(size_t, QString*)>& work, QString* error);
}  // namespace DemoAtlas

// Every test of this program runs on two screens of different densities (support/TwoScreens.h).
#include "support/TwoScreens.h"

namespace {
[[maybe_unused]] const bool kTwoScreens = onTwoScreens();
}  // namespace

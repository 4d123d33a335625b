#pragma once

// The display state moved below the application layer; kept for older includes.
#include "common/Dp.h"

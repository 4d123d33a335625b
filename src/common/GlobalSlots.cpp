/*
 * Creates the single set of slots on the first call and returns that same object afterwards.
 */
#include "common/GlobalSlots.h"

GlobalSlots& GlobalSlots::instance() {
  static GlobalSlots slots;
  return slots;
}

/*
 * The exit code is 0 only when rjMinutesSince2000() returns a positive number.
 */
#include "common/GeneralMethods.h"

int main() { return GeneralMethods::rjMinutesSince2000() > 0 ? 0 : 1; }

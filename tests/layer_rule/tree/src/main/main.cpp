// SPDX-License-Identifier: GPL-2.0-or-later
#include "low/low.h"
#include "mid/mid.h"
#include "side/side.h"

// Exits 0 only when mid's 1 + 10 plus side's 2 makes 13.
int main() { return probe::midValue() + probe::sideValue() == 13 ? 0 : 1; }

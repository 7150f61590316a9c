// SPDX-License-Identifier: GPL-2.0-or-later
#include "mid/mid.h"

// Exits 0 when midValue() adds 10 to low's 1, else 1.
int main() { return probe::midValue() == 11 ? 0 : 1; }

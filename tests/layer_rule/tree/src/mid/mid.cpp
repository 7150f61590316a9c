// SPDX-License-Identifier: GPL-2.0-or-later
#include "mid/mid.h"

#include "low/low.h"

namespace probe {
int midValue() { return lowValue() + 10; }
}  // namespace probe

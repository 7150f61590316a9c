// SPDX-License-Identifier: GPL-2.0-or-later
#include "low/low.h"

namespace probe {
int lowValue() { return 1; }
}  // namespace probe

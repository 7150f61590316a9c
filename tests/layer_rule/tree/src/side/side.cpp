// SPDX-License-Identifier: GPL-2.0-or-later
#include "side/side.h"

namespace probe {
int sideValue() { return 2; }
}  // namespace probe

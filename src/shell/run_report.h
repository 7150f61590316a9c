// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a scripted run leaves behind: the state as JSON.

#include <string>

#include "shell/calculator.h"

namespace orbivex {

std::string stateReportJson(const Calculator& calc, const Platform& platform);

}  // namespace orbivex

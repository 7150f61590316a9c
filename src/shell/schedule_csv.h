// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME schedule as CSV, one row a moment, for --schedule.

#include <string>

#include "schedule/schedule.h"

namespace orbivex {

// The header line: utc, homeAzimuth, homeElevation, dxAzimuth, dxElevation,
// mutual, echoDoppler, dxDoppler, polarizationOffset, pathLossChange,
// emeSnr, homeDistance, dxDistance.
std::string scheduleCsvHeader();

// The header and every row: the moment as YYYY-MM-DDTHH:MM:SSZ, angles to
// a thousandth of a degree (the offset to a hundredth), Doppler to a tenth
// of a hertz, decibels to a thousandth (the SNR to a hundredth), distances
// to a tenth of a km, mutual 1 or 0.
std::string scheduleCsv(const Schedule& schedule);

// Writes the CSV to standard output for "-", else replaces the file at
// `path` whole or not at all; false with the reason in `error`.
bool writeScheduleCsv(const std::string& path, const Schedule& schedule, std::string& error);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME Doppler shift of a station's own echo: the raw shift from the
// station latitude, the Moon's declination and hour angle, and the
// correction for the Moon's changing distance over the lunar month.

#include "calc/field_values.h"

namespace orbivex {

// Fields 46 (raw shift) and 47 (correction) from the inputs 42..45, the
// frequency (field 20) and its wavelength in metres.
void computeDoppler(FieldValues& fields, double wavelength);

// The sum shown below the two results (not stored as a field).
double dopplerSum(const FieldValues& fields);

}  // namespace orbivex

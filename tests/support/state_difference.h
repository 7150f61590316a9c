// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The fields in which two calculator states differ, for the round trip of
// a station: what a run saved against what the next start loaded.

#include <cstring>
#include <string>

#include "calc/antenna.h"
#include "calc/doppler.h"
#include "fields/exact_number.h"
#include "fields/field_names.h"
#include "fields/field_table.h"

namespace orbivex::test_support {

// The fields that differ, by name with both values, bit for bit (-0 is not
// 0); empty when none does. The transmit beamwidth is a value of a dish
// only (for the other types it is what the last dish left, never shown),
// and the Doppler results are computed as the Doppler screen opens: they
// are compared as it would compute them from each state.
inline std::string stateDifferences(const FieldState& a, const FieldState& b) {
  std::string out;
  if (a.antennaType != b.antennaType) out += " antennaType";
  FieldValues va = a.fieldValues;
  FieldValues vb = b.fieldValues;
  computeDoppler(va, wavelengthFor(va[field::kFrequency]));
  computeDoppler(vb, wavelengthFor(vb[field::kFrequency]));
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (f == field::kTxBeamwidth && a.antennaType != AntennaType::Dish) continue;
    const auto i = static_cast<std::size_t>(f);
    if (std::memcmp(&va[i], &vb[i], sizeof va[i]) != 0)
      out +=
          " " + std::string(fieldName(f).name) + " (" + exactNumberText(va[i]) + " vs " + exactNumberText(vb[i]) + ")";
  }
  return out;
}

}  // namespace orbivex::test_support

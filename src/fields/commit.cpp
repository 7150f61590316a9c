// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/commit.h"

#include <cfloat>

#include "fields/number_text.h"

namespace orbivex {

namespace {

// Stores a number in a field only if it lies within the field's limits text, both ends included.
// commitEntry converts typed text and scales it first, commitValue takes a number as it is, and
// withinLimits only answers the question. Each reads the limits afresh from FieldState, and the
// commits bracket their arithmetic with the monitor's begin and end.
std::string_view trimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

CommitOutcome commitEntry(FieldState& fields, FaultMonitor& monitor, FieldId f, std::string_view typed,
                          EntryUnits units) {
  monitor.begin();
  const EntryLimits limits =
      entryLimits(fields.limitsText[static_cast<std::size_t>(limitsEntryFor(f))], limitsDigits(f));
  const NumberConversion number = convertNumber(trimmedRight(typed));
  monitor.end(Step::NumberParser, {limits.minimum, limits.maximum, number.value});

  monitor.begin();
  double entered = number.value;
  bool representable = true;
  // With a multiplier of 1000, a typed 2.5 becomes 2500, the stored unit in which the limits are
  // compared.
  if (units == EntryUnits::AsShown && (f == field::kBandwidth || f == field::kPowerWatts)) {
    const int unit = f == field::kBandwidth ? fields.bandwidthUnit : fields.powerUnit;
    const long double scaled = static_cast<long double>(entered) * unitMultiplier[static_cast<std::size_t>(unit)];
    // A typed number near the top of the double range could leave it once
    // scaled; it cannot be held and is refused like any value out of range.
    representable = scaled <= DBL_MAX && scaled >= -DBL_MAX;
    if (representable) entered = static_cast<double>(scaled);
  }
  // When scaling failed, `entered` is still the typed number, so only `representable` stops it
  // from being stored below.
  monitor.end(Step::CommitConversion, {entered});

  if (number.result == 0 && representable && limits.minimum <= entered && entered <= limits.maximum) {
    fields.fieldValues[static_cast<std::size_t>(f)] = entered;
    return CommitOutcome::Stored;
  }
  return CommitOutcome::Refused;
}

// Takes `value` in the stored unit and changes nothing; its comparison must stay the same as in
// the commits.
bool withinLimits(const FieldState& fields, FieldId f, double value) {
  const EntryLimits limits =
      entryLimits(fields.limitsText[static_cast<std::size_t>(limitsEntryFor(f))], limitsDigits(f));
  return limits.minimum <= value && value <= limits.maximum;
}

// Nothing is scaled, so there is one monitored step, with `value` in the place of the converted
// number.
CommitOutcome commitValue(FieldState& fields, FaultMonitor& monitor, FieldId f, double value) {
  monitor.begin();
  const EntryLimits limits =
      entryLimits(fields.limitsText[static_cast<std::size_t>(limitsEntryFor(f))], limitsDigits(f));
  monitor.end(Step::NumberParser, {limits.minimum, limits.maximum, value});
  if (limits.minimum <= value && value <= limits.maximum) {
    fields.fieldValues[static_cast<std::size_t>(f)] = value;
    return CommitOutcome::Stored;
  }
  return CommitOutcome::Refused;
}

}  // namespace orbivex

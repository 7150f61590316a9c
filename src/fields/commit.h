// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The commit of a typed entry: the text of a field, checked against the
// field's limits text and stored, or refused.

#include <string_view>

#include "calc/fault_check.h"
#include "calc/field_values.h"
#include "fields/field_table.h"

namespace orbivex {

enum class CommitOutcome { Stored, Refused };

// How the number of the bandwidth and of the power in watts is meant: in the
// unit shown beside the field (as typed) or in the base unit stored (Hz, W).
enum class EntryUnits { AsShown, AsStored };

// Stores the value of `typed` (a field's cells as read back, trailing blanks
// allowed) in field `f` when it is a well-formed number within the minimum and
// maximum of the field's limits text; otherwise leaves the stored value as it
// is. The caller sounds the tone for a refusal.
CommitOutcome commitEntry(FieldState& fields, FaultMonitor& monitor, FieldId f, std::string_view typed,
                          EntryUnits units = EntryUnits::AsShown);

// Whether `value` is within the minimum and maximum of field `f`'s limits
// text: what a typed entry of that very value would be checked against.
bool withinLimits(const FieldState& fields, FieldId f, double value);

// Stores `value` itself in field `f` when it is within the field's limits,
// as an entry of its text would be stored, but without a text in between:
// the value is kept to its last bit. Otherwise leaves the field as it is.
CommitOutcome commitValue(FieldState& fields, FaultMonitor& monitor, FieldId f, double value);

}  // namespace orbivex

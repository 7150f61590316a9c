// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/field_table.h"

namespace orbivex {

// Fills a new FieldState from the load-time tables, copying each limits and gain text into a
// string of its own.
FieldState::FieldState() : fieldValues(initialFieldValues) {
  for (std::size_t k = 0; k < limitsText.size(); ++k) limitsText[k] = std::string(initialLimitsText[k]);
  for (std::size_t t = 0; t < gainMinText.size(); ++t) {
    gainMinText[t] = std::string(initialGainMinText[t]);
    gainMaxText[t] = std::string(initialGainMaxText[t]);
  }
}

}  // namespace orbivex

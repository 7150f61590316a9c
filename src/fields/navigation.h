// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the user is among the fields: the field under the cursor, the one
// last shown highlighted, the screen, and whether the cursor field holds a
// typed entry not yet committed. Plain data, no screen.

#include "calc/field_values.h"

namespace orbivex {

struct Navigation {
  FieldId currentField = field::kStage1Loss;           // the field under the cursor
  FieldId lastShownField = field::kStage1LossCelsius;  // the field last drawn highlighted
  FieldId savedMainField = 0;                          // main-screen field to return to from the Doppler screen
  bool dopplerActive = false;                          // the Doppler screen is shown
  // The current field's text was read back from the screen and not yet
  // committed: the editor sets it when it reads the cells, the commit clears it.
  bool entryPending = false;
};

}  // namespace orbivex

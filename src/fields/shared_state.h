#pragma once
// State that the main loop, the commit, the antenna model, the Doppler
// screen and the help viewer all read or write. One instance lives in the
// calculator object; nothing here is global.

#include <array>
#include <cstdint>

#include "calc/field_values.h"

namespace orbivex {

struct SharedState {
  FieldId currentField = 1;      // the field under the cursor
  FieldId lastShownField = 2;    // the field last drawn highlighted
  // Fields whose selection with antenna type "other" leaves the previous
  // field unrepainted (the hidden size fields, or the gains after a move).
  std::array<FieldId, 2> skipRepaintFields = {17, 18};
  AntennaType antennaType = AntennaType::Dish;
  FieldId lastDrawnField = 41;   // 41 for a dish, 39 otherwise
  bool redrawScreen = true;      // the next pass draws the fixed main screen
  bool recalcPending = true;     // the next pass recalculates everything
  bool dopplerActive = false;    // the Doppler screen is shown
  FieldId savedMainField = 0;    // main-screen field to return to from Doppler
};

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A fixed text of a screen and the cell where it starts.

#include <string_view>

namespace orbivex {

struct Label {
  int column;
  int row;
  std::string_view text;
};

}  // namespace orbivex

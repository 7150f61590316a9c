// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture's geometry, written once: 80 x 30 cells of 8 x 16 pixels make
// the 640 x 480 picture, and the window and the page draw a border round it
// as a monitor shows the overscan.

namespace orbivex::screen {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kColumns = 80;
inline constexpr int kRows = 30;
inline constexpr int kWidth = kColumns * kCellWidth;
inline constexpr int kHeight = kRows * kCellHeight;
inline constexpr int kLastColumn = kColumns - 1;
inline constexpr int kLastRow = kRows - 1;
// Border pixels left and right, and above and below the picture.
inline constexpr int kBorderX = 8;
inline constexpr int kBorderY = 6;

static_assert(kWidth == 640 && kHeight == 480);

}  // namespace orbivex::screen

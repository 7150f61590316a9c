// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor of the fields, driven by key scripts: typing, insert,
// delete, the cursor's moves and its look.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/session.h"

namespace orbivex::testing {
namespace {

TEST(Editor, OverwriteInsertAndDelete) {
  struct Case {
    const char* keys;
    int column, row;
    const char* text;
    int editColumn;
  };
  const Case cases[] = {
      // The stage-1 loss holds 0.5 after the first Enter; Home/Right put the cursor in column 2.
      {"0.5<Enter><Home><Right>7", 25, 7, " 7.500", 3},
      {"0.5<Enter><Home><Right><Ins>7", 25, 7, " 70.50", 3},
      {"0.5<Enter><Ins><End>7", 25, 7, " 0.507", 6},
      {"A<Home>12.345<Home><Del>", 12, 17, "2.345 ", 1},
      {"A<Home>12.345<Home><Right><Right><BS>", 12, 17, "1.345 ", 2},
  };
  for (const Case& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(s.cells(c.column, c.row, 6), c.text) << "keys " << c.keys;
    EXPECT_EQ(s.calc.editor().editColumn, c.editColumn) << "keys " << c.keys;
    EXPECT_TRUE(s.calc.navigation().entryPending) << "keys " << c.keys;
  }
}

TEST(Editor, TheCursorStopsAtTheLastCellAndTypingThereReplacesIt) {
  // The frequency shows "1296.0" in columns 66..71, the cell after it is blank
  // and " MHz" follows from column 72.
  struct Case {
    const char* keys;
    const char* shown;  // columns 66..75
    int editColumn;
  };
  const Case cases[] = {
      {"F<Right><Right><Right><Right><Right><Right><Right><Right>", "1296.0 MHz", 6},
      {"F<End><Right>", "1296.0 MHz", 6},
      {"F<Right><Right><Right><Right>7", "129670 MHz", 6},
      {"F<End>5", "1296.5 MHz", 6},
      {"F<End>57", "1296.7 MHz", 6},
      {"F<Right><Right><Right><Right><Right><Right>8", "1296.8 MHz", 6},
      // Insert mode at the last cell shifts nothing.
      {"F<End><Ins>57", "1296.7 MHz", 6},
      {"F<Right><Right><Right><Right><Ins>7", "12967. MHz", 6},
  };
  for (const Case& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(s.cells(66, 17, 10), c.shown) << "keys " << c.keys;
    EXPECT_EQ(s.calc.editor().editColumn, c.editColumn) << "keys " << c.keys;
  }
  Session committed("F<End><Right>57<Enter>");
  EXPECT_DOUBLE_EQ(committed.field(field::kFrequency), 1296.7);
  EXPECT_EQ(committed.calc.tonesSounded(), 0u);
}

TEST(Editor, CursorIsUnderlineThenBlockAndNeverEntersTheText) {
  // Colours of the edit cell's 16 pixel rows (bit set per row that has any
  // colour-15 pixel), seen at the first idle of the key wait, when the
  // cursor of the first blink phase is drawn.
  auto litRows = [](Session& s, int column, int row) {
    std::uint32_t rows = 0;
    for (int j = 0; j < 16; ++j)
      for (int p = 0; p < 8; ++p)
        if (s.px(8 * column + p, 16 * row + j) == 15) rows |= 1u << j;
    return rows;
  };
  std::vector<std::uint32_t> seen;
  // The frequency shows "1296.0"; the cursor stands in column 1 on the "1".
  Session under("F<wait:50>", {}, InjectedFault::None, [&](Session& s) { seen.push_back(litRows(s, 66, 17)); });
  ASSERT_FALSE(seen.empty());
  const std::uint32_t underline = (1u << 13) | (1u << 14);
  EXPECT_EQ(seen.back() & underline, underline) << "two-pixel underline on rows 13 and 14";
  // The script ended in the cursor's on phase: the glyph stays above the line.
  EXPECT_EQ(seen.back() & 0x1FFFu, litRows(under, 66, 17) & 0x1FFFu);

  seen.clear();
  Session block("F<End><Ins><wait:50>5<Enter>", {}, InjectedFault::None,
                [&](Session& s) { seen.push_back(litRows(s, 71, 17)); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], 0xFFFFu) << "insert mode shows the full block";
  EXPECT_NEAR(block.field(field::kFrequency), 1296.5, 1e-9) << "the key typed under the block replaced the last cell";
  EXPECT_EQ(block.calc.tonesSounded(), 0u);
}

}  // namespace
}  // namespace orbivex::testing

// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/line_editor.h"

#include <string>

#include "display/attributes.h"
#include "fields/field_table.h"
#include "platform/screen_geometry.h"

namespace orbivex {

// Field text positions count from 1, so position 1 is the field's own first column: a field at
// column 20 with editColumn 3 gives cell 22.
int LineEditor::editCellColumn() const {
  return fieldColumn[static_cast<std::size_t>(nav.currentField)] + state.editColumn - 1;
}

int LineEditor::row() const { return fieldRow[static_cast<std::size_t>(nav.currentField)]; }

void LineEditor::enterField() {
  const auto f = static_cast<std::size_t>(nav.currentField);
  state.editColumn = 1;
  const std::uint8_t first = display.readCharAt(fieldColumn[f], fieldRow[f]);
  if (first < '0' || first > '9') state.editColumn = 2;
  // The request is used up here, so later passes leave the cursor where the keys moved it.
  state.fieldEntered = false;
}

void LineEditor::placeCursor() {
  display.setTextAttr(attr::kTypedText);
  // This must come before the cell is read: it can change editColumn, and hideCursor would then
  // restore the character of another cell.
  if (state.fieldEntered) enterField();
  state.cursorCellChar = display.readCharAt(editCellColumn(), row());
}

void LineEditor::waitForKeyWithBlinkingCursor(const std::function<bool()>& stopEarly) {
  KeyboardService& keyboard = display.platform().keyboard();
  TimerService& timer = display.platform().timer();
  state.cursorShown = false;
  for (;;) {
    const bool waiting = keyboard.keyWaiting();
    // Each phase lasts two ticks: ticks 0 and 1 are phase 0 (shown), ticks 2 and 3 are phase 1
    // (hidden).
    const std::uint32_t phase = timer.tickCount() / 2;
    if (phase % 2 == 0 && !state.cursorShown) {
      showCursor();
      state.cursorShown = true;
    }
    if (phase % 2 == 1 && state.cursorShown) {
      hideCursor();
      state.cursorShown = false;
    }
    if (waiting || (stopEarly && stopEarly())) break;
    // Sleep until a key arrives or the blink phase changes.
    timer.idleUntilTick((phase + 1) * 2);
  }
  // Whichever phase the wait ended in, the character goes back, so that the block is not read as
  // typed text from the screen.
  hideCursor();
  state.cursorShown = false;
}

// The rest is read before anything is drawn, because the screen holds the only copy. In insert
// mode at position 3, three cells are read and redrawn at positions 4 to 6, so the old sixth
// character is lost. At position 6 the character overwrites and the cursor stays.
void LineEditor::typeCharacter(std::uint8_t ch) {
  const int e = state.editColumn;
  const int k = fieldColumn[static_cast<std::size_t>(nav.currentField)];
  // The cells from the cursor to the one before last; none at the last cell.
  const std::string rest = display.readScreenText(k + e - 2, row(), kFieldCells - e);
  nav.entryPending = true;
  display.drawTextAttr(k + e - 1, row(), std::string(1, static_cast<char>(ch)));
  if (e < kFieldCells) {
    if (state.insertMode) display.drawTextAttr(k + e, row(), rest);
    ++state.editColumn;
  }
}

// At position 4 this redraws three cells at positions 4 to 6, the last one filled from the cell
// after the field.
void LineEditor::deleteAtCursor() {
  const int e = state.editColumn;
  const int k = fieldColumn[static_cast<std::size_t>(nav.currentField)];
  // The rest of the field and the cell after it move one cell left.
  const std::string rest = display.readScreenText(k + e - 1, row(), kFieldCells + 1 - e);
  nav.entryPending = true;
  display.drawTextAttr(k + e - 1, row(), rest);
}

// Stepping left first makes deleteAtCursor remove the character before the cursor. At position 1
// nothing changes, entryPending included.
void LineEditor::backspace() {
  if (state.editColumn > 1) {
    --state.editColumn;
    deleteAtCursor();
  }
}

void LineEditor::moveLeft() {
  if (state.editColumn > 1) --state.editColumn;
}

void LineEditor::moveRight() {
  if (state.editColumn < kFieldCells) ++state.editColumn;
}

void LineEditor::showCursor() {
  const int column = editCellColumn();
  if (state.insertMode) {
    display.drawText(column, row(), "\xDB");
  } else {
    // The underscore: scan lines 13 and 14 of the cell, all eight pixels.
    display.writeVideoByte(screen::kCellHeight * row() + 13, column, 0xFF);
    display.writeVideoByte(screen::kCellHeight * row() + 14, column, 0xFF);
  }
}

// Draws from cursorCellChar, not from the screen, since the block may be covering the cell.
// editColumn must not change between placeCursor and this call, or the character lands in the
// wrong cell.
void LineEditor::hideCursor() {
  display.drawText(editCellColumn(), row(), std::string(1, static_cast<char>(state.cursorCellChar)));
}

}  // namespace orbivex

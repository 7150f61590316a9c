// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The line editor of the current field: the six cells on the screen are the
// only store of the typed text. Characters overwrite (or, in insert mode,
// push right) from the cursor; the cursor blinks as an underline, or as a
// block in insert mode.

#include <cstdint>
#include <functional>

#include "display/display.h"
#include "fields/field_record.h"
#include "fields/navigation.h"

namespace orbivex {

struct EditorState {
  int editColumn = 2;  // cursor position 1..6 in the field text
  bool insertMode = false;
  bool fieldEntered = false;  // the next pass places the cursor at the field's start
  bool cursorShown = false;
  std::uint8_t cursorCellChar = 0;  // the cell under the cursor, to restore on hiding it
};

struct LineEditor {
  Display& display;
  Navigation& nav;
  EditorState& state;

  // Puts the cursor at the start of a newly entered field: on its first
  // cell when that holds a digit, else on the second (past a sign's blank).
  void enterField();
  // The typing colour, the field start if one was entered, and the cell
  // under the cursor remembered.
  void placeCursor();
  // Waits for a keystroke, blinking the cursor two ticks on and two off.
  // `stopEarly`, when given, is asked at every blink while no key waits;
  // true ends the wait without a key (something other than the keyboard
  // has work for the main loop).
  void waitForKeyWithBlinkingCursor(const std::function<bool()>& stopEarly = {});

  void typeCharacter(std::uint8_t ch);
  // Moves the rest of the field one cell left over the cursor's cell.
  void deleteAtCursor();
  void backspace();
  void moveLeft();
  void moveRight();
  void home() { state.editColumn = 1; }
  void end() { state.editColumn = kFieldCells; }
  void toggleInsert() { state.insertMode = !state.insertMode; }

 private:
  int editCellColumn() const;
  int row() const;
  void showCursor();
  void hideCursor();
};

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text output on the 80x30 grid of the 640x480 16-colour picture, reading
// characters back from it, keys and the error tone. Columns and rows count
// from 0; texts are code page 437 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/attributes.h"
#include "platform/platform.h"
#include "platform/rom_font.h"

namespace orbivex {

struct DisplayState {
  // The glyph table captured from the adapter at start-up.
  FontTable fontTable{};
  // The four quarters of the last double-size glyph: top-left, top-right,
  // bottom-left, bottom-right, 16 scan lines each.
  std::array<std::array<std::uint8_t, 16>, 4> wideGlyph{};
  // Attribute of drawTextAttr: bits 0-3 a colour, bit 7 XOR drawing.
  std::uint8_t textAttr = attr::kStart;
  // Scan code of the last keystroke readKey returned.
  std::uint8_t lastScanCode = 0;
  // Error tones sounded so far (the scripted runs report it).
  std::uint64_t tonesSounded = 0;
};

class Display {
 public:
  explicit Display(Platform& platform) : platform_(platform) {}

  DisplayState& state() { return state_; }
  const DisplayState& state() const { return state_; }
  Platform& platform() { return platform_; }
  VgaAdapter& vga() { return platform_.vga(); }

  void captureRomFont();
  // White-on-black text straight into video memory; no clipping.
  void drawText(int column, int row, std::string_view text);
  // Double-size text from pixel x = 16*column + 8, y = 16*row.
  void drawWideText(int column, int row, std::string_view text);
  // Text in the colour of textAttr through the BIOS write-string service.
  void drawTextAttr(int column, int row, std::string_view text);
  void clearWindow(std::uint8_t colour, int left, int top, int right, int bottom);
  // The whole 80 x 30 screen in `colour`.
  void clearScreen(std::uint8_t colour) { clearWindow(colour, 0, 0, screen::kLastColumn, screen::kLastRow); }
  void setPaletteEntry(int reg, std::uint8_t value, std::uint8_t border);
  void setCursor(int column, int row);
  // Cells column+1 .. column+count of the row as the BIOS read-back
  // recognises them, 00h and DBh as blanks.
  std::string readScreenText(int column, int row, int count);
  // The character in one cell, as the BIOS read at the cursor recognises it
  // (moves the cursor there).
  std::uint8_t readCharAt(int column, int row);
  void writeVideoByte(int scanLine, int byteColumn, std::uint8_t bits);

  // Waits for a keystroke and returns its character; the scan code goes to
  // lastScanCode.
  std::uint8_t readKey();
  // About 877 Hz for 0.4 s; blocks meanwhile.
  void errorTone();

  void setTextAttr(std::uint8_t attr) { state_.textAttr = attr; }
  std::uint8_t textAttr() const { return state_.textAttr; }
  std::uint8_t lastScanCode() const { return state_.lastScanCode; }

 private:
  void expandGlyph(std::uint8_t ch);

  Platform& platform_;
  DisplayState state_;
};

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/display.h"

#include <cassert>

namespace orbivex {

namespace {
// These two and the product below turn text cells into video memory offsets, where one byte holds
// eight pixels of a scan line.
constexpr std::size_t kBytesPerLine = VgaAdapter::kBytesPerLine;
constexpr std::size_t kCellHeight = screen::kCellHeight;
// Bytes of video memory from one text row to the next.
constexpr std::size_t kBytesPerTextRow = kBytesPerLine * kCellHeight;

// Doubles each of the four bits of a nibble: bit 3 -> bits 7,6 ... bit 0 -> bits 1,0.
constexpr std::uint8_t doubleNibble(std::uint8_t n) {
  // For n = 0101b, bit 0 sets 03h and bit 2 sets 30h, so the result is 33h: every pixel becomes
  // two neighbours of the same value.
  std::uint8_t out = 0;
  for (int b = 0; b < 4; ++b)
    if (n & (1 << b)) out |= static_cast<std::uint8_t>(3 << (2 * b));
  return out;
}
}  // namespace

// drawText and expandGlyph both take their shapes from fontTable, which starts zero-filled, so
// text drawn before this call comes out as blank cells.
void Display::captureRomFont() { state_.fontTable = vga().romFont8x16(); }

void Display::drawText(int column, int row, std::string_view text) {
  assert(column >= 0 && row >= 0 && row < screen::kRows && column + static_cast<int>(text.size()) <= screen::kColumns);
  VgaAdapter& v = vga();
  // With 80 bytes to a line and 16 lines to a cell, row 2, column 5 starts at 1280 * 2 + 5 = 2565.
  const std::size_t base = kBytesPerTextRow * static_cast<std::size_t>(row) + static_cast<std::size_t>(column);
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The step through unsigned char matters where char is signed: a code from 80h up would
    // otherwise turn negative and index far outside the table.
    const std::size_t glyph = kCellHeight * static_cast<std::size_t>(static_cast<unsigned char>(text[k]));
    for (std::size_t j = 0; j < kCellHeight; ++j)
      v.writeVideoByte(base + kBytesPerLine * j + k, state_.fontTable[glyph + j]);
  }
}

// Stretches an 8x16 glyph to 16x32 pixels, kept as four 8x16 quarters in state_.wideGlyph. Each
// call overwrites the previous glyph, so drawWideText has to write one character out before it
// expands the next.
void Display::expandGlyph(std::uint8_t ch) {
  auto& [topLeft, topRight, bottomLeft, bottomRight] = state_.wideGlyph;
  for (std::size_t m = 0; m < kCellHeight; ++m) {
    const std::uint8_t g = state_.fontTable[kCellHeight * static_cast<std::size_t>(ch) + m];
    const std::uint8_t high = doubleNibble(g >> 4);
    const std::uint8_t low = doubleNibble(g & 0x0F);
    auto& left = m < 8 ? topLeft : bottomLeft;
    auto& right = m < 8 ? topRight : bottomRight;
    const std::size_t at = 2 * (m % 8);
    left[at] = left[at + 1] = high;
    right[at] = right[at + 1] = low;
  }
}

void Display::drawWideText(int column, int row, std::string_view text) {
  // The row must lie above the last one because the glyph also covers the row below it; the odd
  // byte in the width is the half-cell shift to the right.
  assert(row >= 0 && row < screen::kLastRow && 2 * column + 1 + 2 * static_cast<int>(text.size()) <= screen::kColumns);
  VgaAdapter& v = vga();
  for (std::size_t k = 0; k < text.size(); ++k) {
    expandGlyph(static_cast<std::uint8_t>(text[k]));
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = state_.wideGlyph;
    // Each character is two bytes wide, so the third one (k = 2) at column 3 starts at byte 6 + 4
    // + 1 = 11.
    const std::size_t b = 2 * static_cast<std::size_t>(column) + 2 * k + 1;
    for (std::size_t j = 0; j < kCellHeight; ++j) {
      const std::size_t top = kBytesPerTextRow * static_cast<std::size_t>(row) + j * kBytesPerLine;
      const std::size_t bottom = top + kBytesPerTextRow;
      v.writeVideoByte(top + b, topLeft[j]);
      v.writeVideoByte(top + b + 1, topRight[j]);
      v.writeVideoByte(bottom + b, bottomLeft[j]);
      v.writeVideoByte(bottom + b + 1, bottomRight[j]);
    }
  }
}

void Display::drawTextAttr(int column, int row, std::string_view text) {
  assert(text.size() <= 80 && column >= 0 && column < 80 && row >= 0 && row < 30);
  vga().writeString(column, row, state_.textAttr, text);
}

void Display::clearWindow(std::uint8_t colour, int left, int top, int right, int bottom) {
  assert(left >= 0 && top >= 0 && left <= right && top <= bottom && right < screen::kColumns && bottom < screen::kRows);
  vga().clearWindow(colour, left, top, right, bottom);
}

void Display::setPaletteEntry(int reg, std::uint8_t value, std::uint8_t border) {
  assert(reg >= 0 && reg < 16);
  vga().setPaletteRegister(reg, value);
  vga().setBorder(border);
}

void Display::setCursor(int column, int row) { vga().setCursor(column, row); }

std::string Display::readScreenText(int column, int row, int count) {
  assert(count >= 0 && count <= 11);
  // Starting from blanks means the loop only has to store codes that are neither 00h nor DBh.
  std::string text(static_cast<std::size_t>(count), ' ');
  for (int k = 1; k <= count; ++k) {
    // The read-back works at the cursor, so the cursor has to move for each cell and is left on
    // the last one read.
    setCursor(column + k, row);
    const std::uint8_t code = vga().readCharAtCursor();
    if (code != 0x00 && code != 0xDB) text[static_cast<std::size_t>(k - 1)] = static_cast<char>(code);
  }
  return text;
}

std::uint8_t Display::readCharAt(int column, int row) {
  setCursor(column, row);
  return vga().readCharAtCursor();
}

void Display::writeVideoByte(int scanLine, int byteColumn, std::uint8_t bits) {
  assert(scanLine >= 0 && scanLine < 480 && byteColumn >= 0 && byteColumn < 80);
  vga().writeVideoByte(kBytesPerLine * static_cast<std::size_t>(scanLine) + static_cast<std::size_t>(byteColumn), bits);
}

std::uint8_t Display::readKey() {
  const KeyCode k = platform_.keyboard().readKeystroke();
  state_.lastScanCode = k.scan;
  return k.character;
}

void Display::errorTone() {
  // Channel 2 with divisor 1360: 1,193,182 Hz / 1,360 = 877.3 Hz, for 0.4 s.
  ++state_.tonesSounded;
  // The wait between switching the speaker on and off is what gives the tone its length.
  platform_.speaker().toneOn(1360);
  platform_.timer().waitMicroseconds(400000);
  platform_.speaker().toneOff();
}

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The emulated VGA adapter: one 640x480 picture of colour indexes, 16 palette
// registers of 6-bit colours, the border, the BIOS cursor, video memory as the
// direct writers see it, and the BIOS text services the calculator uses.
// It is plain code shared by every back end; a back end only presents it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rom_font.h"
#include "platform/screen_geometry.h"

namespace orbivex {

// Each video-memory byte as its eight pixels, leftmost first: colour 15 for
// a 1 bit, colour 0 for a 0 bit (the adapter's default write state).
inline constexpr std::array<std::uint64_t, 256> kExpandedByte = [] {
  std::array<std::uint64_t, 256> table{};
  for (int v = 0; v < 256; ++v)
    for (int p = 0; p < 8; ++p)
      if (v & (0x80 >> p)) table[static_cast<std::size_t>(v)] |= std::uint64_t{15} << (8 * p);
  return table;
}();
static_assert(std::endian::native == std::endian::little, "pixel bytes are stored little-endian first");

class VgaAdapter {
 public:
  static constexpr int kWidth = screen::kWidth;
  static constexpr int kHeight = screen::kHeight;
  static constexpr int kColumns = screen::kColumns;
  static constexpr int kRows = screen::kRows;
  static constexpr int kTextRows = 25;
  static constexpr std::uint8_t kTextMode = 0x03;
  static constexpr std::uint8_t kGraphicsMode = 0x12;
  static constexpr std::size_t kBytesPerLine = kWidth / 8;
  // The palette registers as setting a 16-colour mode leaves them.
  static constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

  VgaAdapter();

  // --- mode and font services (int 10h functions 0Fh, 00h, 11h, 1130h) ---
  std::uint8_t videoMode() const { return mode_; }
  // Sets mode 03h (80x25 text) or 12h (640x480x16); both clear the screen,
  // reset the palette and border and home the cursor.
  void setVideoMode(std::uint8_t mode);
  // Loads a ROM text font into block 0 and fits the rows to it: 14h the
  // 8x16 font (25 rows), 12h the 8x8 font (50 rows).
  static constexpr std::uint8_t kFont8x16 = 0x14;
  void loadRomTextFont(std::uint8_t code);
  // The 4,096 bytes of the ROM 8x16 character set.
  const FontTable& romFont8x16() const;

  // --- text services ---
  void setCursor(int column, int row);
  // Write string, one attribute for all characters, cursor moved (13h, AL=01h).
  void writeString(int column, int row, std::uint8_t attr, std::string_view text);
  // Scroll window up with a line count of 0: blanks the window (06h, AL=00h).
  void clearWindow(std::uint8_t colour, int left, int top, int right, int bottom);
  // Character at the cursor (08h): in graphics mode found by matching the
  // cell's pixels (non-zero = set) against the glyphs in code order.
  std::uint8_t readCharAtCursor() const { return characterAt(cursorColumn_, cursorRow_); }
  // The same recognition for any cell; 0 outside the screen.
  std::uint8_t characterAt(int column, int row) const;

  // --- palette (1000h, 1001h) ---
  void setPaletteRegister(int reg, std::uint8_t value);
  void setBorder(std::uint8_t value);
  std::uint8_t paletteRegister(int reg) const { return palette_[reg & 15]; }
  std::uint8_t border() const { return border_; }
  const std::array<std::uint8_t, 16>& palette() const { return palette_; }

  // --- video memory of mode 12h with the default write state ---
  // Each 1 bit makes its pixel colour 15, each 0 bit colour 0.
  void writeVideoByte(std::size_t offset, std::uint8_t bits) {
    // Called for every glyph scan line of plain text, so it is kept to one
    // 8-byte store and a span update.
    const int band = static_cast<int>(offset / (kBytesPerLine * screen::kCellHeight));
    const int x0 = static_cast<int>(offset % kBytesPerLine) * 8;
    std::memcpy(&pixels_[offset * 8], &kExpandedByte[bits], 8);
    int& lo = damage_.x0[band];
    int& hi = damage_.x1[band];
    if (lo >= hi) {
      lo = x0;
      hi = x0 + 8;
    } else {
      if (x0 < lo) lo = x0;
      if (x0 + 8 > hi) hi = x0 + 8;
    }
  }

  // --- what back ends and tests read ---
  std::uint8_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // A 6-bit rgbRGB colour as 8-bit red, green and blue.
  static std::array<std::uint8_t, 3> rgbOf(std::uint8_t colour6);
  // The whole picture (palette applied) as 640x480 packed RGB bytes.
  std::vector<std::uint8_t> renderRgb() const;

  // Changed areas since the last takeDamage: per row of cells the
  // span of pixel columns touched; `all` when the palette, border or mode
  // changed so that every pixel may look different.
  struct Damage {
    bool all = false;
    std::array<int, kRows> x0{};
    std::array<int, kRows> x1{};  // exclusive; x0 == x1 means clean
    bool any() const;
  };
  Damage takeDamage();

 private:
  void markDirty(int x0, int y0, int x1, int y1);
  void drawGlyphCell(int column, int row, std::uint8_t ch, std::uint8_t attr);
  void renderTextCell(int column, int row);

  std::uint8_t mode_ = kTextMode;
  int textRows_ = kTextRows;
  std::vector<std::uint8_t> pixels_;
  // Text mode keeps characters and attributes; the picture mirrors them.
  std::array<std::uint8_t, kColumns * kTextRows> textChars_{};
  std::array<std::uint8_t, kColumns * kTextRows> textAttrs_{};
  std::array<std::uint8_t, 16> palette_ = kDefaultPalette;
  std::uint8_t border_ = 0;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  Damage damage_;
};

}  // namespace orbivex

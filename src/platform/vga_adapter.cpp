// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/vga_adapter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/rom_font.h"

namespace orbivex {

namespace {
// Keeps the picture as one colour index per pixel and draws text into it from 8x16 glyphs. In text
// mode the character and attribute arrays are the record and changed cells are redrawn from them;
// in any other mode the pixels are the only record, so a character is read back by matching its
// shape. Drawing widens a dirty span per row of cells, which takeDamage hands over and resets.
// Palette and border changes leave the indexes alone and mark everything damaged, as colours are
// applied only in renderRgb.
constexpr int kCellWidth = screen::kCellWidth;
constexpr int kCellHeight = screen::kCellHeight;
}  // namespace

// Codes whose glyphs look alike come back as the lowest of them, so a read-back can differ from
// the code that was drawn.
std::optional<std::uint8_t> glyphOf(const GlyphPattern& pattern) {
  for (int ch = 0; ch < 256; ++ch)
    if (std::memcmp(&kRomFont8x16[static_cast<std::size_t>(ch) * kCellHeight], pattern.data(), kCellHeight) == 0)
      return static_cast<std::uint8_t>(ch);
  return std::nullopt;
}

bool VgaAdapter::Damage::any() const {
  if (all) return true;
  for (int r = 0; r < kRows; ++r)
    if (x0[r] < x1[r]) return true;
  return false;
}

VgaAdapter::VgaAdapter() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {
  textChars_.fill(0x20);
  textAttrs_.fill(0x07);
  damage_.all = true;
}

const FontTable& VgaAdapter::romFont8x16() const { return kRomFont8x16; }

void VgaAdapter::setVideoMode(std::uint8_t mode) {
  mode_ = mode;
  std::fill(pixels_.begin(), pixels_.end(), 0);
  // Attribute 0x07 has background 0, so blank cells agree with the zeroed pixels and need no
  // redraw.
  textChars_.fill(0x20);
  textAttrs_.fill(0x07);
  palette_ = kDefaultPalette;
  border_ = 0;
  cursorColumn_ = 0;
  cursorRow_ = 0;
  if (mode == kTextMode) textRows_ = kTextRows;
  damage_.all = true;
}

void VgaAdapter::loadRomTextFont(std::uint8_t code) {
  if (mode_ != kTextMode) return;
  textRows_ = code == 0x12 ? 50 : kTextRows;
}

void VgaAdapter::setCursor(int column, int row) {
  cursorColumn_ = column;
  cursorRow_ = row;
}

void VgaAdapter::markDirty(int x0, int y0, int x1, int y1) {
  // x1 and y1 exclusive.
  x0 = std::clamp(x0, 0, kWidth);
  x1 = std::clamp(x1, 0, kWidth);
  y0 = std::clamp(y0, 0, kHeight);
  y1 = std::clamp(y1, 0, kHeight);
  if (x0 >= x1 || y0 >= y1) return;
  // y1 is exclusive, hence the y1 - 1: rows 16 to 32 touch band 1 only, where 32 / 16 would add
  // band 2. The clamps above keep the band index within the arrays.
  for (int band = y0 / kCellHeight; band <= (y1 - 1) / kCellHeight; ++band) {
    // An empty span is overwritten, not merged: its x0 is 0, and taking the minimum would stretch
    // the span to the left edge.
    if (damage_.x0[band] >= damage_.x1[band]) {
      damage_.x0[band] = x0;
      damage_.x1[band] = x1;
    } else {
      damage_.x0[band] = std::min(damage_.x0[band], x0);
      damage_.x1[band] = std::max(damage_.x1[band], x1);
    }
  }
}

VgaAdapter::Damage VgaAdapter::takeDamage() {
  Damage d = damage_;
  damage_ = Damage{};
  return d;
}

// The cell must lie inside the picture, because pixels are indexed before markDirty clamps
// anything.
void VgaAdapter::drawGlyphCell(int column, int row, std::uint8_t ch, std::uint8_t attr) {
  const std::uint8_t* glyph = &kRomFont8x16[static_cast<std::size_t>(ch) * kGlyphBytes];
  const std::uint8_t colour = attr & 0x0F;
  const bool xorMode = (attr & 0x80) != 0;
  const int x0 = column * kCellWidth;
  const int y0 = row * kCellHeight;
  for (int j = 0; j < kCellHeight; ++j) {
    std::uint8_t* line = &pixels_[static_cast<std::size_t>(y0 + j) * kWidth + x0];
    const std::uint8_t bits = glyph[j];
    for (int p = 0; p < kCellWidth; ++p) {
      const bool set = (bits & (0x80 >> p)) != 0;
      if (xorMode) {
        // Drawing the same glyph twice with bit 7 set restores the cell: 15 ^ 15 gives 0, then 0 ^
        // 15 gives 15 again. Unset pixels stay as they are.
        if (set) line[p] ^= colour;
      } else {
        line[p] = set ? colour : 0;
      }
    }
  }
  markDirty(x0, y0, x0 + kCellWidth, y0 + kCellHeight);
}

void VgaAdapter::renderTextCell(int column, int row) {
  const std::size_t i = static_cast<std::size_t>(row) * kColumns + column;
  const std::uint8_t attr = textAttrs_[i];
  const std::uint8_t fg = attr & 0x0F;
  // Attribute 0x1F gives foreground 15 on background 1; bit 7 is masked off, so 0x9F looks the
  // same.
  const std::uint8_t bg = (attr >> 4) & 0x07;
  const std::uint8_t* glyph = &kRomFont8x16[static_cast<std::size_t>(textChars_[i]) * kGlyphBytes];
  const int x0 = column * kCellWidth;
  const int y0 = row * kCellHeight;
  for (int j = 0; j < kCellHeight; ++j) {
    std::uint8_t* line = &pixels_[static_cast<std::size_t>(y0 + j) * kWidth + x0];
    for (int p = 0; p < kCellWidth; ++p) line[p] = (glyph[j] & (0x80 >> p)) ? fg : bg;
  }
  markDirty(x0, y0, x0 + kCellWidth, y0 + kCellHeight);
}

void VgaAdapter::writeString(int column, int row, std::uint8_t attr, std::string_view text) {
  const int rows = mode_ == kTextMode ? kTextRows : kRows;
  int c = column;
  int r = row;
  for (unsigned char ch : text) {
    switch (ch) {
      case 0x07:  // bell: the BIOS beeps instead of drawing
        continue;
      case 0x08:
        if (c > 0) --c;
        continue;
      case 0x0A:
        if (r < rows - 1) ++r;
        continue;
      case 0x0D:
        c = 0;
        continue;
      default:
        break;
    }
    // Nothing scrolls: text that runs past the last row is dropped. This break leaves the loop,
    // while those in the switch only go on to drawing.
    if (r >= rows || c >= kColumns) break;
    if (mode_ == kTextMode) {
      const std::size_t i = static_cast<std::size_t>(r) * kColumns + c;
      textChars_[i] = ch;
      textAttrs_[i] = attr;
      renderTextCell(c, r);
    } else {
      drawGlyphCell(c, r, ch, attr);
    }
    if (++c >= kColumns) {
      c = 0;
      ++r;
    }
  }
  cursorColumn_ = c;
  // Filling the last cell leaves r one past the end, so the cursor is put back on the last row, at
  // column 0.
  cursorRow_ = std::min(r, rows - 1);
}

// The right and bottom cells are included. The colour byte depends on the mode: 0x17 fills with
// index 1 in text mode, its background bits, but with index 7 otherwise, its low four bits.
void VgaAdapter::clearWindow(std::uint8_t colour, int left, int top, int right, int bottom) {
  if (mode_ == kTextMode) {
    for (int r = top; r <= std::min(bottom, kTextRows - 1); ++r)
      for (int c = left; c <= std::min(right, kColumns - 1); ++c) {
        const std::size_t i = static_cast<std::size_t>(r) * kColumns + c;
        textChars_[i] = 0x20;
        textAttrs_[i] = colour;
        renderTextCell(c, r);
      }
    return;
  }
  const int x0 = left * kCellWidth;
  const int x1 = std::min(right + 1, static_cast<int>(kColumns)) * kCellWidth;
  const int y0 = top * kCellHeight;
  const int y1 = std::min(bottom + 1, static_cast<int>(kRows)) * kCellHeight;
  for (int y = y0; y < y1; ++y)
    std::memset(&pixels_[static_cast<std::size_t>(y) * kWidth + x0], colour & 0x0F,
                static_cast<std::size_t>(std::max(0, x1 - x0)));
  markDirty(x0, y0, x1, y1);
}

std::uint8_t VgaAdapter::characterAt(int c, int r) const {
  if (mode_ == kTextMode) {
    if (c < 0 || c >= kColumns || r < 0 || r >= kTextRows) return 0;
    return textChars_[static_cast<std::size_t>(r) * kColumns + c];
  }
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return 0;
  GlyphPattern pattern{};
  for (int j = 0; j < kCellHeight; ++j) {
    const std::uint8_t* line = &pixels_[static_cast<std::size_t>(r * kCellHeight + j) * kWidth + c * kCellWidth];
    std::uint8_t bits = 0;
    for (int p = 0; p < kCellWidth; ++p)
      if (line[p] != 0) bits |= static_cast<std::uint8_t>(0x80 >> p);
    pattern[j] = bits;
  }
  // A cell that matches no glyph, for instance after overlapping XOR drawing, reads as 0, the same
  // as character 0.
  return glyphOf(pattern).value_or(0);
}

void VgaAdapter::setPaletteRegister(int reg, std::uint8_t value) {
  palette_[reg & 15] = value & 0x3F;
  damage_.all = true;
}

void VgaAdapter::setBorder(std::uint8_t value) {
  border_ = value & 0x3F;
  damage_.all = true;
}

std::array<std::uint8_t, 3> VgaAdapter::rgbOf(std::uint8_t c) {
  // rgbRGB: bits 2,1,0 red, green, blue at two thirds; bits 5,4,3 at one third.
  auto level = [](bool high, bool low) { return static_cast<std::uint8_t>((high ? 0xAA : 0) + (low ? 0x55 : 0)); };
  // For 0x14, bit 2 gives red 0xAA and bit 4 gives green 0x55, with blue 0.
  return {level(c & 0x04, c & 0x20), level(c & 0x02, c & 0x10), level(c & 0x01, c & 0x08)};
}

std::vector<std::uint8_t> VgaAdapter::renderRgb() const {
  std::array<std::array<std::uint8_t, 3>, 16> lut{};
  for (int i = 0; i < 16; ++i) lut[i] = rgbOf(palette_[i]);
  std::vector<std::uint8_t> out(pixels_.size() * 3);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const auto& rgb = lut[pixels_[i] & 15];
    out[3 * i] = rgb[0];
    out[3 * i + 1] = rgb[1];
    out[3 * i + 2] = rgb[2];
  }
  return out;
}

}  // namespace orbivex

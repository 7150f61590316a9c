// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_canvas.h"
#include "web/web_glue.h"


namespace orbivex {

namespace {

constexpr int kW = VgaAdapter::kWidth;
constexpr int kH = VgaAdapter::kHeight;
constexpr int kBand = screen::kCellHeight;  // the damage is kept per text row

// A 6-bit colour as the four bytes R, G, B, A of a canvas pixel, read as
// one little-endian word.
std::uint32_t rgbaWord(std::uint8_t colour6) {
  const auto rgb = VgaAdapter::rgbOf(colour6);
  return std::uint32_t{rgb[0]} | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16) | 0xFF000000u;
}

}  // namespace

bool WebCanvas::open() {
  open_ = jsOpenCanvas(kW, kH, screen::kBorderX, screen::kBorderY) != 0;
  everPresented_ = false;
  return open_;
}

void WebCanvas::convert(const VgaAdapter& vga, int x0, int y0, int width, int height) {
  staging_.resize(static_cast<std::size_t>(kW) * kH);
  const std::vector<std::uint8_t>& px = vga.pixels();
  for (int y = y0; y < y0 + height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x0);
    const std::uint8_t* src = &px[line];
    std::uint32_t* dst = &staging_[line];
    for (int x = 0; x < width; ++x) dst[x] = lut_[src[x] & 15];
  }
  jsPutRectangle(staging_.data(), kW, kH, x0, y0, width, height);
}

void WebCanvas::present(VgaAdapter& vga) {
  if (!open_) return;
  const VgaAdapter::Damage damage = vga.takeDamage();
  if (!damage.any() && everPresented_) return;
  for (int i = 0; i < 16; ++i) lut_[static_cast<std::size_t>(i)] = rgbaWord(vga.paletteRegister(i));
  if (damage.all || !everPresented_) {
    convert(vga, 0, 0, kW, kH);
  } else {
    for (int band = 0; band < VgaAdapter::kRows; ++band) {
      const int x0 = damage.x0[static_cast<std::size_t>(band)];
      const int x1 = damage.x1[static_cast<std::size_t>(band)];
      if (x0 < x1) convert(vga, x0, band * kBand, x1 - x0, kBand);
    }
  }
  everPresented_ = true;
  ++frames_;
  const bool borderChanged = vga.border() != border_;
  border_ = vga.border();
  const auto rgb = VgaAdapter::rgbOf(vga.border());
  jsFramePresented(static_cast<double>(frames_), rgb[0], rgb[1], rgb[2], borderChanged ? 1 : 0);
}

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_canvas.h"

#include "web/web_glue.h"

namespace orbivex {

namespace {

// Converts the changed parts of the adapter's picture into a staging buffer and hands each
// rectangle to the page's script. Until open succeeds, present returns without taking the damage;
// the first present after it copies the whole picture, later ones a band per damaged row unless
// all of it is damaged.
constexpr int kW = VgaAdapter::kWidth;
constexpr int kH = VgaAdapter::kHeight;

// A canvas pixel: the four bytes R, G, B, A, read as one little-endian word.
constexpr PixelFormat kCanvasPixel{0, 8, 16, 0xFF000000u};

}  // namespace

bool WebCanvas::open() {
  open_ = jsOpenCanvas(kW, kH, screen::kBorderX, screen::kBorderY) != 0;
  everPresented_ = false;
  return open_;
}

void WebCanvas::convert(const VgaAdapter& vga, const PaletteWords& palette, const PixelRect& rect) {
  staging_.resize(static_cast<std::size_t>(kW) * kH);
  // The staging buffer is laid out as the whole picture, so a rectangle at x 8, y 16 in a 640-wide
  // picture starts at word 16 * 640 + 8 = 10248.
  copyRect(vga, palette, rect, &staging_[static_cast<std::size_t>(rect.y) * kW + static_cast<std::size_t>(rect.x)], kW);
  jsPutRectangle(staging_.data(), kW, kH, rect.x, rect.y, rect.width, rect.height);
}

void WebCanvas::present(VgaAdapter& vga) {
  if (!open_) return;
  const VgaAdapter::Damage damage = vga.takeDamage();
  if (!damage.any() && everPresented_) return;
  const PaletteWords palette = paletteWords(vga, kCanvasPixel);
  if (damage.all || !everPresented_) {
    convert(vga, palette, kWholePicture);
  } else {
    for (int row = 0; row < VgaAdapter::kRows; ++row) {
      const PixelRect band = damagedBand(damage, row);
      if (band.width > 0) convert(vga, palette, band);
    }
  }
  everPresented_ = true;
  ++frames_;
  // Compared before border_ is overwritten; its initial -1 matches no colour, so the first frame
  // reports a change.
  const bool borderChanged = vga.border() != border_;
  border_ = vga.border();
  const auto rgb = VgaAdapter::rgbOf(vga.border());
  jsFramePresented(static_cast<double>(frames_), rgb[0], rgb[1], rgb[2], borderChanged ? 1 : 0);
}

}  // namespace orbivex

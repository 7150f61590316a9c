/*
 * Shows the adapter's picture on the page's canvas. For each frame, present takes the damaged
 * areas, builds a colour table from the palette and has convert translate each area into RGBA
 * words, which JavaScript then copies to the canvas. Nothing is drawn until open has succeeded,
 * and the first frame after it covers the whole picture.
 */
#include "display/platform/web/web_canvas.h"

#include <emscripten.h>

namespace orbivex {

namespace {

constexpr int kW = VgaAdapter::kWidth;
constexpr int kH = VgaAdapter::kHeight;
// Scan lines in one damage band; 30 bands of 16 make up the 480 lines.
constexpr int kBand = 16;

// Keeps the context in Module, where jsPutRectangle fetches it without a check, so drawing depends
// on a result of 1 here.
EM_JS(int, jsOpenCanvas, (), {
  const canvas = Module.canvas || document.getElementById('canvas');
  if (!canvas || !canvas.getContext) return 0;
  canvas.width = 640;
  canvas.height = 480;
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  if (!context) return 0;
  Module.canvas = canvas;
  Module.orbivexContext = context;
  return 1;
});

// `rgba` points at width x height pixels of 4 bytes in the wasm memory; the
// ImageData is a view of them, which putImageData copies.
EM_JS(void, jsPutRectangle, (const void* rgba, int x, int y, int width, int height), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.orbivexContext.putImageData(new ImageData(bytes, width, height), x, y);
});

EM_JS(void, jsFramePresented, (double frames, int red, int green, int blue, int borderChanged), {
  const status = Module.orbivexStatus || (Module.orbivexStatus = {});
  status.frames = frames;
  if (frames == 1) status.firstFrameAt = performance.now();
  if (borderChanged && Module.onOrbivexBorder) Module.onOrbivexBorder(red, green, blue);
});

// A 6-bit colour as the four bytes R, G, B, A of a canvas pixel, read as
// one little-endian word.
std::uint32_t rgbaWord(std::uint8_t colour6) {
  // Red 255, green 170, blue 0 becomes FF00AAFFh, stored in memory as FF AA 00 FF. The top byte
  // makes the pixel opaque.
  const auto rgb = VgaAdapter::rgbOf(colour6);
  return std::uint32_t{rgb[0]} | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16) | 0xFF000000u;
}

}  // namespace

bool WebCanvas::open() {
  open_ = jsOpenCanvas() != 0;
  // Forces a full picture next time, whatever the damage says.
  everPresented_ = false;
  return open_;
}

void WebCanvas::convert(const VgaAdapter& vga, int x0, int y0, int width, int height) {
  // The staging rows are packed without gaps, as ImageData requires, while the source rows are kW
  // pixels apart; hence the two different strides below.
  staging_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::vector<std::uint8_t>& px = vga.pixels();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = &px[static_cast<std::size_t>(y0 + y) * kW + static_cast<std::size_t>(x0)];
    std::uint32_t* dst = &staging_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    // The mask keeps the index inside the 16 entries of the table.
    for (int x = 0; x < width; ++x) dst[x] = lut_[src[x] & 15];
  }
  jsPutRectangle(staging_.data(), x0, y0, width, height);
}

void WebCanvas::present(VgaAdapter& vga) {
  if (!open_) return;
  // Taken only after the check above, so a canvas that is not open leaves the adapter's damage
  // alone.
  const VgaAdapter::Damage damage = vga.takeDamage();
  if (!damage.any() && everPresented_) return;
  for (int i = 0; i < 16; ++i) lut_[static_cast<std::size_t>(i)] = rgbaWord(vga.paletteRegister(i));
  if (damage.all || !everPresented_) {
    convert(vga, 0, 0, kW, kH);
  } else {
    for (int band = 0; band < VgaAdapter::kRows; ++band) {
      // x1 is exclusive: 8 and 24 in band 2 give a rectangle 16 pixels wide at y = 32. A band with
      // x0 >= x1 has nothing to draw.
      const int x0 = damage.x0[static_cast<std::size_t>(band)];
      const int x1 = damage.x1[static_cast<std::size_t>(band)];
      if (x0 < x1) convert(vga, x0, band * kBand, x1 - x0, kBand);
    }
  }
  everPresented_ = true;
  ++frames_;
  // Compared before border_ is updated, as the page's border callback runs only on a change.
  const bool borderChanged = vga.border() != border_;
  border_ = vga.border();
  const auto rgb = VgaAdapter::rgbOf(vga.border());
  jsFramePresented(static_cast<double>(frames_), rgb[0], rgb[1], rgb[2], borderChanged ? 1 : 0);
}

}  // namespace orbivex

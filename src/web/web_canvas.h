// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The page's canvas showing the emulated adapter's picture: only the bands
// that changed since the last present are copied (putImageData), and the
// page is told when the border colour changes.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame_copy.h"
#include "platform/vga_adapter.h"

namespace orbivex {

class WebCanvas {
 public:
  // Finds the page's canvas and its 2-D context and sizes it 640x480.
  // False when the page has none (the program then halts as on a machine
  // without a suitable display).
  bool open();

  // Copies what changed in the picture since the last present, palette
  // applied; does nothing when nothing changed. Call it only once the
  // program has finished drawing a frame (before it yields to the browser).
  void present(VgaAdapter& vga);

 private:
  void convert(const VgaAdapter& vga, const PaletteWords& palette, const PixelRect& rect);

  bool open_ = false;
  bool everPresented_ = false;
  int border_ = -1;  // 6-bit colour last given to the page; -1 none yet
  std::uint64_t frames_ = 0;
  std::vector<std::uint32_t> staging_;  // the whole picture as RGBA bytes in memory order
};

}  // namespace orbivex

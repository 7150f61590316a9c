// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window that shows the emulated adapter's picture: whole-number
// nearest-neighbour scaling, the picture centred at 4:3 in the border
// colour, and only the changed bands sent on each present.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga_adapter.h"

namespace orbivex {

class SdlWindow {
 public:
  // The picture with the overscan border around it, at scale 1, which
  // keeps 4:3.
  static constexpr int kBorderX = screen::kBorderX;
  static constexpr int kBorderY = screen::kBorderY;
  static constexpr int kFrameWidth = VgaAdapter::kWidth + 2 * kBorderX;
  static constexpr int kFrameHeight = VgaAdapter::kHeight + 2 * kBorderY;

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { close(); }

  // Opens the window (scale 0: the largest that fits the desktop; a larger
  // scale than that is cut down to it, and `note` says so), its renderer and
  // the picture's texture. False, with the reason in `error`, when any of
  // them fails; nothing is left open then.
  bool open(int scale, bool fullscreen, std::string& error, std::string& note);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Sends what changed in the picture since the last present and shows it;
  // does nothing when nothing changed and the window needs no repaint.
  void present(VgaAdapter& vga);

  void handleWindowEvent(const SDL_WindowEvent& e);
  // The renderer lost its targets (or, with `deviceLost`, its textures).
  void handleRenderReset(bool deviceLost);
  void toggleFullscreen();

 private:
  struct Placement {
    SDL_Rect picture{};
    int scale = 0;  // whole-number factor; 0 when the output is too small for 1
    int outputWidth = 0;
    int outputHeight = 0;
  };

  bool createRenderer(std::string& error);
  bool buildSoftwareRenderer(std::string& error);
  bool createTexture(std::string& error);
  void destroyRenderer();
  Placement placement() const;
  void upload(const VgaAdapter& vga, const VgaAdapter::Damage& damage, bool all);
  void drawWhole(const VgaAdapter& vga, const Placement& p);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Software path: the renderer draws straight into the window surface, so
  // the surface keeps the last picture and only changed rectangles are sent.
  bool software_ = false;
  SDL_Surface* surface_ = nullptr;
  bool videoStarted_ = false;

  bool rebuild_ = false;    // the window surface must be fetched again
  bool fullUpload_ = true;  // the texture holds nothing valid
  bool repaint_ = true;     // the whole window must be drawn
  bool repush_ = false;     // the window only needs the surface sent again
  std::vector<std::uint32_t> staging_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace orbivex

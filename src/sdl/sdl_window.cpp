// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/frame_copy.h"
#include "sdl/x11_errors.h"

namespace orbivex {

namespace {

constexpr int kW = VgaAdapter::kWidth;
constexpr int kH = VgaAdapter::kHeight;

// True when SDL_VIDEODRIVER names `driver` among its choices.
bool driverRequested(std::string_view driver) {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  if (!env) return false;
  std::string_view list(env);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() == driver.size() && std::equal(item.begin(), item.end(), driver.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
      return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// The streaming texture's pixels: SDL_PIXELFORMAT_RGB888, 0x00RRGGBB words.
constexpr PixelFormat kTexturePixel{16, 8, 0, 0};

}  // namespace

bool SdlWindow::open(int scale, bool fullscreen, std::string& error, std::string& note) {
  close();
  note.clear();
  // Where SDL may draw through X11, before it opens its connections.
  if (const char* display = std::getenv("DISPLAY"); display && *display) filterX11ErrorsOfGoneWindows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // SDL's invisible drivers would let the program run with nobody seeing
  // it; they are only right when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !driverRequested(name)) {
    error = "only the invisible \"" + std::string(name) + "\" video driver is available";
    close();
    return false;
  }

  // The largest whole scale at which the window fits the desktop's usable
  // area (0 where the desktop does not tell): the scale of a window opened
  // without one asked for, and the most an asked-for scale gets.
  SDL_Rect usable{};
  const bool knowDesktop = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const int fit = knowDesktop ? std::max(1, std::min(usable.w / kFrameWidth, usable.h / kFrameHeight)) : 0;
  int n = scale > 0 ? scale : std::max(fit, 1);
  if (scale > 0 && fit > 0 && n > fit) n = fit;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("orbivex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth * n,
                             kFrameHeight * n, flags);
  if (!window_) {
    error = SDL_GetError();
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidth, kFrameHeight);
  if (n > 1 && knowDesktop) {
    // The frame the desktop draws round the window counts against the
    // usable area too, where the desktop tells its size.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
      const int chosen = n;
      while (n > 1 && (kFrameWidth * n + left + right > usable.w || kFrameHeight * n + top + bottom > usable.h)) --n;
      if (scale <= 0 || n != chosen) {
        SDL_SetWindowSize(window_, kFrameWidth * n, kFrameHeight * n);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
  }
  if (scale > 0 && n < scale)
    note = "--scale " + std::to_string(scale) + " is larger than the desktop allows (" + std::to_string(usable.w) +
           "x" + std::to_string(usable.h) + " usable): the window opens at scale " + std::to_string(n);
  SDL_ShowWindow(window_);
  if (!createRenderer(error)) {
    close();
    return false;
  }
  repaint_ = true;
  fullUpload_ = true;
  return true;
}

bool SdlWindow::createRenderer(std::string& error) {
  // A renderer asked for by name is used. Otherwise an X11 window, whose
  // size is in pixels, gets the window surface: exact, and cheapest both in
  // time (only changed rectangles reach the server) and in memory (no GPU
  // driver loaded). Where the desktop scales windows (HiDPI), an accelerated
  // renderer gives the picture in device pixels.
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* video = SDL_GetCurrentVideoDriver();
  if (wanted && *wanted)
    software_ = SDL_strcasecmp(wanted, "software") == 0;
  else
    software_ = video && SDL_strcmp(video, "x11") == 0;
  if (!software_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the window surface is the cheaper way.
    if (!renderer_) software_ = true;
  }
  if (software_) return buildSoftwareRenderer(error);
  return createTexture(error);
}

bool SdlWindow::buildSoftwareRenderer(std::string& error) {
  destroyRenderer();
  // The native surface, not one SDL would emulate through a GPU renderer
  // (the environment variable still decides when it is set).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error = SDL_GetError();
    surface_ = nullptr;
    return false;
  }
  return createTexture(error);
}

bool SdlWindow::createTexture(std::string& error) {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  fullUpload_ = true;
  repaint_ = true;
  return true;
}

void SdlWindow::destroyRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  surface_ = nullptr;
}

void SdlWindow::close() {
  destroyRenderer();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

SdlWindow::Placement SdlWindow::placement() const {
  Placement p;
  if (software_) {
    if (surface_) {
      p.outputWidth = surface_->w;
      p.outputHeight = surface_->h;
    }
  } else {
    SDL_GetRendererOutputSize(renderer_, &p.outputWidth, &p.outputHeight);
  }
  p.scale = std::min(p.outputWidth / kW, p.outputHeight / kH);
  if (p.scale >= 1) {
    p.picture = {(p.outputWidth - kW * p.scale) / 2, (p.outputHeight - kH * p.scale) / 2, kW * p.scale, kH * p.scale};
  } else {
    // Smaller than the picture (a tiny full screen): shrink it, still 4:3.
    const double s = std::min(p.outputWidth / double(kW), p.outputHeight / double(kH));
    const int w = std::max(1, static_cast<int>(std::lround(kW * s)));
    const int h = std::max(1, static_cast<int>(std::lround(kH * s)));
    p.picture = {(p.outputWidth - w) / 2, (p.outputHeight - h) / 2, w, h};
  }
  return p;
}

void SdlWindow::upload(const VgaAdapter& vga, const VgaAdapter::Damage& damage, bool all) {
  const PaletteWords palette = paletteWords(vga, kTexturePixel);
  if (all) {
    staging_.resize(static_cast<std::size_t>(kW) * kH);
    copyRect(vga, palette, kWholePicture, staging_.data(), kW);
    SDL_UpdateTexture(texture_, nullptr, staging_.data(), kW * 4);
    return;
  }
  for (int row = 0; row < VgaAdapter::kRows; ++row) {
    const PixelRect band = damagedBand(damage, row);
    if (band.width == 0) continue;
    staging_.resize(static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height));
    copyRect(vga, palette, band, staging_.data(), static_cast<std::size_t>(band.width));
    const SDL_Rect rect{band.x, band.y, band.width, band.height};
    SDL_UpdateTexture(texture_, &rect, staging_.data(), band.width * 4);
  }
}

void SdlWindow::drawWhole(const VgaAdapter& vga, const Placement& p) {
  const auto border = VgaAdapter::rgbOf(vga.border());
  SDL_SetRenderDrawColor(renderer_, border[0], border[1], border[2], 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &p.picture);
}

void SdlWindow::present(VgaAdapter& vga) {
  if (!window_) return;
  if (rebuild_ && software_) {
    std::string error;
    rebuild_ = false;
    if (!buildSoftwareRenderer(error)) return;  // tried again on the next change
  }
  rebuild_ = false;
  if (!renderer_ || !texture_) return;
  const VgaAdapter::Damage damage = vga.takeDamage();
  const bool changed = damage.any();
  if (!changed && !repaint_ && !repush_ && !fullUpload_) return;
  const bool all = damage.all || fullUpload_;
  if (changed || fullUpload_) upload(vga, damage, all);
  fullUpload_ = false;
  const Placement p = placement();

  if (!software_) {
    // The back buffer is undefined after a present: draw it all (the GPU
    // scales it; only the changed bands crossed into the texture).
    drawWhole(vga, p);
    SDL_RenderPresent(renderer_);
  } else if (repaint_ || all || p.scale == 0) {
    drawWhole(vga, p);
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurface(window_);
  } else if (changed) {
    rects_.clear();
    for (int row = 0; row < VgaAdapter::kRows; ++row) {
      const PixelRect band = damagedBand(damage, row);
      if (band.width == 0) continue;
      const SDL_Rect src{band.x, band.y, band.width, band.height};
      const SDL_Rect dst{p.picture.x + band.x * p.scale, p.picture.y + band.y * p.scale, band.width * p.scale,
                         band.height * p.scale};
      SDL_RenderCopy(renderer_, texture_, &src, &dst);
      rects_.push_back(dst);
    }
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  } else {
    SDL_UpdateWindowSurface(window_);
  }
  repaint_ = false;
  repush_ = false;
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      rebuild_ = true;
      repaint_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      repaint_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (software_)
        repush_ = true;
      else
        repaint_ = true;
      break;
    default:
      break;
  }
}

void SdlWindow::handleRenderReset(bool deviceLost) {
  if (deviceLost && !software_ && renderer_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    std::string error;
    createTexture(error);
  }
  fullUpload_ = true;
  repaint_ = true;
}

void SdlWindow::toggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  rebuild_ = true;
  repaint_ = true;
}

}  // namespace orbivex

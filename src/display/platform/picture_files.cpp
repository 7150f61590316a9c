/*
 * Turns the adapter's state into files and text and reads pictures back. Writing goes through
 * libpng's row interface, which reports errors by a long jump, while reading uses its simplified
 * interface, which reports them by return value.
 */
#include "display/platform/picture_files.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "display/platform/cp437.h"

namespace orbivex {

namespace {

// Held by the unique_ptr below, this closes the file on every return path.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

std::string screenTextUtf8(const VgaAdapter& vga) {
  std::string out;
  for (int r = 0; r < VgaAdapter::kRows; ++r) {
    for (int c = 0; c < VgaAdapter::kColumns; ++c) appendUtf8(out, cp437CodePoint(vga.characterAt(c, r)));
    out += '\n';
  }
  return out;
}

bool writePicturePng(const VgaAdapter& vga, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rendered before setjmp, so the vector is already alive when an error jumps back and is
  // destroyed normally on return.
  const std::vector<std::uint8_t> rgb = vga.renderRgb();
  // The direct call yields 0; a libpng error in any later call returns here with a nonzero value
  // and takes this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, VgaAdapter::kWidth, VgaAdapter::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < VgaAdapter::kHeight; ++y)
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * VgaAdapter::kWidth * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing forces buffered bytes out while a failure, such as a full disk, can still be
  // reported; the closer discards the result of fclose.
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: three
  // bytes a pixel here.
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace orbivex

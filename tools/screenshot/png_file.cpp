/*
 * A picture goes out through libpng as a palette image with 4 bits a pixel. Its rows are handed
 * over as pointers into the picture's own pixels, without a copy. When libpng meets an error,
 * OnPngError stores the message in WritePng's pngError and jumps back into WritePng, which frees
 * the libpng structures and returns false. The file closes itself on each way out.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace qf::screenshot {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng forbids its error handler to return, hence the jump after the message is stored.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  std::string pngError;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  // A null png makes info null too, so one test covers both failures.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory for the PNG";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // The cast is needed because libpng's row type is not const.
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * picture.width);
  }
  png_color palette[16];
  for (std::size_t i = 0; i < kPcColours.size(); ++i) {
    palette[i] = {kPcColours[i].red, kPcColours[i].green, kPcColours[i].blue};
  }
  // libpng reports errors by a long jump back here; nothing above owns memory libpng does not free.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    error = path + ": " + pngError;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes it ahead of the pixels.
  png_set_PLTE(png, info, palette, 16);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // Each pixel byte must be below 16 to fit its half byte.
  png_set_packing(png);  // one colour number per byte in, two per byte in the file
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Bytes may still sit in the stream's buffer, so a full disk can show up only at this flush.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace qf::screenshot

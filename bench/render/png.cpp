// PNG output through libpng, set for speed: one cheap filter (each byte less
// the one to its left, which suits both gradients and flat panels) and a low
// zlib level. A panel picture comes out a little larger than at the usual
// settings and several times faster.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/render/render.h"

namespace panelbench {

namespace {

constexpr int kCompressionLevel = 2;

// Premultiplied 0xAARRGGBB as straight-alpha R, G, B, A bytes.
void straight_rgba(const uint32_t* in, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x, out += 4) {
    uint32_t p = in[x];
    uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a != 0xFF && a != 0) {
      r = (r * 255 + a / 2) / a;
      g = (g * 255 + a / 2) / a;
      b = (b * 255 + a / 2) / a;
    }
    out[0] = uint8_t(r);
    out[1] = uint8_t(g);
    out[2] = uint8_t(b);
    out[3] = uint8_t(a);
  }
}

void report_error(png_structp png, png_const_charp message) {
  *static_cast<const char**>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// The rows written to an open file; false with libpng's reason in `error`
// when they cannot be. libpng leaves by longjmp on an error, so nothing here
// has a destructor to skip, and the reason lives in the caller's frame.
bool write_rows(std::FILE* file, png_bytepp rows, int width, int height, const char** error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error, report_error, ignore_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void write_png(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    throw BenchError(path + ": cannot write PNG (not a picture)");
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[size_t(y)] = pixels.data() + size_t(y) * size_t(width) * 4;
    straight_rgba(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride)), width,
                  rows[size_t(y)]);
  }
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw BenchError(path + ": cannot write PNG (cannot open the file)");
  const char* error = "out of memory";
  bool written = write_rows(file.get(), rows.data(), width, height, &error);
  if (std::fclose(file.release()) != 0 && written) {
    written = false;
    error = "cannot write the file";
  }
  if (!written) throw BenchError(path + ": cannot write PNG (" + error + ")");
}

}  // namespace panelbench

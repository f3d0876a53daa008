// PNG output through libpng, set for speed: no filter and zlib's fastest
// level, and no alpha channel for a picture without transparency (a window
// over its background). Panel pictures are mostly flat areas, which the
// fastest level packs nearly as well as the usual one: the sample main
// window comes out 6 % larger (20 % at scale 2) and nearly four times faster
// than with every filter tried and the default level (filters that subtract
// neighbours made it larger still).
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/render/render.h"

namespace panelbench {

namespace {

constexpr int kCompressionLevel = 1;

const uint32_t* row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                           size_t(y) *
                                               size_t(cairo_image_surface_get_stride(surface)));
}

// Whether every pixel is opaque: an RGB24 picture, or an ARGB32 one that happens to be.
bool opaque(cairo_surface_t* surface) {
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) return true;
  int width = cairo_image_surface_get_width(surface);
  for (int y = 0, height = cairo_image_surface_get_height(surface); y < height; ++y) {
    const uint32_t* in = row(surface, y);
    for (int x = 0; x < width; ++x)
      if (in[x] >> 24 != 0xFF) return false;
  }
  return true;
}

// 0xXXRRGGBB as R, G, B bytes.
void rgb(const uint32_t* in, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    out[0] = uint8_t(in[x] >> 16);
    out[1] = uint8_t(in[x] >> 8);
    out[2] = uint8_t(in[x]);
  }
}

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
bool write_rows(std::FILE* file, png_bytepp rows, int width, int height, bool alpha,
                const char** error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error, report_error, ignore_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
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
  cairo_format_t format = cairo_image_surface_get_format(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
    throw BenchError(path + ": cannot write PNG (not a picture)");
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  bool alpha = !opaque(surface);
  size_t row_bytes = size_t(width) * (alpha ? 4 : 3);
  std::vector<unsigned char> pixels(row_bytes * size_t(height));
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[size_t(y)] = pixels.data() + size_t(y) * row_bytes;
    (alpha ? straight_rgba : rgb)(row(surface, y), width, rows[size_t(y)]);
  }
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw BenchError(path + ": cannot write PNG (cannot open the file)");
  const char* error = "out of memory";
  bool written = write_rows(file.get(), rows.data(), width, height, alpha, &error);
  if (std::fclose(file.release()) != 0 && written) {
    written = false;
    error = "cannot write the file";
  }
  if (!written) throw BenchError(path + ": cannot write PNG (" + error + ")");
}

}  // namespace panelbench

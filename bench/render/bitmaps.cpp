// Bitmaps: the module's resources decoded with stb_image into cairo surfaces.
// A Windows bitmap resource is a bare DIB; it gets the file header a BMP file
// would have so that the decoder takes both alike.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "bench/render/draw.h"
#include "bench/render/render.h"

namespace panelbench {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr int kLargestSide = 16384;  // no panel bitmap comes near this

uint32_t read_u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t read_u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
void put_u32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Where a bare DIB's pixels start: after its header, colour masks and palette.
// Zero when the header is not one a bitmap has.
uint32_t dib_pixel_offset(const unsigned char* p, size_t size) {
  if (size < 16) return 0;
  uint32_t header = read_u32(p);
  if (header == 12) {  // OS/2 core header: 3-byte palette entries
    uint16_t bits = read_u16(p + 10);
    return header + (bits <= 8 ? (1u << bits) * 3 : 0);
  }
  if (header < 40 || header > size) return 0;
  uint16_t bits = read_u16(p + 14);
  uint32_t compression = read_u32(p + 16);
  uint32_t colours_used = read_u32(p + 32);
  if (colours_used > 256) return 0;
  uint32_t palette = colours_used ? colours_used : (bits <= 8 ? 1u << bits : 0);
  // A 40-byte header keeps its bit-field masks after it.
  uint32_t masks =
      header == 40 && compression == 3 ? 12 : (header == 40 && compression == 6 ? 16 : 0);
  return header + masks + palette * 4;
}

// Whether the pixels a BMP file's header claims can be in its bytes: the
// decoder makes the whole picture before it reads them, so a header of a few
// bytes could otherwise ask for hundreds of megabytes. A run-length coded
// picture needs at least two bytes for every 255 pixels.
bool claimed_pixels_fit(const unsigned char* file, size_t size) {
  if (size < kFileHeaderBytes + 16) return false;
  const unsigned char* info = file + kFileHeaderBytes;
  bool core = read_u32(info) == 12;
  uint64_t width =
      core ? read_u16(info + 4) : uint64_t(std::abs(int64_t(int32_t(read_u32(info + 4)))));
  uint64_t height =
      core ? read_u16(info + 6) : uint64_t(std::abs(int64_t(int32_t(read_u32(info + 8)))));
  uint64_t bits = read_u16(info + (core ? 10 : 14));
  uint32_t compression = core || size < kFileHeaderBytes + 20 ? 0 : read_u32(info + 16);
  uint64_t offset = read_u32(file + 10);
  if (offset > size) return false;
  uint64_t available = size - offset;
  if (compression == 1 || compression == 2) return available * 128 >= width * height;
  if (compression != 0 && compression != 3 && compression != 6)
    return true;  // the decoder's to judge
  uint64_t row = (width * bits + 31) / 32 * 4;
  // A writer may leave out the last row's padding.
  return available + 3 >= row * height;
}

}  // namespace

Surface decode_bitmap(const void* data, size_t size) {
  auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes || size < 16 || size > size_t(INT32_MAX) - kFileHeaderBytes) return nullptr;
  std::vector<unsigned char> file;
  if (!(bytes[0] == 'B' && bytes[1] == 'M')) {
    uint32_t offset = dib_pixel_offset(bytes, size);
    if (offset == 0 || offset > size) return nullptr;
    file.resize(kFileHeaderBytes + size);
    file[0] = 'B';
    file[1] = 'M';
    put_u32(&file[2], uint32_t(file.size()));
    put_u32(&file[10], uint32_t(kFileHeaderBytes + offset));
    std::memcpy(&file[kFileHeaderBytes], bytes, size);
    bytes = file.data();
    size = file.size();
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, int(size), &width, &height, &channels) ||
      width > kLargestSide || height > kLargestSide || !claimed_pixels_fit(bytes, size))
    return nullptr;
  unsigned char* rgba = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
  if (!rgba) return nullptr;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(surface.get());
  unsigned char* row = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y, row += stride) {
    auto* out = reinterpret_cast<uint32_t*>(row);
    const unsigned char* in = rgba + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x, in += 4)
      out[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
  stbi_image_free(rgba);
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

namespace {

// Pure black made fully transparent, in a copy.
Surface keyed_copy(cairo_surface_t* opaque) {
  int width = cairo_image_surface_get_width(opaque);
  int height = cairo_image_surface_get_height(opaque);
  Surface keyed(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(keyed.get());
  cairo_set_source_surface(cr, opaque, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(keyed.get());
  unsigned char* row = cairo_image_surface_get_data(keyed.get());
  int stride = cairo_image_surface_get_stride(keyed.get());
  for (int y = 0; y < height; ++y, row += stride) {
    auto* pixel = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x)
      if ((pixel[x] & 0x00FFFFFFu) == 0) pixel[x] = 0;
  }
  cairo_surface_mark_dirty(keyed.get());
  return keyed;
}

// One entry per module file, resource bytes, id and keying: a module loaded
// again from the same file at the same place finds its pictures decoded.
using BitmapKey = std::tuple<std::string, const void*, uint32_t, bool>;
std::map<BitmapKey, Surface>& bitmap_cache() {
  static std::map<BitmapKey, Surface> cache;
  return cache;
}

}  // namespace

cairo_surface_t* module_bitmap(const Module& module, uint32_t id, bool black_transparent) {
  const void* data = nullptr;
  uint32_t size = 0;
  if (!module.resource(id, 1, &data, &size) || !data) return nullptr;
  auto& cache = bitmap_cache();
  BitmapKey key{module.path(), data, id, black_transparent};
  auto found = cache.find(key);
  if (found != cache.end()) return found->second.get();
  Surface surface;
  if (black_transparent) {
    if (cairo_surface_t* opaque = module_bitmap(module, id, false)) surface = keyed_copy(opaque);
  } else {
    surface = decode_bitmap(data, size);
  }
  return cache.emplace(key, std::move(surface)).first->second.get();
}

namespace {

bool opaque(cairo_surface_t* picture) {
  int width = cairo_image_surface_get_width(picture);
  int height = cairo_image_surface_get_height(picture);
  int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* row = cairo_image_surface_get_data(picture);
  for (int y = 0; y < height; ++y, row += stride) {
    const auto* pixel = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < width; ++x)
      if (pixel[x] >> 24 != 0xFF) return false;
  }
  return true;
}

// The rectangle of a picture's pixels that are not fully transparent.
cairo_rectangle_int_t ink_of(cairo_surface_t* picture) {
  int width = cairo_image_surface_get_width(picture);
  int height = cairo_image_surface_get_height(picture);
  if (cairo_image_surface_get_format(picture) == CAIRO_FORMAT_RGB24) return {0, 0, width, height};
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    const auto* pixel = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture));
    for (int x = 0; x < width; ++x)
      if (pixel[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = y + 1;
      }
  }
  return left < right ? cairo_rectangle_int_t{left, top, right - left, bottom - top}
                      : cairo_rectangle_int_t{};
}

}  // namespace

// An opaque picture stays opaque to its edges (its edge pixels carry on past
// them) and says so by its format, so that cairo copies it where it blends
// others.
ScaledBitmap ScaledBitmaps::get(cairo_surface_t* natural, double fx, double fy) {
  if (!natural) return {};
  auto key = std::make_tuple(natural, fx, fy);
  auto found = made_.find(key);
  if (found != made_.end()) return found->second.second;
  int width = std::max(1, int(std::ceil(cairo_image_surface_get_width(natural) * fx)));
  int height = std::max(1, int(std::ceil(cairo_image_surface_get_height(natural) * fy)));
  bool solid = opaque(natural);
  Surface surface(
      cairo_image_surface_create(solid ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, fx, fy);
  cairo_set_source_surface(cr, natural, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  if (solid) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  ScaledBitmap made{surface.get(), ink_of(surface.get())};
  bytes_ += size_t(cairo_image_surface_get_stride(surface.get())) * size_t(height);
  made_.emplace(key, std::make_pair(std::move(surface), made));
  return made;
}

void ScaledBitmaps::trim(size_t budget) {
  if (bytes_ <= budget) return;
  made_.clear();
  bytes_ = 0;
}

ScaledBitmaps& scaled_bitmaps() {
  static ScaledBitmaps bitmaps;
  return bitmaps;
}

}  // namespace panelbench

// Element surfaces in panelbench.exe: a 32-bit top-down DIB section selected
// into a memory device context, whose handle the module gets. Windows modules
// draw on it with GDI+ themselves, so the bench's own text service makes no
// canvas here.
#include <windows.h>

#include "bench/host/bench_text.h"

namespace panelbench {

struct ElementSurface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // the device context's own bitmap, put back at release
  const uint32_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

namespace {
// Larger than any panel bitmap: a bitmap beyond it gets no surface.
constexpr int32_t kLargestSide = 4096;
}  // namespace

void ElementSurfaceRelease::operator()(ElementSurface* surface) const {
  SelectObject(surface->dc, surface->previous);
  DeleteDC(surface->dc);
  DeleteObject(surface->bitmap);
  delete surface;
}

ElementSurfacePtr make_element_surface(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  return ElementSurfacePtr(
      new ElementSurface{dc, bitmap, previous, static_cast<const uint32_t*>(bits), width, height});
}

void* surface_device_context(ElementSurface& surface) { return surface.dc; }

// A 32-bit DIB keeps each pixel as blue, green, red, alpha bytes: 0xAARRGGBB
// read as a little-endian word.
SurfacePixels read_surface(const ElementSurface& surface) {
  GdiFlush();
  size_t count = size_t(surface.width) * size_t(surface.height);
  return SurfacePixels{surface.width, surface.height,
                       std::vector<uint32_t>(surface.bits, surface.bits + count)};
}

PlatformCanvas* bench_canvas_begin(void*, int32_t, int32_t, float, float, uint32_t) {
  return nullptr;
}
void bench_canvas_text(BenchPlatform&, PlatformCanvas*, const char*, const PlatformTextStyle*,
                       PlatformTextBox) {}
void bench_canvas_end(PlatformCanvas*) {}

}  // namespace panelbench

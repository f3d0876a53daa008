// Element drawing surfaces and the bench platform's text drawing on them (see
// platform/platform.h). Natively (bench_text.cpp) a surface is a cairo image
// surface and text is drawn with cairo in the renderer's font bindings; in
// panelbench.exe (surface_win32.cpp) it is a DIB section in a memory device
// context, on which Windows modules draw with GDI+ themselves.
#pragma once

#include "bench/bench.h"
#include "platform/platform.h"

#if !defined(_WIN32)
#include <cairo.h>
#endif

namespace panelbench {

// A surface of width x height pixels, cleared to transparent black; null
// when it cannot be made (a side of 0, or larger than any panel bitmap).
ElementSurfacePtr make_element_surface(int32_t width, int32_t height);
// What the element's IMAGE.device_context holds: the HDC on Windows.
void* surface_device_context(ElementSurface& surface);
SurfacePixels read_surface(const ElementSurface& surface);

#if !defined(_WIN32)
// The surface's pixels for the renderer.
cairo_surface_t* surface_image(const ElementSurface& surface);
#endif

PlatformCanvas* bench_canvas_begin(void* surface, int32_t width, int32_t height, float design_width,
                                   float design_height, uint32_t clear_argb);
// Records the string on the platform.
void bench_canvas_text(BenchPlatform& platform, PlatformCanvas* canvas, const char* text,
                       const PlatformTextStyle* style, PlatformTextBox box);
void bench_canvas_end(PlatformCanvas* canvas);

}  // namespace panelbench

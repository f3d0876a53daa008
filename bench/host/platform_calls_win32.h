// The Windows bench's recording wrappers of the system calls real modules
// make (platform_calls_win32.cpp holds the table and the patching): each one
// records the call in the running host's BenchPlatform, then calls the real
// one, or, when the test made that operation fail, returns the error the
// real call gives for such a failure without calling it.
#pragma once

#include <windows.h>
// windows.h first: the others rely on its types.
#include <dsound.h>
#include <gdiplus.h>

#include <cstdio>

#include "bench/bench.h"

namespace panelbench {

// The real function behind a wrapper, which has the real one's signature;
// set when a module's import is first pointed at the wrapper.
template <auto Wrapper>
struct System {
  static inline decltype(Wrapper) real = nullptr;
};

// The platform of the host whose module is calling, or null outside any
// host (the call then passes through unrecorded).
inline BenchPlatform* recording() {
  Host* host = Host::running();
  return host ? &host->bench_platform() : nullptr;
}

// Sound (sound_calls_win32.cpp): the devices, whose buffers the wrappers wrap.
HRESULT WINAPI direct_sound_create(LPCGUID device, LPDIRECTSOUND* made, LPUNKNOWN outer);
HRESULT WINAPI direct_sound_create8(LPCGUID device, LPDIRECTSOUND8* made, LPUNKNOWN outer);

// Text (text_calls_win32.cpp).
namespace gdiplus_calls {
using namespace Gdiplus;
using namespace Gdiplus::DllExports;
GpStatus WINGDIPAPI startup(ULONG_PTR* token, GDIPCONST GdiplusStartupInput* input,
                            GdiplusStartupOutput* output);
VOID WINGDIPAPI shutdown(ULONG_PTR token);
GpStatus WINGDIPAPI create_from_hdc(HDC dc, GpGraphics** graphics);
GpStatus WINGDIPAPI graphics_clear(GpGraphics* graphics, ARGB colour);
GpStatus WINGDIPAPI scale_world_transform(GpGraphics* graphics, REAL x, REAL y,
                                          GpMatrixOrder order);
GpStatus WINGDIPAPI delete_graphics(GpGraphics* graphics);
GpStatus WINGDIPAPI create_font_family(GDIPCONST WCHAR* name, GpFontCollection* collection,
                                       GpFontFamily** family);
GpStatus WINGDIPAPI create_font(GDIPCONST GpFontFamily* family, REAL size, INT style, Unit unit,
                                GpFont** font);
GpStatus WINGDIPAPI create_solid_fill(ARGB colour, GpSolidFill** brush);
GpStatus WINGDIPAPI create_string_format(INT flags, LANGID language, GpStringFormat** format);
GpStatus WINGDIPAPI draw_string(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length,
                                GDIPCONST GpFont* font, GDIPCONST RectF* box,
                                GDIPCONST GpStringFormat* format, GDIPCONST GpBrush* brush);
}  // namespace gdiplus_calls

}  // namespace panelbench

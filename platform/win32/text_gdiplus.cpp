// Text on a device context with GDI+: a graphics object per drawing, fonts,
// brushes and formats per string, all deleted again before the call returns.
// A failed call is passed over; the drawing goes on with the next one.
#include <windows.h>
// windows.h first: gdiplus.h relies on its types.
#include <gdiplus.h>

#include "platform/win32/text_gdiplus.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Flag value 1 asks GDI+ for right-to-left reading order. A string of 256 characters or more does
// not fit the wide buffer, so its conversion fails and it is not drawn.
enum : int {
  STRING_FORMAT_RIGHT_TO_LEFT = 1,
  WIDE_TEXT_CAPACITY = 256,
};

}  // namespace

// GDI+ calls need a successful start-up first, so any canvas_begin must follow this; a returned 0
// must not be passed on as a live token.
uintptr_t text_startup() {
  GdiplusStartupInput input;  // version 1, no debug callback, background thread on
  ULONG_PTR token = 0;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 0;
  return token;
}

void text_shutdown(uintptr_t token) { GdiplusShutdown(token); }

// Scales design units to pixels: a 380 x 180 surface with a 190 x 90 design gives a scale of 2 on
// each axis, so design x 165 lands at pixel 330. The canvas must be ended with canvas_end.
PlatformCanvas* canvas_begin(void* surface, int32_t width, int32_t height, float design_width,
                             float design_height, uint32_t clear_argb) {
  // A non-positive design size would divide by zero or mirror the scale below; the pixel size is
  // not checked.
  if (!surface || design_width <= 0 || design_height <= 0) return nullptr;
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(static_cast<HDC>(surface), &graphics) != Ok) return nullptr;
  GdipGraphicsClear(graphics, clear_argb);
  GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
  GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAlias);
  GdipSetCompositingMode(graphics, CompositingModeSourceOver);
  GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
  GdipResetWorldTransform(graphics);
  GdipScaleWorldTransform(graphics, static_cast<REAL>(width) / design_width,
                          static_cast<REAL>(height) / design_height, MatrixOrderPrepend);
  return reinterpret_cast<PlatformCanvas*>(graphics);
}

// Each GDI+ object may fail and stay null: the text is drawn only with both a font and a brush,
// while a null format gives GDI+'s default left-to-right layout. Everything made here is deleted
// before returning.
void canvas_text(PlatformCanvas* canvas, const char* text, const PlatformTextStyle* style,
                 PlatformTextBox box) {
  GpGraphics* graphics = reinterpret_cast<GpGraphics*>(canvas);
  WCHAR wide[WIDE_TEXT_CAPACITY];
  WCHAR family_name[LF_FACESIZE];
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, WIDE_TEXT_CAPACITY);
  if (length <= 0 ||
      MultiByteToWideChar(CP_ACP, 0, style->family, -1, family_name, LF_FACESIZE) <= 0)
    return;

  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpSolidFill* brush = nullptr;
  GpStringFormat* format = nullptr;
  GdipCreateFontFamilyFromName(family_name, nullptr, &family);
  if (family) GdipCreateFont(family, style->pixels, FontStyleBold, UnitPixel, &font);
  GdipCreateSolidFill(style->argb, &brush);
  if (style->right_to_left) {
    GdipCreateStringFormat(STRING_FORMAT_RIGHT_TO_LEFT, LANG_NEUTRAL, &format);
    if (format) GdipSetStringFormatLineAlign(format, StringAlignmentNear);
  }
  RectF layout(box.x, box.y, box.width, box.height);
  // The -1 source length makes the conversion count the terminator, so length - 1 draws just the
  // characters.
  if (font && brush) GdipDrawString(graphics, wide, length - 1, font, &layout, format, brush);
  if (format) GdipDeleteStringFormat(format);
  if (brush) GdipDeleteBrush(brush);
  if (font) GdipDeleteFont(font);
  if (family) GdipDeleteFontFamily(family);
}

// GdiFlush pushes any batched GDI work to the device context before the host uses the surface
// again.
void canvas_end(PlatformCanvas* canvas) {
  GdipDeleteGraphics(reinterpret_cast<GpGraphics*>(canvas));
  GdiFlush();
}

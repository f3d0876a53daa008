// The Windows bench's wrappers of the GDI+ calls modules draw text with. The
// text service's start-ups and shut-downs are recorded as they happen; a
// string is recorded when it is drawn, with what the calls before it set up:
// the canvas made on an element's device context (its surface's size, the
// colour it was cleared to, the scale that makes the design size fill it),
// the font's family and size, the brush's colour and the format's direction.
#include <array>
#include <cstring>
#include <string>

#include "bench/host/bench_platform.h"
#include "bench/host/platform_calls_win32.h"

namespace panelbench {
namespace gdiplus_calls {

namespace {

enum : INT { FORMAT_RIGHT_TO_LEFT = 1 };

struct Canvas {
  PIXPOINT surface{};
  uint32_t clear_argb = 0;
  float design_width = 0;
  float design_height = 0;
};

using FamilyName = std::array<char, LF_FACESIZE>;

struct Font {
  FamilyName family{};
  float pixels = 0;
};

// What the GDI+ objects a module made last were made with, by address: a
// string's family, font, brush and format live for one call, a canvas for
// one drawing, so a few of each suffice. Nothing here allocates: frames
// draw text and must not.
template <typename Key, typename Value>
class Recent {
 public:
  void made(const Key* key, const Value& value) {
    forget(key);  // an address is taken again once its object is deleted
    slots_[next_++ % slots_.size()] = {key, value};
  }
  Value* find(const void* key) {
    for (auto& [k, v] : slots_)
      if (k && k == key) return &v;
    return nullptr;
  }
  Value of(const void* key) {
    Value* found = find(key);
    return found ? *found : Value{};
  }
  void forget(const void* key) {
    for (auto& slot : slots_)
      if (slot.first == key) slot.first = nullptr;
  }

 private:
  std::array<std::pair<const Key*, Value>, 16> slots_{};
  size_t next_ = 0;
};

struct Made {
  Recent<GpGraphics, Canvas> canvases;
  Recent<GpFontFamily, FamilyName> families;
  Recent<GpFont, Font> fonts;
  Recent<GpBrush, uint32_t> colours;
  Recent<GpStringFormat, INT> formats;
  Recent<void, uint32_t> tokens;  // the text service's, by the real token
};
Made& made() {
  static Made objects;
  return objects;
}

// Text in the ANSI code page, cut to the room given (with its end).
template <size_t N>
void narrow(const WCHAR* text, INT length, std::array<char, N>& out) {
  int bytes =
      WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), int(N - 1), nullptr, nullptr);
  out[bytes > 0 ? size_t(bytes) : 0] = '\0';
}

// The size of the bitmap selected into a device context.
PIXPOINT surface_size(HDC dc) {
  BITMAP bitmap{};
  HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
  if (!selected || !GetObjectA(selected, sizeof bitmap, &bitmap)) return {};
  return {bitmap.bmWidth, bitmap.bmHeight};
}

}  // namespace

GpStatus WINGDIPAPI startup(ULONG_PTR* token, GDIPCONST GdiplusStartupInput* input,
                            GdiplusStartupOutput* output) {
  BenchPlatform* platform = recording();
  if (!platform) return System<startup>::real(token, input, output);
  GpStatus status = GenericError;
  if (!platform->fails_now(PlatformOp::text_startup))
    status = System<startup>::real(token, input, output);
  if (status != Ok && token) *token = 0;
  // Recorded by the bench's own numbers, from 1, as natively.
  uint32_t number = status == Ok && token ? platform->text_startups() + 1 : 0;
  if (number) made().tokens.made(reinterpret_cast<const void*>(*token), number);
  platform->record_text_service({PlatformOp::text_startup, number, number != 0});
  return status;
}

VOID WINGDIPAPI shutdown(ULONG_PTR token) {
  if (BenchPlatform* platform = recording()) {
    const void* real = reinterpret_cast<const void*>(token);
    platform->record_text_service({PlatformOp::text_shutdown, made().tokens.of(real)});
    made().tokens.forget(real);
  }
  System<shutdown>::real(token);
}

GpStatus WINGDIPAPI create_from_hdc(HDC dc, GpGraphics** graphics) {
  BenchPlatform* platform = recording();
  GpStatus status = OutOfMemory;
  if (platform && platform->fails_now(PlatformOp::canvas_begin)) {
    if (graphics) *graphics = nullptr;
  } else {
    status = System<create_from_hdc>::real(dc, graphics);
  }
  if (status == Ok) made().canvases.made(*graphics, Canvas{surface_size(dc)});
  // A canvas made is recorded once scaled, the last step of its making.
  if (status != Ok && platform) platform->record_canvas_begin({surface_size(dc), 0, 0, 0, false});
  return status;
}

GpStatus WINGDIPAPI graphics_clear(GpGraphics* graphics, ARGB colour) {
  if (Canvas* canvas = made().canvases.find(graphics)) canvas->clear_argb = colour;
  return System<graphics_clear>::real(graphics, colour);
}

GpStatus WINGDIPAPI scale_world_transform(GpGraphics* graphics, REAL x, REAL y,
                                          GpMatrixOrder order) {
  Canvas* canvas = made().canvases.find(graphics);
  if (canvas && x != 0 && y != 0) {
    canvas->design_width = float(canvas->surface.x) / x;
    canvas->design_height = float(canvas->surface.y) / y;
    if (BenchPlatform* platform = recording())
      platform->record_canvas_begin(
          {canvas->surface, canvas->design_width, canvas->design_height, canvas->clear_argb, true});
  }
  return System<scale_world_transform>::real(graphics, x, y, order);
}

GpStatus WINGDIPAPI delete_graphics(GpGraphics* graphics) {
  made().canvases.forget(graphics);
  return System<delete_graphics>::real(graphics);
}

GpStatus WINGDIPAPI create_font_family(GDIPCONST WCHAR* name, GpFontCollection* collection,
                                       GpFontFamily** family) {
  GpStatus status = System<create_font_family>::real(name, collection, family);
  if (status == Ok && name) {
    FamilyName narrowed{};
    narrow(name, -1, narrowed);
    made().families.made(*family, narrowed);
  }
  return status;
}

GpStatus WINGDIPAPI create_font(GDIPCONST GpFontFamily* family, REAL size, INT style, Unit unit,
                                GpFont** font) {
  GpStatus status = System<create_font>::real(family, size, style, unit, font);
  if (status == Ok) made().fonts.made(*font, Font{made().families.of(family), size});
  return status;
}

GpStatus WINGDIPAPI create_solid_fill(ARGB colour, GpSolidFill** brush) {
  GpStatus status = System<create_solid_fill>::real(colour, brush);
  if (status == Ok) made().colours.made(*brush, colour);
  return status;
}

GpStatus WINGDIPAPI create_string_format(INT flags, LANGID language, GpStringFormat** format) {
  GpStatus status = System<create_string_format>::real(flags, language, format);
  if (status == Ok) made().formats.made(*format, flags);
  return status;
}

GpStatus WINGDIPAPI draw_string(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length,
                                GDIPCONST GpFont* font, GDIPCONST RectF* box,
                                GDIPCONST GpStringFormat* format, GDIPCONST GpBrush* brush) {
  BenchPlatform* platform = recording();
  if (!platform) return System<draw_string>::real(graphics, text, length, font, box, format, brush);
  GpStatus status = GenericError;
  if (!platform->fails_now(PlatformOp::canvas_text))
    status = System<draw_string>::real(graphics, text, length, font, box, format, brush);
  Canvas canvas = made().canvases.of(graphics);
  Font face = made().fonts.of(font);
  std::array<char, 256> narrowed{};
  if (text) narrow(text, length, narrowed);
  TextDraw draw;
  draw.text = narrowed.data();
  draw.family = face.family.data();
  draw.pixels = face.pixels;
  draw.argb = made().colours.of(brush);
  draw.right_to_left = format && (made().formats.of(format) & FORMAT_RIGHT_TO_LEFT);
  if (box) draw.box = {box->X, box->Y, box->Width, box->Height};
  draw.surface = canvas.surface;
  draw.design_width = canvas.design_width;
  draw.design_height = canvas.design_height;
  draw.clear_argb = canvas.clear_argb;
  draw.drawn = status == Ok;
  platform->record_text(std::move(draw));
  return status;
}

}  // namespace gdiplus_calls
}  // namespace panelbench

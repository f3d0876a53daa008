// Text: string elements drawn in the faces the project's fontconfig file binds
// to the families gauge tables name. The font's pixel size is chosen so that
// its ascent plus descent equal the box height, then reduced when the text
// would be wider than the box: the text fills its box without leaving it.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/render/draw.h"

namespace panelbench {

extern const char kFontsConf[];

namespace {

// Windows draw-text flags the gauges use: horizontal placement, vertical
// placement (meaningful on a single line), single line.
enum : uint32_t {
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
};

// The renderer's own fontconfig configuration, made once.
FcConfig* font_config() {
  static FcConfig* config = [] {
    FcConfig* c = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue) ||
        !FcConfigBuildFonts(c)) {
      FcConfigDestroy(c);
      return static_cast<FcConfig*>(nullptr);
    }
    return c;
  }();
  return config;
}

// One character of the module's 8-bit text as UTF-8 (cairo takes nothing
// else); bytes above 127 are read as Latin-1, which holds the degree sign.
std::string utf8(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80) return std::string(1, c);
  return {char(0xC0 | byte >> 6), char(0x80 | (byte & 0x3F))};
}

// A Windows colour value 0x00BBGGRR as the cairo source.
void set_colour(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

// Whether a matched font has the family the bound pattern asks for first.
bool has_family(FcPattern* wanted, FcPattern* match) {
  FcChar8* asked = nullptr;
  if (FcPatternGetString(wanted, FC_FAMILY, 0, &asked) != FcResultMatch) return false;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(asked, family) == 0) return true;
  return false;
}

// The closest face to family and weight; with exact_family, only a face of
// that very family. Each answer is looked up once.
cairo_font_face_t* matched_face(const std::string& family, uint32_t weight, bool exact_family) {
  static std::map<std::tuple<std::string, uint32_t, bool>, cairo_font_face_t*> faces;
  auto key = std::make_tuple(family, weight, exact_family);
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;
  cairo_font_face_t* face = nullptr;
  if (FcConfig* config = font_config()) {
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(wanted, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight ? weight : 400));
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    // The match names its font file, so cairo opens exactly that face.
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
      if (!exact_family || has_family(wanted, match))
        face = cairo_ft_font_face_create_for_pattern(match);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
  }
  faces.emplace(key, face);
  return face;
}

}  // namespace

cairo_font_face_t* font_face(const std::string& family, uint32_t weight) {
  return matched_face(family, weight, false);
}

cairo_font_face_t* named_font_face(const std::string& family, uint32_t weight) {
  return matched_face(family, weight, true);
}

std::string utf8_text(const char* text) {
  std::string converted;
  for (const char* c = text; *c; ++c) converted += utf8(*c);
  return converted;
}

void fit_font(cairo_t* cr, cairo_font_face_t* face, const char* text, double width, double height) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, height);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double size =
      font.ascent + font.descent > 0 ? height * height / (font.ascent + font.descent) : height;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, text, &ink);
  if (ink.x_advance > width && ink.x_advance > 0)
    cairo_set_font_size(cr, size * width / ink.x_advance);
}

void draw_string(cairo_t* cr, const Host& host, const ElementState& state) {
  const auto& t = *reinterpret_cast<const ELEMENT_STRING_T*>(state.element);
  double x = t.header.position.x, y = t.header.position.y;
  double w = t.box.x, h = t.box.y;
  if (w <= 0 || h <= 0) return;
  uint32_t flags = t.header.image_flags;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Erase paints the background, unless that is black and black is transparent.
  if ((flags & IMAGE_ERASE) && !((flags & IMAGE_TRANSPARENT) && (t.bg_color & 0xFFFFFF) == 0)) {
    set_colour(cr, t.bg_color);
    cairo_paint(cr);
  }
  std::vector<std::string> characters;
  std::string text;
  for (const char* c = state.text.empty() ? "" : state.text.data(); *c; ++c) {
    characters.push_back(utf8(*c));
    text += characters.back();
  }
  cairo_font_face_t* face = font_face(t.font_name ? t.font_name : "Arial", t.font_weight);
  if (!face || text.empty()) {
    cairo_restore(cr);
    return;
  }
  fit_font(cr, face, text.c_str(), w, h);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t whole;
  cairo_text_extents(cr, text.c_str(), &whole);
  double left = x;
  if (t.draw_text_flags & DT_CENTER)
    left = x + (w - whole.x_advance) / 2;
  else if (t.draw_text_flags & DT_RIGHT)
    left = x + w - whole.x_advance;
  double line = font.ascent + font.descent;
  double baseline = y + font.ascent;
  if (t.draw_text_flags & DT_VCENTER)
    baseline = y + (h - line) / 2 + font.ascent;
  else if (t.draw_text_flags & DT_BOTTOM)
    baseline = y + h - font.descent;

  // Character by character, each placed after the advance of the text before
  // it, so that highlighted ones take their own colour.
  std::vector<bool> lit = host.highlighted(state);
  std::string before;
  for (size_t i = 0; i < characters.size(); ++i) {
    cairo_text_extents_t prefix;
    cairo_text_extents(cr, before.c_str(), &prefix);
    set_colour(cr, i < lit.size() && lit[i] ? t.hilite_color : t.fg_color);
    cairo_move_to(cr, left + prefix.x_advance, baseline);
    cairo_show_text(cr, characters[i].c_str());
    before += characters[i];
  }
  cairo_restore(cr);
}

}  // namespace panelbench

// Cursors, the status line, tooltips and the step from a cairo picture to
// an SDL window.
#include "bench/fly/fly_screen.h"

#include <cmath>
#include <iterator>

#include "bench/render/draw.h"

namespace panelbench {

namespace {

// An area's cursor id: a system cursor, or an arrow of our own pointing the
// way the area moves its control (degrees clockwise from up).
struct CursorShape {
  // Indexes Cursors::cursors_ directly, so it has to stay below that array's size.
  uint32_t id;
  SDL_SystemCursor system;
  int arrow_degrees;  // -1: the system cursor
};

// clang-format off
// ORDER: by id, from 0.
constexpr CursorShape kCursorShapes[] = {
  // id                 system cursor                 arrow
  {CURSOR_NONE,        SDL_SYSTEM_CURSOR_ARROW,      -1},
  {CURSOR_UPARROW,     SDL_SYSTEM_CURSOR_SIZENS,      0},
  {CURSOR_DOWNARROW,   SDL_SYSTEM_CURSOR_SIZENS,    180},
  {CURSOR_LEFTARROW,   SDL_SYSTEM_CURSOR_SIZEWE,    270},
  {CURSOR_RIGHTARROW,  SDL_SYSTEM_CURSOR_SIZEWE,     90},
  {CURSOR_HAND,        SDL_SYSTEM_CURSOR_HAND,       -1},
  {CURSOR_CROSSHAIR,   SDL_SYSTEM_CURSOR_CROSSHAIR,  -1},
  {CURSOR_GRAB,        SDL_SYSTEM_CURSOR_SIZEALL,    -1},
};
// clang-format on

constexpr bool shapes_in_id_order() {
  // Checked at compile time. The constructor stores each shape at cursors_[id] and show indexes by
  // id, so a row out of order would put a cursor under the wrong id. The eight rows fill the eight
  // slots.
  for (size_t i = 0; i < std::size(kCursorShapes); ++i)
    if (kCursorShapes[i].id != i) return false;
  return true;
}
static_assert(shapes_in_id_order(), "cursor shapes by id, from 0");

constexpr int kArrowSize = 24;

// A white arrow with a black edge, its hot spot in the middle.
SDL_Cursor* arrow_cursor(int degrees) {
  // The arrow is drawn around the centre. The outline points up with its tip at (0, -10), and
  // cairo's rotation turns it clockwise on screen, so 90 degrees points right.
  Surface shape(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kArrowSize, kArrowSize));
  cairo_t* cr = cairo_create(shape.get());
  cairo_translate(cr, kArrowSize / 2.0, kArrowSize / 2.0);
  cairo_rotate(cr, degrees * M_PI / 180);
  const double outline[][2] = {{0, -10}, {8, -1}, {3, -1}, {3, 10}, {-3, 10}, {-3, -1}, {-8, -1}};
  for (const auto& point : outline) cairo_line_to(cr, point[0], point[1]);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // Flushed before SDL reads the pixels. The surface from SDL_CreateRGBSurfaceWithFormatFrom uses
  // cairo's buffer in place, so shape has to outlive pixels.
  cairo_surface_flush(shape.get());
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(shape.get()), kArrowSize, kArrowSize, 32,
      cairo_image_surface_get_stride(shape.get()), SDL_PIXELFORMAT_ARGB8888);
  // This is null when a step fails, and the constructor then falls back to the system cursor.
  // SDL_FreeSurface accepts null.
  SDL_Cursor* cursor =
      pixels ? SDL_CreateColorCursor(pixels, kArrowSize / 2, kArrowSize / 2) : nullptr;
  SDL_FreeSurface(pixels);
  return cursor;
}

void set_colour(cairo_t* cr, uint32_t argb) {
  // Alpha sits in the top byte: 0xC0000000 is black at 192/255, about 0.75 opaque.
  cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

constexpr double kTextPixels = 14;

// A line of text on a filled box, its top left at x, y, kept inside the picture.
void label(cairo_t* cr, double x, double y, const std::string& text, uint32_t ground,
           uint32_t ink) {
  cairo_set_font_face(cr, font_face("Arial", 400));
  cairo_set_font_size(cr, kTextPixels);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // Four pixels of margin on each side and three above and below the 14-pixel text make a box 20
  // high.
  double width = extents.x_advance + 8, height = kTextPixels + 6;
  // Both sizes come from the context's target, which has to be an image surface.
  double picture_width = cairo_image_surface_get_width(cairo_get_target(cr));
  double picture_height = cairo_image_surface_get_height(cairo_get_target(cr));
  // This keeps the box on the picture. A tooltip at x 750 in an 800-wide picture with a 120-wide
  // box moves to 680. A box wider than the picture starts at 0.
  x = std::max(0.0, std::min(x, picture_width - width));
  y = std::max(0.0, std::min(y, picture_height - height));
  set_colour(cr, ground);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  set_colour(cr, ink);
  // The baseline sits 0.8 of the text size below the top margin.
  cairo_move_to(cr, x + 4, y + 3 + kTextPixels * 0.8);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

Cursors::Cursors() {
  for (const CursorShape& shape : kCursorShapes) {
    // Our own arrow is used where the shape has a direction. For -1, or if drawing the arrow
    // fails, the system cursor is used.
    SDL_Cursor* cursor = shape.arrow_degrees >= 0 ? arrow_cursor(shape.arrow_degrees) : nullptr;
    cursors_[shape.id] = cursor ? cursor : SDL_CreateSystemCursor(shape.system);
  }
}

Cursors::~Cursors() {
  // Frees every slot, system cursors included.
  for (SDL_Cursor* cursor : cursors_) SDL_FreeCursor(cursor);
}

void Cursors::show(uint32_t cursor_id) {
  // An id past the table shows the plain arrow of CURSOR_NONE.
  if (cursor_id >= cursors_.size()) cursor_id = CURSOR_NONE;
  // shown_ starts at ~0u, so the first call always sets a cursor. A slot whose creation failed
  // leaves both the cursor on screen and shown_ as they were.
  if (cursor_id == shown_ || !cursors_[cursor_id]) return;
  SDL_SetCursor(cursors_[cursor_id]);
  shown_ = cursor_id;
}

void present(SDL_Window* window, cairo_surface_t* picture, const std::string* status,
             const std::optional<Tooltip>& tooltip) {
  cairo_t* cr = cairo_create(picture);
  // The labels are drawn into the caller's picture itself, so they stay in it after presenting.
  if (status) label(cr, 0, 0, *status, 0xC0000000, 0xFFFFFFFF);
  // The tooltip's box starts 12 pixels right of and 18 below the given point, then is kept inside
  // the picture.
  if (tooltip) label(cr, tooltip->x + 12, tooltip->y + 18, tooltip->text, 0xFFFFFFE0, 0xFF000000);
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
      cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
      SDL_PIXELFORMAT_ARGB8888);
  if (screen && from) {
    // There is no blending: the picture's pixels, alpha included, replace the window's pixels.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(from, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(from);
}

}  // namespace panelbench

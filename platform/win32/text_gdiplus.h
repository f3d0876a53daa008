// The Windows platform's text drawing, in GDI+ (see platform/platform.h).
#pragma once

#include "platform/platform.h"

// These fill the text slots of the Windows services table; text_startup must succeed before
// canvas_begin, and each canvas_begin needs a matching canvas_end.
uintptr_t text_startup();
void text_shutdown(uintptr_t token);
PlatformCanvas* canvas_begin(void* surface, int32_t width, int32_t height, float design_width,
                             float design_height, uint32_t clear_argb);
void canvas_text(PlatformCanvas* canvas, const char* text, const PlatformTextStyle* style,
                 PlatformTextBox box);
void canvas_end(PlatformCanvas* canvas);

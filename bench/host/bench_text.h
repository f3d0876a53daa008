// The bench platform's text drawing on element surfaces (see platform/platform.h).
#pragma once

#include "platform/platform.h"

namespace panelbench {

uintptr_t bench_text_startup();
void bench_text_shutdown(uintptr_t token);
PlatformCanvas* bench_canvas_begin(void* surface, int32_t width, int32_t height,
                                   float design_width, float design_height, uint32_t clear_argb);
void bench_canvas_text(PlatformCanvas* canvas, const char* text, const PlatformTextStyle* style,
                       PlatformTextBox box);
void bench_canvas_end(PlatformCanvas* canvas);

}  // namespace panelbench

// PLACEHOLDER until element surfaces exist: no canvas can be made.
#include "bench/host/bench_text.h"

namespace panelbench {

uintptr_t bench_text_startup() { return 0; }
void bench_text_shutdown(uintptr_t) {}
PlatformCanvas* bench_canvas_begin(void*, int32_t, int32_t, float, float, uint32_t) {
  return nullptr;
}
void bench_canvas_text(PlatformCanvas*, const char*, const PlatformTextStyle*, PlatformTextBox) {}
void bench_canvas_end(PlatformCanvas*) {}

}  // namespace panelbench

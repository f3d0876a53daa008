// The keyboard of `panelbench fly`: one table of keys, each sending a key
// event as the simulator's default keys do, moving the thrust or reverse
// levers, toggling a panel window by its number, or working the bench.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <iosfwd>

#include "bench/bench.h"

namespace panelbench {

// ORDER: how a row's `argument` is read.
enum class KeyAction {
  event,     // the key event of that id, value 0
  throttle,  // all four levers by a ThrottleMove
  window,    // the panel window [WindowNN] of that number, toggled
  bench,     // the bench itself: a BenchKey
};

enum class ThrottleMove { cut, decrease, increase, full };
enum class BenchKey { pause, step, screenshot, reload, overlay, quit };

struct FlyKey {
  SDL_Keycode key;
  uint16_t modifiers;  // KMOD_SHIFT, KMOD_CTRL or KMOD_NONE: what must be held with it
  const char* keys;    // as the help names it
  KeyAction action;
  uint32_t argument;
  const char* what;
};

// The row of a key with the modifiers held (left and right alike; others
// ignored), or null.
const FlyKey* fly_key(SDL_Keycode key, uint16_t modifiers);

// Every row, a line each: keys and what they do.
void print_fly_keys(std::ostream& out);

// Does what a row of kind event, throttle or window does, on the host (the
// window's ident from the panel); false for a bench key or a window the
// panel does not have.
bool press_key(Host& host, const LoadedPanel& panel, const FlyKey& key);

}  // namespace panelbench

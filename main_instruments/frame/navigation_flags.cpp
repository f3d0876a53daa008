// Navigation flag validity, shared by the attitude director and the HSI.
#include "main_instruments/frame/navigation_flags.h"

#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_WARNING = 0x117,
  TOKEN_NAV_FLAG_CAUSE = 0x11D,
  TOKEN_READINESS = 0x2F3,
  TOKEN_FLAG_OVERRIDE = 0x350,
};

}  // namespace

bool navigation_signal_usable(double readiness_limit) {
  if (token_integer(TOKEN_WARNING) != 0) return false;
  if (token_value(TOKEN_FLAG_OVERRIDE) != 0) return true;
  return token_integer(TOKEN_NAV_FLAG_CAUSE) == 0 &&
         !(token_value(TOKEN_READINESS) < readiness_limit);
}

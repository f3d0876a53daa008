// Native modules take their platform from the panelbench host that loads them.
// Until a host fills BenchPlatform in, every facility is missing.
#include "host/gauges.h"
#include "platform/bench/bench_exports.h"

extern "C" {
GAUGE_EXPORT const PlatformServices* BenchPlatform = nullptr;
}

namespace {

// Fits any slot of the table: a function that does nothing and answers 0,
// false or null.
struct Missing {
  template <typename Result, typename... Args>
  using Function = Result (*)(Args...);
  template <typename Result, typename... Args>
  static Result nothing(Args...) {
    return Result();
  }
  template <typename Result, typename... Args>
  constexpr operator Function<Result, Args...>() const {
    return nothing<Result, Args...>;
  }
};

// Every slot is the same, so the rows cannot be swapped.
constexpr Missing missing;
const PlatformServices unavailable = {
    missing, missing, missing, missing, missing, missing, missing, missing, missing, missing,
    missing, missing, missing, missing, missing, missing, missing, missing, missing, missing,
    missing, missing, missing, missing, missing, missing, missing, missing,
};
static_assert(sizeof(PlatformServices) == 28 * sizeof(void (*)()), "every slot is missing");

}  // namespace

const PlatformServices& platform() { return BenchPlatform ? *BenchPlatform : unavailable; }

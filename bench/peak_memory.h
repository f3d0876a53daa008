// The process's peak resident memory so far, as the system counts it.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace panelbench {

inline int64_t peak_resident_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace panelbench

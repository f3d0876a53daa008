// A module's two exported records, for modules whose init and deinit do no
// work: ImportTable (the host writes its service table into it before any
// gauge code runs) and Linkage with the version and the gauges in catalogue
// order. The list's length is the number of gauges named; one null entry
// ends it.
#pragma once

#include "host/gauges.h"

template <size_t N>
constexpr GAUGESLINKAGE<N> gauges_linkage(uint32_t version, MODULE_INIT init, MODULE_DEINIT deinit,
                                          GAUGEHDR* const (&gauges)[N]) {
  GAUGESLINKAGE<N> linkage = {GAUGES_LINKAGE_ID, init, deinit, 0, 0, version, {}};
  for (size_t i = 0; i < N; ++i) linkage.gauges[i] = gauges[i];
  linkage.gauges[N] = nullptr;
  return linkage;
}

#define MODULE_RECORDS(VERSION, ...)                                                             \
  namespace {                                                                                    \
  void GAUGE_CALL module_init() {}                                                               \
  void GAUGE_CALL module_deinit() {}                                                             \
  }                                                                                              \
  extern "C" {                                                                                   \
  GAUGE_EXPORT constinit IMPORT_TABLE ImportTable = {IMPORT_TABLE_KEYWORD, nullptr, 0, nullptr}; \
  GAUGE_EXPORT constinit auto Linkage =                                                          \
      gauges_linkage(VERSION, module_init, module_deinit, {__VA_ARGS__});                        \
  }

// Compile-time checks for tables whose rows follow an enumeration (the ORDER
// notes): the row count, and for rows that carry their key, the order.
#pragma once

#include <stddef.h>

template <typename Row, size_t N>
constexpr size_t row_count(const Row (&)[N]) {
  return N;
}

// True when row n's key is n for every row.
template <typename Row, size_t N, typename Key>
constexpr bool rows_keyed_in_order(const Row (&rows)[N], Key Row::*key) {
  for (size_t i = 0; i < N; ++i)
    if (size_t(rows[i].*key) != i) return false;
  return true;
}

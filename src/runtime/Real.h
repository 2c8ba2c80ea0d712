// Real.h — the game's real arithmetic: x87 extended precision and truncation toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Every real expression of the game is evaluated in the 80-bit extended type and rounded to
// double only where a result is stored in a double. The results (tick positions, cut points)
// depend on it bit for bit, so refuse to build where long double is anything else.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended type with a 64-bit significand");

using Extended = long double;

// Truncates toward zero (2.9 -> 2, -0.5 -> 0), never rounds to nearest. Values outside the
// 32-bit range saturate and NaN gives 0, so no input can reach an undefined conversion; a
// valid board never produces such values.
inline std::int32_t Trunc(Extended v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// X87Bits.h — the same 80 bits as an x87 long double and as an Extended, where long double is the
// x87 type: the hardware serves as the oracle for the software type.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "runtime/Extended.h"

#if LDBL_MANT_DIG == 64
// The x87 stores the 64-bit significand first, then the sign and the 15-bit exponent.
inline Extended FromX87(long double v) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return Extended::FromBits(signExponent, significand);
}

inline long double ToX87(Extended e) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = e.Significand();
  const std::uint16_t signExponent = e.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}
#endif

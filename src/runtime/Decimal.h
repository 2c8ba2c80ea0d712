// Decimal.h — exact conversions between decimal digits and the extended real.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Extended.h"

// The value digits × 10^exponent10, correctly rounded (nearest, ties to even) to the extended
// format, with gradual underflow to zero and overflow to infinity. digits holds only '0'..'9'
// and may be of any length; the result does not depend on the C locale.
Extended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent10);

// |value| correctly rounded (nearest, ties to even) to 15 significant digits: digits (15 of
// them, the first nonzero) and exponent such that |value| ≈ d.dddddddddddddd × 10^exponent.
// value must be finite and nonzero.
struct Decimal15 {
  std::string digits;
  int exponent;
};
Decimal15 ExtendedToDecimal15(Extended value);

// |value| × 10^decimals correctly rounded (nearest, ties to even) to a whole number, in decimal
// digits: what "%.*f" prints, without the point. value must be finite; decimals 0 to 30.
std::string ExtendedToFixedDigits(Extended value, int decimals);

// RoundPack.h — the rounding step every operation of the extended arithmetic ends in: a wide
// exact result to the 80-bit format. Shared by Extended.cpp and Decimal.cpp.
#pragma once

#include "runtime/Extended.h"
#include "runtime/Wide.h"

namespace vardel_extended {

// Rounds sig (top bit set, or zero) times 2^(exponent - 16383 - 127) to the extended format:
// nearest, ties to even, gradual underflow, overflow to infinity. Any bit below the 128 may be
// folded into the lowest bit (sticky).
Extended RoundPack(bool negative, int exponent, U128 sig);

}  // namespace vardel_extended

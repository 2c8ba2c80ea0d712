// Extended.cpp — +, −, ×, ÷ and the conversion to double of the software extended real.
#include "runtime/Extended.h"

#include <utility>

#include "runtime/RoundPack.h"

namespace {

using vardel_extended::U128;

constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = 1ull << 63;
constexpr std::uint64_t kQuietBit = 1ull << 62;

// A finite nonzero value as significand * 2^(exponent - kBias - 63), significand normalised
// (integer bit set); exponent may fall below 1 for values in the subnormal range.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Unpacked Unpack(Extended v) {
  const int field = v.SignExponent() & 0x7FFF;
  std::uint64_t significand = v.Significand();
  int exponent = field == 0 ? 1 : field;  // a subnormal has the exponent of the smallest normal
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  exponent -= shift;
  return {v.IsNegative(), exponent, significand};
}

bool IsZero(Extended v) { return v.Significand() == 0 && (v.SignExponent() & 0x7FFF) != 0x7FFF; }
bool IsSignalling(Extended v) { return v.IsNaN() && (v.Significand() & kQuietBit) == 0; }
Extended Quiet(Extended v) {
  return Extended::FromBits(v.SignExponent(), v.Significand() | kQuietBit);
}
Extended Zero(bool negative) { return Extended::FromBits(negative ? 0x8000 : 0, 0); }
Extended Infinity(bool negative) {
  return Extended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF),
                            kIntegerBit);
}
// The x87's answer to an invalid operation (inf - inf, 0 * inf, 0 / 0, inf / inf).
Extended Indefinite() { return Extended::FromBits(0xFFFF, kIntegerBit | kQuietBit); }

// Encodings no operation produces: a nonzero exponent without the integer bit (unnormals,
// pseudo-infinities, pseudo-NaNs). The x87 refuses them as invalid operands.
bool IsUnsupported(Extended v) {
  return (v.SignExponent() & 0x7FFF) != 0 && (v.Significand() & kIntegerBit) == 0;
}
// A pseudo-denormal (exponent 0 with the integer bit) is read as the smallest normal exponent.
Extended Canonical(Extended v) {
  if ((v.SignExponent() & 0x7FFF) == 0 && (v.Significand() & kIntegerBit) != 0)
    return Extended::FromBits(static_cast<std::uint16_t>(v.SignExponent() | 1), v.Significand());
  return v;
}

// The x87's choice among NaN operands: a quiet NaN over a signalling one, else the larger
// significand (the first operand when they are equal), always returned quietened.
Extended PropagateNaN(Extended a, Extended b) {
  if (!a.IsNaN()) return Quiet(b);
  if (!b.IsNaN()) return Quiet(a);
  const bool sa = IsSignalling(a), sb = IsSignalling(b);
  if (sa != sb) return sa ? Quiet(b) : Quiet(a);
  const std::uint64_t ma = a.Significand() | kQuietBit, mb = b.Significand() | kQuietBit;
  if (ma != mb) return ma > mb ? Quiet(a) : Quiet(b);
  return Quiet(a.SignExponent() <= b.SignExponent() ? a : b);
}

}  // namespace

Extended vardel_extended::RoundPack(bool negative, int exponent, U128 sig) {
  const std::uint16_t sign = negative ? 0x8000 : 0;
  if (sig.IsZero()) return Zero(negative);
  if (exponent < 1) {
    // Subnormal: shift to the exponent of the smallest normal, remembering what falls off.
    sig = sig.ShiftRightJam(1 - exponent);
    exponent = 0;
  }
  std::uint64_t high = sig.High();
  const std::uint64_t low = sig.Low();
  const bool roundUp = low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0);
  if (roundUp) {
    ++high;
    if (high == 0) {  // carried out of the significand
      high = kIntegerBit;
      ++exponent;
    }
  }
  if (exponent == 0 && (high & kIntegerBit) != 0)
    exponent = 1;  // rounded up to the smallest normal
  if (exponent >= 0x7FFF) return Infinity(negative);
  return Extended::FromBits(static_cast<std::uint16_t>(sign | exponent), high);
}

namespace {

using vardel_extended::RoundPack;

Extended AddMagnitudes(bool negative, Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent) std::swap(a, b);
  U128 x = U128(a.significand, 0);
  const U128 y = U128(b.significand, 0).ShiftRightJam(a.exponent - b.exponent);
  bool carry = false;
  x = x.Add(y, carry);
  int exponent = a.exponent;
  if (carry) {
    x = x.ShiftRightJam(1);
    x = U128(x.High() | kIntegerBit, x.Low());
    ++exponent;
  }
  return RoundPack(negative, exponent, x);
}

Extended SubtractMagnitudes(bool negative, Unpacked a, Unpacked b) {
  // |a| - |b| with the sign of a; swapped (and the sign flipped) when |b| is larger.
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
    negative = !negative;
  }
  if (a.exponent == b.exponent && a.significand == b.significand) return Zero(false);
  const U128 x = U128(a.significand, 0);
  const U128 y = U128(b.significand, 0).ShiftRightJam(a.exponent - b.exponent);
  U128 d = x.Sub(y);
  const int shift = d.CountLeadingZeros();
  return RoundPack(negative, a.exponent - shift, d.ShiftLeft(shift));
}

Extended AddSigned(Extended a, Extended b, bool negateB) {
  if (IsUnsupported(a) || IsUnsupported(b)) return Indefinite();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negA = a.IsNegative(), negB = b.IsNegative() != negateB;
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && negA != negB) return Indefinite();
    return Infinity(a.IsInf() ? negA : negB);
  }
  const bool zeroA = IsZero(a), zeroB = IsZero(b);
  if (zeroA && zeroB) return Zero(negA && negB);
  if (zeroB) return Canonical(a);  // exact, and a subnormal stays as it is
  if (zeroA) return Canonical(negateB ? -b : b);
  if (negA == negB) return AddMagnitudes(negA, Unpack(a), Unpack(b));
  return SubtractMagnitudes(negA, Unpack(a), Unpack(b));
}

}  // namespace

Extended operator+(Extended a, Extended b) noexcept { return AddSigned(a, b, false); }
Extended operator-(Extended a, Extended b) noexcept { return AddSigned(a, b, true); }

Extended operator*(Extended a, Extended b) noexcept {
  if (IsUnsupported(a) || IsUnsupported(b)) return Indefinite();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsInf() || b.IsInf()) {
    if (IsZero(a) || IsZero(b)) return Indefinite();
    return Infinity(negative);
  }
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  const Unpacked x = Unpack(a), y = Unpack(b);
  U128 product = U128::Multiply(x.significand, y.significand);
  // Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
  int exponent = x.exponent + y.exponent - kBias + 1;
  if (product.CountLeadingZeros() != 0) {
    product = product.ShiftLeft(1);
    --exponent;
  }
  return RoundPack(negative, exponent, product);
}

Extended operator/(Extended a, Extended b) noexcept {
  if (IsUnsupported(a) || IsUnsupported(b)) return Indefinite();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsInf()) return b.IsInf() ? Indefinite() : Infinity(negative);
  if (b.IsInf()) return Zero(negative);
  if (IsZero(b)) return IsZero(a) ? Indefinite() : Infinity(negative);
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack(a), y = Unpack(b);
  int exponent = x.exponent - y.exponent + kBias;
  // quotient = floor(x * 2^64 / y): 65 bits when x >= y, else 64.
  std::uint64_t remainder = 0;
  U128 quotient = U128::Divide(x.significand, y.significand, remainder);
  U128 sig;
  if (quotient.High() != 0) {
    // 65 bits: the lowest is the guard bit, the remainder the sticky bit.
    sig = U128((quotient.High() << 63) | (quotient.Low() >> 1),
               ((quotient.Low() & 1) << 63) | (remainder != 0 ? 1 : 0));
  } else {
    // 64 bits: the remainder against half the divisor gives the guard and sticky bits.
    --exponent;
    std::uint64_t low = 0;
    if (remainder >= kIntegerBit || 2 * remainder > y.significand)
      low = kIntegerBit | 1;  // above half
    else if (2 * remainder == y.significand)
      low = kIntegerBit;  // exactly half
    else if (remainder != 0)
      low = 1;  // below half
    sig = U128(quotient.Low(), low);
  }
  return RoundPack(negative, exponent, sig);
}

Extended::operator double() const noexcept {
  const std::uint64_t sign = IsNegative() ? 1ull << 63 : 0;
  if (IsNaN()) {
    // The x87 keeps the top of the fraction and quietens.
    return BitCast<double>(sign | 0x7FF8000000000000ull | ((significand_ << 1) >> 12));
  }
  if (IsInf()) return BitCast<double>(sign | 0x7FF0000000000000ull);
  if (significand_ == 0) return BitCast<double>(sign);
  const Unpacked u = Unpack(*this);
  int field = u.exponent - kBias + 1023;  // the double's biased exponent
  std::uint64_t sig = u.significand;
  std::uint64_t rest;  // the bits below the double's last place, top-aligned, sticky at the bottom
  if (field >= 1) {
    rest = sig << 53;
    sig >>= 11;
  } else {
    // Subnormal double: the last place is 2^-1074 whatever the exponent.
    const int shift = 11 + (1 - field);
    if (shift >= 64) {
      rest = shift == 64 ? sig : 1;  // further down, the value is below half a last place
      sig = 0;
    } else {
      rest = sig << (64 - shift);
      sig >>= shift;
    }
    field = 0;
  }
  if (field >= 0x7FF) return BitCast<double>(sign | 0x7FF0000000000000ull);
  const bool roundUp = rest > kIntegerBit || (rest == kIntegerBit && (sig & 1) != 0);
  // The integer bit (bit 52) adds into the exponent field, so a carry moves up one binade, a
  // subnormal rounds up into the normals and the largest finite double into infinity.
  const std::uint64_t bits =
      (field >= 1 ? static_cast<std::uint64_t>(field - 1) << 52 : 0) + sig + (roundUp ? 1 : 0);
  return BitCast<double>(sign | bits);
}

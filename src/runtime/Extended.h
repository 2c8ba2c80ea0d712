// Extended.h — the 80-bit extended real in software, the same bits on every CPU.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>

#include "runtime/BitCast.h"

// The x87 extended format: sign, 15-bit biased exponent, 64-bit significand with an explicit
// integer bit. Every operation rounds to nearest, ties to even, at 64-bit precision, with gradual
// underflow, infinities and NaNs as the x87 produces them (an invalid operation gives the
// negative "indefinite" NaN; of two NaNs the one with the larger significand wins, quietened).
// Conversions from double and int32 are exact; the conversion to double rounds once.
class Extended {
 public:
  constexpr Extended() noexcept = default;          // +0
  constexpr Extended(double value) noexcept;        // NOLINT: exact, so implicit like the x87 load
  constexpr Extended(std::int32_t value) noexcept;  // NOLINT: exact
  // A long double has different bits on each compiler; it must never reach the game by accident.
  Extended(long double) = delete;

  static constexpr Extended FromBits(std::uint16_t signExponent,
                                     std::uint64_t significand) noexcept {
    Extended e;
    e.signExponent_ = signExponent;
    e.significand_ = significand;
    return e;
  }
  constexpr std::uint16_t SignExponent() const noexcept { return signExponent_; }
  constexpr std::uint64_t Significand() const noexcept { return significand_; }

  // Rounds to the nearest double, ties to even; subnormal doubles and overflow to infinity
  // included.
  explicit operator double() const noexcept;

  constexpr Extended operator-() const noexcept {
    return FromBits(static_cast<std::uint16_t>(signExponent_ ^ 0x8000u), significand_);
  }
  friend Extended operator+(Extended a, Extended b) noexcept;
  friend Extended operator-(Extended a, Extended b) noexcept;
  friend Extended operator*(Extended a, Extended b) noexcept;
  friend Extended operator/(Extended a, Extended b) noexcept;
  Extended& operator+=(Extended b) noexcept { return *this = *this + b; }
  Extended& operator-=(Extended b) noexcept { return *this = *this - b; }
  Extended& operator*=(Extended b) noexcept { return *this = *this * b; }
  Extended& operator/=(Extended b) noexcept { return *this = *this / b; }

  // IEEE comparisons: NaN is unordered with everything (only != holds), -0 equals +0.
  friend bool operator==(Extended a, Extended b) noexcept {
    return a.Compare(b) == std::partial_ordering::equivalent;
  }
  friend std::partial_ordering operator<=>(Extended a, Extended b) noexcept { return a.Compare(b); }

  constexpr bool IsNaN() const noexcept {
    return (signExponent_ & 0x7FFFu) == 0x7FFFu && (significand_ << 1) != 0;
  }
  constexpr bool IsInf() const noexcept {
    return (signExponent_ & 0x7FFFu) == 0x7FFFu && (significand_ << 1) == 0;
  }
  constexpr bool IsNegative() const noexcept { return (signExponent_ & 0x8000u) != 0; }
  // False for encodings no operation produces (a nonzero exponent without the integer bit); the
  // x87 refuses them as operands.
  constexpr bool IsSupported() const noexcept {
    return (signExponent_ & 0x7FFFu) == 0 || (significand_ >> 63) != 0;
  }

 private:
  constexpr std::partial_ordering Compare(Extended b) const noexcept;

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

inline constexpr bool IsNaN(Extended v) noexcept { return v.IsNaN(); }
// |v|: the sign bit cleared, as the x87's fabs does (NaNs included).
inline constexpr Extended Abs(Extended v) noexcept {
  return Extended::FromBits(static_cast<std::uint16_t>(v.SignExponent() & 0x7FFFu),
                            v.Significand());
}
inline constexpr bool IsInf(Extended v) noexcept { return v.IsInf(); }

constexpr Extended::Extended(double value) noexcept {
  const auto bits = BitCast<std::uint64_t>(value);
  const std::uint16_t sign = (bits >> 63) ? 0x8000u : 0u;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
  if (field == 0x7FF) {
    signExponent_ = static_cast<std::uint16_t>(sign | 0x7FFFu);
    // A signalling NaN is loaded quietened, as the x87 loads it.
    significand_ = (1ull << 63) | (fraction << 11) | (fraction != 0 ? 1ull << 62 : 0);
  } else if (field == 0) {
    signExponent_ = sign;
    if (fraction != 0) {  // a subnormal double is a normal extended number
      const int shift = std::countl_zero(fraction);
      significand_ = fraction << shift;
      // value = fraction * 2^-1074 = significand * 2^(e - 16383 - 63)
      signExponent_ = static_cast<std::uint16_t>(sign | (16383 + 63 - 1074 - shift));
    }
  } else {
    signExponent_ = static_cast<std::uint16_t>(sign | (field - 1023 + 16383));
    significand_ = (1ull << 63) | (fraction << 11);
  }
}

constexpr Extended::Extended(std::int32_t value) noexcept {
  if (value == 0) return;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  significand_ = magnitude << shift;
  signExponent_ = static_cast<std::uint16_t>((value < 0 ? 0x8000u : 0u) | (16383 + 63 - shift));
}

constexpr std::partial_ordering Extended::Compare(Extended b) const noexcept {
  if (IsNaN() || b.IsNaN() || !IsSupported() || !b.IsSupported())
    return std::partial_ordering::unordered;
  const bool zeroA = significand_ == 0, zeroB = b.significand_ == 0;
  if (zeroA && zeroB) return std::partial_ordering::equivalent;
  const bool negA = IsNegative(), negB = b.IsNegative();
  if (zeroA) return negB ? std::partial_ordering::greater : std::partial_ordering::less;
  if (zeroB) return negA ? std::partial_ordering::less : std::partial_ordering::greater;
  if (negA != negB) return negA ? std::partial_ordering::less : std::partial_ordering::greater;
  // Same sign: the magnitudes order as (exponent, significand) pairs, subnormals included.
  // A pseudo-denormal (exponent 0 with the integer bit) counts with the smallest normal exponent.
  unsigned ea = signExponent_ & 0x7FFFu, eb = b.signExponent_ & 0x7FFFu;
  if (ea == 0) ea = static_cast<unsigned>(significand_ >> 63);
  if (eb == 0) eb = static_cast<unsigned>(b.significand_ >> 63);
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (ea != eb)
    magnitude = ea < eb ? std::partial_ordering::less : std::partial_ordering::greater;
  else if (significand_ != b.significand_)
    magnitude = significand_ < b.significand_ ? std::partial_ordering::less
                                              : std::partial_ordering::greater;
  if (!negA || magnitude == std::partial_ordering::equivalent) return magnitude;
  return magnitude == std::partial_ordering::less ? std::partial_ordering::greater
                                                  : std::partial_ordering::less;
}

// Truncates toward zero (2.9 -> 2, -0.5 -> 0), never rounds to nearest. Values outside the
// 32-bit range saturate and NaN gives 0, so no input can reach an undefined conversion; a
// valid board never produces such values. Integer code only: cheap in the drawing's loops.
inline constexpr std::int32_t Trunc(Extended v) noexcept {
  const unsigned field = v.SignExponent() & 0x7FFFu;
  const bool negative = v.IsNegative();
  if (field == 0x7FFFu) {
    if (v.IsNaN()) return 0;
    return negative ? std::numeric_limits<std::int32_t>::min()
                    : std::numeric_limits<std::int32_t>::max();
  }
  if (field < 16383) return 0;           // |v| < 1, subnormals and zeros included
  const unsigned power = field - 16383;  // 2^power <= |v| < 2^(power+1)
  if (power >= 31)
    return negative ? std::numeric_limits<std::int32_t>::min()
                    : std::numeric_limits<std::int32_t>::max();
  const auto magnitude = static_cast<std::int32_t>(v.Significand() >> (63 - power));
  return negative ? -magnitude : magnitude;
}

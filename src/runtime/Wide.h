// Wide.h — the 128-bit unsigned integer the extended arithmetic works in, native or portable.
#pragma once

#include <bit>
#include <cstdint>

// The compiler's unsigned __int128 where there is one; elsewhere (MSVC, 32-bit targets), or
// when VARDEL_EXTENDED_PORTABLE is defined to test that path, two 64-bit halves. Both give the same
// results bit for bit.
#if defined(__SIZEOF_INT128__) && !defined(VARDEL_EXTENDED_PORTABLE)
#define VARDEL_EXTENDED_NATIVE_INT128 1
#endif

namespace vardel_extended {

class U128 {
 public:
  constexpr U128() = default;
  constexpr U128(std::uint64_t high, std::uint64_t low)
#ifdef VARDEL_EXTENDED_NATIVE_INT128
      : v_((static_cast<unsigned __int128>(high) << 64) | low) {
  }
  constexpr std::uint64_t High() const { return static_cast<std::uint64_t>(v_ >> 64); }
  constexpr std::uint64_t Low() const { return static_cast<std::uint64_t>(v_); }
#else
      : high_(high), low_(low) {
  }
  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }
#endif

  constexpr bool IsZero() const { return (High() | Low()) == 0; }

  constexpr int CountLeadingZeros() const {
    return High() != 0 ? std::countl_zero(High()) : 64 + std::countl_zero(Low());
  }

  // Shifts left by 0..127 bits.
  constexpr U128 ShiftLeft(int n) const {
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    return FromNative(v_ << n);
#else
    if (n == 0) return *this;
    if (n >= 64) return U128(Low() << (n - 64), 0);
    return U128((High() << n) | (Low() >> (64 - n)), Low() << n);
#endif
  }

  // Shifts right by n >= 0 bits; if any 1 bit falls off, the lowest bit of the result is set.
  constexpr U128 ShiftRightJam(int n) const {
    if (n == 0) return *this;
    if (n >= 128) return U128(0, IsZero() ? 0 : 1);
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    const unsigned __int128 lost = v_ << (128 - n);
    return FromNative((v_ >> n) | (lost != 0 ? 1 : 0));
#else
    std::uint64_t high, low, lost;
    if (n < 64) {
      high = High() >> n;
      low = (Low() >> n) | (High() << (64 - n));
      lost = Low() << (64 - n);
    } else if (n == 64) {
      high = 0;
      low = High();
      lost = Low();
    } else {
      high = 0;
      low = High() >> (n - 64);
      lost = (High() << (128 - n)) | Low();
    }
    return U128(high, low | (lost != 0 ? 1 : 0));
#endif
  }

  constexpr U128 Add(U128 y, bool& carry) const {
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    const unsigned __int128 sum = v_ + y.v_;
    carry = sum < v_;
    return FromNative(sum);
#else
    const std::uint64_t low = Low() + y.Low();
    const std::uint64_t c1 = low < Low() ? 1 : 0;
    const std::uint64_t high = High() + y.High() + c1;
    carry = high < High() || (high == High() && c1 != 0);
    return U128(high, low);
#endif
  }

  // this - y, for this >= y.
  constexpr U128 Sub(U128 y) const {
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    return FromNative(v_ - y.v_);
#else
    const std::uint64_t borrow = Low() < y.Low() ? 1 : 0;
    return U128(High() - y.High() - borrow, Low() - y.Low());
#endif
  }

  // The full 128-bit product of two 64-bit numbers.
  static constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    return FromNative(static_cast<unsigned __int128>(a) * b);
#else
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFu);
    const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return U128(high, low);
#endif
  }

  // floor(x * 2^64 / y) and its remainder, for x and y with their top bits set (so the quotient
  // has 64 or 65 bits).
  static constexpr U128 Divide(std::uint64_t x, std::uint64_t y, std::uint64_t& remainder) {
#ifdef VARDEL_EXTENDED_NATIVE_INT128
    const unsigned __int128 n = static_cast<unsigned __int128>(x) << 64;
    remainder = static_cast<std::uint64_t>(n % y);
    return FromNative(n / y);
#else
    // Long division one bit at a time; r < y stays below 2^64 with the carry kept aside.
    std::uint64_t quotientHigh = 0;
    std::uint64_t r = x;
    if (r >= y) {
      r -= y;
      quotientHigh = 1;
    }
    std::uint64_t quotient = 0;
    for (int i = 0; i < 64; ++i) {
      const bool top = (r >> 63) != 0;
      r <<= 1;
      quotient <<= 1;
      if (top || r >= y) {
        r -= y;
        quotient |= 1;
      }
    }
    remainder = r;
    return U128(quotientHigh, quotient);
#endif
  }

 private:
#ifdef VARDEL_EXTENDED_NATIVE_INT128
  static constexpr U128 FromNative(unsigned __int128 v) {
    U128 u;
    u.v_ = v;
    return u;
  }
  unsigned __int128 v_ = 0;
#else
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
#endif
};

}  // namespace vardel_extended

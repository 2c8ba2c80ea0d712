// Decimal.cpp — decimal text to extended and back, exactly, with a small big-integer routine.
#include "runtime/Decimal.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "runtime/RoundPack.h"

namespace {

using vardel_extended::U128;

constexpr int kBias = 16383;

// A nonnegative integer in 32-bit limbs, least significant first, without leading zero limbs.
class BigInt {
 public:
  explicit BigInt(std::uint64_t v = 0) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * limbs_.size()) - std::countl_zero(limbs_.back());
  }

  bool Bit(int i) const {
    const auto limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
  }

  // this = this * factor + addend
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  void MultiplyByPowerOf10(std::int64_t n) {
    for (; n >= 9; n -= 9) MultiplyAdd(1000000000u, 0);
    static constexpr std::uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
    if (n > 0) MultiplyAdd(kSmall[n], 0);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    limbs_.insert(limbs_.begin(), whole, 0u);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::size_t i = whole; i < limbs_.size(); ++i) {
        const std::uint32_t next = limbs_[i] >> (32 - part);
        limbs_[i] = (limbs_[i] << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
  }

  // this >> bits, the bits shifted out ignored.
  BigInt ShiftedRight(int bits) const {
    BigInt r;
    const auto whole = static_cast<std::size_t>(bits / 32);
    if (whole >= limbs_.size()) return r;
    const int part = bits % 32;
    r.limbs_.assign(limbs_.begin() + static_cast<std::ptrdiff_t>(whole), limbs_.end());
    if (part != 0) {
      for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
        const std::uint32_t high = i + 1 < r.limbs_.size() ? r.limbs_[i + 1] << (32 - part) : 0;
        r.limbs_[i] = (r.limbs_[i] >> part) | high;
      }
    }
    r.Trim();
    return r;
  }

  friend int Compare(const BigInt& a, const BigInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  // this -= b, for this >= b.
  void Subtract(const BigInt& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    Trim();
  }

  // The decimal digits, most significant first ("0" for zero).
  std::string ToDecimal() const {
    std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
    std::vector<std::uint32_t> rest = limbs_;
    while (!rest.empty()) {
      std::uint64_t remainder = 0;
      for (std::size_t i = rest.size(); i-- > 0;) {
        const std::uint64_t t = (remainder << 32) | rest[i];
        rest[i] = static_cast<std::uint32_t>(t / 1000000000u);
        remainder = t % 1000000000u;
      }
      while (!rest.empty() && rest.back() == 0) rest.pop_back();
      chunks.push_back(static_cast<std::uint32_t>(remainder));
    }
    if (chunks.empty()) return "0";
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(chunks[i]);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

  // this = 2 * this + bit
  void DoubleAdd(bool bit) {
    std::uint32_t carry = bit ? 1 : 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> 31;
      limb = (limb << 1) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// floor(numerator / denominator) for a quotient below 2^128, and the remainder. Long division
// from the top: the leading bits of the numerator that cannot reach the denominator are taken
// whole, then one bit at a time.
U128 Divide(const BigInt& numerator, const BigInt& denominator, BigInt& remainder) {
  const int shift = numerator.BitLength() - denominator.BitLength();
  if (shift < 0) {
    remainder = numerator;
    return U128(0, 0);
  }
  remainder = numerator.ShiftedRight(shift);
  U128 quotient(0, 0);
  for (int i = shift;; --i) {
    quotient = quotient.ShiftLeft(1);
    if (Compare(remainder, denominator) >= 0) {
      remainder.Subtract(denominator);
      bool carry = false;
      quotient = quotient.Add(U128(0, 1), carry);
    }
    if (i == 0) break;
    remainder.DoubleAdd(numerator.Bit(i - 1));
  }
  return quotient;
}

// The top 128 bits of an integer of bitLength bits (at most 128 here), left-aligned.
U128 LeftAligned(U128 value, int bitLength) { return value.ShiftLeft(128 - bitLength); }

int BitLength(U128 v) { return 128 - v.CountLeadingZeros(); }

// Digits that can matter: the exact decimal value of an extended number, or of a midpoint
// between two, has fewer than 12,000 significant digits; anything beyond only says "a little more".
constexpr std::size_t kMaxDigits = 20000;

}  // namespace

Extended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent10) {
  const Extended zero = negative ? -Extended() : Extended();
  const Extended infinity = Extended::FromBits(negative ? 0xFFFF : 0x7FFF, 1ull << 63);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return zero;
  digits.remove_prefix(first);
  const std::size_t last = digits.find_last_not_of('0');
  exponent10 += static_cast<std::int64_t>(digits.size() - 1 - last);
  digits.remove_suffix(digits.size() - 1 - last);

  // 10^(magnitude - 1) <= value < 10^magnitude. The largest finite value is about 1.19e4932 and
  // half the smallest subnormal about 1.8e-4951.
  const auto count = static_cast<std::int64_t>(digits.size());
  if (count + exponent10 > 4933) return infinity;
  if (count + exponent10 < -4951) return zero;

  std::string_view kept = digits;
  bool dropped = false;
  if (kept.size() > kMaxDigits) {
    kept = digits.substr(0, kMaxDigits);
    exponent10 += static_cast<std::int64_t>(digits.size() - kMaxDigits);
    dropped = true;  // a nonzero digit was dropped (the last digit is nonzero)
  }
  BigInt value;
  for (std::size_t i = 0; i < kept.size(); i += 9) {
    std::uint32_t chunk = 0, scale = 1;
    for (std::size_t j = i; j < std::min(i + 9, kept.size()); ++j) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(kept[j] - '0');
      scale *= 10;
    }
    value.MultiplyAdd(scale, chunk);
  }
  if (dropped) {  // a sticky digit below every digit that can decide the rounding
    value.MultiplyAdd(10, 1);
    exponent10 -= 1;
  }

  if (exponent10 >= 0) {
    value.MultiplyByPowerOf10(exponent10);
    const int length = value.BitLength();
    U128 sig;
    if (length <= 128) {
      BigInt rest;
      sig = LeftAligned(Divide(value, BigInt(1), rest), length);
    } else {
      // The top 128 bits, and whether anything below them is nonzero.
      const int below = length - 128;
      BigInt top = value.ShiftedRight(below);
      BigInt rest;
      sig = Divide(top, BigInt(1), rest);
      bool sticky = false;
      for (int i = 0; i < below && !sticky; ++i) sticky = value.Bit(i);
      if (sticky) sig = U128(sig.High(), sig.Low() | 1);
    }
    return vardel_extended::RoundPack(negative, length - 1 + kBias, sig);
  }
  BigInt power(1);
  power.MultiplyByPowerOf10(-exponent10);
  // value * 2^k / power lies in [2^65, 2^67]; k < 0 scales the divisor instead.
  const int k = power.BitLength() - value.BitLength() + 66;
  if (k >= 0)
    value.ShiftLeft(k);
  else
    power.ShiftLeft(-k);
  BigInt remainder;
  const U128 quotient = Divide(value, power, remainder);
  const int length = BitLength(quotient);
  U128 sig = LeftAligned(quotient, length);
  if (!remainder.IsZero()) sig = U128(sig.High(), sig.Low() | 1);
  return vardel_extended::RoundPack(negative, length - 1 - k + kBias, sig);
}

std::string ExtendedToFixedDigits(Extended value, int decimals) {
  if (value.Significand() == 0) return "0";
  int field = value.SignExponent() & 0x7FFF;
  if (field == 0) field = 1;
  const int e2 = field - kBias - 63;  // |value| = m * 2^e2
  BigInt number(value.Significand());
  number.MultiplyByPowerOf10(decimals);
  if (e2 >= 0) {
    number.ShiftLeft(e2);
  } else {
    // Divide by 2^-e2 and round: the bits shifted out decide, ties to even.
    const int shift = -e2;
    const bool half = number.Bit(shift - 1);
    bool below = false;
    for (int i = 0; i < shift - 1 && !below; ++i) below = number.Bit(i);
    number = number.ShiftedRight(shift);
    if (half && (below || number.Bit(0))) number.MultiplyAdd(1, 1);
  }
  return number.ToDecimal();
}

Decimal15 ExtendedToDecimal15(Extended value) {
  // |value| = m * 2^e2 exactly.
  std::uint64_t m = value.Significand();
  int field = value.SignExponent() & 0x7FFF;
  if (field == 0) field = 1;
  const int e2 = field - kBias - 63;
  const int zeros = std::countl_zero(m);
  // 2^(field - kBias - zeros) <= |value| < 2^(field - kBias - zeros + 1); log10(2) ~ 0.30103.
  const int power2 = field - kBias - zeros;
  int exponent = static_cast<int>(
      (static_cast<std::int64_t>(power2) * 30103 - (power2 < 0 ? 99999 : 0)) / 100000);
  for (;;) {
    // q = floor(|value| * 10^(14 - exponent)), wanted in [10^14, 10^15).
    BigInt numerator(m), denominator(1);
    if (e2 >= 0)
      numerator.ShiftLeft(e2);
    else
      denominator.ShiftLeft(-e2);
    if (exponent <= 14)
      numerator.MultiplyByPowerOf10(14 - exponent);
    else
      denominator.MultiplyByPowerOf10(exponent - 14);
    BigInt remainder;
    std::uint64_t q = Divide(numerator, denominator, remainder).Low();
    if (q < 100000000000000ull) {
      --exponent;
      continue;
    }
    if (q >= 1000000000000000ull) {
      ++exponent;
      continue;
    }
    // Round to nearest, ties to even: compare twice the remainder with the denominator.
    remainder.DoubleAdd(false);
    const int c = Compare(remainder, denominator);
    if (c > 0 || (c == 0 && (q & 1) != 0)) ++q;
    if (q == 1000000000000000ull) {
      q = 100000000000000ull;
      ++exponent;
    }
    return {std::to_string(q), exponent};
  }
}

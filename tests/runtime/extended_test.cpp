// extended_test.cpp — Extended against answers recorded from the x87, and against long double
// where long double is the x87 type.
#include "runtime/Extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "runtime/Decimal.h"
#include "support/X87Bits.h"

namespace {

// Operands and result are raw x87 encodings: Se holds the sign bit above a 15-bit exponent, M the
// 64-bit significand with its integer bit stored explicitly.
struct ArithmeticVector {
  char op;
  std::uint16_t aSe;
  std::uint64_t aM;
  std::uint16_t bSe;
  std::uint64_t bM;
  std::uint16_t rSe;
  std::uint64_t rM;
};
struct ToDoubleVector {
  std::uint16_t se;
  std::uint64_t m;
  std::uint64_t result;
};
struct FromDoubleVector {
  std::uint64_t bits;
  std::uint16_t se;
  std::uint64_t m;
};
struct FromIntVector {
  std::int32_t value;
  std::uint16_t se;
  std::uint64_t m;
};
struct TruncVector {
  std::uint16_t se;
  std::uint64_t m;
  std::int32_t result;
};
struct CompareVector {
  std::uint16_t aSe;
  std::uint64_t aM;
  std::uint16_t bSe;
  std::uint64_t bM;
  int code;  // 1 less, 2 equal, 4 greater, 0 unordered
};
// The value is the digits read as a whole number times ten to exponent10, so "15" with -1 means
// 1.5.
struct ParseVector {
  bool negative;
  const char* digits;
  long exponent10;
  std::uint16_t se;
  std::uint64_t m;
};
// Here exponent is the power of ten of the first digit, as in scientific notation: 150 has
// exponent 2.
struct PrintVector {
  std::uint16_t se;
  std::uint64_t m;
  const char* digits;
  int exponent;
};

// The same .inc file fills all the tables. One macro is defined around each include to select its
// section, and it is undefined at once so that the next include does not pull that section in
// again.
const ArithmeticVector kArithmetic[] = {
#define VARDEL_ARITHMETIC_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_ARITHMETIC_VECTORS
};
const ToDoubleVector kToDouble[] = {
#define VARDEL_TO_DOUBLE_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_TO_DOUBLE_VECTORS
};
const FromDoubleVector kFromDouble[] = {
#define VARDEL_FROM_DOUBLE_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_FROM_DOUBLE_VECTORS
};
const FromIntVector kFromInt[] = {
#define VARDEL_FROM_INT_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_FROM_INT_VECTORS
};
const TruncVector kTrunc[] = {
#define VARDEL_TRUNC_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_TRUNC_VECTORS
};
const CompareVector kCompare[] = {
#define VARDEL_COMPARE_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_COMPARE_VECTORS
};
const ParseVector kParse[] = {
#define VARDEL_PARSE_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_PARSE_VECTORS
};
const PrintVector kPrint[] = {
#define VARDEL_PRINT_VECTORS
#include "runtime/x87_vectors.inc"
#undef VARDEL_PRINT_VECTORS
};

// Writes sign and exponent, a colon, then the significand, so 1 becomes "3fff:8000000000000000".
// The tests compare this text instead of using ==, which would call +0 and -0 equal and a NaN
// different from itself.
std::string Hex(Extended v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04" PRIx16 ":%016" PRIx64, v.SignExponent(),
                v.Significand());
  return buffer;
}
std::string Hex(std::uint16_t se, std::uint64_t m) { return Hex(Extended::FromBits(se, m)); }

Extended Apply(char op, Extended a, Extended b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

// Copies the bytes, since a numeric cast would convert the value and reading it through another
// pointer type is undefined.
std::uint64_t DoubleBits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

TEST(ExtendedVectors, ArithmeticMatchesTheX87) {
  int failures = 0;
  for (const auto& v : kArithmetic) {
    const Extended r =
        Apply(v.op, Extended::FromBits(v.aSe, v.aM), Extended::FromBits(v.bSe, v.bM));
    // The counter goes up only on a mismatch, because && stops early. The first ten are printed in
    // full, and the final check still reports the total.
    if (Hex(r) != Hex(v.rSe, v.rM) && ++failures <= 10)
      ADD_FAILURE() << Hex(v.aSe, v.aM) << ' ' << v.op << ' ' << Hex(v.bSe, v.bM) << " gave "
                    << Hex(r) << ", the x87 " << Hex(v.rSe, v.rM);
  }
  EXPECT_EQ(failures, 0) << "of " << std::size(kArithmetic);
}

TEST(ExtendedVectors, ConversionToDoubleRoundsOnce) {
  int failures = 0;
  for (const auto& v : kToDouble) {
    const double d = static_cast<double>(Extended::FromBits(v.se, v.m));
    if (DoubleBits(d) != v.result && ++failures <= 10)
      ADD_FAILURE() << Hex(v.se, v.m) << " gave " << std::hex << DoubleBits(d) << ", the x87 "
                    << v.result;
  }
  EXPECT_EQ(failures, 0) << "of " << std::size(kToDouble);
}

TEST(ExtendedVectors, ConversionsFromDoubleAndIntAreExact) {
  for (const auto& v : kFromDouble) {
    double d;
    std::memcpy(&d, &v.bits, sizeof d);
    EXPECT_EQ(Hex(Extended(d)), Hex(v.se, v.m)) << std::hex << v.bits;
  }
  for (const auto& v : kFromInt) EXPECT_EQ(Hex(Extended(v.value)), Hex(v.se, v.m)) << v.value;
}

TEST(ExtendedVectors, TruncGoesTowardZeroAndSaturates) {
  for (const auto& v : kTrunc)
    EXPECT_EQ(Trunc(Extended::FromBits(v.se, v.m)), v.result) << Hex(v.se, v.m);
}

TEST(ExtendedVectors, ComparisonsAreIeee) {
  for (const auto& v : kCompare) {
    const Extended a = Extended::FromBits(v.aSe, v.aM), b = Extended::FromBits(v.bSe, v.bM);
    // Ordered operands set exactly one bit; a NaN on either side sets none and gives 0.
    const int code = (a < b ? 1 : 0) | (a == b ? 2 : 0) | (a > b ? 4 : 0);
    EXPECT_EQ(code, v.code) << Hex(a) << " vs " << Hex(b);
    EXPECT_EQ(a != b, v.code != 2) << Hex(a) << " vs " << Hex(b);
    // The mask 3 means less or equal. With a NaN the code is 0, so <= must be false, and it cannot
    // be written as the negation of >.
    EXPECT_EQ(a <= b, (v.code & 3) != 0) << Hex(a) << " vs " << Hex(b);
    EXPECT_EQ(a >= b, (v.code & 6) != 0) << Hex(a) << " vs " << Hex(b);
  }
}

TEST(ExtendedVectors, DecimalTextIsReadCorrectlyRounded) {
  int failures = 0;
  for (const auto& v : kParse) {
    const Extended r = DecimalToExtended(v.negative, v.digits, v.exponent10);
    if (Hex(r) != Hex(v.se, v.m) && ++failures <= 10)
      ADD_FAILURE() << (v.negative ? "-" : "") << std::string(v.digits).substr(0, 60) << "...e"
                    << v.exponent10 << " gave " << Hex(r) << ", strtold " << Hex(v.se, v.m);
  }
  EXPECT_EQ(failures, 0) << "of " << std::size(kParse);
}

TEST(ExtendedVectors, FifteenDigitsAreCorrectlyRounded) {
  for (const auto& v : kPrint) {
    const Decimal15 r = ExtendedToDecimal15(Extended::FromBits(v.se, v.m));
    EXPECT_EQ(r.digits, v.digits) << Hex(v.se, v.m);
    EXPECT_EQ(r.exponent, v.exponent) << Hex(v.se, v.m);
  }
}

// Everything here is decided at compile time. The constructible check is the stronger one: it
// rules out explicit construction from long double too, not just implicit conversion.
TEST(Extended, LongDoubleCannotConvert) {
  static_assert(!std::is_convertible_v<long double, Extended>);
  static_assert(!std::is_constructible_v<Extended, long double>);
  static_assert(!std::is_convertible_v<Extended, double>, "rounding to double is explicit");
}

TEST(Extended, SignedZerosAndNaNCompareAsIeee) {
  const Extended zero, negativeZero = -Extended();
  const Extended nan = Extended(0) / Extended(0);
  EXPECT_TRUE(zero == negativeZero);
  EXPECT_FALSE(zero < negativeZero);
  EXPECT_TRUE(negativeZero.IsNegative());
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < Extended(1) || nan > Extended(1) || nan <= nan || nan >= nan);
  EXPECT_EQ(Trunc(nan), 0);
}

#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
// Where long double is the x87 type, compare against it directly on many random operands.
TEST(ExtendedRandom, MatchesLongDoubleOnTheX87) {
  // A fixed seed gives the same operands on each run, so a failure can be repeated.
  std::mt19937_64 rng(12);
  const auto operand = [&rng]() {
    const int kind = static_cast<int>(rng() % 4);
    std::uint64_t m = rng();
    int field;
    if (kind == 0) {
      // With the exponent bias of 16383 this covers powers of two from -24 to 33.
      field = 16383 - 24 + static_cast<int>(rng() % 58);  // the game's range
    } else if (kind == 1) {
      field = static_cast<int>(rng() % 80);  // near and in the subnormal range
    } else {
      // Gives 1 to 0x7FFE, leaving out 0 for subnormals and 0x7FFF for infinities and NaNs. Kinds
      // 2 and 3 both come here.
      field = 1 + static_cast<int>(rng() % 0x7FFE);
    }
    if (kind == 3) m &= ~((1ull << (rng() % 64)) - 1);  // short significands: exact ties
    // The integer bit must agree with the exponent: clear for field 0, set for the others. A
    // nonzero exponent with a clear integer bit is an encoding the x87 rejects as invalid.
    if (field == 0)
      m &= ~(1ull << 63);
    else
      m |= 1ull << 63;
    return Extended::FromBits(static_cast<std::uint16_t>(field | ((rng() & 1) << 15)), m);
  };
  int failures = 0;
  for (int i = 0; i < 300000; ++i) {
    const Extended a = operand();
    Extended b = operand();
    // Every fourth pair makes b the negative of a, with at most the low three significand bits
    // changed. The sum then cancels almost completely or to zero, which random operands would
    // hardly ever reach.
    if (i % 4 == 0)
      b = Extended::FromBits(a.SignExponent() ^ 0x8000, a.Significand() ^ (rng() & 7));
    const volatile long double x = ToX87(a), y = ToX87(b);
    // Both arrays keep the order + - * /, so "op3" in a failure message is the division.
    const Extended got[] = {a + b, a - b, a * b, a / b};
    const long double want[] = {x + y, x - y, x * y, x / y};
    for (int k = 0; k < 4; ++k)
      if (Hex(got[k]) != Hex(FromX87(want[k])) && ++failures <= 10)
        ADD_FAILURE() << Hex(a) << " op" << k << ' ' << Hex(b);
    const volatile double d = static_cast<double>(x);
    if (DoubleBits(static_cast<double>(a)) != DoubleBits(d) && ++failures <= 10)
      ADD_FAILURE() << "to double " << Hex(a);
  }
  EXPECT_EQ(failures, 0);
}

TEST(ExtendedRandom, DecimalMatchesTheCLibraryOnTheX87) {
  std::mt19937_64 rng(13);
  int failures = 0;
  for (int i = 0; i < 3000; ++i) {
    // Every fourth number may run to 90 digits, far more than a 64-bit significand can hold, so
    // the rounding has to take account of a long tail.
    const int length = 1 + static_cast<int>(rng() % (i % 4 == 0 ? 90 : 20));
    std::string digits;
    for (int j = 0; j < length; ++j) digits += static_cast<char>('0' + rng() % 10);
    // Every third number spans nearly the whole extended range, down into the subnormals.
    // Subtracting length keeps the magnitude independent of how many digits were drawn.
    const long exponent10 = i % 3 == 0 ? static_cast<long>(rng() % 9880) - 4950 - length
                                       : static_cast<long>(rng() % 30) - 20;
    const std::string text = digits + "e" + std::to_string(exponent10);
    const Extended parsed = DecimalToExtended(false, digits, exponent10);
    if (Hex(parsed) != Hex(FromX87(std::strtold(text.c_str(), nullptr))) && ++failures <= 10)
      ADD_FAILURE() << text;
    // The digits may all be zero, or the value may underflow to zero; neither zero nor infinity
    // goes on to the printing checks.
    if (parsed.IsInf() || parsed == Extended()) continue;
    if (parsed < Extended(1e30)) {  // fixed two decimals, as "%.2Lf"
      // The bound of 1e30 keeps the "%.2Lf" text well within 64 characters.
      char fixed[64];
      std::snprintf(fixed, sizeof fixed, "%.2Lf", ToX87(parsed));
      std::string want = fixed;
      // ExtendedToFixedDigits is expected to give digits with no point and no leading zeros, so
      // the C text is cut to match: "0.05" becomes "005", then "5". The loop leaves one digit, so
      // "0.00" ends as "0".
      want.erase(want.find('.'), 1);
      while (want.size() > 1 && want[0] == '0') want.erase(0, 1);
      if (ExtendedToFixedDigits(parsed, 2) != want && ++failures <= 10)
        ADD_FAILURE() << text << ": " << ExtendedToFixedDigits(parsed, 2) << " vs " << fixed;
    }
    char buffer[64];
    // One digit before the point and fourteen after make the fifteen of Decimal15.
    std::snprintf(buffer, sizeof buffer, "%.14Le", ToX87(parsed));
    const Decimal15 r = ExtendedToDecimal15(parsed);
    // Rebuilds the C layout from digits and exponent, with a signed exponent of at least two
    // digits: 150 gives "1.50000000000000e+02".
    const std::string mine = r.digits.substr(0, 1) + "." + r.digits.substr(1) + "e" +
                             (r.exponent < 0 ? "-" : "+") + (std::abs(r.exponent) < 10 ? "0" : "") +
                             std::to_string(std::abs(r.exponent));
    if (mine != buffer && ++failures <= 10)
      ADD_FAILURE() << text << ": " << mine << " vs " << buffer;
  }
  EXPECT_EQ(failures, 0);
}
#endif

}  // namespace

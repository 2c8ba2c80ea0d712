// record_vectors.cpp — records what the x87 answers for the operations of Extended, as test data.
//
// Runs only on x86 with GCC (long double is the x87 type there, and __float128 with libquadmath
// writes exact midpoints). Build and run it by hand when the cases change:
//   g++ -std=c++20 -O2 tests/runtime/record_vectors.cpp -lquadmath -o record_vectors
//   ./record_vectors > tests/runtime/x87_vectors.inc
// The recorded file is committed, so the test reads the x87's answers on every CPU.
#include <quadmath.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "records the x87 extended type");

namespace {

struct Bits {
  std::uint16_t se;
  std::uint64_t m;
};

Bits ToBits(long double v) {
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  Bits r;
  std::memcpy(&r.m, b, 8);
  std::memcpy(&r.se, b + 8, 2);
  return r;
}

long double FromBits(Bits bits) {
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &bits.m, 8);
  std::memcpy(b + 8, &bits.se, 2);
  long double v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

std::mt19937_64 rng(20261215);

std::uint64_t Random() { return rng(); }
int Uniform(int lo, int hi) {
  return lo + static_cast<int>(Random() % static_cast<unsigned>(hi - lo + 1));
}

// A valid encoding: normal, subnormal, zero, infinity or NaN.
Bits Make(bool negative, int field, std::uint64_t m) {
  if (field <= 0) {
    field = 0;
    m &= ~(1ull << 63);
  } else if (field < 0x7FFF) {
    m |= 1ull << 63;
  }
  return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), m};
}

Bits RandomNormal(int lo, int hi) { return Make(Random() & 1, Uniform(lo, hi), Random()); }

// Significands with only their top `bits` bits free, so products and sums can tie exactly.
Bits ShortNormal(int lo, int hi, int bits) {
  const std::uint64_t m = Random() & ~((1ull << (64 - bits)) - 1);
  return Make(Random() & 1, Uniform(lo, hi), m);
}

Bits RandomSpecial() {
  switch (Uniform(0, 6)) {
    case 0:
      return Make(Random() & 1, 0, 0);  // ±0
    case 1:
      return Make(Random() & 1, 0x7FFF, 1ull << 63);  // ±inf
    case 2:
      return Make(Random() & 1, 0x7FFF, (3ull << 62) | (Random() >> 3));  // quiet NaN
    case 3:
      return Make(Random() & 1, 0x7FFF, (1ull << 63) | (Random() >> 3) | 1);  // signalling
    case 4:
      return Make(Random() & 1, 0, Random() >> Uniform(1, 63));  // subnormal
    case 5:
      return Make(Random() & 1, 1, Random());  // smallest normals
    default:
      return Make(Random() & 1, 0x7FFE, Random());  // largest
  }
}

// A game-sized value: a double in [1e-7, 1e10], or a small integer, or one with extended bits.
Bits GameValue() {
  const double d =
      std::exp(std::log(1e-7) + (std::log(1e10) - std::log(1e-7)) * (Random() >> 11) * 0x1p-53);
  switch (Uniform(0, 3)) {
    case 0:
      return ToBits(static_cast<long double>(d));
    case 1:
      return ToBits(static_cast<long double>(Uniform(-1000, 1000)));
    default: {
      Bits b = ToBits(static_cast<long double>(d));
      b.m ^= Random() & 0x7FF;  // bits a double cannot hold
      return b;
    }
  }
}

// Operand pairs chosen to meet each way a rounding can go wrong.
std::pair<Bits, Bits> Operands(char op, int kind) {
  switch (kind) {
    case 0:
      return {GameValue(), GameValue()};
    case 1: {  // near-cancellation: exponents equal or one apart, significands close
      Bits a = RandomNormal(16383 - 40, 16383 + 40);
      Bits b = a;
      b.se = static_cast<std::uint16_t>(b.se ^ (Random() & 0x8000));
      b.se = static_cast<std::uint16_t>(b.se + Uniform(-1, 1));
      b.m = (b.m + static_cast<std::uint64_t>(Uniform(-3, 3))) | (1ull << 63);
      return {a, b};
    }
    case 2: {  // exact ties and just-off ties: the small operand is half a last place, or beside it
      Bits a = RandomNormal(16383 - 20, 16383 + 20);
      const int shift = Uniform(63, 66);
      const std::uint64_t pattern[] = {1ull << 63, (1ull << 63) | 1, 0xFFFFFFFFFFFFFFFFull,
                                       0xC000000000000000ull};
      Bits b = Make(Random() & 1, (a.se & 0x7FFF) - shift, pattern[Uniform(0, 3)]);
      if (op == '*' || op == '/')
        return {ShortNormal(16383 - 20, 16383 + 20, Uniform(20, 40)),
                ShortNormal(16383 - 20, 16383 + 20, Uniform(20, 40))};
      return Random() & 1 ? std::pair{a, b} : std::pair{b, a};
    }
    case 3: {  // sticky bits far below: exponents 65 to 140 apart
      Bits a = RandomNormal(16383 - 20, 16383 + 20);
      Bits b = Make(Random() & 1, (a.se & 0x7FFF) - Uniform(64, 140), Random() | 1);
      if (op == '*' || op == '/') b = RandomNormal(16383 - 20, 16383 + 20);
      return {a, b};
    }
    case 4: {  // results in or near the subnormal range
      if (op == '*') {
        const int e = Uniform(-70, 5);
        Bits a = ShortNormal(16383 / 2 + 40, 16383 / 2 + 60, Uniform(10, 64));
        Bits b = ShortNormal(1 + 16383 / 2 - 60 + e, 1 + 16383 / 2 - 40 + e, Uniform(10, 64));
        return {a, b};
      }
      if (op == '/') {
        Bits a = ShortNormal(1, 70, Uniform(10, 64));
        Bits b = Random() & 1 ? Make(Random() & 1, Uniform(16383, 16383 + 70), 1ull << 63)
                              : RandomNormal(16383, 16383 + 70);
        return {a, b};
      }
      return {Make(Random() & 1, Uniform(0, 3), Random() >> Uniform(0, 8)),
              Make(Random() & 1, Uniform(0, 3), Random() >> Uniform(0, 8))};
    }
    case 8: {  // a power of two against a small operand whose last bits decide the rounding
      Bits a = Make(Random() & 1, Uniform(16383 - 20, 16383 + 20), 1ull << 63);
      const std::uint64_t low[] = {0, 1, Random() >> Uniform(1, 63)};
      Bits b = Make(Random() & 1, (a.se & 0x7FFF) - Uniform(63, 68),
                    (Random() & 1 ? 1ull << 63 : 0xC000000000000000ull) | low[Uniform(0, 2)]);
      if (op == '*' || op == '/') b = ShortNormal(16383 - 2, 16383 + 2, Uniform(1, 64));
      return Random() & 1 ? std::pair{a, b} : std::pair{b, a};
    }
    case 5: {  // overflow
      if (op == '/') return {RandomNormal(0x7FF0, 0x7FFE), RandomNormal(16383 - 20, 16383)};
      if (op == '*')
        return {RandomNormal(0x7FF0 / 2 + 8190, 16383 + 8192),
                RandomNormal(16383 + 8180, 16383 + 8192)};
      return {RandomNormal(0x7FFD, 0x7FFE), RandomNormal(0x7FFC, 0x7FFE)};
    }
    case 6:
      return {RandomSpecial(), Random() & 1 ? RandomSpecial() : GameValue()};
    default:
      return {RandomNormal(1, 0x7FFE), RandomNormal(1, 0x7FFE)};
  }
}

void PrintBits(Bits b) { std::printf("0x%04" PRIx16 ", 0x%016" PRIx64, b.se, b.m); }

long double Apply(char op, long double x, long double y) {
  const volatile long double a = x, b = y;  // evaluated at run time by the x87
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

std::int32_t TruncOf(long double x) {
  const volatile long double v = x;
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return INT32_MAX;
  if (v <= -2147483648.0L) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// The exact decimal value of v (finite), as digits and a power of ten.
void ExactDecimal(__float128 v, bool& negative, std::string& digits, long& exponent10) {
  static char buffer[20000];
  quadmath_snprintf(buffer, sizeof buffer, "%.12500Qe", v);
  std::string s = buffer;
  negative = s[0] == '-';
  const std::size_t e = s.find('e');
  digits.clear();
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  exponent10 = std::atol(s.c_str() + e + 1) - static_cast<long>(digits.size() - 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent10;
  }
}

void PrintParse(bool negative, const std::string& digits, long exponent10) {
  const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent10);
  const long double value = std::strtold(text.c_str(), nullptr);
  std::printf("{%s, \"%s\", %ld, ", negative ? "true" : "false", digits.c_str(), exponent10);
  PrintBits(ToBits(value));
  std::printf("},\n");
}

}  // namespace

int main() {
  std::printf("// Recorded from the x87 by record_vectors.cpp; do not edit.\n");

  std::printf("#ifdef VARDEL_ARITHMETIC_VECTORS\n");
  for (const char op : {'+', '-', '*', '/'}) {
    for (int kind = 0; kind <= 8; ++kind) {
      const int count = kind == 6 ? 60 : 100;
      for (int i = 0; i < count; ++i) {
        const auto [a, b] = Operands(op, kind);
        std::printf("{'%c', ", op);
        PrintBits(a);
        std::printf(", ");
        PrintBits(b);
        std::printf(", ");
        PrintBits(ToBits(Apply(op, FromBits(a), FromBits(b))));
        std::printf("},\n");
      }
    }
  }
  std::printf("#endif\n");

  // Conversions to double: double ties with and without sticky bits, subnormal doubles at every
  // depth, overflow, and the specials.
  std::printf("#ifdef VARDEL_TO_DOUBLE_VECTORS\n");
  for (int i = 0; i < 600; ++i) {
    Bits a;
    switch (i % 6) {
      case 0:
        a = GameValue();
        break;
      case 1: {  // a double midpoint, or one bit beside it
        a = RandomNormal(16383 - 30, 16383 + 30);
        a.m = (a.m & ~0x7FFull) | (Random() & 1 ? 0x400 : 0x3FF + Uniform(0, 2));
        break;
      }
      case 2:
        a = RandomNormal(16383 - 1022 - 70, 16383 - 1020);
        break;   // subnormal doubles
      case 3: {  // subnormal double midpoints
        a = RandomNormal(16383 - 1022 - 60, 16383 - 1023);
        const int below = 11 + (16383 - 1022 - (a.se & 0x7FFF));
        if (below < 64)
          a.m = (a.m & ~((1ull << below) - 1)) | (1ull << (below - 1)) | (Random() & 1);
        break;
      }
      case 4:
        a = RandomNormal(16383 + 1020, 16383 + 1025);
        break;  // overflow
      default:
        a = RandomSpecial();
        break;
    }
    const volatile double d = static_cast<double>(FromBits(a));
    std::uint64_t bits;
    std::memcpy(&bits, const_cast<const double*>(&d), 8);
    std::printf("{");
    PrintBits(a);
    std::printf(", 0x%016" PRIx64 "},\n", bits);
  }
  std::printf("#endif\n");

  std::printf("#ifdef VARDEL_FROM_DOUBLE_VECTORS\n");
  for (int i = 0; i < 200; ++i) {
    std::uint64_t bits = Random();
    if (i % 4 == 1) bits &= 0x800FFFFFFFFFFFFFull;  // subnormal doubles
    if (i % 4 == 2) bits |= 0x7FF0000000000000ull;  // infinities and NaNs
    if (i % 16 == 3) bits &= 0xFFF0000000000000ull;
    double d;
    std::memcpy(&d, &bits, 8);
    std::printf("{0x%016" PRIx64 ", ", bits);
    PrintBits(ToBits(static_cast<long double>(d)));
    std::printf("},\n");
  }
  std::printf("#endif\n");

  std::printf("#ifdef VARDEL_FROM_INT_VECTORS\n");
  for (int i = 0; i < 60; ++i) {
    std::int32_t v = static_cast<std::int32_t>(Random() >> Uniform(32, 63));
    if (i % 2) v = -v;
    if (i == 0) v = INT32_MIN;
    if (i == 1) v = INT32_MAX;
    if (i == 2) v = 0;
    std::printf("{%" PRId32 ", ", v);
    PrintBits(ToBits(static_cast<long double>(v)));
    std::printf("},\n");
  }
  std::printf("#endif\n");

  std::printf("#ifdef VARDEL_TRUNC_VECTORS\n");
  const long double truncEdges[] = {
      2.9L,           -2.9L,          -0.5L,          0.5L,          -0.0L,         1e-4940L,
      -1.0L,          -2.5L,          2147483647.0L,  2147483647.9L, 2147483648.0L, -2147483648.0L,
      -2147483648.5L, -2147483649.0L, -2147483647.5L, 1e30L,         -1e30L};
  for (const long double v : truncEdges) {
    std::printf("{");
    PrintBits(ToBits(v));
    std::printf(", %" PRId32 "},\n", TruncOf(v));
  }
  for (int i = 0; i < 200; ++i) {
    const Bits a = i % 10 == 9 ? RandomSpecial() : RandomNormal(16383 - 2, 16383 + 32);
    std::printf("{");
    PrintBits(a);
    std::printf(", %" PRId32 "},\n", TruncOf(FromBits(a)));
  }
  std::printf("#endif\n");

  // Comparisons: 1 less, 2 equal, 4 greater, 0 unordered.
  std::printf("#ifdef VARDEL_COMPARE_VECTORS\n");
  for (int i = 0; i < 300; ++i) {
    auto [a, b] = Operands('+', i % 8);
    if (i % 5 == 0) b = a;
    if (i % 7 == 0) b.se ^= 0x8000;
    const volatile long double x = FromBits(a), y = FromBits(b);
    const int code = (x < y ? 1 : 0) | (x == y ? 2 : 0) | (x > y ? 4 : 0);
    std::printf("{");
    PrintBits(a);
    std::printf(", ");
    PrintBits(b);
    std::printf(", %d},\n", code);
  }
  std::printf("#endif\n");

  // Decimal text: random texts of up to 90 digits over the whole range, texts at the overflow
  // and underflow edges, and exact midpoints between neighbouring values (and one digit beside).
  std::printf("#ifdef VARDEL_PARSE_VECTORS\n");
  for (int i = 0; i < 500; ++i) {
    const int length = 1 + Uniform(0, i % 4 == 0 ? 89 : 20);
    std::string digits;
    for (int j = 0; j < length; ++j) digits += static_cast<char>('0' + Uniform(0, 9));
    long exponent10;
    switch (i % 5) {
      case 0:
        exponent10 = Uniform(-20, 20) - length / 2;
        break;
      case 1:
        exponent10 = Uniform(-4960, 4920);
        break;
      case 2:
        exponent10 = -4950 - length + Uniform(-3, 3);
        break;  // subnormal edge
      case 3:
        exponent10 = 4932 - length + Uniform(-1, 1);
        break;  // overflow edge
      default:
        exponent10 = Uniform(-12, 3) - length + 1;
        break;  // game range
    }
    PrintParse(Random() & 1, digits, exponent10);
  }
  for (int i = 0; i < 160; ++i) {
    Bits a = i % 40 == 0   ? Make(false, Uniform(0, 1), Random())
             : i % 40 == 1 ? RandomNormal(0x7FF0, 0x7FFD)
                           : RandomNormal(16383 - 30, 16383 + 40);
    a.se &= 0x7FFF;
    const __float128 low = static_cast<__float128>(FromBits(a));
    Bits next = a;
    if (++next.m == 0) {
      next.m = 1ull << 63;
      ++next.se;
    }
    if ((a.se & 0x7FFF) == 0 && (next.m >> 63) != 0) next.se = 1;
    const __float128 midpoint = (low + static_cast<__float128>(FromBits(next))) / 2;
    bool negative;
    std::string digits;
    long exponent10;
    ExactDecimal(midpoint, negative, digits, exponent10);
    negative = Random() & 1;
    PrintParse(negative, digits, exponent10);
    // Beside the midpoint: one more digit above, or the last digit one lower followed by nines.
    PrintParse(negative, digits + "1", exponent10 - 1);
    std::string lower = digits;
    lower.back() = static_cast<char>(lower.back() - 1);
    PrintParse(negative, lower + "99", exponent10 - 2);
  }
  std::printf("#endif\n");

  // 15 significant digits: the whole range, and exact ties at the 16th digit.
  std::printf("#ifdef VARDEL_PRINT_VECTORS\n");
  for (int i = 0; i < 400; ++i) {
    Bits a;
    switch (i % 4) {
      case 0:
        a = GameValue();
        break;
      case 1:
        a = Make(Random() & 1, Uniform(0, 0x7FFE), Random());
        break;
      case 2: {  // an integer of 16 digits ending in 5, or a value with one half
        const long long whole =
            100000000000000LL + static_cast<long long>(Random() % 900000000000000ULL);
        a = ToBits(i % 8 == 2 ? static_cast<long double>(whole * 10 + 5)
                              : static_cast<long double>(whole) + 0.5L);
        break;
      }
      default:
        a = Make(Random() & 1, Uniform(0, 70), Random());
        break;  // subnormal range
    }
    if (a.m == 0) a.m = 1;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", FromBits(a));
    std::string s = buffer;
    const std::size_t e = s.find('e');
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
      if (s[k] >= '0' && s[k] <= '9') digits += s[k];
    std::printf("{");
    PrintBits(a);
    std::printf(", \"%s\", %d},\n", digits.c_str(), std::atoi(s.c_str() + e + 1));
  }
  std::printf("#endif\n");
}

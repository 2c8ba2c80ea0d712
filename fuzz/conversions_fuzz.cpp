// conversions_fuzz.cpp — any bytes as the text of an edit box, read with StrToInt and StrToFloat
// under one of several decimal separators. Only EConvertError may escape; what is accepted must
// follow the documented grammar, and every number read must be written and read back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"
#include "support/NumberGrammar.h"
#include "support/X87Bits.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "conversions_fuzz: %s; text '%s'\n", what.c_str(), text.c_str());
  std::abort();
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Significant digits of a number as FloatToStr writes it.
std::size_t SignificantDigits(const std::string& written, const std::string& separator) {
  std::string digits;
  const std::size_t end = written.find('E');
  for (std::size_t k = 0; k < written.size() && k < end; ++k)
    if (Digit(written[k])) digits += written[k];
  // Separator bytes are never digits here, so only leading zeros are to be dropped.
  (void)separator;
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : digits.size() - first;
}

void CheckInt(const std::string& text) {
  const std::optional<long long> reference = model::WholeNumber(text);
  const bool valid = reference.has_value();
  const std::int64_t expected = valid ? *reference : 0;
  try {
    const std::int32_t value = StrToInt(text);
    if (!valid) Fail("StrToInt accepted a text outside its grammar or range", text);
    if (value != expected)
      Fail("StrToInt gave " + std::to_string(value) + ", expected " + std::to_string(expected),
           text);
    if (StrToInt(IntToStr(value)) != value) Fail("IntToStr of the value does not read back", text);
  } catch (const EConvertError& e) {
    if (valid) Fail("StrToInt refused a valid text", text);
    if (e.Message() != ("'" + text + "' は整数ではありません"))
      Fail("StrToInt's message: " + e.Message(), text);
  }
}

static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is the x87's strtold");

void CheckFloat(const std::string& text, const std::string& separator) {
  const std::optional<std::string> plain = model::RealInCNotation(text, separator);
  const bool grammatical = plain.has_value();
  // The C library's reading, on this x86 build where long double is the x87 type.
  const long double referenceLong = grammatical ? std::strtold(plain->c_str(), nullptr) : 0;
  const bool valid = grammatical && !std::isinf(referenceLong);
  const Extended reference = FromX87(referenceLong);
  Extended value;
  try {
    value = StrToFloat(text, separator);
  } catch (const EConvertError& e) {
    if (valid) Fail("StrToFloat refused a valid text", text);
    if (e.Message() != ("'" + text + "' は浮動小数点数ではありません"))
      Fail("StrToFloat's message: " + e.Message(), text);
    return;
  }
  if (!valid) Fail("StrToFloat accepted a text outside its grammar or range", text);
  if (value.SignExponent() != reference.SignExponent() ||
      value.Significand() != reference.Significand())
    Fail("StrToFloat gave another value than strtold", text);

  const std::string written = FloatToStr(value, separator);
  if (SignificantDigits(written, separator) > 15)
    Fail("FloatToStr wrote '" + written + "': over 15 digits", text);
  Extended back;
  try {
    back = StrToFloat(written, separator);
  } catch (const EConvertError&) {
    Fail("FloatToStr wrote '" + written + "', which does not read back", text);
  }
  // 15 significant digits keep the value to half a unit in the 15th digit, at most 5E-15 of it,
  // and reading the text back rounds once more, to half a unit in the 64th bit.
  const auto magnitude = [](Extended v) { return v < 0 ? -v : v; };
  if (magnitude(back - value) > magnitude(value) * 5e-15 + magnitude(back) * 0x1p-64)
    Fail("FloatToStr wrote '" + written + "', which reads back as another value", text);
  if (FloatToStr(back, separator) != written)
    Fail("FloatToStr is not stable on '" + written + "'", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kSeparators[] = {".", ",", "\xd9\xab", "'"};
  const std::string separator = size > 0 ? kSeparators[data[0] % 4] : ".";
  const std::string text =
      size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  try {
    CheckInt(text);
    CheckFloat(text, separator);
  } catch (const std::exception& e) {
    Fail(std::string("an exception other than EConvertError escaped: ") + e.what(), text);
  }
  return 0;
}

// conversions_fuzz.cpp — any bytes as the text of an edit box, read with StrToInt and StrToFloat
// under one of several decimal separators. Only EConvertError may escape; what is accepted must
// follow the documented grammar, and every number read must be written and read back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"
#include "support/X87Bits.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "conversions_fuzz: %s; text '%s'\n", what.c_str(), text.c_str());
  std::abort();
}

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool HexDigit(char c) { return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Integer grammar: blanks, a sign, then decimal digits or "$" and hexadecimal digits, nothing
// after; the value within the signed 32-bit range. Returns false when the text is refused.
bool ReferenceInt(const std::string& text, std::int64_t& value) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!(hex ? HexDigit(text[i]) : Digit(text[i]))) return false;
    magnitude = magnitude * (hex ? 16 : 10) + std::stoi(std::string(1, text[i]), nullptr, 16);
    if (magnitude > (std::int64_t{1} << 31)) return false;
  }
  value = negative ? -magnitude : magnitude;
  return value >= INT32_MIN && value <= INT32_MAX;
}

// Real grammar: blanks, a sign, digits with at most one separator and at least one digit, an
// exponent letter with a sign and at least one digit, blanks. Gives the text in C notation.
bool ReferenceFloatText(const std::string& text, const std::string& separator, std::string& plain) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && Digit(text[i])) plain += text[i++];
    return i - start;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  std::size_t mantissaDigits = digits();
  if (text.compare(i, separator.size(), separator) == 0) {
    i += separator.size();
    plain += '.';
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    if (digits() == 0) return false;
  }
  skipBlanks();
  return i == text.size();
}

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
  std::int64_t expected = 0;
  const bool valid = ReferenceInt(text, expected);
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
  std::string plain;
  const bool grammatical = ReferenceFloatText(text, separator, plain);
  // The C library's reading, on this x86 build where long double is the x87 type.
  const long double referenceLong = grammatical ? std::strtold(plain.c_str(), nullptr) : 0;
  const bool valid = grammatical && !std::isinf(referenceLong);
  const Extended reference = FromX87(referenceLong);
  Extended value;
  try {
    value = StrToFloat(text);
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

  const std::string written = FloatToStr(value);
  if (SignificantDigits(written, separator) > 15)
    Fail("FloatToStr wrote '" + written + "': over 15 digits", text);
  Extended back;
  try {
    back = StrToFloat(written);
  } catch (const EConvertError&) {
    Fail("FloatToStr wrote '" + written + "', which does not read back", text);
  }
  // 15 significant digits keep the value to half a unit in the 15th digit, at most 5E-15 of it,
  // and reading the text back rounds once more, to half a unit in the 64th bit.
  const auto magnitude = [](Extended v) { return v < 0 ? -v : v; };
  if (magnitude(back - value) > magnitude(value) * 5e-15 + magnitude(back) * 0x1p-64)
    Fail("FloatToStr wrote '" + written + "', which reads back as another value", text);
  if (FloatToStr(back) != written) Fail("FloatToStr is not stable on '" + written + "'", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kSeparators[] = {".", ",", "\xd9\xab", "'"};
  const std::string separator = size > 0 ? kSeparators[data[0] % 4] : ".";
  const std::string text =
      size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  SetDecimalSeparator(separator);
  try {
    CheckInt(text);
    CheckFloat(text, separator);
  } catch (const std::exception& e) {
    Fail(std::string("an exception other than EConvertError escaped: ") + e.what(), text);
  }
  return 0;
}

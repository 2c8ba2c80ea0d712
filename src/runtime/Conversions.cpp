// Conversions.cpp — StrToInt, StrToFloat, FloatToStr with the edit boxes' grammar.
#include "runtime/Conversions.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/Exceptions.h"

namespace {

// The "C" locale, for the C library's conversions: the toolkit sets LC_NUMERIC from the
// environment at start-up, and a comma locale would make them stop at the ".".
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Makes the "C" locale the calling thread's for as long as it lives.
class InCLocale {
 public:
  InCLocale() : previous_(uselocale(CLocale())) {}
  ~InCLocale() { uselocale(previous_); }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  locale_t previous_;
};

// The user's decimal separator; "." until the application sets it.
std::string& DecimalSeparator() {
  static std::string separator = ".";
  return separator;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void NotInteger(const std::string& text) {
  throw EConvertError("'" + text + "' は整数ではありません");
}

[[noreturn]] void NotFloat(const std::string& text) {
  throw EConvertError("'" + text + "' は浮動小数点数ではありません");
}

}  // namespace

void SetDecimalSeparator(const std::string& separator) {
  DecimalSeparator() = separator.empty() ? "." : separator;
}

std::int32_t StrToInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) NotInteger(text);
  // The magnitude may reach 2^31 only for a negative number.
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) NotInteger(text);
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) NotInteger(text);
  }
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

Extended StrToFloat(const std::string& text) {
  const std::string& separator = DecimalSeparator();
  std::string plain;  // the same number in the "C" locale's notation, for strtold_l
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  bool anyDigit = false;
  bool seenSeparator = false;
  while (i < n) {
    if (IsDigit(text[i])) {
      plain += text[i++];
      anyDigit = true;
    } else if (!seenSeparator && text.compare(i, separator.size(), separator) == 0) {
      plain += '.';
      i += separator.size();
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (!anyDigit) NotFloat(text);
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool exponentDigit = false;
    while (i < n && IsDigit(text[i])) {
      plain += text[i++];
      exponentDigit = true;
    }
    if (!exponentDigit) NotFloat(text);
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) NotFloat(text);

  const Extended value = strtold_l(plain.c_str(), nullptr, CLocale());
  // Beyond the extended range the text names no number this program can hold.
  if (std::isinf(value)) NotFloat(text);
  return value;
}

std::string FloatToStr(Extended value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  // 15 significant digits, correctly rounded: "d.dddddddddddddde±x".
  char buffer[64];
  {
    const InCLocale c;
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
  }
  const std::string formatted = buffer;
  const std::size_t ePos = formatted.find('e');
  const bool negative = formatted[0] == '-';
  std::string digits;
  for (std::size_t k = negative ? 1 : 0; k < ePos; ++k)
    if (IsDigit(formatted[k])) digits += formatted[k];
  const int exponent = std::atoi(formatted.c_str() + ePos + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const std::string& separator = DecimalSeparator();
  std::string out = negative ? "-" : "";
  if (exponent < 15 && exponent >= -5) {
    if (exponent >= 0) {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      std::string whole = digits.substr(0, std::min(intDigits, digits.size()));
      whole.resize(intDigits, '0');
      out += whole;
      if (digits.size() > intDigits) out += separator + digits.substr(intDigits);
    } else {
      out += "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += separator + digits.substr(1);
    out += "E" + (exponent < 0 ? std::string("-") : std::string()) +
           std::to_string(std::abs(exponent));
  }
  return out;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

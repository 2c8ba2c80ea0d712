// Conversions.cpp — StrToInt, StrToFloat, FloatToStr with the edit boxes' grammar.
#include "runtime/Conversions.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "runtime/Decimal.h"
#include "runtime/Exceptions.h"
#include "runtime/MessageTexts.h"

namespace {

// The separator a caller gives, "." for none.
std::string_view SeparatorOrPoint(std::string_view separator) {
  // An empty separator would match at any position in StrToFloat without consuming a character,
  // and FloatToStr would write 1.5 as "15".
  return separator.empty() ? std::string_view(".") : separator;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void NotInteger(const std::string& text, Language language) {
  throw EConvertError(MessageText(MessageId::NotInteger, {text}, language));
}

[[noreturn]] void NotFloat(const std::string& text, Language language) {
  throw EConvertError(MessageText(MessageId::NotFloat, {text}, language));
}

}  // namespace

// Trailing spaces are refused, unlike in StrToFloat: the digit loop runs to the end of the text
// and rejects any character that is not a digit.
std::int32_t StrToInt(const std::string& text, Language language) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  // The sign comes before the "$", so "-$10" gives -16.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Catches "", "-" and "$", which would otherwise skip the loop and come out as 0.
  if (i == text.size()) NotInteger(text, language);
  // The magnitude may reach 2^31 only for a negative number.
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) NotInteger(text, language);
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    // Testing after each digit keeps the magnitude within the limit before the next
    // multiplication, so the 64-bit value cannot wrap however long the text is.
    if (magnitude > limit) NotInteger(text, language);
  }
  // The negation is done in 64 bits because 2147483648, the magnitude of the lowest result, does
  // not fit a signed 32-bit integer.
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

// Only collects digits and counts scale; DecimalToExtended does the arithmetic in a single
// rounding. "1.25E3" gives digits "125", fractionDigits 2 and exponent 3, hence 125 × 10^(3 - 2) =
// 1250.
Extended StrToFloat(const std::string& text, std::string_view decimalSeparator, Language language) {
  const std::string_view separator = SeparatorOrPoint(decimalSeparator);
  std::string digits;               // every mantissa digit, the separator left out
  std::int64_t fractionDigits = 0;  // how many of them follow the separator
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool seenSeparator = false;
  while (i < n) {
    if (IsDigit(text[i])) {
      digits += text[i++];
      if (seenSeparator) ++fractionDigits;
    } else if (!seenSeparator && text.compare(i, separator.size(), separator) == 0) {
      // The separator may take several bytes in UTF-8, so the whole of it is skipped. A second one
      // ends the loop and is then refused as leftover text.
      i += separator.size();
      seenSeparator = true;
    } else {
      break;
    }
  }
  // One digit on either side of the separator is enough: "5." and ".5" pass, "." does not.
  if (digits.empty()) NotFloat(text, language);
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    bool exponentDigit = false;
    while (i < n && IsDigit(text[i])) {
      // Far beyond any representable power; more digits cannot change the result.
      if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
      exponentDigit = true;
    }
    if (!exponentDigit) NotFloat(text, language);
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  // Whatever stopped the scan is still unread here, so "1,5" fails when the separator is ".".
  if (i != n) NotFloat(text, language);

  const Extended value = DecimalToExtended(negative, digits, exponent - fractionDigits);
  // Beyond the extended range the text names no number this program can hold.
  if (IsInf(value)) NotFloat(text, language);
  return value;
}

std::string FloatToStr(Extended value, std::string_view decimalSeparator) {
  // NaN, infinity and zero must leave early, because ExtendedToDecimal15 accepts only finite
  // nonzero values.
  if (IsNaN(value)) return "NAN";
  if (IsInf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  // 15 significant digits, correctly rounded.
  const Decimal15 decimal = ExtendedToDecimal15(value);
  const bool negative = value.IsNegative();
  // The 15 digits are cut back to the significant ones, so 1200 becomes "12" with exponent 3. The
  // exponent belongs to the first digit, so dropping trailing zeros does not change it.
  std::string digits = decimal.digits;
  const int exponent = decimal.exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const std::string separator(SeparatorOrPoint(decimalSeparator));
  std::string out = negative ? "-" : "";
  if (exponent < 15 && exponent >= -5) {
    if (exponent >= 0) {
      // An exponent of 3 means four integer digits, so "12" is padded to "1200". With "12345" and
      // exponent 2, "123" is the whole part and "45" follows the separator.
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      std::string whole = digits.substr(0, std::min(intDigits, digits.size()));
      whole.resize(intDigits, '0');
      out += whole;
      if (digits.size() > intDigits) out += separator + digits.substr(intDigits);
    } else {
      // The first digit stands -exponent places after the separator: 0.00012 has digits "12" and
      // exponent -4, so three zeros come before them.
      out += "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    // One digit goes before the separator, and a lone digit gets no separator: "15" with exponent
    // 20 becomes "1.5E20", "1" becomes "1E20".
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += separator + digits.substr(1);
    out += "E" + (exponent < 0 ? std::string("-") : std::string()) +
           std::to_string(std::abs(exponent));
  }
  return out;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

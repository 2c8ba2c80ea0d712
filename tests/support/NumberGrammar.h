// NumberGrammar.h — the grammar of the numbers typed into the edit boxes, written out plainly:
// the reference that the rules model (RulesModel.h) and the conversions fuzzer hold the game's
// text conversions to. No test framework here.
#pragma once

#include <optional>
#include <string>

namespace model {

// A whole number as the count box takes it: blanks, an optional sign, then decimal digits or "$"
// and hexadecimal digits, nothing after; within the signed 32-bit range.
inline std::optional<long long> WholeNumber(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool minus = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == t.size()) return std::nullopt;
  long long v = 0;
  for (; i < t.size(); ++i) {
    int digit;
    const char c = t[i];
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * base + digit;
    if (v > 2147483648LL) return std::nullopt;
  }
  if (minus) v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return v;
}

// A real as the length boxes take it: blanks, an optional sign, digits with at most one decimal
// separator (at least one digit), an optional exponent ("E" or "e", optional sign, digits),
// blanks. Gives the number in C notation (an optional "-", digits, ".", digits, "e", an optional
// sign, digits), as strtold and from_chars read it, or nothing when the text is no real.
inline std::optional<std::string> RealInCNotation(const std::string& t,
                                                  const std::string& separator) {
  std::string plain;
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && t[i] == ' ') ++i;
  if (i < n && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') plain += '-';
    ++i;
  }
  bool digit = false, point = false;
  while (i < n) {
    if (t[i] >= '0' && t[i] <= '9') {
      plain += t[i++];
      digit = true;
    } else if (!point && t.compare(i, separator.size(), separator) == 0) {
      plain += '.';
      i += separator.size();
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return std::nullopt;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    bool exponentDigit = false;
    while (i < n && t[i] >= '0' && t[i] <= '9') {
      plain += t[i++];
      exponentDigit = true;
    }
    if (!exponentDigit) return std::nullopt;
  }
  while (i < n && t[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  return plain;
}

}  // namespace model

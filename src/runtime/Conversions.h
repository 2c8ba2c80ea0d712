// Conversions.h — text to number and number to text, as the edit boxes and messages need them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Extended.h"
#include "runtime/MessageTexts.h"

// Spaces, an optional sign, then decimal digits or "$" and hexadecimal digits; the value must
// fit a signed 32-bit integer. Throws EConvertError "'<text>' は整数ではありません" otherwise (in
// the given language).
std::int32_t StrToInt(const std::string& text, Language language = {});

// The decimal separator (UTF-8) is the user's, handed in by the caller: lengths are read and
// written with it; an empty one is ".".

// Spaces, an optional sign, digits with at most one decimal separator (at least one digit), an
// optional exponent "E"/"e" with optional sign and digits, then spaces. Throws EConvertError
// "'<text>' は浮動小数点数ではありません" otherwise (in the given language), and for a value beyond
// the extended range.
Extended StrToFloat(const std::string& text, std::string_view decimalSeparator = ".",
                    Language language = {});

// General format with at most 15 significant digits: plain decimal while the integer part has at
// most 15 digits and the magnitude is at least 0.00001, otherwise "d.dddE<exp>" (1E20, 1E-7).
std::string FloatToStr(Extended value, std::string_view decimalSeparator = ".");

std::string IntToStr(std::int64_t value);

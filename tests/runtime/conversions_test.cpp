// The edit boxes' conversions: what they accept, what they refuse and with which words.
#include "runtime/Conversions.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

namespace {

// Returns the refusal's message, or "(accepted)" when nothing is thrown, so a text wrongly taken
// fails as an ordinary string mismatch. Other exception types are not caught here.
std::string ConvertErrorOf(void (*convert)(const std::string&), const std::string& text) {
  try {
    convert(text);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(accepted)";
}

// These wrappers drop the result and give ConvertErrorOf the one signature its function pointer
// takes.
void Int(const std::string& t) { StrToInt(t); }
void Float(const std::string& t) { StrToFloat(t); }

void CommaFloat(const std::string& t) { StrToFloat(t, ","); }

}  // namespace

TEST(StrToInt, AcceptsLeadingBlanksSignsAndHex) {
  // 2147483648 does not fit a 32-bit int, so the smallest value is written as -2147483647 - 1.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"5", 5},
               {" 3", 3},
               {"  -7", -7},
               {"+8", 8},
               {"$1F", 31},
               {"$1f", 31},
               {"-$10", -16},
               {"007", 7},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// Blanks may lead but not trail: "3 " is refused here, though StrToFloat takes "7.5 ". 2147483648
// and -2147483649 lie one past either end of the 32-bit range.
TEST(StrToInt, RefusesAnythingElseNamingTheText) {
  for (const char* text : {"3 ", "3.0", "99999999999", "", "abc", " ", "-", "$", "2147483648",
                           "-2147483649", "1e3", "３", "0x10", "$G"})
    EXPECT_EQ(ConvertErrorOf(Int, text), std::string("'") + text + "' は整数ではありません")
        << text;
}

// Values are compared exactly. 7.5 or 0.5 has an exact binary form, but 0.15 has none, so its
// expected value is divided out in Extended instead of coming from a rounded double literal.
TEST(StrToFloat, AcceptsBlanksSignsDecimalsAndExponents) {
  const struct {
    const char* text;
    Extended value;
  } cases[] = {{"7.5", 7.5},
               {"7.5 ", 7.5},
               {"  13.5  ", 13.5},
               {"-2", -2},
               {"+.5", 0.5},
               {"5.", 5},
               {"1e2", 100},
               {"1.5E-1", Extended(15) / Extended(100)},  // the extended value nearest 0.15
               {"2e+1", 20},
               {"100", 100},
               {"0", 0}};
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

TEST(StrToFloat, RefusesAnythingElseNamingTheText) {
  for (const char* text :
       {"", "abc", ".", "1e", "1e+", "7,5", "1.2.3", "--1", "inf", "nan", "0x10", "1 2", "1e99999"})
    EXPECT_EQ(ConvertErrorOf(Float, text),
              std::string("'") + text + "' は浮動小数点数ではありません")
        << text;
}

TEST(Conversions, MessagesQuoteTheWholeTextEvenPastANul) {
  // The explicit length keeps all three characters; built from the bare literal, the string would
  // stop at the NUL and be just "1", a valid number.
  const std::string text("1\0x", 3);
  EXPECT_EQ(ConvertErrorOf(Int, text), "'" + text + "' は整数ではありません");
  EXPECT_EQ(ConvertErrorOf(Float, text), "'" + text + "' は浮動小数点数ではありません");
}

TEST(StrToFloat, ReadsTheUsersDecimalSeparator) {
  EXPECT_EQ(StrToFloat("7,5", ","), Extended(7.5));
  // The given separator replaces the point; it is not accepted beside it.
  EXPECT_EQ(ConvertErrorOf(CommaFloat, "7.5"), "'7.5' は浮動小数点数ではありません");
  EXPECT_EQ(FloatToStr(100.5, ","), "100,5");
  // A separator of more than one byte, and none at all (a point).
  EXPECT_EQ(StrToFloat("7\xd9\xab"
                       "5",
                       "\xd9\xab"),
            Extended(7.5));
  // The literal is split before the 5 because a hex escape swallows any hex digits that follow, so
  // \xab5 would be read as one escape.
  EXPECT_EQ(FloatToStr(100.5, "\xd9\xab"),
            "100\xd9\xab"
            "5");
  EXPECT_EQ(StrToFloat("7.5", ""), Extended(7.5));
  EXPECT_EQ(FloatToStr(100.5, ""), "100.5");
}

TEST(FloatToStr, WritesFifteenSignificantDigitsInGeneralFormat) {
  // The cases sit on both sides of the switch to an exponent: 999999999999999 stays plain and 1e20
  // does not, 0.00001 stays plain and 0.000001 becomes 1E-6. 1E-400 is multiplied out in Extended
  // because a double would underflow to zero.
  const struct {
    Extended value;
    const char* text;
  } cases[] = {{150, "150"},
               {100.5, "100.5"},
               {100.123456789012345, "100.123456789012"},
               {1e20, "1E20"},
               {1234567890123456789.0, "1.23456789012346E18"},
               {999999999999999.0, "999999999999999"},
               {0, "0"},
               {-3.25, "-3.25"},
               {Extended(1) / Extended(100000), "0.00001"},
               {Extended(1) / Extended(1000000), "1E-6"},
               {Extended(1e-200) * Extended(1e-200), "1E-400"},
               {static_cast<double>(Extended(1001) / Extended(10)), "100.1"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text);
}

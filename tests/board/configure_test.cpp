// SET: reading and checking the count and lengths, the geometry, and the untouched board on
// refusal.
#include "board/Configure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"
#include "support/BoardInvariants.h"
#include "support/TestBoards.h"

namespace {

// A board in the middle of a game, to check that refusals leave it alone.
Board RunningBoard() {
  Board b;
  // EXPECT rather than ASSERT, because the fatal macros contain a bare return and compile only in
  // functions returning void.
  EXPECT_TRUE(Configure(b, ReaderOf(kDefaultTexts)).accepted);
  // The extra point makes thread 0 read 0, 3.214..., 7.5, so a refusal that had already rebuilt
  // the point lists would show up in the comparison.
  b.InsertCutPoint(0, 0, 3.2142857142857144);
  b.Playing = true;
  b.Turn = 1;
  return b;
}

}  // namespace

TEST(Configure, DefaultTextsGiveTheDefaultBoard) {
  Board b;
  ASSERT_TRUE(Configure(b, ReaderOf(kDefaultTexts)).accepted);
  EXPECT_EQ(b.ThreadCount, 5);
  EXPECT_EQ(b.RowSpacing, 71);
  EXPECT_EQ(b.OriginY, 71);
  EXPECT_EQ(b.OriginX, 30);
  EXPECT_EQ(b.UnitPixels, 54);
  const double lengths[] = {7.5, 4.5, 6.5, 11.5, 13.5};
  // Each figure is the whole part of the length plus 2, as in 7.5 giving 9 and 13.5 giving 15. The
  // check on it is a lower bound, since a vector may reserve more than it was asked for.
  const std::size_t room[] = {9, 6, 8, 13, 15};
  // Row i lies at OriginY + (i + 1) * RowSpacing, so the first is 71 + 71 = 142 and the fifth 71 +
  // 5 * 71 = 426.
  const int rows[] = {142, 213, 284, 355, 426};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(b.ThreadLength[i], lengths[i]);
    EXPECT_EQ(b.CutPoints[i], (std::vector<double>{0, lengths[i]}));
    EXPECT_GE(b.CutPoints[i].capacity(), room[i]);
    EXPECT_EQ(b.RowY(i), rows[i]);
  }
  EXPECT_TRUE(b.CutPoints[5].empty());  // Edit7 and Edit8 are not read
}

// The expected spacings equal 500 / (count + 2) with the fraction dropped: 500 / 9 = 55.5 gives 55
// for seven threads, 500 / 3 = 166.7 gives 166 for one.
TEST(Configure, RowSpacingFollowsTheCount) {
  const struct {
    const char* count;
    int spacing;
  } cases[] = {{"7", 55}, {"1", 166}, {"4", 83}, {"3", 100}, {"2", 125}};
  for (const auto& c : cases) {
    EditTexts t = kDefaultTexts;
    t[0] = c.count;
    Board b;
    ASSERT_TRUE(Configure(b, ReaderOf(t)).accepted);
    EXPECT_EQ(b.RowSpacing, c.spacing) << c.count;
    EXPECT_EQ(b.OriginY, c.spacing);
  }
  EditTexts seven = kDefaultTexts;
  seven[0] = "7";
  Board b;
  Configure(b, ReaderOf(seven));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(b.RowY(i), 110 + 55 * i);
}

TEST(Configure, ScaleIsTheExtendedQuotientTruncated) {
  // 740 / 7.4 is just below 100 in extended precision; rounding it to a double first gives 100.
  const struct {
    const char* longest;
    // 14.8 and 29.6 are 7.4 doubled once and twice, so they meet the same rounding edge just below
    // 50 and 25 and must give 49 and 24.
    int unitPixels;
  } cases[] = {{"7.4", 99},   {"14.8", 49}, {"29.6", 24}, {"100", 7}, {"13.5", 54},
               {"0.5", 1480}, {"3.5", 211}, {"4.5", 164}, {"2", 370}};
  for (const auto& c : cases) {
    Board b;
    // With a count of 1 the empty boxes are never converted; a larger count would make them raise
    // a conversion error.
    ASSERT_TRUE(Configure(b, ReaderOf({"1", c.longest, "", "", "", "", "", ""})).accepted);
    EXPECT_EQ(b.UnitPixels, c.unitPixels) << c.longest;
  }
}

TEST(Configure, LongestIsTheFirstStrictlyGreatestLength) {
  Board b;
  ASSERT_TRUE(Configure(b, ReaderOf({"3", "2.5", "3.99", "2", "", "", "", ""})).accepted);
  // 740 / 3.99 is 185.5, cut to 185. Taking the first length would give 296, the last 370, and
  // 3.99 reduced to its whole part 246.
  EXPECT_EQ(b.UnitPixels, 185);
  EXPECT_EQ(b.RowSpacing, 100);
}

// Thread i's length comes from box i + 2, which is the number the messages name. The count is
// judged before any length is read, so -3 with empty boxes still gets the count message, and $1F
// is read as hexadecimal 31. Lengths are then judged in box order: -1 in Edit2 is reported
// although Edit3 holds 200. 1e400 and 1e-400 lie outside a double's range, yet are printed as
// typed, so the message must be built from the extended value.
TEST(Configure, RefusalsShowTheirMessageAndChangeNothing) {
  const struct {
    EditTexts texts;
    const char* message;
  } cases[] = {
      {{"0", "7.5", "", "", "", "", "", ""}, "糸の個数は１～７"},
      {{"8", "1", "1", "1", "1", "1", "1", "1"}, "糸の個数は１～７"},
      {{"-3", "", "", "", "", "", "", ""}, "糸の個数は１～７"},
      {{"$1F", "", "", "", "", "", "", ""}, "糸の個数は１～７"},
      {{"1", "100.5", "", "", "", "", "", ""}, "Edit2 の値100.5が大きすぎます。"},
      {{"5", "7.5", "4.5", "150", "11.5", "200", "", ""}, "Edit4 の値150が大きすぎます。"},
      {{"2", "1e20", "1", "", "", "", "", ""}, "Edit2 の値1E20が大きすぎます。"},
      {{"1", "1234567890123456789", "", "", "", "", "", ""},
       "Edit2 の値1.23456789012346E18が大きすぎます。"},
      {{"1", "1e400", "", "", "", "", "", ""}, "Edit2 の値1E400が大きすぎます。"},
      {{"2", "5", "0", "", "", "", "", ""}, "Edit3 の値0が小さすぎます。"},
      {{"2", "-1", "200", "", "", "", "", ""}, "Edit2 の値-1が小さすぎます。"},
      {{"1", "-0", "", "", "", "", "", ""}, "Edit2 の値0が小さすぎます。"},
      {{"1", "1e-400", "", "", "", "", "", ""}, "Edit2 の値1E-400が小さすぎます。"},
      // A scale beyond the pixel coordinates.
      {{"1", "1e-7", "", "", "", "", "", ""}, "Edit2 の値1E-7が小さすぎます。"},
  };
  for (const auto& c : cases) {
    Board b = RunningBoard();
    const Board before = b;
    const ConfigureOutcome outcome = Configure(b, ReaderOf(c.texts));
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(hardening::BoardDifference(before, b), "");
  }
}

// In the last case 1e-300 and 2e-7 would each be refused alone, but 3.5e-7 is the longest and 740
// / 3.5e-7 still fits. The second case puts the tiny length first, so the scale can be judged only
// once the longest of all is known.
TEST(Configure, EveryLengthThatCanBeDrawnIsAccepted) {
  // Only the longest length sets the scale: a tiny thread beside a normal one is simply dead.
  const struct {
    EditTexts texts;
    std::int32_t unitPixels;
  } cases[] = {
      {{"2", "50", "1e-7", "", "", "", "", ""}, 14},
      {{"2", "1e-7", "50", "", "", "", "", ""}, 14},
      {{"1", "3.5e-7", "", "", "", "", "", ""}, 2'114'285'714},
      {{"3", "1e-300", "2e-7", "3.5e-7", "", "", "", ""}, 2'114'285'714},
  };
  for (const auto& c : cases) {
    Board b;
    const ConfigureOutcome outcome = Configure(b, ReaderOf(c.texts));
    EXPECT_TRUE(outcome.accepted) << c.texts[1] << " " << outcome.message;
    EXPECT_EQ(b.UnitPixels, c.unitPixels) << c.texts[1];
  }
}

TEST(Configure, TooLargeIsFoundBeforeTheScaleIsChecked) {
  Board b = RunningBoard();
  const Board before = b;
  // A scale check made while still looking for the longest would stop at 1e-7 and blame Edit2.
  const ConfigureOutcome outcome = Configure(b, ReaderOf({"2", "1e-7", "150", "", "", "", "", ""}));
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.message, "Edit3 の値150が大きすぎます。");
  EXPECT_EQ(hardening::BoardDifference(before, b), "");
}

// The scale's drawing coordinates end at the reference bar's label, OriginX + UnitPixels + 20.
TEST(Configure, TheLongestLengthIsRefusedOnlyWhereItsScaleDoesNotFit32Bits) {
  // The largest length whose scale trunc(740 / L) exceeds 2^31 - 1 - 30 - 20, and the next double.
  double refused = 740.0 / 2147483598.0;
  while (Trunc(Extended(740) / refused) <= kMaxUnitPixels) refused = std::nextafter(refused, 0.0);
  // The division that gave the starting value may round to either side of the bound. The loop
  // before steps down to a refused length, and this one climbs while the next double is refused
  // too, which leaves the largest refused length.
  while (Trunc(Extended(740) / std::nextafter(refused, 1.0)) > kMaxUnitPixels)
    refused = std::nextafter(refused, 1.0);
  const double accepted = std::nextafter(refused, 1.0);
  ASSERT_EQ(kMaxUnitPixels, 2147483647 - 30 - 20);
  const auto text = [](double v) {
    char buffer[40];
    // Seventeen significant digits tell any two doubles apart; with fewer, the neighbouring
    // refused and accepted lengths could become the same text.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return std::string(buffer);
  };

  Board b = RunningBoard();
  const Board before = b;
  ConfigureOutcome outcome = Configure(b, ReaderOf({"2", "5", text(refused), "", "", "", "", ""}));
  EXPECT_TRUE(outcome.accepted) << "a tiny length beside 5 is fine: " << outcome.message;
  // The accepted SET just above rewrote the board, so it is put back before the refusal is
  // compared with it.
  b = before;
  // Edit3 is far smaller, but the message must name Edit2, the longest, because that one sets the
  // scale.
  outcome = Configure(b, ReaderOf({"2", text(refused), "1e-300", "", "", "", "", ""}));
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.message, "Edit2 の値" + FloatToStr(refused) + "が小さすぎます。");
  EXPECT_EQ(FloatToStr(refused), "3.44589360630823E-7");  // 740 / 2147483598
  EXPECT_EQ(hardening::BoardDifference(before, b), "");

  outcome = Configure(b, ReaderOf({"1", text(accepted), "", "", "", "", "", ""}));
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(b.UnitPixels, kMaxUnitPixels);
}

TEST(Configure, ConversionErrorsEscapeAndChangeNothing) {
  const struct {
    EditTexts texts;
    const char* message;
  } cases[] = {
      {{"abc", "", "", "", "", "", "", ""}, "'abc' は整数ではありません"},
      {{"", "", "", "", "", "", "", ""}, "'' は整数ではありません"},
      {{"3 ", "1", "1", "1", "", "", "", ""}, "'3 ' は整数ではありません"},
      {{"3.0", "1", "1", "1", "", "", "", ""}, "'3.0' は整数ではありません"},
      {{"99999999999", "", "", "", "", "", "", ""}, "'99999999999' は整数ではありません"},
      // Every length is read before any is checked: the bad text wins over the long thread.
      {{"2", "150", "abc", "", "", "", "", ""}, "'abc' は浮動小数点数ではありません"},
  };
  for (const auto& c : cases) {
    Board b = RunningBoard();
    const Board before = b;
    try {
      Configure(b, ReaderOf(c.texts));
      ADD_FAILURE() << "accepted " << c.texts[0];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The exception leaves Configure partway through its reading, so this holds only if nothing is
    // written to the board until every text has been converted.
    EXPECT_EQ(hardening::BoardDifference(before, b), "");
  }
}

TEST(Configure, BoxesBeyondTheCountAreNotRead) {
  Board b;
  // None of the last four texts would pass as a length, so reading even one box too many fails
  // here.
  EXPECT_TRUE(Configure(b, ReaderOf({"3", "1", "2", "3", "abc", "500", "", "x"})).accepted);
  // Blanks are treated differently by the two conversions: the count may have one in front but not
  // behind, as "3 " is an error, while a length may have one behind. 100 itself is still allowed
  // and gives the scale 740 / 100 = 7.
  EXPECT_TRUE(Configure(b, ReaderOf({" 3", "7.5 ", "100", "2", "", "", "", ""})).accepted);
  EXPECT_EQ(b.ThreadCount, 3);
  EXPECT_EQ(b.UnitPixels, 7);
}

TEST(Configure, RebuildsCutThreadsAndKeepsThreadsBeyondTheCount) {
  Board b = RunningBoard();
  // Thread index 4 falls outside the next SET's count of 2, so its cut at 1 can show whether that
  // SET touches it.
  b.InsertCutPoint(4, 0, 1);
  ASSERT_TRUE(Configure(b, ReaderOf({"2", "7.5", "4.5", "", "", "", "", ""})).accepted);
  EXPECT_EQ(b.CutPoints[0], (std::vector<double>{0, 7.5}));
  EXPECT_EQ(b.CutPoints[4], (std::vector<double>{0, 1, 13.5}));  // left as it was, never read
  EXPECT_TRUE(b.Playing);  // stopping the game is the caller's step
  EXPECT_EQ(b.Turn, 1);
  // Raising the count again brings index 4 back into play, and its old cut at 1 must not reappear.
  ASSERT_TRUE(Configure(b, ReaderOf(kDefaultTexts)).accepted);
  EXPECT_EQ(b.CutPoints[4], (std::vector<double>{0, 13.5}));
}

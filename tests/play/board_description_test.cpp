// The board in words: lengths with two decimals, whose turn, the cursor, and who cut where.
#include <gtest/gtest.h>

#include "board/PlayerCut.h"
#include "play/BoardDescription.h"
#include "runtime/Conversions.h"
#include "strategy/ComputerMove.h"
#include "support/TestBoards.h"

TEST(BoardDescription, TwoDecimals) {
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {Extended(13.5) / Extended(13), "1.04"},
      {4.25, "4.25"},
      {1, "1.00"},
      {0.875, "0.88"},  // a tie: to even
      {0.125, "0.12"},  // a tie: to even
      {100, "100.00"},
      {Extended(4) / Extended(1000), "0.00"},
      {Extended(0.005) - Extended(1e-18), "0.00"},
      {3.3977272727272725, "3.40"},
      {-Extended(2.5), "-2.50"},
      {Extended(1e20) * Extended(1e10), "1000000000000000000024696061952.00"}};  // 1e30 to 64 bits
  for (const auto& c : cases) EXPECT_EQ(TwoDecimals(c.value), c.text) << double(c.value);
}

// Lengths in words never say a piece that cannot be cut is 2 long, nor one that can is less.
TEST(BoardDescription, SpokenNumbersKeepTheSideOfTwo) {
  const Extended justBelowTwo = Extended(2) - Extended(1) / Extended(4611686018427387904.0);
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      // Two decimals would say 2.00: more decimals, as many as it takes.
      {1.999, "1.999"},
      {1.996, "1.996"},
      {1.995, "1.995"},  // 1.99500000000000010… in binary
      {1.9996, "1.9996"},
      {justBelowTwo, "1.9999999999999999998"},
      // Two decimals keep the side of 2: rounded to the nearest hundredth.
      {1.994, "1.99"},
      {2, "2.00"},
      {2.004, "2.00"},
      {Extended(13.5) / Extended(13), "1.04"},
      {100, "100.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpokenNumber(c.value), c.text) << double(c.value);
}

TEST(BoardDescription, AThreadJustShortOfTwoIsSaidToBeShortOfTwo) {
  Board b = ConfiguredBoard(TextsForLengths({7.5, 1.999}));
  KeyboardCursor cursor;
  cursor.Follow(b);
  const std::string text = DescribeBoard(b, Mode::TwoPeople, 0, cursor);
  EXPECT_NE(text.find("Thread 2: one piece of 1.999, which cannot be cut."), std::string::npos)
      << text;
}

// Spoken numbers are written with a point whatever the user's decimal separator: the words are
// English, and a speech engine reads "1,999" as one thousand nine hundred and ninety-nine. (The
// panel and the message boxes keep the user's separator.)
TEST(BoardDescription, SpokenNumbersUseAPointUnderACommaSeparator) {
  EXPECT_EQ(SpokenNumber(7.5), "7.50");
  EXPECT_EQ(SpokenNumber(1.999), "1.999");
  EXPECT_EQ(TwoDecimals(7.5), "7.50");
  EXPECT_EQ(CutAnnouncement(Mode::UserFirst, true, 1, 4, 13.5 / 13),
            "Computer cut thread 5 at 1.04");
  Board b = ConfiguredBoard(TextsForLengths({7.5}));
  KeyboardCursor cursor;
  cursor.Follow(b);
  EXPECT_EQ(DescribeBoard(b, Mode::UserFirst, 0, cursor),
            "Press PLAY to start. Cursor at thread 1, piece 1 of 1, 1.00 units from the left end; "
            "a cut here leaves 1.00 and 6.50. 1 thread. Thread 1: one piece of 7.50, which can be "
            "cut.");
  EXPECT_EQ(CursorPlace(b, cursor), "Thread 1, piece 1 of 1, at 1.00.");
  // The words take no separator; the messages and the panel are given the user's.
  Board comma = DefaultBoard();
  ASSERT_TRUE(Configure(comma, ReaderOf({"1", "7,5", "", "", "", "", "", ""}), ",").accepted);
  EXPECT_EQ(comma.ThreadLength[0], 7.5) << "the panel no longer reads the user's separator";
  EXPECT_EQ(CutAnnouncement(Mode::UserFirst, true, 1, 0, 7.5 / 2), "Computer cut thread 1 at 3.75");
}

TEST(BoardDescription, WhoCut) {
  EXPECT_EQ(CutAnnouncement(Mode::UserFirst, true, 1, 4, 13.5 / 13),
            "Computer cut thread 5 at 1.04");
  EXPECT_EQ(CutAnnouncement(Mode::UserFirst, false, 0, 3, 3.3977272727272725),
            "You cut thread 4 at 3.40");
  EXPECT_EQ(CutAnnouncement(Mode::UserSecond, false, 1, 0, 1), "You cut thread 1 at 1.00");
  // After a switch to 先手 in mid-game a press is still a person's.
  EXPECT_EQ(CutAnnouncement(Mode::UserFirst, false, 1, 0, 1), "You cut thread 1 at 1.00");
  EXPECT_EQ(CutAnnouncement(Mode::TwoPeople, false, 0, 0, 1), "First player cut thread 1 at 1.00");
  EXPECT_EQ(CutAnnouncement(Mode::TwoPeople, false, 1, 2, 6.5),
            "Second player cut thread 3 at 6.50");
}

TEST(BoardDescription, BeforeSetAfterSetAndDuringAGame) {
  KeyboardCursor cursor;
  EXPECT_EQ(DescribeBoard(Board{}, Mode::TwoPeople, 0, cursor),
            "No threads yet. Type the number of threads and their lengths, then press SET.");

  Board b = ConfiguredBoard(TextsForLengths({7.5, 4.5}));
  cursor.Follow(b);
  EXPECT_EQ(DescribeBoard(b, Mode::UserFirst, 0, cursor),
            "Press PLAY to start. Cursor at thread 1, piece 1 of 1, 1.00 units from the left end; "
            "a cut here leaves 1.00 and 6.50. 2 threads. Thread 1: one piece of 7.50, which can be "
            "cut. Thread 2: one piece of 4.50, which can be cut.");

  b.Playing = true;
  ASSERT_TRUE(ApplyPlayerCut(b, b.OriginX + b.UnitPixels / 5, b.RowY(1)));  // thread 2 at 1
  // Down: the place of thread 2 nearest to 1 is 1.875, which the snap grid of 1..4.5 reaches.
  cursor.Move(b, CursorMove::NextThread);
  EXPECT_EQ(DescribeBoard(b, Mode::UserFirst, 0, cursor),
            "Your turn. Cursor at thread 2, piece 2 of 2, 1.88 units from the left end; a cut "
            "here leaves 0.88 and 2.62. 2 threads. Thread 1: one piece of 7.50, which can be cut. "
            "Thread 2: 2 pieces, 1.00 and 3.50; piece 2 can be cut.");
  const std::string turns[][2] = {{"Your turn.", "The computer's turn."},
                                  {"The computer's turn.", "Your turn."},
                                  {"The first player's turn.", "The second player's turn."}};
  const Mode modes[] = {Mode::UserFirst, Mode::UserSecond, Mode::TwoPeople};
  for (int m = 0; m < 3; ++m)
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(DescribeBoard(b, modes[m], side, cursor).rfind(turns[m][side], 0), 0u)
          << m << " " << side;
}

TEST(BoardDescription, AFinishedBoard) {
  // Lengths 3.5 and 1.5: after the cut at 1.75 nothing can be cut.
  Board b = BoardWithCuts({3.5, 1.5}, {{0, 1.75}});
  KeyboardCursor cursor;
  cursor.Follow(b);
  EXPECT_EQ(DescribeBoard(b, Mode::TwoPeople, 1, cursor),
            "The game is over: no piece can be cut. Cursor at thread 1, where nothing can be cut. "
            "2 threads. Thread 1: 2 pieces, 1.75 and 1.75; none can be cut. Thread 2: one piece of "
            "1.50, which cannot be cut.");
}

TEST(BoardDescription, PiecesThatCanBeCutAreNamed) {
  // 11.5 cut at 1 and at 10.5 by the end rule.
  Board b = BoardWithCuts({11.5}, {{0, 0.5}, {0, 11}});
  ASSERT_EQ(b.CutPoints[0], (std::vector<double>{0, 1, 10.5, 11.5}));
  KeyboardCursor cursor;
  cursor.Follow(b);
  const std::string text = DescribeBoard(b, Mode::TwoPeople, 0, cursor);
  EXPECT_NE(text.find("Thread 1: 3 pieces, 1.00, 9.50 and 1.00; piece 2 can be cut."),
            std::string::npos)
      << text;
  Board two = BoardWithCuts({11.5}, {{0, 5.75}});
  cursor.Follow(two);
  const std::string all = DescribeBoard(two, Mode::TwoPeople, 0, cursor);
  EXPECT_NE(all.find("Thread 1: 2 pieces, 5.75 and 5.75; all can be cut."), std::string::npos)
      << all;
}

// The board drawing, call by call and pixel coordinate by coordinate.
#include <gtest/gtest.h>

#include <array>

#include "draw/DrawBoard.h"
#include "strategy/Nim.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

namespace {

using Kind = CanvasCall::Kind;

// A stroke from a MoveTo to the LineTo after it, with the pen of that moment.
struct Stroke {
  int x0, y0, x1, y1, width;
  TColor color;
  // Equality covers direction as well as place, width and colour: the same segment drawn from its
  // other end counts as a different stroke.
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

std::vector<Stroke> Strokes(const std::vector<CanvasCall>& calls) {
  std::vector<Stroke> strokes;
  // The pen is taken to start at width 1, black, at 0,0, so strokes drawn before any pen call
  // still get definite values.
  int width = 1, x = 0, y = 0;
  TColor color = clBlack;
  for (const CanvasCall& c : calls) {
    if (c.kind == Kind::PenWidth) width = c.a;
    if (c.kind == Kind::PenColor) color = c.color;
    if (c.kind == Kind::MoveTo) x = c.a, y = c.b;
    if (c.kind == Kind::LineTo) {
      strokes.push_back({x, y, c.a, c.b, width, color});
      // LineTo also moves the pen, so a second LineTo without a MoveTo starts where the first one
      // ended.
      x = c.a, y = c.b;
    }
  }
  return strokes;
}

// The x of every tick mark on the row at y: thin black vertical strokes of 20 pixels.
std::vector<int> TicksOnRow(const std::vector<CanvasCall>& calls, int y) {
  std::vector<int> xs;
  // Width and colour keep out the crosses, which are 5 wide and blue. The result keeps drawing
  // order, so the expected lists check left to right drawing too.
  for (const Stroke& s : Strokes(calls))
    if (s.width == 1 && s.color == clBlack && s.x0 == s.x1 && s.y0 == y - 10 && s.y1 == y + 10)
      xs.push_back(s.x0);
  return xs;
}

// The end x of the thread line on the row at y.
int LineEnd(const std::vector<CanvasCall>& calls, int y) {
  // Width 1 skips the red bar, and x 30 is the left end shared by the threads of a configured
  // board.
  for (const Stroke& s : Strokes(calls))
    if (s.width == 1 && s.y0 == y && s.y1 == y && s.x0 == 30) return s.x1;
  // No drawn end is negative here, so -1 can stand for a missing thread line.
  return -1;
}

std::vector<CanvasCall> Draw(const Board& b) {
  // A new canvas for each drawing makes index 0 the first call of DrawBoard, which the tests that
  // index into the calls rely on.
  RecordingCanvas canvas;
  DrawBoard(b, canvas);
  return canvas.calls;
}

// The upper bound is included when a step lands on it: Every(37, 7, 723) gives 99 values, the last
// being 723.
std::vector<int> Every(int from, int step, int to) {
  std::vector<int> xs;
  for (int x = from; x <= to; x += step) xs.push_back(x);
  return xs;
}

}  // namespace

TEST(DrawBoard, DefaultBoard) {
  const auto calls = Draw(DefaultBoard());
  // Background, then the bar with width before colour, its label, and the pen back to 1, black.
  const std::vector<CanvasCall> opening = {
      {Kind::Rectangle, 0, 0, 900, 500},
      {Kind::PenWidth, 5},
      {Kind::PenColor, 0, 0, 0, 0, clRed},
      {Kind::MoveTo, 30, 71},
      {Kind::LineTo, 84, 71},
      {Kind::TextOut, 104, 66, 0, 0, {}, "基準線"},
      {Kind::PenWidth, 1},
      {Kind::PenColor, 0, 0, 0, 0, clBlack},
      {Kind::MoveTo, 30, 142},
      {Kind::LineTo, 435, 142},
  };
  // Must stop the test here: the next line steps opening.size() calls into the vector and would
  // run past the end of a shorter one.
  ASSERT_GT(calls.size(), opening.size());
  EXPECT_EQ(std::vector<CanvasCall>(calls.begin(), calls.begin() + opening.size()), opening);

  const int rows[] = {142, 213, 284, 355, 426};
  // Each end is 30 + 54 * length, so the 11.5 thread ends at 30 + 621 = 651.
  const int ends[] = {435, 273, 381, 651, 759};
  // A piece is split into as many equal shares as it has whole units, with a tick at each inner
  // bound, cut down to a whole pixel. For 7.5 that is 7 shares of 57.857 pixels: the first tick
  // falls at 87.857, drawn at 87, and there are 6 ticks.
  const std::vector<int> ticks[] = {
      {87, 145, 203, 261, 319, 377},
      {90, 151, 212},
      {88, 146, 205, 263, 322},  // 146 and 263: the double share 6.5/6 lies just below 13/12
      {86, 142, 199, 255, 312, 368, 425, 481, 538, 594},
      {86, 142, 198, 254, 310, 366, 422, 478, 534, 590, 646, 702},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LineEnd(calls, rows[i]), ends[i]) << "thread " << i;
    EXPECT_EQ(TicksOnRow(calls, rows[i]), ticks[i]) << "thread " << i;
  }
  for (const Stroke& s : Strokes(calls)) EXPECT_NE(s.color, clBlue);  // no crosses yet

  // The nim row comes last, at y 470. The adjacent literals join into one text: two leading
  // spaces, then groups of twelve digits set two spaces apart.
  EXPECT_EQ(calls.back(), (CanvasCall{Kind::TextOut,
                                      30,
                                      470,
                                      0,
                                      0,
                                      {},
                                      "  012314321426  412714321467  412854721867  412314721827  "
                                      "412814721427  412814721867  412814721827  412814721827  "
                                      "412814721827"}));
}

TEST(DrawBoard, ACutGetsABlueCrossAndSplitsTheTicks) {
  Board b = DefaultBoard();
  // The point is three shares of 7.5 / 7, so the cross centres on 30 + 173.57, drawn at 203, where
  // the uncut thread had its third tick.
  b.InsertCutPoint(0, 0, 3.2142857142857144);
  const auto calls = Draw(b);
  // The thread line, then the cross (pen switched for it and back), then the ticks.
  const std::vector<CanvasCall> thread1 = {
      {Kind::MoveTo, 30, 142},  {Kind::LineTo, 435, 142},
      {Kind::PenWidth, 5},      {Kind::PenColor, 0, 0, 0, 0, clBlue},
      {Kind::MoveTo, 193, 132}, {Kind::LineTo, 213, 152},
      {Kind::MoveTo, 213, 132}, {Kind::LineTo, 193, 152},
      {Kind::PenWidth, 1},      {Kind::PenColor, 0, 0, 0, 0, clBlack},
      {Kind::MoveTo, 87, 132},
  };
  // The first 8 calls are the background, the bar with its label and the pen reset; the first
  // thread starts at index 8.
  EXPECT_EQ(std::vector<CanvasCall>(calls.begin() + 8, calls.begin() + 8 + thread1.size()),
            thread1);
  // The pieces get 3 and 4 shares of the same size as before, so the other ticks stay put and only
  // 203 goes.
  EXPECT_EQ(TicksOnRow(calls, 142), (std::vector<int>{87, 145, 261, 319, 377}));
}

TEST(DrawBoard, TickMarksAndScalesOfSmallBoards) {
  {
    // The longest thread sets the scale: 740 / 2 = 370 pixels a unit. A length of 1.999 has one
    // whole unit, hence one share and no tick.
    const auto calls = Draw(ConfiguredBoard({"2", "2", "1.999", "", "", "", "", ""}));
    EXPECT_EQ(Strokes(calls)[0], (Stroke{30, 125, 400, 125, 5, clRed}));
    EXPECT_EQ(calls[5], (CanvasCall{Kind::TextOut, 420, 120, 0, 0, {}, "基準線"}));
    EXPECT_EQ(LineEnd(calls, 250), 770);
    EXPECT_EQ(TicksOnRow(calls, 250), std::vector<int>{400});
    EXPECT_EQ(LineEnd(calls, 375), 769);
    EXPECT_TRUE(TicksOnRow(calls, 375).empty());
  }
  {
    // 740 / 3.99 is cut down to 185 pixels a unit. The 3.99 thread has 3 shares of 1.33 units, so
    // its ticks fall at 276.05 and 522.1.
    const auto calls = Draw(ConfiguredBoard({"3", "2.5", "3.99", "2", "", "", "", ""}));
    EXPECT_EQ(TicksOnRow(calls, 200), std::vector<int>{261});
    EXPECT_EQ(TicksOnRow(calls, 300), (std::vector<int>{276, 522}));
    EXPECT_EQ(TicksOnRow(calls, 400), std::vector<int>{215});
  }
  {
    // Cutting 7.4 down to 7 pixels a unit makes the thread end at 730, short of 770.
    const auto calls = Draw(ConfiguredBoard({"1", "100", "", "", "", "", "", ""}));
    EXPECT_EQ(Strokes(calls)[0], (Stroke{30, 166, 37, 166, 5, clRed}));
    EXPECT_EQ(calls[5], (CanvasCall{Kind::TextOut, 57, 161, 0, 0, {}, "基準線"}));
    EXPECT_EQ(LineEnd(calls, 332), 730);
    EXPECT_EQ(TicksOnRow(calls, 332), Every(37, 7, 723));
  }
  {
    // With a thread shorter than a unit, the one-unit bar is longer than the thread: 1480 pixels,
    // running past the 900 pixel background together with its label.
    const auto calls = Draw(ConfiguredBoard({"1", "0.5", "", "", "", "", "", ""}));
    EXPECT_EQ(Strokes(calls)[0], (Stroke{30, 166, 1510, 166, 5, clRed}));
    EXPECT_EQ(calls[5], (CanvasCall{Kind::TextOut, 1530, 161, 0, 0, {}, "基準線"}));
    EXPECT_EQ(LineEnd(calls, 332), 770);
  }
}

TEST(DrawBoard, SevenThreads) {
  const auto calls =
      Draw(ConfiguredBoard({"7", "7.5", "4.5", "6.5", "11.5", "13.5", "9.5", "5.5"}));
  EXPECT_EQ(Strokes(calls)[0].y0, 55);
  for (int i = 0; i < 7; ++i) EXPECT_NE(LineEnd(calls, 110 + 55 * i), -1) << i;
  int lowest = 0;
  for (const Stroke& s : Strokes(calls)) lowest = std::max({lowest, s.y0, s.y1});
  // The last row lies at 110 + 55 * 6 = 440, and its ticks reach 10 pixels further down.
  EXPECT_EQ(lowest, 450);  // above the nim row at 470
}

TEST(DrawBoard, BeforeTheFirstSet) {
  Board b;
  b.NimTable = BuildNimTable();
  const auto calls = Draw(b);
  // Background, five calls for the bar and label, two for the pen reset and one for the nim row:
  // no thread adds a call.
  ASSERT_EQ(calls.size(), 9u);
  // Origin and scale are still zero, so the bar shrinks to a point and its label keeps only its
  // offsets, 20 right and 5 up.
  EXPECT_EQ(calls[3], (CanvasCall{Kind::MoveTo, 0, 0}));
  EXPECT_EQ(calls[4], (CanvasCall{Kind::LineTo, 0, 0}));
  EXPECT_EQ(calls[5], (CanvasCall{Kind::TextOut, 20, -5, 0, 0, {}, "基準線"}));
  EXPECT_EQ(calls[8].kind, Kind::TextOut);
  EXPECT_EQ(calls[8].b, 470);
}

TEST(DrawBoard, RepeatedPointsGetTwoCrossesAndNoTicksBetween) {
  Board b = ConfiguredBoard({"1", "4", "", "", "", "", "", ""});  // 185 pixels a unit, row at 332
  // Set directly to get a piece of zero length between two equal points.
  b.CutPoints[0] = {0, 2, 2, 4};
  const auto calls = Draw(b);
  std::vector<Stroke> crosses;
  for (const Stroke& s : Strokes(calls))
    if (s.color == clBlue) crosses.push_back(s);
  ASSERT_EQ(crosses.size(), 4u);
  // Each cross is two strokes, so equal crosses match at a distance of two.
  EXPECT_EQ(crosses[0], crosses[2]);
  EXPECT_EQ(crosses[1], crosses[3]);
  EXPECT_EQ(TicksOnRow(calls, 332), (std::vector<int>{215, 585}));  // one per 2-unit piece
}

TEST(DrawBoard, LeavesThePenAtWidthOneBlackAndNeverTouchesTheBrush) {
  Board b = DefaultBoard();
  b.InsertCutPoint(2, 0, 3);
  const auto calls = Draw(b);
  // Both start values differ from the expected ones, so the checks fail if the drawing never sets
  // the pen.
  int width = 0;
  TColor color = clWhite;
  for (const CanvasCall& c : calls) {
    EXPECT_NE(c.kind, Kind::BrushColor);
    if (c.kind == Kind::PenWidth) width = c.a;
    if (c.kind == Kind::PenColor) color = c.color;
  }
  EXPECT_EQ(width, 1);
  EXPECT_EQ(color, clBlack);
}

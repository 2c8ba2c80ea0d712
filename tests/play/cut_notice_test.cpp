// What the game's handlers return: every cut with the side that moves next (the one whose turn it
// is once the event is over), and the drawings, cuts, hints and messages in the order a player
// sees them.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "play/Game.h"
#include "support/TestBoards.h"

namespace {

std::vector<CutMade> CutsOf(const GameOutcome& outcome) {
  std::vector<CutMade> cuts;
  for (const Happening& h : outcome)
    if (const auto* cut = std::get_if<CutMade>(&h)) cuts.push_back(*cut);
  return cuts;
}

// The outcome as letters: D a drawing (w white, y yellow), P a player's cut, C the computer's,
// H a hint, M a message.
std::string Shape(const GameOutcome& outcome) {
  std::string shape;
  for (const Happening& h : outcome) {
    if (const auto* d = std::get_if<BoardDrawing>(&h))
      shape += d->background == clYellow ? "Dy" : d->background == clWhite ? "Dw" : "D?";
    else if (const auto* c = std::get_if<CutMade>(&h))
      shape += c->byComputer ? "C" : "P";
    else if (std::holds_alternative<HintChanged>(h))
      shape += "H";
    else
      shape += "M";
  }
  return shape;
}

}  // namespace

TEST(CutNotice, NamesTheSideThatMovesNext) {
  struct Case {
    Mode mode;
    std::vector<bool> byComputer;  // the notices of one press on thread 4, in order
  };
  for (const Case& c : {Case{Mode::TwoPeople, {false}}, Case{Mode::UserFirst, {false, true}},
                        Case{Mode::UserSecond, {false, true}}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Game game;
    game.Button2Click({kDefaultTexts, "."});
    game.Button1Click(c.mode);
    const int turnAtPlay = game.board().Turn;
    const Board& b = game.board();
    const GameOutcome outcome = game.FormMouseDown(PressX(b, 3.5), PressY(b, 3), c.mode);
    const std::vector<CutMade> cuts = CutsOf(outcome);
    ASSERT_EQ(cuts.size(), c.byComputer.size());
    int cutter = turnAtPlay;
    for (std::size_t k = 0; k < c.byComputer.size(); ++k) {
      EXPECT_EQ(cuts[k].byComputer, c.byComputer[k]) << k;
      EXPECT_EQ(cuts[k].sideToMove, 1 - cutter) << k;
      cutter = 1 - cutter;
    }
    EXPECT_EQ(Shape(outcome).find('M'), std::string::npos);
    // Once the press is over, the side the last notice named is the one to move.
    EXPECT_EQ(b.Turn, cuts.back().sideToMove);
  }
}

// Each drawing holds the board as it stood then: the player's cut is drawn before the computer
// answers, and a game's end comes last, after the board that ends it.
TEST(GameOutcome, HappeningsComeInTheOrderAPlayerSeesThem) {
  struct Case {
    const char* what;
    std::vector<double> lengths;
    Mode mode;
    double press;  // on thread 1; 0: PLAY only
    const char* shape;
  };
  const Case cases[] = {
      {"PLAY, the user first", {7.5}, Mode::UserFirst, 0, "DyHH"},
      {"PLAY, the computer first", {7.5, 4.5}, Mode::UserSecond, 0, "DyHDyCH"},
      {"PLAY, the computer's opening cut ends the game", {2.5}, Mode::UserSecond, 0, "DyHDyCM"},
      {"a press, the computer answers", {7.5, 4.5}, Mode::UserFirst, 3.5, "DyPDyCH"},
      {"a press, two people", {7.5, 4.5}, Mode::TwoPeople, 3.5, "DyPH"},
      {"a press that ends the game", {3}, Mode::UserFirst, 1.5, "DyPM"},
      {"a press left of the thread cuts nothing", {7.5}, Mode::UserFirst, -2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    ASSERT_EQ(Shape(game.Button2Click({TextsForLengths(c.lengths), "."})), "Dw");
    GameOutcome outcome = game.Button1Click(c.mode);
    if (c.press != 0) {
      const Board before = game.board();
      outcome = game.FormMouseDown(PressX(before, c.press), PressY(before, 0), c.mode);
      const std::vector<CutMade> cuts = CutsOf(outcome);
      if (!cuts.empty()) {
        // The first drawing is the board after the player's cut alone.
        const Board& drawn = std::get<BoardDrawing>(outcome.front()).board;
        EXPECT_EQ(drawn.CutPoints[0].size(), before.CutPoints[0].size() + 1);
        EXPECT_EQ(drawn.Turn, before.Turn);
      }
    }
    EXPECT_EQ(Shape(outcome), c.shape);
  }
}

// SET reads its lengths with the separator it is given, and writes it in its messages.
TEST(GameOutcome, SetUsesTheSeparatorItIsGiven) {
  Game game;
  GameOutcome outcome = game.Button2Click({TextsForLengths({150.5}), "."});
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(std::get<MessageShown>(outcome[0]).text, "Edit2 の値150.5が大きすぎます。");
  EditTexts comma = kDefaultTexts;
  comma[0] = "1";
  comma[1] = "150,5";
  outcome = game.Button2Click({comma, ","});
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(std::get<MessageShown>(outcome[0]).text, "Edit2 の値150,5が大きすぎます。");
  comma[1] = "7,5";
  EXPECT_EQ(Shape(game.Button2Click({comma, ","})), "Dw");
  EXPECT_EQ(game.board().ThreadLength[0], 7.5);
}

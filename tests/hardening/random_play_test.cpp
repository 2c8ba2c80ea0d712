// random_play_test.cpp — long seeded runs of random user actions against the game core, with the
// board's invariants checked after every action, and computer-against-computer games to the end.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"
#include "support/BoardInvariants.h"
#include "support/GameSteps.h"
#include "support/TestBoards.h"

namespace hardening {
namespace {

using Rng = std::mt19937_64;

int Uniform(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
double Real(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}
bool Chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

template <typename T>
const T& Pick(Rng& rng, const std::vector<T>& options) {
  return options[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(options.size()) - 1))];
}

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// A length text that SET must accept: whole and half units, arbitrary reals, short threads, the
// longest allowed, written in the notations the edit boxes take.
std::string ValidLength(Rng& rng) {
  switch (Uniform(rng, 0, 7)) {
    case 0:
      return std::to_string(Uniform(rng, 1, 100));
    case 1:
      return Format("%.1f", Uniform(rng, 2, 99) + 0.5);
    case 2:
      return Format("%.17g", Real(rng, 0.5, 100));
    case 3:
      return Format("%.6g", Real(rng, 0.001, 2.5));
    case 4:
      return "100";
    case 5:
      return " " + Format("%.3f", Real(rng, 1, 30)) + " ";
    case 6:
      return Format("%.4E", Real(rng, 1, 99));
    default:
      return Format("%.2f", Real(rng, 2, 20));
  }
}

std::string Junk(Rng& rng) {
  return Pick<std::string>(rng, {"", "abc", "500", "-1", "1e", "$", "1..2", "0", "\xff\xfe"});
}

Step RandomSet(Rng& rng) {
  Step step;
  step.kind = Step::Kind::Set;
  const int count = Uniform(rng, 1, 7);
  step.edits[0] = Chance(rng, 0.2) ? "  " + std::to_string(count) : std::to_string(count);
  for (int e = 1; e < 8; ++e) step.edits[e] = e <= count ? ValidLength(rng) : Junk(rng);
  step.accepted = true;
  // A tiny length beside drawable ones is accepted: only the longest length sets the scale.
  if (count > 1 && Chance(rng, 0.1))
    step.edits[Uniform(rng, 1, count)] = Pick<std::string>(rng, {"1E-300", "0.0000001"});
  if (Chance(rng, 0.3)) {
    // One fault of each kind that SET must refuse without touching the board.
    const int thread = Uniform(rng, 1, count);
    switch (Uniform(rng, 0, 4)) {
      case 0:  // count out of range or not a whole number
        step.edits[0] = Pick<std::string>(
            rng, {"0", "8", "-1", "2147483648", "abc", "", "3 ", "3.0", "$", "99999999999"});
        break;
      case 1:  // a length that is not a number
        step.edits[thread] =
            Pick<std::string>(rng, {"abc", "", "1e", "1..2", "1,5", "--1", "1E5000", ".", "7.5x"});
        break;
      case 2:  // too long
        step.edits[thread] =
            Pick<std::string>(rng, {"100.5", "1E400", "150", "100.00000000001", "1E20"});
        break;
      case 3:  // too short to draw: zero, negative, or a longest length whose scale is beyond
               // the pixel range
        if (Chance(rng, 0.5)) {
          step.edits[thread] = Pick<std::string>(rng, {"0", "-3", "-0", "1E-400", "-100"});
        } else {
          const std::string tiny = Pick<std::string>(rng, {"1E-300", "0.0000001", "3.4E-7"});
          for (int e = 1; e <= count; ++e) step.edits[e] = tiny;
        }
        break;
      default:  // a bad text after a length that is too long: reading comes first
        step.edits[thread] = "150";
        if (thread < count) step.edits[thread + 1] = "abc";
        break;
    }
    step.accepted = false;
  }
  return step;
}

// A press: mostly on a row at or near the pieces, sometimes on an existing cut point, sometimes
// anywhere in the window, and sometimes far outside it.
Step RandomPress(Rng& rng, const Board& board) {
  Step step;
  step.kind = Step::Kind::Press;
  const int kind = Uniform(rng, 0, 9);
  if (board.ThreadCount > 0 && kind < 6) {
    const int i = Uniform(rng, 0, board.ThreadCount - 1);
    const int half = board.RowSpacing / 2;
    step.y = board.RowY(i) + Uniform(rng, -half, half);
    const std::vector<double>& p = board.CutPoints[i];
    const double where = kind == 0 ? Pick(rng, p) : Real(rng, -0.5, board.ThreadLength[i] + 0.5);
    const int jitter = Uniform(rng, -1, 1) * (kind == 1);
    const Extended x = board.OriginX + static_cast<Extended>(board.UnitPixels) * where + jitter;
    step.x = Trunc(x);  // saturates at the 32-bit range
  } else if (kind < 9) {
    step.x = Uniform(rng, -20, 920);
    step.y = Uniform(rng, -20, 520);
  } else {
    const std::vector<int> far = {INT_MIN, INT_MIN + 1, -1000000,    -1,
                                  0,       1000000,     INT_MAX - 1, INT_MAX};
    step.x = Chance(rng, 0.5) ? Pick(rng, far) : Uniform(rng, 0, 900);
    step.y = Chance(rng, 0.5) ? Pick(rng, far) : Uniform(rng, 0, 500);
  }
  return step;
}

Step RandomStep(Rng& rng, const Board& board) {
  const int roll = Uniform(rng, 0, 99);
  Step step;
  if (roll < 5) return RandomSet(rng);
  if (roll < 9) {
    step.kind = Step::Kind::Play;
    step.mode = static_cast<Mode>(Uniform(rng, 1, 3));
  } else if (roll < 13) {
    step.kind = Step::Kind::Mode;
    step.mode = static_cast<Mode>(Uniform(rng, 1, 3));
  } else if (roll < 15) {
    step.kind = Step::Kind::Paint;
  } else {
    return RandomPress(rng, board);
  }
  return step;
}

// Many boards, each set up, played (in all three modes, with mode switches, restarts and
// rejected SETs between the presses) and checked after every single action.
TEST(RandomPlay, EveryActionKeepsTheBoardValid) {
  constexpr long kEvents = 150'000;
  constexpr int kBoards = 1'500;
  long events = 0, cuts = 0, ended = 0, accepted = 0, rejected = 0;
  for (int b = 0; b < kBoards; ++b) {
    Rng rng(0x5eed0000u + static_cast<unsigned>(b));
    GameDriver driver;
    Step first = RandomSet(rng);
    first.accepted.reset();
    std::string fault = driver.Run(first);
    const long perBoard = kEvents / kBoards;
    for (long e = 1; e < perBoard && fault.empty(); ++e) {
      Step step = RandomStep(rng, driver.board());
      // Keep most boards in play: a PLAY soon after every SET.
      if (!driver.board().Playing && Chance(rng, 0.5)) {
        step = Step{};
        step.kind = Step::Kind::Play;
        step.mode = static_cast<Mode>(Uniform(rng, 1, 3));
      }
      fault = driver.Run(step);
    }
    ASSERT_EQ(fault, "") << "board seed " << b << ", action " << driver.steps;
    events += driver.steps;
    cuts += driver.cuts;
    ended += driver.gamesEnded;
    accepted += driver.setsAccepted;
    rejected += driver.setsRejected;
  }
  std::cout << "[ random play ] " << events << " actions on " << kBoards << " boards: " << cuts
            << " cuts, " << ended << " games ended, " << accepted << " SETs accepted, " << rejected
            << " rejected\n";
  RecordProperty("events", std::to_string(events));
  EXPECT_GE(events, 100'000);
  // The run must reach what it is meant to exercise, not just idle.
  EXPECT_GT(cuts, events / 4);
  EXPECT_GT(ended, kBoards / 4);
  EXPECT_GT(rejected, kBoards / 10);
}

// The computer playing both sides always finishes, each of its cuts takes at least one pin, so
// a game lasts at most as many cuts as the board had pins; also from positions the player's
// presses left.
TEST(RandomPlay, ComputerAgainstComputerEndsWithinThePins) {
  long games = 0, moves = 0;
  for (int g = 0; g < 3'000; ++g) {
    Rng rng(0xc0c0u + static_cast<unsigned>(g));
    Step set = RandomSet(rng);
    if (!*set.accepted) continue;
    Board board = ConfiguredBoard(set.edits);
    const int presses = Uniform(rng, 0, 6);
    for (int k = 0; k < presses; ++k) {
      const Step press = RandomPress(rng, board);
      ApplyPlayerCut(board, press.x, press.y);
    }
    ASSERT_EQ(BoardViolation(board), "") << "game " << g;
    const long pins = TotalPins(board);
    long made = 0;
    while (!IsGameOver(board)) {
      const long pinsBefore = TotalPins(board);
      const std::size_t pointsBefore = TotalPoints(board);
      ApplyComputerMove(board);
      ++made;
      ASSERT_EQ(BoardViolation(board), "") << "game " << g << ", move " << made;
      ASSERT_EQ(TotalPoints(board), pointsBefore + 1) << "game " << g << ", move " << made;
      ASSERT_LT(TotalPins(board), pinsBefore) << "game " << g << ", move " << made;
      ASSERT_LE(made, pins) << "game " << g;
    }
    // On a finished board the computer has nothing to cut and changes nothing.
    const Board finished = board;
    ApplyComputerMove(board);
    ASSERT_EQ(BoardDifference(finished, board), "") << "game " << g;
    ++games;
    moves += made;
  }
  std::cout << "[ computer vs computer ] " << games << " games, " << moves << " cuts\n";
  EXPECT_GT(games, 1'500);
}

// SET refuses these on any board, in any state, and must leave it exactly as it was.
TEST(RandomPlay, RejectedSetLeavesTheBoardAsItWas) {
  struct Case {
    const char* what;
    std::array<std::string, 8> edits;
    bool conversionError;
  };
  const std::vector<Case> cases = {
      {"count 0", {"0", "5", "5", "5", "5", "5", "5", "5"}, false},
      {"count 8", {"8", "5", "5", "5", "5", "5", "5", "5"}, false},
      {"count too big for an integer", {"2147483648", "5", "5", "5", "5", "5", "5", "5"}, true},
      {"count with a trailing blank", {"3 ", "5", "5", "5", "5", "5", "5", "5"}, true},
      {"empty count", {"", "5", "5", "5", "5", "5", "5", "5"}, true},
      {"length not a number", {"3", "5", "abc", "5", "", "", "", ""}, true},
      {"length beyond the extended range", {"2", "1E5000", "5", "", "", "", "", ""}, true},
      {"too long", {"3", "5", "5", "100.5", "", "", "", ""}, false},
      {"too long for a double", {"1", "1E400", "", "", "", "", "", ""}, false},
      {"zero", {"2", "0", "5", "", "", "", "", ""}, false},
      {"negative", {"2", "5", "-7.5", "", "", "", "", ""}, false},
      {"too small to scale", {"1", "0.0000001", "", "", "", "", "", ""}, false},
      {"below the double range", {"1", "1E-400", "", "", "", "", "", ""}, false},
      {"bad text after a long one", {"2", "150", "x", "", "", "", "", ""}, true},
  };
  for (int seed = 0; seed < 60; ++seed) {
    Rng rng(0xbad5e7u + static_cast<unsigned>(seed));
    GameDriver driver;
    // Bring the board to some state first: never set, set, or part-way through a game.
    const int actions = seed % 3 == 0 ? 0 : Uniform(rng, 1, 80);
    for (int a = 0; a < actions; ++a) ASSERT_EQ(driver.Run(RandomStep(rng, driver.board())), "");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const Board before = driver.board();
      const std::size_t messages = driver.window.messages.size();
      driver.window.edits = c.edits;
      driver.window.canvas.calls.clear();
      bool threw = false;
      try {
        driver.window.Take(driver.game.Button2Click({driver.window.edits, driver.separator}));
      } catch (const EConvertError&) {
        threw = true;
      }
      EXPECT_EQ(threw, c.conversionError);
      EXPECT_EQ(driver.window.messages.size() - messages, c.conversionError ? 0u : 1u);
      EXPECT_EQ(BoardDifference(before, driver.board()), "");
      EXPECT_TRUE(driver.window.canvas.calls.empty());
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace hardening

// GameSteps.h — drives the game core one user action at a time through a fake window, and checks
// after each action what that action may and may not have done, besides the board's invariants,
// and its results (cut points, drawings, SET's messages) against RulesModel.h. Shared by the
// random-play tests and the game fuzz target: no test framework here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "play/Game.h"
#include "runtime/Exceptions.h"
#include "strategy/Nim.h"
#include "support/BoardInvariants.h"
#include "support/OutcomeRecorder.h"
#include "support/RulesModel.h"
#include "support/TestBoards.h"

namespace hardening {

struct Step {
  enum class Kind { Set, Play, Press, Mode, Paint };
  Kind kind = Kind::Paint;
  std::array<std::string, 8> edits{};  // Set: Edit1 .. Edit8
  std::optional<bool> accepted;        // Set: what the caller knows the outcome must be
  Mode mode = Mode::TwoPeople;         // Play, Mode: the radio button checked before the action
  int x = 0, y = 0;                    // Press
};

// The box that ends a game, by the mode checked at the end and the side that made the last cut
// (Turn 0: the first player, 1: the second).
struct EndOfGame {
  Mode mode;
  int lastCutter;
  const char* message;
};
inline constexpr EndOfGame kEndsOfGames[] = {
    {Mode::UserFirst, 0, "Congratulation!! You win!!"},
    {Mode::UserFirst, 1, "Computer win!!"},
    {Mode::UserSecond, 0, "Computer win!!"},
    {Mode::UserSecond, 1, "Congratulation!! You win!!"},
    {Mode::TwoPeople, 0, "Congratulation!! 先手 win!!"},
    {Mode::TwoPeople, 1, "Congratulation!! 後手 win!!"},
};

inline std::string EndMessage(Mode mode, int lastCutter) {
  for (const EndOfGame& end : kEndsOfGames)
    if (end.mode == mode && end.lastCutter == lastCutter) return end.message;
  return "(no end of game for this mode and side)";
}

class GameDriver {
 public:
  GameDriver() = default;

  // Runs one action and returns the first thing that went wrong, or "".
  std::string Run(const Step& step) {
    const Board before = game.board();
    const std::size_t messagesBefore = window.messages.size();
    window.canvas.calls.clear();
    window.shown = 0;
    drawn_.clear();
    std::string fault;
    switch (step.kind) {
      case Step::Kind::Set:
        fault = RunSet(step, before);
        break;
      case Step::Kind::Play:
        fault = RunPlay(step, before, messagesBefore);
        break;
      case Step::Kind::Press:
        fault = RunPress(step, before, messagesBefore);
        break;
      case Step::Kind::Mode:
        window.mode = step.mode;
        fault = BoardDifference(before, game.board());
        break;
      case Step::Kind::Paint:
        window.Take(game.FormPaint());
        fault = BoardDifference(before, game.board());
        if (fault.empty() && !before.Playing && !window.canvas.calls.empty())
          fault = "a repaint drew while no game runs";
        if (before.Playing) drawn_.push_back(before);
        break;
    }
    if (fault.empty()) fault = BoardViolation(game.board());
    if (fault.empty()) fault = DrawingFault();
    window.canvas.calls.clear();
    if (window.messages.size() > 64) window.messages.clear();
    ++steps;
    return fault;
  }

  const Board& board() const { return game.board(); }

  OutcomeRecorder window;  // what the handlers returned, as shown
  Game game;
  std::string separator = ".";  // the user's decimal separator, as SET is given it
  long steps = 0, setsAccepted = 0, setsRejected = 0, cuts = 0, gamesEnded = 0;

 private:
  std::string RunSet(const Step& step, const Board& before) {
    window.edits = step.edits;
    const std::size_t messagesBefore = window.messages.size();
    bool threw = false;
    std::string error;
    try {
      // The window shows an escaping conversion error and goes on.
      window.Take(game.Button2Click({window.edits, separator}));
    } catch (const EConvertError& e) {
      threw = true;
      error = e.Message();
    }
    const bool rejected = threw || window.messages.size() != messagesBefore;
    if (std::string d = SetOutcomeFault(step, threw, error, messagesBefore); !d.empty())
      return d + Describe(step);
    if (step.accepted && *step.accepted == rejected)
      return std::string("SET was ") + (rejected ? "rejected" : "accepted") +
             " but must not be: " + Describe(step);
    const Board& after = game.board();
    if (rejected) {
      ++setsRejected;
      if (threw && window.messages.size() != messagesBefore)
        return "SET both threw and showed a message";
      if (std::string d = BoardDifference(before, after); !d.empty())
        return "a rejected SET changed the board: " + d + Describe(step);
      if (!window.canvas.calls.empty() || window.shown) return "a rejected SET drew";
      return {};
    }
    ++setsAccepted;
    if (after.Playing) return "Playing after an accepted SET";
    if (after.Turn != before.Turn) return "SET changed Turn";
    for (int i = 0; i < after.ThreadCount; ++i)
      if (after.CutPoints[i].size() != 2) return "SET left a cut thread";
    if (window.shown != 1) return "an accepted SET did not show the board once";
    drawn_.push_back(after);
    return {};
  }

  // What SET said, against the rules: the conversion error quoting the right text, the count
  // message, the length message naming the right edit box and value, or the lengths accepted.
  std::string SetOutcomeFault(const Step& step, bool threw, const std::string& error,
                              std::size_t messagesBefore) {
    using K = model::SetOutcome::Kind;
    const model::SetOutcome expected = model::ExpectedSet(step.edits, separator);
    const bool shown = window.messages.size() != messagesBefore;
    const std::string message = shown ? window.messages.back() : std::string();
    switch (expected.kind) {
      case K::NotInteger:
      case K::NotFloat: {
        const std::string text = "'" + expected.text + "' " +
                                 (expected.kind == K::NotInteger ? "は整数ではありません"
                                                                 : "は浮動小数点数ではありません");
        if (!threw || error != text) return "SET must raise \"" + text + "\"";
        return {};
      }
      case K::BadCount:
        if (threw || message != "糸の個数は１～７") return "SET must show the count message";
        return {};
      case K::TooLarge:
      case K::TooSmall:
        if (threw || !shown) return "SET must show the length message";
        return model::LengthMessageFault(message, expected, separator);
      case K::Accepted: {
        if (threw || shown) return "SET must accept the lengths";
        const Board& b = game.board();
        if (b.ThreadCount != static_cast<int>(expected.lengths.size()))
          return "SET stored the count " + std::to_string(b.ThreadCount);
        for (int i = 0; i < b.ThreadCount; ++i)
          if (b.ThreadLength[i] != expected.lengths[i])
            return "SET stored length " + std::to_string(b.ThreadLength[i]) + " for Edit" +
                   std::to_string(i + 2);
        return {};
      }
    }
    return {};
  }

  // The cut points the action must have left, against the ones it left.
  static std::string PointsFault(const Board& expected, const Board& actual, const char* what) {
    for (int i = 0; i < expected.ThreadCount; ++i)
      if (expected.CutPoints[i] != actual.CutPoints[i])
        return std::string(what) + ": thread " + std::to_string(i) + " holds " +
               ListText(actual.CutPoints[i]) + ", the rules give " +
               ListText(expected.CutPoints[i]);
    return {};
  }

  static std::string CallText(const CanvasCall& c) {
    static const char* const kNames[] = {"PenWidth", "PenColor", "BrushColor", "Rectangle",
                                         "MoveTo",   "LineTo",   "TextOut"};
    std::ostringstream out;
    out << kNames[static_cast<int>(c.kind)] << '(' << c.a << ", " << c.b << ", " << c.c << ", "
        << c.d << ", rgb " << int(c.color.r) << ' ' << int(c.color.g) << ' ' << int(c.color.b)
        << (c.text.empty() ? "" : ", \"" + c.text + "\"") << ')';
    return out.str();
  }

  // Every drawing of the action, call by call, against the rules' drawing of the boards it had
  // to show (brush colours aside).
  std::string DrawingFault() const {
    std::vector<CanvasCall> expected;
    for (const Board& b : drawn_) {
      const std::vector<CanvasCall> one = model::Drawing(b);
      expected.insert(expected.end(), one.begin(), one.end());
    }
    std::vector<CanvasCall> actual;
    for (const CanvasCall& c : window.canvas.calls)
      if (c.kind != CanvasCall::Kind::BrushColor) actual.push_back(c);
    const std::size_t common = std::min(expected.size(), actual.size());
    std::size_t k = 0;
    while (k < common && actual[k] == expected[k]) ++k;
    if (k == expected.size() && k == actual.size()) return {};
    return "drawing call " + std::to_string(k) + " is " +
           (k < actual.size() ? CallText(actual[k]) : std::string("missing")) +
           ", the rules give " +
           (k < expected.size() ? CallText(expected[k]) : std::string("no more calls")) + " (" +
           std::to_string(drawn_.size()) + " drawings)";
  }

  std::string RunPlay(const Step& step, const Board& before, std::size_t messagesBefore) {
    window.mode = step.mode;
    const bool liveBefore = AnyLivePiece(before);
    window.Take(game.Button1Click(window.mode));
    const Board& after = game.board();
    // The board drawn at once; in 後手 the computer's opening cut, and the board again.
    Board expected = before;
    drawn_.push_back(before);
    if (step.mode == Mode::UserSecond) {
      if (const std::optional<model::Cut> cut = model::ComputerCut(before))
        expected = model::WithCut(before, *cut);
      drawn_.push_back(expected);
    }
    if (std::string d = PointsFault(expected, after, "after PLAY"); !d.empty()) return d;
    const long added =
        static_cast<long>(TotalPoints(after)) - static_cast<long>(TotalPoints(before));
    const std::size_t shownMessages = window.messages.size() - messagesBefore;
    if (!after.Playing) return "PLAY left Playing false";
    if (step.mode != Mode::UserSecond) {
      if (added != 0 || shownMessages != 0 || after.Turn != 0)
        return "PLAY without the computer's opening cut, added points or messages, or Turn != 0";
    } else {
      if (added != (liveBefore ? 1 : 0))
        return "PLAY in 後手 added " + std::to_string(added) + " points";
      cuts += added;
      if (IsGameOver(after)) {
        ++gamesEnded;
        if (shownMessages != 1 || window.messages.back() != EndMessage(Mode::UserSecond, 0) ||
            after.Turn != 0)
          return "the computer's opening cut ended the game without the right message";
        return {};
      }
      if (shownMessages != 0 || after.Turn != 1) return "after the computer's opening cut";
    }
    if (window.hint != std::to_string(ExpectedPositionValue(after)))
      return "hint " + window.hint + " after PLAY, position value " +
             std::to_string(ExpectedPositionValue(after));
    return {};
  }

  std::string RunPress(const Step& step, const Board& before, std::size_t messagesBefore) {
    const std::string hintBefore = window.hint;
    window.Take(game.FormMouseDown(step.x, step.y, window.mode));
    const Board& after = game.board();
    // The rules' cut for this press and, where the game goes on with the computer, its answer.
    {
      std::ostringstream where;
      where << " (press at " << step.x << ", " << step.y << ", mode "
            << static_cast<int>(window.mode) << ")";
      const std::optional<model::Cut> cut =
          before.Playing ? model::PlayerCut(before, step.x, step.y) : std::nullopt;
      Board expected = before;
      if (cut) {
        expected = model::WithCut(before, *cut);
        drawn_.push_back(expected);
        if (model::AnyLive(expected) && window.mode != Mode::TwoPeople) {
          expected = model::WithCut(expected, *model::ComputerCut(expected));
          drawn_.push_back(expected);
        }
      }
      // Which cut went wrong: where the computer answered and the player's point stands in the
      // list where the rules put it, the answer; otherwise the player's cut.
      const bool answered = drawn_.size() == 2;
      const std::vector<double>& p = after.CutPoints[cut ? cut->thread : 0];
      const std::size_t at = cut ? static_cast<std::size_t>(cut->after) + 1 : 0;
      const bool playerPointThere =
          cut && std::find(p.begin(), p.end(), cut->value) != p.end() && at < p.size() &&
          (p[at] == cut->value || (at + 1 < p.size() && p[at + 1] == cut->value));
      const char* what = !cut                           ? "a press the rules give no cut for"
                         : answered && playerPointThere ? "the computer's answer"
                                                        : "the player's cut";
      if (std::string d = PointsFault(expected, after, what); !d.empty()) return d + where.str();
    }
    const long added =
        static_cast<long>(TotalPoints(after)) - static_cast<long>(TotalPoints(before));
    const std::size_t shownMessages = window.messages.size() - messagesBefore;
    std::ostringstream at;
    at << " (press at " << step.x << ", " << step.y << ", mode " << static_cast<int>(window.mode)
       << ")";
    if (added == 0) {
      if (std::string d = BoardDifference(before, after); !d.empty())
        return "a press that cut nothing changed the board: " + d + at.str();
      if (shownMessages != 0 || window.hint != hintBefore || !window.canvas.calls.empty())
        return "a press that cut nothing had an effect" + at.str();
      return {};
    }
    if (!before.Playing) return "a press cut while no game runs" + at.str();
    const int mostCuts = window.mode == Mode::TwoPeople ? 1 : 2;
    if (added < 0 || added > mostCuts)
      return "a press added " + std::to_string(added) + " points" + at.str();
    cuts += added;
    const bool over = IsGameOver(after);
    // Who made the last cut: the presser (Turn as before) or, after a flip, the computer.
    const int lastCutter = added == 1 ? before.Turn : 1 - before.Turn;
    if (over) {
      ++gamesEnded;
      if (shownMessages != 1 || window.messages.back() != EndMessage(window.mode, lastCutter) ||
          after.Turn != lastCutter)
        return "the game ended without the right message or Turn" + at.str();
      if (window.hint != hintBefore) return "the hint changed at the end of the game" + at.str();
      return {};
    }
    if (added == 1 && window.mode != Mode::TwoPeople)
      return "the computer did not answer a cut" + at.str();
    if (shownMessages != 0) return "a message while the game goes on" + at.str();
    const int turn = window.mode == Mode::TwoPeople ? 1 - before.Turn : before.Turn;
    if (after.Turn != turn) return "Turn not passed on after a cut" + at.str();
    if (window.hint != std::to_string(ExpectedPositionValue(after)))
      return "hint " + window.hint + " after a cut" + at.str();
    return {};
  }

  static std::string Describe(const Step& step) {
    std::string text = " (edits";
    for (const std::string& e : step.edits) text += " '" + e + "'";
    return text + ")";
  }

  std::vector<Board> drawn_;  // the boards the action had to draw, in order
};

}  // namespace hardening

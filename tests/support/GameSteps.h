// GameSteps.h — drives the game core one user action at a time through a fake window, and checks
// after each action what that action may and may not have done, besides the board's invariants.
// Shared by the random-play tests and the game fuzz target: no test framework here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "draw/RecordingCanvas.h"
#include "play/Game.h"
#include "runtime/Exceptions.h"
#include "strategy/Nim.h"
#include "support/BoardInvariants.h"
#include "support/TestBoards.h"

namespace hardening {

// The window as the game sees it: edit texts and the checked mode are set by the driver, hints,
// messages and drawing are recorded.
class FakeForm : public FormPort {
 public:
  EditTexts edits = kDefaultTexts;
  Mode mode = Mode::TwoPeople;  // the checked radio button
  std::string hint;
  std::vector<std::string> messages;
  RecordingCanvas canvas;
  int shown = 0;

  std::string EditText(int number) const override { return edits.at(number - 1); }
  bool RadioChecked(Mode checked) const override { return checked == mode; }
  void SetHint(const std::string& caption) override { hint = caption; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Draw(const std::function<void(TCanvas&)>& paint) override { paint(canvas); }
  void ShowDrawing() override { ++shown; }
};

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
  GameDriver() : game(form) { game.FormCreate(); }

  // Runs one action and returns the first thing that went wrong, or "".
  std::string Run(const Step& step) {
    const Board before = game.board();
    const std::size_t messagesBefore = form.messages.size();
    form.canvas.calls.clear();
    form.shown = 0;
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
        form.mode = step.mode;
        fault = BoardDifference(before, game.board());
        break;
      case Step::Kind::Paint:
        game.FormPaint();
        fault = BoardDifference(before, game.board());
        if (fault.empty() && !before.Playing && !form.canvas.calls.empty())
          fault = "a repaint drew while no game runs";
        break;
    }
    if (fault.empty()) fault = BoardViolation(game.board());
    form.canvas.calls.clear();
    if (form.messages.size() > 64) form.messages.clear();
    ++steps;
    return fault;
  }

  const Board& board() const { return game.board(); }

  FakeForm form;
  Game game;
  long steps = 0, setsAccepted = 0, setsRejected = 0, cuts = 0, gamesEnded = 0;

 private:
  std::string RunSet(const Step& step, const Board& before) {
    form.edits = step.edits;
    const std::size_t messagesBefore = form.messages.size();
    bool threw = false;
    try {
      game.Button2Click();  // the window shows an escaping conversion error and goes on
    } catch (const EConvertError&) {
      threw = true;
    }
    const bool rejected = threw || form.messages.size() != messagesBefore;
    if (step.accepted && *step.accepted == rejected)
      return std::string("SET was ") + (rejected ? "rejected" : "accepted") +
             " but must not be: " + Describe(step);
    const Board& after = game.board();
    if (rejected) {
      ++setsRejected;
      if (threw && form.messages.size() != messagesBefore)
        return "SET both threw and showed a message";
      if (std::string d = BoardDifference(before, after); !d.empty())
        return "a rejected SET changed the board: " + d + Describe(step);
      if (!form.canvas.calls.empty() || form.shown) return "a rejected SET drew";
      return {};
    }
    ++setsAccepted;
    if (after.Playing) return "Playing after an accepted SET";
    if (after.Turn != before.Turn) return "SET changed Turn";
    for (int i = 0; i < after.ThreadCount; ++i)
      if (after.CutPoints[i].size() != 2) return "SET left a cut thread";
    if (form.shown != 1) return "an accepted SET did not show the board once";
    return {};
  }

  std::string RunPlay(const Step& step, const Board& before, std::size_t messagesBefore) {
    form.mode = step.mode;
    const bool liveBefore = AnyLivePiece(before);
    game.Button1Click();
    const Board& after = game.board();
    const long added =
        static_cast<long>(TotalPoints(after)) - static_cast<long>(TotalPoints(before));
    const std::size_t shownMessages = form.messages.size() - messagesBefore;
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
        if (shownMessages != 1 || form.messages.back() != EndMessage(Mode::UserSecond, 0) ||
            after.Turn != 0)
          return "the computer's opening cut ended the game without the right message";
        return {};
      }
      if (shownMessages != 0 || after.Turn != 1) return "after the computer's opening cut";
    }
    if (form.hint != std::to_string(ExpectedPositionValue(after)))
      return "hint " + form.hint + " after PLAY, position value " +
             std::to_string(ExpectedPositionValue(after));
    return {};
  }

  std::string RunPress(const Step& step, const Board& before, std::size_t messagesBefore) {
    const std::string hintBefore = form.hint;
    game.FormMouseDown(step.x, step.y);
    const Board& after = game.board();
    const long added =
        static_cast<long>(TotalPoints(after)) - static_cast<long>(TotalPoints(before));
    const std::size_t shownMessages = form.messages.size() - messagesBefore;
    std::ostringstream at;
    at << " (press at " << step.x << ", " << step.y << ", mode " << static_cast<int>(form.mode)
       << ")";
    if (added == 0) {
      if (std::string d = BoardDifference(before, after); !d.empty())
        return "a press that cut nothing changed the board: " + d + at.str();
      if (shownMessages != 0 || form.hint != hintBefore || !form.canvas.calls.empty())
        return "a press that cut nothing had an effect" + at.str();
      return {};
    }
    if (!before.Playing) return "a press cut while no game runs" + at.str();
    const int mostCuts = form.mode == Mode::TwoPeople ? 1 : 2;
    if (added < 0 || added > mostCuts)
      return "a press added " + std::to_string(added) + " points" + at.str();
    cuts += added;
    const bool over = IsGameOver(after);
    // Who made the last cut: the presser (Turn as before) or, after a flip, the computer.
    const int lastCutter = added == 1 ? before.Turn : 1 - before.Turn;
    if (over) {
      ++gamesEnded;
      if (shownMessages != 1 || form.messages.back() != EndMessage(form.mode, lastCutter) ||
          after.Turn != lastCutter)
        return "the game ended without the right message or Turn" + at.str();
      if (form.hint != hintBefore) return "the hint changed at the end of the game" + at.str();
      return {};
    }
    if (added == 1 && form.mode != Mode::TwoPeople)
      return "the computer did not answer a cut" + at.str();
    if (shownMessages != 0) return "a message while the game goes on" + at.str();
    const int turn = form.mode == Mode::TwoPeople ? 1 - before.Turn : before.Turn;
    if (after.Turn != turn) return "Turn not passed on after a cut" + at.str();
    if (form.hint != std::to_string(ExpectedPositionValue(after)))
      return "hint " + form.hint + " after a cut" + at.str();
    return {};
  }

  static std::string Describe(const Step& step) {
    std::string text = " (edits";
    for (const std::string& e : step.edits) text += " '" + e + "'";
    return text + ")";
  }
};

}  // namespace hardening

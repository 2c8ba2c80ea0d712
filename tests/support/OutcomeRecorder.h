// OutcomeRecorder.h — what the game's handlers return, taken as a window without a window system
// would show it: every drawing's calls on a recording canvas, the messages in order, the last
// hint, the cuts. The caller sets what the handlers read (the edit texts, the separator, the
// checked mode). Shared by the tests, the fuzz targets, the trace and the benchmarks: no test
// framework here. A user that must see a happening as it comes overrides its method.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "play/Game.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

class OutcomeRecorder {
 public:
  virtual ~OutcomeRecorder() = default;

  EditTexts edits = kDefaultTexts;    // Edit1 .. Edit8
  std::string separator = ".";        // the user's decimal separator
  Mode mode = Mode::TwoPeople;        // the checked radio button
  std::string hint;                   // Label2's caption
  std::vector<std::string> messages;  // every message shown, in order
  std::vector<CutMade> cuts;          // every cut told, in order
  RecordingCanvas canvas;             // every drawing call, until the caller clears it
  int shown = 0;                      // how many drawings were shown

  SetInput Input() const { return {edits, separator}; }

  // Every happening of one handler, in order.
  void Take(const GameOutcome& outcome) {
    for (const Happening& happening : outcome)
      std::visit(
          [this](const auto& what) {
            using What = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<What, BoardDrawing>)
              Drawn(what);
            else if constexpr (std::is_same_v<What, CutMade>)
              cuts.push_back(what);
            else if constexpr (std::is_same_v<What, HintChanged>)
              SetHint(what.caption);
            else
              ShowMessage(what.text);
          },
          happening);
  }

 protected:
  virtual void Drawn(const BoardDrawing& drawing) {
    PaintDrawing(drawing, canvas);
    ++shown;
  }
  virtual void SetHint(const std::string& caption) { hint = caption; }
  virtual void ShowMessage(const std::string& text) { messages.push_back(text); }
};

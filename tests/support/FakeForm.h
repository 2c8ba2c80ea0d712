// FakeForm.h — the window as the game sees it, without a window system: the caller sets the edit
// texts and the checked mode; hints, messages and drawings are recorded. Shared by the tests, the
// fuzz targets, the trace and the benchmarks: no test framework here. A user that must see an
// event as it happens overrides its method and calls this one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/RecordingCanvas.h"
#include "play/Game.h"
#include "support/TestBoards.h"

class FakeForm : public FormPort {
 public:
  EditTexts edits = kDefaultTexts;    // Edit1 .. Edit8
  Mode mode = Mode::TwoPeople;        // the checked radio button
  std::string hint;                   // Label2's caption
  std::vector<std::string> messages;  // every message shown, in order
  RecordingCanvas canvas;             // every drawing call, until the caller clears it
  int shown = 0;                      // how often the drawing was shown outside a paint event

  std::string EditText(int number) const override { return edits.at(number - 1); }
  bool RadioChecked(Mode checked) const override { return checked == mode; }
  void SetHint(const std::string& caption) override { hint = caption; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Draw(const std::function<void(TCanvas&)>& paint) override { paint(canvas); }
  void ShowDrawing() override { ++shown; }
};

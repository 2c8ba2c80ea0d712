// RecordingCanvas.h — a canvas that keeps a log of every call, for tests and benchmarks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "draw/Canvas.h"

// Turns each canvas call into one CanvasCall value appended in call order, painting nothing, so
// two drawings can be compared by comparing their lists.
struct CanvasCall {
  enum class Kind { PenWidth, PenColor, BrushColor, Rectangle, MoveTo, LineTo, TextOut };
  CanvasCall(Kind kind, int a = 0, int b = 0, int c = 0, int d = 0, TColor color = {},
             std::string text = {})
      : kind(kind), a(a), b(b), c(c), d(d), color(color), text(std::move(text)) {}

  Kind kind;
  int a, b, c, d;  // coordinates, or the width in a
  TColor color;
  std::string text;
  // Compares every field, used or not: two MoveTo calls to (3, 4) are equal because c, d, color
  // and text hold the constructor's defaults in both.
  friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
};

class RecordingCanvas : public TCanvas {
 public:
  // Logged even when the width is unchanged, so redundant pen changes make two logs differ.
  void SetPenWidth(int width) override { calls.push_back({CanvasCall::Kind::PenWidth, width}); }
  void SetPenColor(TColor color) override {
    // The zeros fill a to d so that the colour lands in its own parameter.
    calls.push_back({CanvasCall::Kind::PenColor, 0, 0, 0, 0, color});
  }
  void SetBrushColor(TColor color) override {
    calls.push_back({CanvasCall::Kind::BrushColor, 0, 0, 0, 0, color});
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    calls.push_back({CanvasCall::Kind::Rectangle, x1, y1, x2, y2});
  }
  void MoveTo(int x, int y) override { calls.push_back({CanvasCall::Kind::MoveTo, x, y}); }
  void LineTo(int x, int y) override { calls.push_back({CanvasCall::Kind::LineTo, x, y}); }
  void TextOut(int x, int y, const std::string& text) override {
    calls.push_back({CanvasCall::Kind::TextOut, x, y, 0, 0, {}, text});
  }

  // Nothing here empties the list, so a second drawing's calls follow the first's until the caller
  // clears it.
  std::vector<CanvasCall> calls;
};

// DrawBoard.cpp — every coordinate is an integer sum, or a real expression truncated toward zero.
#include "draw/DrawBoard.h"

#include <string>

#include "board/Geometry.h"

namespace {

// The first and last points are the thread's ends, not cuts, so a list of two draws nothing and
// leaves the pen untouched.
void DrawCrosses(const Board& board, TCanvas& canvas, int i, int y) {
  const std::vector<double>& p = board.CutPoints[i];
  if (p.size() <= 2) return;
  canvas.SetPenWidth(5);
  canvas.SetPenColor(clBlue);
  for (std::size_t j = 1; j + 1 < p.size(); ++j) {
    const Extended X = board.PixelX(p[j]);
    const int x0 = Trunc(X - kCrossHalf);
    const int x1 = Trunc(X + kCrossHalf);
    canvas.MoveTo(x0, y - kCrossHalf);
    canvas.LineTo(x1, y + kCrossHalf);
    canvas.MoveTo(x1, y - kCrossHalf);
    canvas.LineTo(x0, y + kCrossHalf);
  }
  // The ticks and the next thread's line use whatever pen is set, so the thin black one must be
  // back before returning.
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);
}

// One tick at each inner boundary of a live piece's equal shares, one per pin.
void DrawTicks(const Board& board, TCanvas& canvas, int i, int y) {
  const std::vector<double>& p = board.CutPoints[i];
  for (int j = 0; j + 1 < board.PointCount(i); ++j) {
    const Extended d = board.PieceLength(i, j);
    if (!IsLive(d)) continue;
    const std::int32_t n = Trunc(d);
    // A live piece of 3.5 units gives n = 3 and a share of about 1.167, so its two ticks fall
    // about 1.167 and 2.333 units past p[j].
    const double share = static_cast<double>(d / n);
    for (std::int32_t k = 1; k < n; ++k) {
      const int x = Trunc(board.PixelX(k * static_cast<Extended>(share) + p[j]));
      canvas.MoveTo(x, y - kTickHalf);
      canvas.LineTo(x, y + kTickHalf);
    }
  }
}

// The first 108 nim values in groups of twelve, each group led by two spaces.
std::string NimRowText(const Board& board) {
  std::string text;
  for (int e = 0; e < 108; ++e) {
    // Index 0 passes this test too, so the row itself begins with two spaces; values within a
    // group run together unseparated.
    if (e % 12 == 0) text += "  ";
    text += std::to_string(board.NimTable[e]);
  }
  return text;
}

}  // namespace

void DrawBoard(const Board& board, TCanvas& canvas, Language language) {
  // Must stay the first operation: PixelRaster compares a drawing with the last one only when it
  // opens by filling the whole image, and otherwise rewrites everything.
  canvas.Rectangle(0, 0, kClientWidth, kClientHeight);

  canvas.SetPenWidth(5);
  canvas.SetPenColor(clRed);
  canvas.MoveTo(board.OriginX, board.OriginY);
  canvas.LineTo(board.OriginX + board.UnitPixels, board.OriginY);
  canvas.TextOut(board.OriginX + board.UnitPixels + kScaleLabelGap, board.OriginY - 5,
                 MessageText(MessageId::ScaleLabel, {}, language));
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBlack);

  for (int i = 0; i < board.ThreadCount; ++i) {
    const int y = board.RowY(i);
    canvas.MoveTo(board.OriginX, y);
    canvas.LineTo(Trunc(board.PixelX(board.ThreadLength[i])), y);
    DrawCrosses(board, canvas, i, y);
    DrawTicks(board, canvas, i, y);
  }

  // Drawn last, so the text's opaque background covers any stroke that reaches under it.
  canvas.TextOut(kNimRowX, kNimRowY, NimRowText(board));
}

// RulesModel.h — the game's rules written out plainly, to check results against: where a press
// cuts, where the computer cuts, every call of a drawing, and what SET says about the typed
// texts. Nothing here calls the game's own operations (no FindBracket, InsertCutPoint, nim
// table, conversions or drawing code); the board is read as plain data. Shared by the random-play
// tests and the game fuzz target: no test framework here.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Configure.h"
#include "support/MexRule.h"
#include "support/NumberGrammar.h"
#include "support/RecordingCanvas.h"

namespace model {

// Every real expression in 80-bit extended precision: the x87's own arithmetic, independent of
// the game's software Extended. The model serves only where long double is that type.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64,
              "the model's oracle is the x87's long double");

// Toward zero, as every pixel and every pin count is taken.
inline int TruncOf(Real v) {
  if (!(v > -2147483648.0L)) return INT32_MIN;
  if (!(v < 2147483647.0L)) return INT32_MAX;
  return static_cast<int>(v);
}

inline int RowOf(const Board& b, int thread) { return (thread + 1) * b.RowSpacing + b.OriginY; }

// One new cut point: it goes into the thread's list directly after the point at index after.
struct Cut {
  int thread = 0;
  int after = 0;
  double value = 0;
};

inline Board WithCut(Board b, const Cut& cut) {
  std::vector<double>& p = b.CutPoints[cut.thread];
  p.insert(p.begin() + cut.after + 1, cut.value);
  return b;
}

inline bool AnyLive(const Board& b) {
  for (int i = 0; i < b.ThreadCount; ++i)
    for (std::size_t j = 0; j + 1 < b.CutPoints[i].size(); ++j)
      if (Real(b.CutPoints[i][j + 1]) - b.CutPoints[i][j] >= 2) return true;
  return false;
}

// The player's press at (X, Y), on a board whose lists ascend:
// - the press belongs to the thread whose band, half a row spacing above and below its line
//   (bounds excluded), holds Y; none holds it: nothing is cut;
// - q = (X - OriginX) / UnitPixels, kept as a double; a press exactly on an interior cut point
//   cuts nothing; otherwise lo and hi are the nearest points strictly below and above q (the
//   thread's ends where there are none);
// - interior rule, q at least 1 from both: n = trunc(hi - lo), step w = (hi - lo) / 4n as a
//   double, and the cut goes to the grid position lo + k w whose snap interval
//   lo + (k - 1/2) w < q <= lo + (k + 1/2) w holds q (a press on a shared bound takes the lower);
// - end rule, otherwise, for a piece of 2 or more: 1 from the nearer end (lo + 1 when hi - q is
//   greater than q - lo, else hi - 1); a shorter piece is not cut.
inline std::optional<Cut> PlayerCut(const Board& b, int X, int Y) {
  for (int i = 0; i < b.ThreadCount; ++i) {
    const Real top = (i + 0.5L) * b.RowSpacing + b.OriginY;
    const Real bottom = (i + 1.5L) * b.RowSpacing + b.OriginY;
    if (!(top < Y && Y < bottom)) continue;
    const std::vector<double>& p = b.CutPoints[i];
    const double q = static_cast<double>((Real(X) - b.OriginX) / b.UnitPixels);
    for (std::size_t k = 1; k + 1 < p.size(); ++k)
      if (p[k] == q) return std::nullopt;
    Real lo = p.front(), hi = p.back();
    int loIndex = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
      if (p[k] < q && p[k] > lo) {
        lo = p[k];
        loIndex = static_cast<int>(k);
      }
      if (p[k] > q && p[k] < hi) hi = p[k];
    }
    if (q - lo >= 1 && hi - q >= 1) {
      const int n = TruncOf(hi - lo);
      const double w = static_cast<double>((hi - lo) / (4 * n));
      for (int k = 0; k < 4 * n; ++k)
        if (lo + (k - 0.5L) * w < q && q <= lo + (k + 0.5L) * w)
          return Cut{i, loIndex, static_cast<double>(lo + k * Real(w))};
      return std::nullopt;
    }
    if (hi - lo >= 2)
      return Cut{i, loIndex, static_cast<double>(hi - q > q - lo ? lo + 1 : hi - 1)};
    return std::nullopt;
  }
  return std::nullopt;
}

// The computer's cut. The live pieces (2 units or more) are taken in board order, threads top to
// bottom and pieces left to right; a piece of length d has A = trunc(d) - 1 pins, its nim value
// is that of a row of A pins, and its share is w = d / (A + 1), rounded to a double (d is not).
// The first move that leaves the nim-sum of all rows 0 wins: piece by piece, first every one-pin
// move (pin m + 1 taken, m = 0 .. A - 1: rows of m and A - 1 - m pins, cut at L + (m + 1) w),
// then every two-pin move (pins a + 1 and a + 2, a = 0 .. A - 2: rows of a and A - 2 - a, cut at
// L + (a + 1.5) w). With none, pin 1 of the first piece with the most pins (cut at L + w). The
// position is rounded to a double once. No live piece: no cut.
inline std::optional<Cut> ComputerCut(const Board& b) {
  struct Piece {
    int thread, start, pins;
  };
  std::vector<Piece> live;
  for (int i = 0; i < b.ThreadCount; ++i)
    for (std::size_t j = 0; j + 1 < b.CutPoints[i].size(); ++j) {
      const Real d = Real(b.CutPoints[i][j + 1]) - b.CutPoints[i][j];
      if (d >= 2) live.push_back({i, static_cast<int>(j), TruncOf(d) - 1});
    }
  if (live.empty()) return std::nullopt;
  const auto& g = NimValuesByMexRule();
  auto at = [&b](const Piece& piece, Real factor) {
    const double left = b.CutPoints[piece.thread][piece.start];
    const Real d = Real(b.CutPoints[piece.thread][piece.start + 1]) - left;
    const double share = static_cast<double>(d / (piece.pins + 1));
    return Cut{piece.thread, piece.start, static_cast<double>(left + factor * Real(share))};
  };
  for (std::size_t l = 0; l < live.size(); ++l) {
    int others = 0;
    for (std::size_t o = 0; o < live.size(); ++o)
      if (o != l) others ^= g[live[o].pins];
    const int A = live[l].pins;
    for (int m = 0; m < A; ++m)
      if ((others ^ g[m] ^ g[A - 1 - m]) == 0) return at(live[l], m + 1.0L);
    for (int a = 0; a + 2 <= A; ++a)
      if ((others ^ g[a] ^ g[A - 2 - a]) == 0) return at(live[l], a + 1.5L);
  }
  std::size_t most = 0;
  for (std::size_t l = 1; l < live.size(); ++l)
    if (live[l].pins > live[most].pins) most = l;
  return at(live[most], 1.0L);
}

// Every call of one drawing of the board, in order: the background over the client area, the
// red reference bar one unit long (width 5) with its label 20 pixels right of it, then thread by
// thread the black line from the left end to x = trunc(UnitPixels x length + OriginX), a blue
// cross (width 5) at every interior point X = OriginX + UnitPixels x p, strokes from
// (trunc(X - 10), y - 10) to (trunc(X + 10), y + 10) and from (trunc(X + 10), y - 10) to
// (trunc(X - 10), y + 10), and n - 1 ticks (width 1, y - 10 to y + 10) in each live piece of
// length d, n = trunc(d), at x = trunc((k s + p) UnitPixels + OriginX) for k = 1 .. n - 1 with the
// share s = d / n rounded to a double; last the first 108 nim values, two spaces before each
// twelve, at (30, 470).
inline std::vector<CanvasCall> Drawing(const Board& b) {
  using K = CanvasCall::Kind;
  std::vector<CanvasCall> calls;
  auto width = [&calls](int w) { calls.emplace_back(K::PenWidth, w); };
  auto colour = [&calls](TColor c) { calls.emplace_back(K::PenColor, 0, 0, 0, 0, c); };
  auto line = [&calls](int x0, int y0, int x1, int y1) {
    calls.emplace_back(K::MoveTo, x0, y0);
    calls.emplace_back(K::LineTo, x1, y1);
  };
  calls.emplace_back(K::Rectangle, 0, 0, 900, 500);
  width(5);
  colour(TColor{255, 0, 0});
  line(b.OriginX, b.OriginY, b.OriginX + b.UnitPixels, b.OriginY);
  calls.emplace_back(K::TextOut, b.OriginX + b.UnitPixels + 20, b.OriginY - 5, 0, 0, TColor{},
                     "基準線");
  width(1);
  colour(TColor{0, 0, 0});
  for (int i = 0; i < b.ThreadCount; ++i) {
    const int y = RowOf(b, i);
    const std::vector<double>& p = b.CutPoints[i];
    line(b.OriginX, y, TruncOf(Real(b.UnitPixels) * b.ThreadLength[i] + b.OriginX), y);
    if (p.size() > 2) {
      width(5);
      colour(TColor{0, 0, 255});
      for (std::size_t j = 1; j + 1 < p.size(); ++j) {
        const Real X = b.OriginX + Real(b.UnitPixels) * p[j];
        line(TruncOf(X - 10), y - 10, TruncOf(X + 10), y + 10);
        line(TruncOf(X + 10), y - 10, TruncOf(X - 10), y + 10);
      }
      width(1);
      colour(TColor{0, 0, 0});
    }
    for (std::size_t j = 0; j + 1 < p.size(); ++j) {
      const Real d = Real(p[j + 1]) - p[j];
      if (!(d >= 2)) continue;
      const int n = TruncOf(d);
      const double s = static_cast<double>(d / n);
      for (int k = 1; k < n; ++k) {
        const int x = TruncOf((k * Real(s) + p[j]) * b.UnitPixels + b.OriginX);
        line(x, y - 10, x, y + 10);
      }
    }
  }
  std::string row;
  for (int e = 0; e < 108; ++e)
    row += (e % 12 == 0 ? "  " : "") + std::to_string(NimValuesByMexRule()[e]);
  calls.emplace_back(K::TextOut, 30, 470, 0, 0, TColor{}, row);
  return calls;
}

// ---- SET ----------------------------------------------------------------------------------------

// A length as the length boxes take it (RealInCNotation, NumberGrammar.h). The value is the
// nearest extended number; one beyond the extended range is no number (huge) or too small to
// tell apart from 0 (tiny).
struct Length {
  enum class Kind { NotANumber, Number, Tiny } kind = Kind::NotANumber;
  Real value = 0;
};

inline Length LengthOf(const std::string& t, const std::string& separator) {
  const std::optional<std::string> notation = RealInCNotation(t, separator);
  if (!notation) return {};
  const std::string& plain = *notation;
  Real v = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (end != plain.data() + plain.size()) return {};
  if (error == std::errc::result_out_of_range) {
    // Beyond the range: huge when the leading digit stands at a positive power of ten.
    const std::size_t e = plain.find('e');
    const std::string mantissa = plain.substr(plain[0] == '-' ? 1 : 0, e - (plain[0] == '-'));
    const std::size_t dot = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    long long power = firstDigit < dot ? static_cast<long long>(dot - firstDigit) - 1
                                       : -static_cast<long long>(firstDigit - dot);
    if (e != std::string::npos) {
      const std::string exponent = plain.substr(e + 1);
      long long magnitude = 0;
      for (char c : exponent)
        if (c >= '0' && c <= '9' && magnitude < 1000000000) magnitude = magnitude * 10 + (c - '0');
      power += !exponent.empty() && exponent[0] == '-' ? -magnitude : magnitude;
    }
    return power > 0 ? Length{} : Length{Length::Kind::Tiny, 0};
  }
  return {Length::Kind::Number, v};
}

// What SET does with the texts of Edit1 .. Edit8: in this order, the count's conversion error,
// the count message, the first length's conversion error, the first length that is too large or
// too small (too large: over 100; too small: 0 or less, or so small that the scale would leave
// the pixel range), or the lengths it accepts.
struct SetOutcome {
  enum class Kind { NotInteger, BadCount, NotFloat, TooLarge, TooSmall, Accepted };
  Kind kind = Kind::Accepted;
  std::string text;             // NotInteger, NotFloat: the text quoted
  int edit = 0;                 // TooLarge, TooSmall: the number of the edit box (2 .. 8)
  std::optional<Real> shown;    // TooLarge, TooSmall: the value the message must show, if known
  std::vector<double> lengths;  // Accepted
};

inline SetOutcome Outcome(SetOutcome::Kind kind, std::string text = {}, int edit = 0,
                          std::optional<Real> shown = {}) {
  SetOutcome outcome;
  outcome.kind = kind;
  outcome.text = std::move(text);
  outcome.edit = edit;
  outcome.shown = shown;
  return outcome;
}

inline SetOutcome ExpectedSet(const std::array<std::string, 8>& edits,
                              const std::string& separator) {
  using K = SetOutcome::Kind;
  const std::optional<long long> count = WholeNumber(edits[0]);
  if (!count) return Outcome(K::NotInteger, edits[0]);
  if (*count < 1 || *count > 7) return Outcome(K::BadCount);
  std::vector<Length> typed;
  for (int i = 0; i < *count; ++i) {
    typed.push_back(LengthOf(edits[i + 1], separator));
    if (typed.back().kind == Length::Kind::NotANumber) return Outcome(K::NotFloat, edits[i + 1]);
  }
  // The message shows the stored length, or the typed one where a double cannot hold it.
  auto shownOf = [&typed](int i) -> std::optional<Real> {
    const double stored = static_cast<double>(typed[i].value);
    if (typed[i].kind == Length::Kind::Tiny) return std::nullopt;
    if (std::isinf(stored) || (stored == 0 && typed[i].value != 0)) return typed[i].value;
    return Real(stored);
  };
  SetOutcome accepted = Outcome(K::Accepted);
  int longest = 0;  // the first of the greatest lengths
  for (int i = 0; i < *count; ++i) {
    const double stored = static_cast<double>(typed[i].value);
    if (stored > 100) return Outcome(K::TooLarge, {}, i + 2, shownOf(i));
    if (!(stored > 0)) return Outcome(K::TooSmall, {}, i + 2, shownOf(i));
    if (i > 0 && stored > accepted.lengths[longest]) longest = i;
    accepted.lengths.push_back(stored);
  }
  // The longest length sets the scale: refused when the scale's drawing coordinates (up to the
  // label beside the reference bar) would not fit 32 bits.
  if (TruncOf(kScaleWidth / static_cast<Real>(accepted.lengths[longest])) > kMaxUnitPixels)
    return Outcome(K::TooSmall, {}, longest + 2, shownOf(longest));
  return accepted;
}

// Whether a written value is the value rounded to 15 significant digits.
inline bool ShowsValue(const std::string& written, Real value, const std::string& separator) {
  const Length read = LengthOf(written, separator);
  if (read.kind != Length::Kind::Number) return false;
  char digits[64];
  const auto out =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
  Real rounded = 0;
  std::from_chars(digits, out.ptr, rounded);
  return read.value == rounded;
}

// The message SET shows for a rejected length, checked against the outcome: the right edit box,
// the right verdict and the value as FloatToStr writes it (up to 15 significant digits).
inline std::string LengthMessageFault(const std::string& message, const SetOutcome& expected,
                                      const std::string& separator) {
  const std::string head = "Edit" + std::to_string(expected.edit) + " の値";
  const std::string tail =
      expected.kind == SetOutcome::Kind::TooLarge ? "が大きすぎます。" : "が小さすぎます。";
  if (message.size() < head.size() + tail.size() || message.compare(0, head.size(), head) != 0 ||
      message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
    return "the message \"" + message + "\" does not read \"" + head + "…" + tail + "\"";
  const std::string value = message.substr(head.size(), message.size() - head.size() - tail.size());
  if (expected.shown && !ShowsValue(value, *expected.shown, separator))
    return "the message \"" + message + "\" does not show the typed value";
  return {};
}

}  // namespace model

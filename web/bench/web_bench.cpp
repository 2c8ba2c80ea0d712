// web_bench.cpp — the computer's move, DrawBoard's calls and the board's pixels on the benchmark
// boards, timed the same way natively and in wasm under node so that the two can be set side by
// side (a figure, not a test: it prints nanoseconds per call and checks nothing).
//
//   web_bench [seconds per figure = 0.2]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "draw/PixelRaster.h"
#include "strategy/ComputerMove.h"
#include "support/BenchmarkBoards.h"
#include "support/RasterText.h"

namespace {

// Takes every call and keeps a running sum of its arguments, so that no call can be left out.
class SummingCanvas : public TCanvas {
 public:
  long sum = 0;
  void SetPenWidth(int w) override { sum += w; }
  void SetPenColor(TColor c) override { sum += c.r; }
  void SetBrushColor(TColor c) override { sum += c.g; }
  void Rectangle(int x1, int y1, int x2, int y2) override { sum += x1 + y1 + x2 + y2; }
  void MoveTo(int x, int y) override { sum += x ^ y; }
  void LineTo(int x, int y) override { sum += x + y; }
  void TextOut(int x, int y, const std::string& text) override {
    sum += x + y + static_cast<long>(text.size());
  }
};

volatile long sink;

// The best of many short rounds, each as many calls as fit in its share of the time given:
// nanoseconds per call. On a machine shared with other work most rounds are slowed by it; short
// rounds let a few of them run undisturbed.
double Time(const std::function<void()>& call, double seconds) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 40;
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    long calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
      for (int k = 0; k < 16; ++k) call();
      calls += 16;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds / kRounds);
    best = std::min(best, elapsed * 1e9 / static_cast<double>(calls));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.2;
  struct Named {
    const char* name;
    Board board;
  };
  const Named boards[] = {
      {"SevenUncutThreads", bench::SevenUncutThreads()},
      {"ZeroValueMostPieces", bench::ZeroValueMostPieces()},
      {"ZeroValueLongestSearch", bench::ZeroValueLongestSearch()},
      {"Heaviest", bench::HeaviestBoard()},
      {"EveryUnitButThirds", bench::EveryUnitButThirdsBoard()},
      {"FullyCut", bench::FullyCutBoard()},
  };
  for (const Named& b : boards) {
    const double ns = Time(
        [&] {
          const std::optional<ComputerMove> move = FindComputerMove(b.board);
          sink = sink + (move ? move->thread : -1);
        },
        seconds);
    std::printf("FindComputerMove/%s %.1f\n", b.name, ns);
  }
  for (const Named& b : boards) {
    SummingCanvas canvas;
    const double ns = Time([&] { DrawBoard(b.board, canvas); }, seconds);
    sink = sink + canvas.sum;
    std::printf("DrawBoard/%s %.1f\n", b.name, ns);
  }
  // The board's pixels by the rasterizer, at ratios 1, 2 and 3: a redraw after one cut (the
  // fully cut board and the same less one cut, in turn) and every pixel written (a fresh raster
  // with its image made anew).
  const Board lessOne = bench::FullyCutButOne(), fullyCut = bench::FullyCutBoard();
  auto draw = [](PixelRaster& raster, const Board& board) {
    raster.Draw([&board](TCanvas& c) {
      c.SetBrushColor(clYellow);
      DrawBoard(board, c);
    });
  };
  for (const int ratio : {1, 2, 3}) {
    const std::unique_ptr<PixelRaster> owned = bench::BoxTextRaster(ratio);
    PixelRaster& raster = *owned;
    bool second = false;
    const double oneCut = Time(
        [&] {
          draw(raster, second ? fullyCut : lessOne);
          second = !second;
        },
        seconds);
    std::printf("Raster/OneCut/FullyCut/ratio%d %.1f\n", ratio, oneCut);
    const double whole = Time(
        [&] {
          // Its image made and every pixel written.
          const std::unique_ptr<PixelRaster> fresh = bench::BoxTextRaster(ratio);
          draw(*fresh, fullyCut);
        },
        seconds);
    std::printf("Raster/Whole/FullyCut/ratio%d %.1f\n", ratio, whole);
    sink = sink + raster.data()[raster.height() / 2 * raster.bytesPerLine()];
  }
  return 0;
}

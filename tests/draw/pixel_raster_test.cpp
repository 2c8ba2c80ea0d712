// PixelRaster's retained drawing: whatever came before, a drawing leaves exactly the pixels a fresh
// raster gives for it, and the damage it reports holds every pixel that changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "board/Geometry.h"
#include "board/PlayerCut.h"
#include "draw/DrawBoard.h"
#include "draw/PixelRaster.h"
#include "play/FormConstants.h"
#include "support/RandomPresses.h"
#include "support/TestBoards.h"

namespace {

std::uint32_t Packed(const PixelRaster& raster, TColor c) {
  if (raster.packing() == PixelRaster::Packing::Rgba)
    return c.r | c.g << 8 | c.b << 16 | 0xFF000000u;
  return 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
}

// Where a text's box lies: 6 logical pixels a character wide and 12 high.
PixelRaster::Rect FakeBox(double ratio, int x, int y, const std::string& text) {
  const int x0 = static_cast<int>(std::ceil(x * ratio - 0.5));
  const int y0 = static_cast<int>(std::ceil(y * ratio - 0.5));
  return {x0, y0, x0 + static_cast<int>(6 * ratio) * static_cast<int>(text.size()),
          y0 + static_cast<int>(12 * ratio)};
}

// Sets a text as a front end would: an opaque box on the brush colour with a dark stripe for each
// character whose code is odd, so that two texts of the same length still differ.
void FakeText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  const PixelRaster::Rect box = FakeBox(r.ratio(), x, y, text);
  const int cell = static_cast<int>(6 * r.ratio());
  std::uint8_t* bits = r.data();
  for (int py = std::max(box.y0, 0); py < std::min(box.y1, r.height()); ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + py * r.bytesPerLine());
    for (int px = std::max(box.x0, 0); px < std::min(box.x1, r.width()); ++px) {
      const unsigned char c = static_cast<unsigned char>(text[(px - box.x0) / cell]);
      const bool stripe = (c & 1) && (px - box.x0) % cell == 1;
      row[px] = Packed(r, stripe ? TColor{20, 30, 40} : brush);
    }
  }
}

// The same, and a glyph reaching below the box that inverts what lies under it, as antialiased
// text blends with what was drawn before: it must be set over exactly that.
void OverhangingText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  FakeText(r, x, y, text, brush);
  const PixelRaster::Rect box = FakeBox(r.ratio(), x, y, text);
  const int py = box.y1 + 1;
  if (py >= r.height()) return;
  auto* row = reinterpret_cast<std::uint32_t*>(r.data() + py * r.bytesPerLine());
  for (int px = std::max(box.x0, 0); px < std::min(box.x0 + 5, r.width()); ++px)
    row[px] ^= 0x00FFFFFFu;
}

// A raster whose texts write their boxes only, or one whose texts reach below them (told where
// each text may write: the box and the row below it).
PixelRaster MakeRaster(bool overhanging, PixelRaster::Packing packing) {
  if (!overhanging)
    return PixelRaster(FakeText, packing,
                       [](const PixelRaster& r, int x, int y, const std::string& text) {
                         return FakeBox(r.ratio(), x, y, text);
                       });
  return PixelRaster(OverhangingText, packing,
                     [](const PixelRaster& r, int x, int y, const std::string& text) {
                       PixelRaster::Rect area = FakeBox(r.ratio(), x, y, text);
                       area.y1 += 2;
                       return area;
                     });
}

// The board, then a label over the red bar's row with strokes under and over it.
void Paint(TCanvas& c, const Board& board, TColor brush, int step) {
  c.SetBrushColor(brush);
  DrawBoard(board, c);
  // A stroke the label covers in part, which moves at every step while the label changes at
  // every third only.
  c.MoveTo(board.OriginX + 15, board.OriginY - 3 + step % 3);
  c.LineTo(board.OriginX + 30 + step % 4 * 10, board.OriginY - 2);
  c.TextOut(board.OriginX + 20, board.OriginY - 6, "cut " + std::to_string(step / 3 * 7 % 1000));
  c.SetPenWidth(3);
  c.SetPenColor(clRed);
  c.MoveTo(board.OriginX + 10, board.OriginY - 8);
  c.LineTo(board.OriginX + 60, board.OriginY + 4);
  c.SetPenWidth(1);
  c.SetPenColor(clBlack);
}

// Device pixels of a raster as they lie in memory, row by row without padding.
std::vector<std::uint32_t> Pixels(PixelRaster& r) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(r.width()) * r.height());
  const std::uint8_t* bits = r.data();
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * r.width(), bits + y * r.bytesPerLine(),
                static_cast<std::size_t>(r.width()) * 4);
  return out;
}

struct Case {
  double ratio;
  PixelRaster::Packing packing;
  bool cleared;      // the window system clears parts of the image now and then
  bool overhanging;  // texts that reach below their boxes
};

TEST(PixelRaster, EveryDrawingEqualsAFreshRasterAndItsDamageHoldsEveryChange) {
  const Case cases[] = {
      {1.0, PixelRaster::Packing::Rgba, false, false},
      {1.0, PixelRaster::Packing::Xrgb, false, true},
      {1.75, PixelRaster::Packing::Xrgb, true, false},
      {2.5, PixelRaster::Packing::Rgba, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("ratio " + std::to_string(k.ratio) + (k.overhanging ? ", texts in place" : ""));
    PixelRaster kept = MakeRaster(k.overhanging, k.packing);
    kept.Fit(k.ratio, kFormColour);
    const int width = kept.width();

    Rng rng(static_cast<std::uint64_t>(k.ratio * 100));
    Board board = ConfiguredBoard(TextsForLengths({9, 4, 7.5, 12, 3}));
    std::vector<std::uint32_t> before = Pixels(kept);
    kept.TakeDamage();
    int cuts = 0;
    for (int step = 0; step < 20; ++step) {
      // Mostly a cut; now and then the brush changes, parts of the image are cleared after the
      // drawing (the next one must cover them again), or the same board is drawn again.
      TColor brush = step % 9 == 8 ? clYellow : clWhite;
      const Pixel press = PlayerLikePress(rng, board);
      if (step % 5 != 4 && ApplyPlayerCut(board, press.x, press.y)) ++cuts;
      kept.Draw([&](TCanvas& c) { Paint(c, board, brush, step); });
      // A strip across the red bar's label and a cross's row, and a corner past the image.
      const std::vector<PixelRaster::Rect> lost = {
          {board.OriginX + 12, board.OriginY - 9, board.OriginX + 41 + step, board.OriginY + 3},
          {100, 100 + step, 130, 400},
          {880, 480, 1000, 1000}};
      const bool clears = k.cleared && step % 7 == 6;
      if (clears) kept.Clear(lost, TColor{9, 8, 7});

      PixelRaster fresh = MakeRaster(k.overhanging, k.packing);
      fresh.Fit(k.ratio, TColor{1, 2, 3});
      fresh.Draw([&](TCanvas& c) { Paint(c, board, brush, step); });
      if (clears) fresh.Clear(lost, TColor{9, 8, 7});
      const std::vector<std::uint32_t> after = Pixels(kept);
      ASSERT_EQ(after, Pixels(fresh)) << "step " << step;

      const std::vector<PixelRaster::Rect> damage = kept.TakeDamage();
      EXPECT_LE(damage.size(), 8u);
      std::vector<char> damaged(after.size(), 0);
      for (const PixelRaster::Rect& r : damage)
        for (int y = r.y0; y < r.y1; ++y)
          std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(y) * width + r.x0, r.x1 - r.x0,
                      1);
      int outside = 0;
      for (std::size_t i = 0; i < after.size(); ++i)
        outside += after[i] != before[i] && !damaged[i];
      EXPECT_EQ(outside, 0) << "step " << step;
      before = after;
    }
    EXPECT_GE(cuts, 8);
    // Another ratio on the same raster: everything is drawn again.
    const double ratio = k.ratio == 1.0 ? 1.5 : 1.0;
    kept.Fit(ratio, clWhite);
    kept.Draw([&](TCanvas& c) { Paint(c, board, clWhite, 0); });
    PixelRaster fresh = MakeRaster(k.overhanging, k.packing);
    fresh.Fit(kept.ratio(), clBlack);
    fresh.Draw([&](TCanvas& c) { Paint(c, board, clWhite, 0); });
    EXPECT_EQ(Pixels(kept), Pixels(fresh));
  }
}

// A redraw after one cut writes little: the cut's cross and the piece's ticks, not the board.
TEST(PixelRaster, ACutDamagesOnlyWhereTheBoardChanged) {
  PixelRaster raster = MakeRaster(false, PixelRaster::Packing::Rgba);
  raster.Fit(2, clWhite);
  Board board = ConfiguredBoard(TextsForLengths({9, 4, 7.5, 12, 3}));
  raster.Draw([&](TCanvas& c) { DrawBoard(board, c); });
  const std::vector<PixelRaster::Rect> first = raster.TakeDamage();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (PixelRaster::Rect{0, 0, raster.width(), raster.height()}));

  raster.Draw([&](TCanvas& c) { DrawBoard(board, c); });
  EXPECT_TRUE(raster.TakeDamage().empty()) << "the same board again changes nothing";

  ASSERT_TRUE(ApplyPlayerCut(board, PressX(board, 2), PressY(board, 1)));
  raster.Draw([&](TCanvas& c) { DrawBoard(board, c); });
  long long area = 0;
  for (const PixelRaster::Rect& r : raster.TakeDamage()) {
    area += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    // Within thread 1's row: a cross and its round ends reach furthest.
    EXPECT_GE(r.y0, (board.RowY(1) - kCrossHalf - 3) * 2);
    EXPECT_LE(r.y1, (board.RowY(1) + kCrossHalf + 4) * 2);
  }
  EXPECT_GT(area, 0);
}

}  // namespace

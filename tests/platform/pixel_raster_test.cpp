// PixelRaster (the board's own rasterizer) against QtCanvas over QPainter on whole boards at the
// device pixel ratios screens use: the same device pixels everywhere, texts left out (each front
// end sets them in its own fonts). The round ends of the thick strokes (the crosses and the red
// bar) are where the two could part: at 1.75 and 2.5 an exact circle would take pixel centres that
// Qt's flattened curves leave out, so the counts of differing pixels there are printed apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QtMath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "draw/PixelRaster.h"
#include "platform/FormFonts.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"
#include "support/BenchmarkBoards.h"
#include "support/TestBoards.h"

namespace {

// Passes every call on but the texts.
class WithoutText : public TCanvas {
 public:
  explicit WithoutText(TCanvas& to) : to_(to) {}
  void SetPenWidth(int w) override { to_.SetPenWidth(w); }
  void SetPenColor(TColor c) override { to_.SetPenColor(c); }
  void SetBrushColor(TColor c) override { to_.SetBrushColor(c); }
  void Rectangle(int x1, int y1, int x2, int y2) override { to_.Rectangle(x1, y1, x2, y2); }
  void MoveTo(int x, int y) override { to_.MoveTo(x, y); }
  void LineTo(int x, int y) override { to_.LineTo(x, y); }
  void TextOut(int, int, const std::string&) override {}

 private:
  TCanvas& to_;
};

// One device pixel's colour in a raster's memory.
TColor PixelOf(const PixelRaster& r, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, r.data() + y * r.bytesPerLine() + x * 4, sizeof v);
  if (r.packing() == PixelRaster::Packing::Rgba)
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16)};
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

struct Differences {
  int crosses = 0, barEnds = 0, elsewhere = 0;
  std::string first;  // the first one outside the crosses
};

// Whether a logical pixel lies in the box a cross of the board may cover.
bool InCross(const Board& board, int x, int y) {
  for (int i = 0; i < board.ThreadCount; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    const int row = board.RowY(i);
    if (y < row - kCrossHalf - 4 || y > row + kCrossHalf + 4) continue;
    for (std::size_t j = 1; j + 1 < p.size(); ++j) {
      const Extended X = board.OriginX + static_cast<Extended>(board.UnitPixels) * p[j];
      if (x >= Trunc(X - kCrossHalf) - 4 && x <= Trunc(X + kCrossHalf) + 4) return true;
    }
  }
  return false;
}

// Whether a logical pixel lies near an end of the red bar.
bool AtBarEnd(const Board& board, int x, int y) {
  if (y < board.OriginY - 4 || y > board.OriginY + 4) return false;
  return std::abs(x - board.OriginX) <= 4 || std::abs(x - board.OriginX - board.UnitPixels) <= 4;
}

Differences Compare(const Board& board, double ratio, TColor brush, PixelRaster::Packing packing) {
  QtCanvas qt(FormFont(QStringLiteral("Tahoma"), 11), clWindowText());
  qt.Fit(ratio, clBtnFace());
  const QImage& desktop = qt.Image();
  PixelRaster web(nullptr, packing, nullptr);
  const QColor face = clBtnFace();
  web.Fit(ratio,
          TColor{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
                 static_cast<std::uint8_t>(face.blue())});
  auto paint = [&](TCanvas& canvas) {
    WithoutText filtered(canvas);
    filtered.SetBrushColor(brush);
    DrawBoard(board, filtered);
  };
  qt.Draw(paint);
  web.Draw(paint);

  Differences d;
  EXPECT_EQ(web.width(), desktop.width());
  EXPECT_EQ(web.height(), desktop.height());
  if (web.width() != desktop.width() || web.height() != desktop.height()) return d;
  for (int y = 0; y < web.height(); ++y)
    for (int x = 0; x < web.width(); ++x) {
      const TColor w = PixelOf(web, x, y);
      const QRgb q = desktop.pixel(x, y);
      if (qRed(q) == w.r && qGreen(q) == w.g && qBlue(q) == w.b) continue;
      const int lx = static_cast<int>(x / ratio), ly = static_cast<int>(y / ratio);
      if (InCross(board, lx, ly)) {
        ++d.crosses;
      } else if (AtBarEnd(board, lx, ly)) {
        ++d.barEnds;
      } else if (d.elsewhere++ == 0) {
        d.first = "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  return d;
}

TEST(PixelRaster, DrawsTheBoardAsQPainterDoesAtEveryRatio) {
  const struct {
    const char* name;
    Board board;
  } boards[] = {
      {"default lengths", ConfiguredBoard(kDefaultTexts)},
      {"heaviest", bench::HeaviestBoard()},
      {"fully cut", bench::FullyCutBoard()},
      {"every unit but thirds", bench::EveryUnitButThirdsBoard()},
  };
  for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
    for (const auto& b : boards)
      for (const TColor brush : {clWhite, clYellow}) {
        // The two packings in turn: each board at each ratio in both.
        const PixelRaster::Packing packing =
            brush == clWhite ? PixelRaster::Packing::Rgba : PixelRaster::Packing::Xrgb;
        const Differences d = Compare(b.board, ratio, brush, packing);
        EXPECT_EQ(d.elsewhere, 0) << b.name << " at ratio " << ratio << ": first at " << d.first;
        EXPECT_EQ(d.crosses, 0) << b.name << " at ratio " << ratio;
        EXPECT_EQ(d.barEnds, 0) << b.name << " at ratio " << ratio;
        std::printf(
            "%-22s ratio %.2f: device pixels differing in the crosses %5d, the bar's ends %d\n",
            b.name, ratio, d.crosses, d.barEnds);
      }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

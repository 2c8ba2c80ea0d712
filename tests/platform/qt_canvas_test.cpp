// QtCanvas with its lines and rectangles written by PixelRaster against the same drawing by
// QPainter alone (PaintedCanvas): the same pixels for whole boards and for the lines the board
// draws at every position, at several device pixel ratios. And its texts against plain QPainter
// text in the font with the Japanese face as its fallback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "platform/FormFonts.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"
#include "support/PaintedCanvas.h"
#include "support/TestBoards.h"

namespace {

QImage BlankImage(qreal ratio, QSize size) {
  QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(clBtnFace());
  return image;
}

QFont TextFont() { return FormFont(QStringLiteral("Tahoma"), 11); }

// The canvas font with the Japanese face named as its fallback: what the canvas's texts must look
// like, though it sets Japanese texts in the Japanese face directly.
QFont ReferenceTextFont() {
  QFont font = TextFont();
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("IPAGothic")});
  return font;
}

// The first differing device pixel, or an empty string when the images are the same.
std::string FirstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) return "sizes differ";
  if (actual == expected) return "";
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (actual.pixel(x, y) != expected.pixel(x, y))
        return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + std::to_string(actual.pixel(x, y)) + " instead of " +
               std::to_string(expected.pixel(x, y));
  return "";
}

// The canvas's image where the reference's lies: its top-left corner, size device pixels.
QImage Corner(const QtCanvas& canvas, const QImage& reference) {
  return canvas.Image().copy(0, 0, reference.width(), reference.height());
}

// Runs the same drawing through the canvas and through QPainter alone, with each of the brushes
// in turn, on one image each.
std::string CompareDrawing(qreal ratio, const std::function<void(TCanvas&)>& paint,
                           QSize size = QSize(kClientWidth, kClientHeight),
                           std::initializer_list<TColor> brushes = {clWhite, clYellow}) {
  QImage expected = BlankImage(ratio, size);
  QtCanvas canvas(TextFont(), clWindowText());
  canvas.Fit(ratio, clBtnFace());
  PaintedCanvas reference(expected, TextFont(), clWindowText());
  for (TColor brush : brushes) {
    const auto withBrush = [&](TCanvas& c) {
      c.SetBrushColor(brush);
      paint(c);
    };
    canvas.Draw(withBrush);
    reference.Draw(withBrush);
    const std::string difference = FirstDifference(Corner(canvas, expected), expected);
    if (!difference.empty()) return difference;
  }
  return "";
}

const qreal kRatios[] = {1, 2, 3, 1.5};

// Cuts at every step-th unit of each thread of 100, leaving out the multiples of skip.
std::vector<Cut> EveryUnit(int threads, int step, int skip) {
  std::vector<Cut> cuts;
  for (int i = 0; i < threads; ++i)
    for (int k = step; k < 100; k += step)
      if (skip == 0 || k % skip != 0) cuts.push_back({i, static_cast<double>(k)});
  return cuts;
}

}  // namespace

TEST(QtCanvas, DrawsEveryBoardAsWithEveryLinePainted) {
  const std::vector<double> seven(7, 100);
  const struct {
    const char* name;
    Board board;
  } boards[] = {
      {"default board", DefaultBoard()},
      {"fully cut: 693 crosses touching each other", BoardWithCuts(seven, EveryUnit(7, 1, 0))},
      {"462 cuts: crosses over ticks", BoardWithCuts(seven, EveryUnit(7, 1, 3))},
      {"cuts every 4 units", BoardWithCuts(seven, EveryUnit(7, 4, 0))},
      // Points a quarter unit apart and a repeated point: crosses overlap, ticks cross them.
      {"crosses over crosses and ticks",
       BoardWithThreads({{0, 0.25, 0.5, 0.5, 3, 3.25, 7.5}, {0, 2, 2.25, 4.5}, {0, 0.1, 6.5}})},
      // 1,480 pixels a unit: crosses near x 0, whose strokes are 19 or 21 pixels wide, and
      // crosses past the window's right edge.
      {"crosses at the edges", BoardWithThreads({{0, 0.001, 0.004, 0.006, 0.3, 0.5}})},
  };
  for (const auto& b : boards)
    for (qreal ratio : kRatios) {
      SCOPED_TRACE(std::string(b.name) + " at ratio " + std::to_string(ratio));
      EXPECT_EQ(CompareDrawing(ratio, [&](TCanvas& c) { DrawBoard(b.board, c); }), "");
    }
}

// Crosses, tick marks and short lines of both pens as the board draws them (a one-pixel line is
// level or upright, a thick one goes any way) at every whole position modulo 25 and 61, the
// image's edges included, on a small image; each pass draws every 25th x so that no line hides
// another one's pixels.
TEST(QtCanvas, DrawsShortLinesAtEveryPositionAsWithEveryLinePainted) {
  const struct {
    int width;
    TColor colour;
    int dx, dy;
  } lines[] = {{5, clBlue, 20, 20}, {5, clBlue, -20, 20}, {5, clBlue, 19, 20}, {5, clBlue, -21, 20},
               {1, clBlack, 0, 20}, {5, clRed, 7, 0},     {1, clBlack, 9, 0},  {5, clBlue, 0, 0}};
  const QSize kSize(230, 190);
  for (qreal ratio : kRatios)
    for (const auto& line : lines)
      for (int phase = 0; phase < 25; ++phase) {
        SCOPED_TRACE("ratio " + std::to_string(ratio) + ", line (" + std::to_string(line.dx) +
                     ", " + std::to_string(line.dy) + ") of width " + std::to_string(line.width) +
                     ", phase " + std::to_string(phase));
        const std::string difference =
            CompareDrawing(ratio,
                           [&](TCanvas& c) {
                             c.Rectangle(0, 0, kSize.width(), kSize.height());
                             c.SetPenWidth(line.width);
                             c.SetPenColor(line.colour);
                             for (int y = -25 + 3 * phase; y < kSize.height() + 25; y += 61)
                               for (int x = -25 + phase; x < kSize.width() + 25; x += 25) {
                                 c.MoveTo(x, y);
                                 c.LineTo(x + line.dx, y + line.dy);
                               }
                             c.SetPenWidth(1);
                             c.SetPenColor(clBlack);
                           },
                           kSize, {clWhite});
        ASSERT_EQ(difference, "");
      }
}

// The board's texts (the reference bar's Japanese label, the row of nim values) on both brushes:
// the opaque box the text advances over, and the glyphs as QPainter sets them in the font with
// its Japanese fallback.
TEST(QtCanvas, WritesTextsAsThePainterInTheFontWithItsJapaneseFallback) {
  const QSize kSize(400, 40);
  const char* const texts[] = {"基準線", "  0  1  2  0  1  2  3  1  2  3  4  4", "先手"};
  for (qreal ratio : kRatios)
    for (const char* text : texts)
      for (TColor brush : {clWhite, clYellow}) {
        SCOPED_TRACE(std::string(text) + " at ratio " + std::to_string(ratio));
        QImage expected = BlankImage(ratio, kSize);
        QtCanvas canvas(TextFont(), clWindowText());
        canvas.Fit(ratio, clBtnFace());
        canvas.Draw([&](TCanvas& c) {
          c.SetBrushColor(brush);
          c.TextOut(7, 9, text);
        });
        {
          QPainter p(&expected);
          const QFont font = ReferenceTextFont();
          p.setRenderHint(QPainter::Antialiasing, false);
          p.setRenderHint(QPainter::TextAntialiasing, true);
          p.setFont(font);
          const QString s = QString::fromUtf8(text);
          const QFontMetrics metrics(font);
          p.fillRect(QRect(7, 9, metrics.horizontalAdvance(s), metrics.height()), ToQColor(brush));
          p.setPen(clWindowText());
          p.drawText(7, 9 + metrics.ascent(), s);
        }
        EXPECT_EQ(FirstDifference(Corner(canvas, expected), expected), "");
      }
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// LineStamps.h — short lines written straight into an image as the device pixels QPainter covers
// for them: the canvas's fast path for the board's crosses and tick marks.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <functional>
#include <vector>

#include "draw/Canvas.h"

// Short lines drawn once by QPainter on a scratch image and kept as the device pixels they
// cover. Without antialiasing a line covers its pixels wholly or not at all, and moving it by
// whole device pixels moves those pixels with it, so writing them in the pen's colour at another
// place gives exactly what QPainter draws there. The board's crosses (693 on a fully cut board,
// two 5-pixel round-capped strokes each) and tick marks are a handful of shapes.
class LineStamps {
 public:
  // Writes the line from `from` to `to` (logical pixels) into the image the painter paints on,
  // in `colour`, as the painter would draw it with `pen()` (a pen `penWidth` logical pixels wide)
  // between the centres of the two pixels. Returns false, writing nothing, where the line is long
  // or the painter would not draw it at whole device pixels in plain opaque colour: the caller
  // draws it with the painter then.
  bool Stamp(const QPainter& painter, QImage& image, QPoint from, QPoint to, int penWidth,
             TColor colour, const std::function<QPen()>& pen);

 private:
  // A run of covered device pixels in one row, relative to the device pixel of the line's start.
  struct Run {
    int dy, x0, x1;  // x1 exclusive
  };
  struct Stroke {
    int dx, dy, width, ratio;
    bool usable;  // false when the scratch drawing was not whole pixels inside its margin
    std::vector<Run> runs;
  };

  // The line from the origin to (dx, dy) with a pen of this width (its colour does not matter).
  const Stroke& Get(int dx, int dy, int width, const std::function<QPen()>& pen, int ratio);
  static Stroke Make(int dx, int dy, int width, const QPen& pen, int ratio);

  std::vector<Stroke> strokes_;
};

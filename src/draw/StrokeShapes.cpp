// StrokeShapes.cpp — strokes as the device pixels whose centres lie inside the stroke's outline (a
// rectangle along the line, widened by square caps for a one-pixel pen and by round caps for a
// thicker one), found row by row.
#include "draw/StrokeShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The outline of one stroke relative to its start's centre, and which pixel centres lie inside.
class StrokeOutline {
 public:
  StrokeOutline(int dx, int dy, int width, bool round, double ratio)
      : dx_(dx), dy_(dy), half_(width / 2.0), round_(round), ratio_(ratio) {
    length_ = std::sqrt(dx_ * dx_ + dy_ * dy_);
    ux_ = length_ > 0 ? dx_ / length_ : 1;
    uy_ = length_ > 0 ? dy_ / length_ : 0;
    reach_ = round ? 0 : half_;
    if (round) {
      Cap(0, 0, -1, capStart_);
      Cap(dx_, dy_, 1, capEnd_);
      // Qt's rasterizer takes the outline in 64ths of a device pixel.
      const double a = width % 2 == 0 ? 0.0 : 0.5;
      const auto q = [a](Point p) {
        return Point{std::round((p.x + a) * 64) / 64 - a, std::round((p.y + a) * 64) / 64 - a};
      };
      for (std::vector<Point>* cap : {&capStart_, &capEnd_})
        for (Point& p : *cap) p = q(p);
      const double nx = -uy_ * half_, ny = ux_ * half_;
      plus_ = {q({nx, ny}), q({dx_ + nx, dy_ + ny})};
      minus_ = {q({-nx, -ny}), q({dx_ - nx, dy_ - ny})};
    }
  }

  bool Inside(double cx, double cy) const {
    const double along = cx * ux_ + cy * uy_;    // from the start, along the line
    const double across = cx * -uy_ + cy * ux_;  // from the line, square to it
    if (!round_)
      return along >= -reach_ && along < length_ + reach_ && across >= -half_ && across < half_;
    // The band along the line between its sides, and at each end two quarter circles as cubic
    // curves, flattened into a polygon: the outline QPainter fills, in 64ths of a device pixel.
    if (along >= 0 && along <= length_ && Side(plus_, cx, cy) < 0 && Side(minus_, cx, cy) >= 0)
      return true;
    return InPolygon(capStart_, cx, cy) || InPolygon(capEnd_, cx, cy);
  }

  // The centres' x on the row through cy that may lie inside: a little wider than exact.
  bool Span(double cy, double& lo, double& hi) const {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    double a0, a1;
    // The band along the line: along in [-reach, length + reach], across in [-half, half].
    if (Linear(ux_, cy * uy_, -reach_, length_ + reach_, a0, a1)) {
      double b0, b1;
      if (Linear(-uy_, cy * ux_, -half_, half_, b0, b1)) {
        a0 = std::max(a0, b0);
        a1 = std::min(a1, b1);
        if (a0 <= a1) Widen(a0, a1, lo, hi);
      }
    }
    if (round_) {
      for (const auto& [px, py] : {std::pair<double, double>{0, 0}, {dx_, dy_}}) {
        const double e = cy - py;
        if (std::abs(e) <= half_) {
          const double r = std::sqrt(half_ * half_ - e * e);
          Widen(px - r, px + r, lo, hi);
        }
      }
    }
    return lo <= hi;
  }

  double Top() const { return std::min(0.0, dy_) - half_; }
  double Bottom() const { return std::max(0.0, dy_) + half_; }

 private:
  // Where a * x + b lies in [lo, hi].
  static bool Linear(double a, double b, double lo, double hi, double& x0, double& x1) {
    if (a == 0) {
      x0 = -std::numeric_limits<double>::infinity();
      x1 = -x0;
      return b >= lo - 1e-9 && b <= hi + 1e-9;
    }
    x0 = (lo - b) / a;
    x1 = (hi - b) / a;
    if (x0 > x1) std::swap(x0, x1);
    return true;
  }
  static void Widen(double a, double b, double& lo, double& hi) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  }

  struct Point {
    double x, y;
  };

  // The half disc at the end (ex, ey), on the side `side` (-1: before the start, 1: past the end),
  // as a convex polygon: the two quarter circles from one side of the line round to the other,
  // each a cubic curve flattened the way Qt's raster engine flattens one.
  void Cap(double ex, double ey, int side, std::vector<Point>& polygon) const {
    constexpr double kKappa = 0.5522847498;
    const double h = half_;
    const double dx = side * ux_, dy = side * uy_;  // outward along the line
    const double nx = -dy, ny = dx;                 // square to it
    const Point p0{ex + nx * h, ey + ny * h}, tip{ex + dx * h, ey + dy * h},
        p4{ex - nx * h, ey - ny * h};
    polygon.push_back(p0);
    Flatten({p0,
             {p0.x + dx * h * kKappa, p0.y + dy * h * kKappa},
             {tip.x + nx * h * kKappa, tip.y + ny * h * kKappa},
             tip},
            polygon);
    Flatten({tip,
             {tip.x - nx * h * kKappa, tip.y - ny * h * kKappa},
             {p4.x + dx * h * kKappa, p4.y + dy * h * kKappa},
             p4},
            polygon);
  }

  // Splits the curve until each piece is flat enough (a quarter of a device pixel, measured in
  // logical pixels as Qt does, at most 9 halvings) and adds the pieces' ends.
  void Flatten(std::array<Point, 4> curve, std::vector<Point>& polygon) const {
    const double s = ratio_;
    struct Piece {
      std::array<Point, 4> c;
      int level;
    };
    std::vector<Piece> stack{{curve, 9}};
    while (!stack.empty()) {
      Piece piece = stack.back();
      const auto& c = piece.c;
      const double x1 = c[0].x / s, y1 = c[0].y / s, x2 = c[1].x / s, y2 = c[1].y / s;
      const double x3 = c[2].x / s, y3 = c[2].y / s, x4 = c[3].x / s, y4 = c[3].y / s;
      const double y4y1 = y4 - y1, x4x1 = x4 - x1;
      double l = std::abs(x4x1) + std::abs(y4y1), d;
      if (l > 1) {
        d = std::abs(x4x1 * (y1 - y2) - y4y1 * (x1 - x2)) +
            std::abs(x4x1 * (y1 - y3) - y4y1 * (x1 - x3));
      } else {
        d = std::abs(x1 - x2) + std::abs(y1 - y2) + std::abs(x1 - x3) + std::abs(y1 - y3);
        l = 1;
      }
      if (d < 0.25 / s * l || piece.level == 0) {
        polygon.push_back(c[3]);
        stack.pop_back();
        continue;
      }
      // The halves by de Casteljau; the first half is flattened first.
      const auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
      const Point a = mid(c[0], c[1]), b = mid(c[1], c[2]), e = mid(c[2], c[3]);
      const Point ab = mid(a, b), be = mid(b, e), m = mid(ab, be);
      const int level = piece.level - 1;
      stack.back() = {{m, be, e, c[3]}, level};
      stack.push_back({{c[0], a, ab, m}, level});
    }
  }

  // Whether (x, y) lies inside a convex polygon, either way round.
  static bool InPolygon(const std::vector<Point>& p, double x, double y) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Point a = p[i], b = p[(i + 1) % p.size()];
      const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      if (cross == 0) continue;
      const int s = cross > 0 ? 1 : -1;
      if (sign == 0)
        sign = s;
      else if (s != sign)
        return false;
    }
    return sign != 0;
  }

  double dx_, dy_, half_;
  bool round_;
  double ratio_;
  double length_, ux_, uy_, reach_;
  std::vector<Point> capStart_, capEnd_;
  std::array<Point, 2> plus_, minus_;  // the sides, from the start's end to the end's

  // Where (x, y) lies from a side: negative towards the line's left (against the normal
  // (-uy, ux)), in device pixels.
  double Side(const std::array<Point, 2>& side, double x, double y) const {
    const double sx = side[1].x - side[0].x, sy = side[1].y - side[0].y;
    const double l = std::sqrt(sx * sx + sy * sy);
    return ((x - side[0].x) * -sy + (y - side[0].y) * sx) / l;
  }
};

std::uint64_t Key(int dx, int dy, int width, bool round) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(dx)) << 32 ^
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(dy)) << 16 ^
         static_cast<std::uint64_t>(width & 0x7fff) << 1 ^ (round ? 1u : 0u) ^
         static_cast<std::uint64_t>(dy < -32768 || dy > 32767) << 31;
}

}  // namespace

std::uint32_t StrokeShapes::Get(int dx, int dy, int width, bool round) {
  const std::uint64_t key = Key(dx, dy, width, round);
  if (key == lastKey_) return last_;
  auto [it, fresh] = index_.try_emplace(key, static_cast<std::uint32_t>(shapes_.size()));
  if (fresh) shapes_.push_back(Make(dx, dy, width, round, ratio_));
  lastKey_ = key;
  last_ = it->second;
  return last_;
}

bool StrokeShapes::UseRatio(double ratio) {
  if (ratio == ratio_) return false;
  Clear();
  ratio_ = ratio;
  return true;
}

void StrokeShapes::Clear() {
  index_.clear();
  shapes_.clear();
  lastKey_ = ~0ull;
  ++generation_;
}

// The runs of the stroke from the centre of the start to (dx, dy) device pixels further. An odd
// width is centred in a pixel, an even one on a pixel corner; the origin pixel is the one whose
// corner or centre holds the start.
StrokeShape StrokeShapes::Make(int dx, int dy, int width, bool round, double ratio) {
  const StrokeOutline outline(dx, dy, width, round, ratio);
  StrokeShape shape;
  // QPainter draws nothing for a thick line that ends where it begins.
  if (round && dx == 0 && dy == 0) return shape;
  const double a = width % 2 == 0 ? 0.0 : 0.5;  // the start's place in its origin pixel
  shape.bounds = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                  std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  const int top = static_cast<int>(std::floor(outline.Top() + a)) - 2;
  const int bottom = static_cast<int>(std::ceil(outline.Bottom() + a)) + 2;
  for (int py = top; py <= bottom; ++py) {
    const double cy = py + 0.5 - a;
    double lo, hi;
    if (!outline.Span(cy, lo, hi)) continue;
    int x0 = static_cast<int>(std::floor(lo + a - 0.5)) - 1;
    int x1 = static_cast<int>(std::ceil(hi + a - 0.5)) + 2;  // exclusive
    while (x0 < x1 && !outline.Inside(x0 + 0.5 - a, cy)) ++x0;
    while (x1 > x0 && !outline.Inside(x1 - 1 + 0.5 - a, cy)) --x1;
    if (x0 >= x1) continue;
    shape.runs.push_back({py, x0, x1});
    shape.bounds = {std::min(shape.bounds.x0, x0), std::min(shape.bounds.y0, py),
                    std::max(shape.bounds.x1, x1), std::max(shape.bounds.y1, py + 1)};
  }
  if (shape.runs.empty()) shape.bounds = {};
  return shape;
}

// PixelRaster.cpp — strokes as the device pixels whose centres lie inside the stroke's outline (a
// rectangle along the line, widened by square caps for a one-pixel pen and by round caps for a
// thicker one), found row by row; a drawing written where it differs from the last one.
#include "draw/PixelRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "board/Geometry.h"

namespace {

// The first device pixel whose centre is at or past the device coordinate v.
int FirstCentreFrom(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

using Rect = PixelRaster::Rect;

Rect Intersect(Rect a, Rect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Rect Unite(Rect a, Rect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
long long Area(Rect r) {
  return r.Empty() ? 0 : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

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

}  // namespace

struct PixelRaster::Shape {
  std::vector<Run> runs;
  Rect bounds;  // relative to the origin pixel
};

struct PixelRaster::ShapeCache {
  static constexpr std::size_t kMaxShapes = 1024;
  std::unordered_map<std::uint64_t, std::uint32_t> index;
  std::vector<Shape> shapes;
  std::uint64_t lastKey = ~0ull;
  std::uint32_t last = 0;
  double ratio = 1;  // round ends are flattened for it

  static std::uint64_t Key(int dx, int dy, int width, bool round) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(dx)) << 32 ^
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(dy)) << 16 ^
           static_cast<std::uint64_t>(width & 0x7fff) << 1 ^ (round ? 1u : 0u) ^
           static_cast<std::uint64_t>(dy < -32768 || dy > 32767) << 31;
  }

  std::uint32_t Get(int dx, int dy, int width, bool round) {
    const std::uint64_t key = Key(dx, dy, width, round);
    if (key == lastKey) return last;
    auto [it, fresh] = index.try_emplace(key, static_cast<std::uint32_t>(shapes.size()));
    if (fresh) shapes.push_back(Make(dx, dy, width, round, ratio));
    lastKey = key;
    last = it->second;
    return last;
  }

  void Clear() {
    index.clear();
    shapes.clear();
    lastKey = ~0ull;
  }

  // The runs of the stroke from the centre of the start to (dx, dy) device pixels further. An odd
  // width is centred in a pixel, an even one on a pixel corner; the origin pixel is the one whose
  // corner or centre holds the start.
  static Shape Make(int dx, int dy, int width, bool round, double ratio) {
    const StrokeOutline outline(dx, dy, width, round, ratio);
    Shape shape;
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
};

struct PixelRaster::Op {
  enum Kind : std::uint8_t { Fill, Stroke, Text };
  Kind kind;
  std::uint32_t value;  // the packed colour; for a text, its index among the drawing's texts
  int x0, y0, x1, y1;   // a fill's rectangle; a stroke's origin pixel and shape; a text's place
  Rect bounds;          // the device pixels it may cover (a text: its box, once known)
};

struct PixelRaster::TextItem {
  int x, y;
  std::string text;
  TColor brush;
  Rect box;
  bool known = false;  // whether box is where it was written
  bool redo = false;
  bool Same(const TextItem& o) const {
    return x == o.x && y == o.y && brush == o.brush && text == o.text;
  }
};

// Device pixels as sorted, disjoint intervals per row.
class PixelRaster::Region {
 public:
  struct Interval {
    int x0, x1;
  };

  void Reset(int width, int height) {
    for (int y : touched_) rows_[y].clear();
    touched_.clear();
    rows_.resize(height);
    width_ = width;
    height_ = height;
    bounds_ = {};
  }

  void Add(int y, int x0, int x1) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return;
    std::vector<Interval>& row = rows_[y];
    if (row.empty()) touched_.push_back(y);
    // Merged with every interval it overlaps or touches.
    auto first =
        std::find_if(row.begin(), row.end(), [&](const Interval& i) { return i.x1 >= x0; });
    auto last = first;
    while (last != row.end() && last->x0 <= x1) {
      x0 = std::min(x0, last->x0);
      x1 = std::max(x1, last->x1);
      ++last;
    }
    first = row.erase(first, last);
    row.insert(first, {x0, x1});
    bounds_ = Unite(bounds_, {x0, y, x1, y + 1});
  }
  void AddRect(Rect r) {
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, height_); ++y) Add(y, r.x0, r.x1);
  }

  bool Intersects(Rect r) const {
    r = Intersect(r, bounds_);
    if (r.Empty()) return false;
    for (int y = r.y0; y < r.y1; ++y)
      for (const Interval& i : rows_[y])
        if (i.x0 < r.x1 && r.x0 < i.x1) return true;
    return false;
  }

  const std::vector<Interval>& Row(int y) const { return rows_[y]; }
  Rect Bounds() const { return bounds_; }

  // Rectangles covering the region: runs of rows whose extents overlap go together.
  std::vector<Rect> Rects() {
    std::sort(touched_.begin(), touched_.end());
    std::vector<Rect> rects;
    for (int y : touched_) {
      const Rect row{rows_[y].front().x0, y, rows_[y].back().x1, y + 1};
      if (!rects.empty() && rects.back().y1 == y && rects.back().x0 <= row.x1 &&
          row.x0 <= rects.back().x1)
        rects.back() = Unite(rects.back(), row);
      else
        rects.push_back(row);
    }
    return rects;
  }

 private:
  std::vector<std::vector<Interval>> rows_;
  std::vector<int> touched_;
  int width_ = 0, height_ = 0;
  Rect bounds_;
};

PixelRaster::PixelRaster(TextSetter text, Packing packing, TextArea area)
    : text_(std::move(text)),
      packing_(packing),
      area_(std::move(area)),
      shapes_(std::make_unique<ShapeCache>()),
      region_(std::make_unique<Region>()) {}

PixelRaster::~PixelRaster() = default;

void PixelRaster::FreeScratch::operator()(std::uint32_t* p) const { std::free(p); }

std::uint32_t PixelRaster::Pack(TColor c) const {
  if (packing_ == Packing::Rgba)  // bytes R, G, B, A in a little-endian word
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
  return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
         static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
}

void PixelRaster::Fit(double ratio, TColor fill) {
  recording_ = false;
  ops_.clear();
  texts_.clear();
  ratio_ = ratio;
  UseRatio(ratio);
  width_ = static_cast<int>(std::ceil(kClientWidth * ratio));
  height_ = static_cast<int>(std::ceil(kClientHeight * ratio));
  owned_.assign(static_cast<std::size_t>(width_) * height_, Pack(fill));
  bits_ = reinterpret_cast<std::uint8_t*>(owned_.data());
  stride_ = static_cast<std::ptrdiff_t>(width_) * 4;
  Invalidate();
  damage_ = {{0, 0, width_, height_}};
}

void PixelRaster::Attach(void* bits, int width, int height, std::ptrdiff_t bytesPerLine,
                         double ratio) {
  recording_ = false;
  ops_.clear();
  texts_.clear();
  if (bits != bits_ || width != width_ || height != height_ || bytesPerLine != stride_ ||
      ratio != ratio_)
    Invalidate();
  owned_.clear();
  bits_ = static_cast<std::uint8_t*>(bits);
  width_ = width;
  height_ = height;
  stride_ = bytesPerLine;
  ratio_ = ratio;
  UseRatio(ratio);
}

void PixelRaster::Invalidate() { previousValid_ = false; }

void PixelRaster::UseRatio(double ratio) {
  if (ratio == shapes_->ratio) return;
  shapes_->Clear();
  shapes_->ratio = ratio;
  Invalidate();
}

void PixelRaster::Draw(const std::function<void(TCanvas&)>& paint) {
  Flush();
  paint(*this);
  Flush();
}

std::uint8_t* PixelRaster::data() {
  if (textTarget_) return textTarget_;
  Flush();
  return bits_;
}

TColor PixelRaster::Pixel(int x, int y) {
  Flush();
  const std::uint32_t v = Row(y)[x];
  if (packing_ == Packing::Rgba)
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16)};
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

std::vector<PixelRaster::Rect> PixelRaster::TakeDamage() {
  Flush();
  return std::exchange(damage_, {});
}

int PixelRaster::DeviceWidth() const {
  return std::max(1, static_cast<int>(std::lround(std::max(1, penWidth_) * ratio_)));
}

void PixelRaster::Rectangle(int x1, int y1, int x2, int y2) {
  // The fill covers the device pixels whose centres lie inside the logical rectangle.
  const Rect fill{FirstCentreFrom(x1 * ratio_), FirstCentreFrom(y1 * ratio_),
                  FirstCentreFrom(x2 * ratio_), FirstCentreFrom(y2 * ratio_)};
  Record({Op::Fill, Pack(brush_), fill.x0, fill.y0, fill.x1, fill.y1, fill});
  // The outline runs through the rectangle's outermost logical pixels.
  Stroke(x1, y1, x2 - 1, y1);
  Stroke(x2 - 1, y1, x2 - 1, y2 - 1);
  Stroke(x1, y2 - 1, x2 - 1, y2 - 1);
  Stroke(x1, y1, x1, y2 - 1);
}

void PixelRaster::LineTo(int x, int y) {
  Stroke(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void PixelRaster::TextOut(int x, int y, const std::string& text) {
  if (!recording_) {
    // Drawn at once, straight into the image.
    if (text_) text_(*this, x, y, text, brush_);
    Invalidate();
    damage_ = {{0, 0, width_, height_}};
    return;
  }
  TextItem item{x, y, text, brush_, {}, false, false};
  if (area_ && text_) {
    item.box = Intersect(area_(x, y, text), {0, 0, width_, height_});
    if (item.box.Empty()) item.box = {};
    item.known = true;
  }
  texts_.push_back(std::move(item));
  ops_.push_back(
      {Op::Text, static_cast<std::uint32_t>(texts_.size() - 1), x, y, 0, 0, texts_.back().box});
}

void PixelRaster::Stroke(int x0, int y0, int x1, int y1) {
  // The centre line of a stroke through logical pixel p: the middle of the pixel, moved by at most
  // half a device pixel so that the stroke begins and ends on whole device pixels.
  const int width = DeviceWidth();
  const auto centre = [&](int p) {
    const double c = (p + 0.5) * ratio_;
    return width % 2 == 0 ? std::round(c) : std::floor(c) + 0.5;
  };
  const double ax = centre(x0), ay = centre(y0);
  const int ox = static_cast<int>(std::floor(ax)), oy = static_cast<int>(std::floor(ay));
  const int dx = static_cast<int>(centre(x1) - ax), dy = static_cast<int>(centre(y1) - ay);
  const std::uint32_t shape = shapes_->Get(dx, dy, width, penWidth_ > 1);
  const Rect b = shapes_->shapes[shape].bounds;
  Record({Op::Stroke,
          Pack(penColor_),
          ox,
          oy,
          static_cast<int>(shape),
          0,
          {b.x0 + ox, b.y0 + oy, b.x1 + ox, b.y1 + oy}});
}

void PixelRaster::Record(const Op& op) {
  const bool whole =
      op.kind == Op::Fill && op.x0 <= 0 && op.y0 <= 0 && op.x1 >= width_ && op.y1 >= height_;
  if (whole) {
    // A drawing begins.
    Flush();
    if (shapes_->shapes.size() > ShapeCache::kMaxShapes) {
      // The cache starts again; the last drawing's strokes can no longer be compared.
      shapes_->Clear();
      Invalidate();
    }
    ops_.clear();
    texts_.clear();
    recording_ = true;
  }
  if (recording_) {
    ops_.push_back(op);
    return;
  }
  WriteOp(op, nullptr);
  Invalidate();
  damage_ = {{0, 0, width_, height_}};
}

void PixelRaster::Flush() {
  if (!recording_ || flushing_) return;
  recording_ = false;
  flushing_ = true;
  if (previousValid_) {
    WriteChanges();
  } else {
    WriteAll();
    damage_ = {{0, 0, width_, height_}};
  }
  std::swap(ops_, previous_);
  std::swap(texts_, previousTexts_);
  ops_.clear();
  texts_.clear();
  previousValid_ = true;
  flushing_ = false;
}

void PixelRaster::WriteAll() {
  for (const Op& op : ops_) {
    if (op.kind == Op::Text)
      WriteText(texts_[op.value]);
    else
      WriteOp(op, nullptr);
  }
}

void PixelRaster::FillRow(int y, int x0, int x1, std::uint32_t value) {
  std::fill(Row(y) + x0, Row(y) + x1, value);
}

void PixelRaster::WriteOp(const Op& op, const Region* clip) {
  const auto write = [&](int y, int x0, int x1) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return;
    if (!clip) return FillRow(y, x0, x1, op.value);
    for (const Region::Interval& i : clip->Row(y)) {
      if (i.x0 >= x1) break;
      const int a = std::max(x0, i.x0), b = std::min(x1, i.x1);
      if (a < b) FillRow(y, a, b, op.value);
    }
  };
  if (op.kind == Op::Fill) {
    for (int y = op.y0; y < op.y1; ++y) write(y, op.x0, op.x1);
  } else if (op.kind == Op::Stroke) {
    for (const Run& r : shapes_->shapes[op.x1].runs)
      write(op.y0 + r.dy, op.x0 + r.x0, op.x0 + r.x1);
  }
}

// The text is set on an empty (all-zero) image of the same size, where its box is the solid
// rectangle of opaque pixels from about its corner; the box is copied to the image and the
// scratch image emptied again.
void PixelRaster::WriteText(TextItem& t) {
  if (area_) {
    // Set in place, over what is drawn before it, within its area.
    if (text_ && !t.box.Empty()) text_(*this, t.x, t.y, t.text, t.brush);
    return;
  }
  t.known = true;
  t.box = {};
  if (!text_) return;
  const std::size_t size = static_cast<std::size_t>(width_) * height_;
  if (scratchSize_ != size) {
    scratch_.reset(static_cast<std::uint32_t*>(std::calloc(size, sizeof(std::uint32_t))));
    if (!scratch_) throw std::bad_alloc();
    scratchSize_ = size;
  }
  textTarget_ = reinterpret_cast<std::uint8_t*>(scratch_.get());
  const std::ptrdiff_t savedStride = stride_;
  stride_ = static_cast<std::ptrdiff_t>(width_) * 4;
  text_(*this, t.x, t.y, t.text, t.brush);
  stride_ = savedStride;
  textTarget_ = nullptr;

  const auto at = [&](int x, int y) { return scratch_[static_cast<std::size_t>(y) * width_ + x]; };
  const int ex = FirstCentreFrom(t.x * ratio_), ey = FirstCentreFrom(t.y * ratio_);
  int bx = -1, by = -1;
  for (int y = std::max(0, ey - 3); y < std::min(height_, ey + 4) && bx < 0; ++y)
    for (int x = std::max(0, ex - 3); x < std::min(width_, ex + 4); ++x)
      if (at(x, y) >> 24) {
        bx = x;
        by = y;
        break;
      }
  if (bx < 0) return;
  int x1 = bx, y1 = by;
  while (x1 < width_ && at(x1, by) >> 24) ++x1;
  while (y1 < height_ && at(bx, y1) >> 24) ++y1;
  t.box = {bx, by, x1, y1};
  for (int y = by; y < y1; ++y) {
    std::uint32_t* from = scratch_.get() + static_cast<std::size_t>(y) * width_;
    std::memcpy(Row(y) + bx, from + bx, static_cast<std::size_t>(x1 - bx) * 4);
    std::fill(from + bx, from + x1, 0u);
  }
}

void PixelRaster::WriteChanges() {
  const std::size_t n = ops_.size(), m = previous_.size();
  const auto same = [&](const Op& a, const Op& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Op::Text) return texts_[a.value].Same(previousTexts_[b.value]);
    return a.value == b.value && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
  };
  const auto hash = [](const Op& op, const std::vector<TextItem>& texts) {
    std::uint64_t h = Mix(op.kind, static_cast<std::uint32_t>(op.x0));
    h = Mix(h, static_cast<std::uint32_t>(op.y0));
    if (op.kind == Op::Text) return Mix(h, std::hash<std::string>()(texts[op.value].text));
    h = Mix(h, op.value);
    h = Mix(h, static_cast<std::uint32_t>(op.x1));
    return Mix(h, static_cast<std::uint32_t>(op.y1));
  };

  // Each drawing's operations paired with equal ones of the other, in the same order: a pixel
  // that only paired operations cover has the same colour in both.
  matchedNew_.assign(n, 0);
  matchedOld_.assign(m, 0);
  std::vector<std::ptrdiff_t> partner(n, -1);
  std::size_t head = 0;
  while (head < n && head < m && same(ops_[head], previous_[head])) partner[head] = head, ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && same(ops_[n - 1 - tail], previous_[m - 1 - tail])) {
    partner[n - 1 - tail] = static_cast<std::ptrdiff_t>(m - 1 - tail);
    ++tail;
  }
  if (head < n - tail && head < m - tail) {
    std::vector<std::pair<std::uint64_t, std::size_t>> old;
    old.reserve(m - tail - head);
    for (std::size_t j = head; j < m - tail; ++j)
      old.emplace_back(hash(previous_[j], previousTexts_), j);
    std::sort(old.begin(), old.end());
    std::size_t after = head;  // the next old operation a pair may use
    for (std::size_t i = head; i < n - tail; ++i) {
      const std::uint64_t h = hash(ops_[i], texts_);
      auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(h, after));
      for (; it != old.end() && it->first == h; ++it)
        if (same(ops_[i], previous_[it->second])) {
          partner[i] = static_cast<std::ptrdiff_t>(it->second);
          after = it->second + 1;
          break;
        }
    }
  }
  for (std::size_t i = 0; i < n; ++i)
    if (partner[i] >= 0) {
      matchedNew_[i] = 1;
      matchedOld_[partner[i]] = 1;
      if (ops_[i].kind == Op::Text) {
        TextItem& t = texts_[ops_[i].value];
        const TextItem& was = previousTexts_[previous_[partner[i]].value];
        t.box = was.box;
        t.known = was.known;
        ops_[i].bounds = t.box;
      }
    }

  // What may differ: every pixel an unpaired operation of either drawing covers.
  Region& d = *region_;
  d.Reset(width_, height_);
  const auto cover = [&](const Op& op, const std::vector<TextItem>& texts) {
    if (op.kind == Op::Fill) {
      for (int y = std::max(op.y0, 0); y < std::min(op.y1, height_); ++y) d.Add(y, op.x0, op.x1);
    } else if (op.kind == Op::Stroke) {
      for (const Run& r : shapes_->shapes[op.x1].runs)
        d.Add(op.y0 + r.dy, op.x0 + r.x0, op.x0 + r.x1);
    } else {
      d.AddRect(texts[op.value].box);
    }
  };
  for (std::size_t j = 0; j < m; ++j)
    if (!matchedOld_[j]) cover(previous_[j], previousTexts_);
  bool newText = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (matchedNew_[i]) continue;
    if (ops_[i].kind == Op::Text && !texts_[ops_[i].value].known)
      newText = true;
    else
      cover(ops_[i], texts_);
  }
  if (d.Bounds().Empty() && !newText) return;

  // A text whose box meets that area is set again whole, and what comes after it over its box is
  // written again: its box joins the area.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (ops_[i].kind != Op::Text || !texts_[ops_[i].value].known) continue;
      TextItem& t = texts_[ops_[i].value];
      if (t.redo || t.box.Empty() || !d.Intersects(t.box)) continue;
      t.redo = true;
      d.AddRect(t.box);
      grew = true;
    }
  }

  // The drawing again, within the area.
  for (std::size_t i = 0; i < n; ++i) {
    Op& op = ops_[i];
    if (op.kind == Op::Text) {
      TextItem& t = texts_[op.value];
      if (!matchedNew_[i] || t.redo || (!t.box.Empty() && d.Intersects(t.box))) {
        WriteText(t);
        op.bounds = t.box;
        d.AddRect(t.box);
      }
      continue;
    }
    if (!Intersect(op.bounds, d.Bounds()).Empty()) WriteOp(op, &d);
  }
  for (TextItem& t : texts_) t.redo = false;
  AddDamage(d.Rects());
}

void PixelRaster::AddDamage(const std::vector<Rect>& rects) {
  constexpr std::size_t kMaxRects = 8;
  for (const Rect& r : rects)
    if (!r.Empty()) damage_.push_back(r);
  // Rectangles that overlap go together; beyond a few, the pair that grows least.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < damage_.size() && !merged; ++j)
        if (!Intersect(damage_[i], damage_[j]).Empty()) {
          damage_[i] = Unite(damage_[i], damage_[j]);
          damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  while (damage_.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < damage_.size(); ++i)
      for (std::size_t j = i + 1; j < damage_.size(); ++j) {
        const long long growth =
            Area(Unite(damage_[i], damage_[j])) - Area(damage_[i]) - Area(damage_[j]);
        if (growth < best) best = growth, bi = i, bj = j;
      }
    damage_[bi] = Unite(damage_[bi], damage_[bj]);
    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

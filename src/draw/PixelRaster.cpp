// PixelRaster.cpp — a drawing recorded in device space and written where it differs from the
// last one.
#include "draw/PixelRaster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "board/Geometry.h"

namespace {

// The first device pixel whose centre is at or past the device coordinate v.
int FirstCentreFrom(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

using Rect = PixelRaster::Rect;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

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

PixelRaster::PixelRaster(TextSetter text, Packing packing, TextArea area,
                         std::shared_ptr<StrokeShapes> shapes)
    : text_(std::move(text)),
      packing_(packing),
      area_(std::move(area)),
      shapes_(shapes ? std::move(shapes) : std::make_shared<StrokeShapes>()) {}

PixelRaster::~PixelRaster() = default;

std::uint32_t PixelRaster::Pack(TColor c) const {
  if (packing_ == Packing::Rgba)  // bytes R, G, B, A in a little-endian word
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
  return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
         static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
}

void PixelRaster::Fit(double ratio, TColor fill) {
  ratio_ = ratio;
  width_ = static_cast<int>(std::ceil(kClientWidth * ratio));
  height_ = static_cast<int>(std::ceil(kClientHeight * ratio));
  owned_.assign(static_cast<std::size_t>(width_) * height_, Pack(fill));
  bits_ = reinterpret_cast<std::uint8_t*>(owned_.data());
  stride_ = static_cast<std::ptrdiff_t>(width_) * 4;
  previousValid_ = false;
  lost_.clear();
  damage_ = {{0, 0, width_, height_}};
}

void PixelRaster::Clear(const std::vector<Rect>& areas, TColor fill) {
  const std::uint32_t value = Pack(fill);
  std::vector<Rect> cleared;
  for (const Rect& area : areas) {
    // The device pixels whose centres lie inside the logical rectangle, as a fill covers them.
    const Rect device{FirstCentreFrom(area.x0 * ratio_), FirstCentreFrom(area.y0 * ratio_),
                      FirstCentreFrom(area.x1 * ratio_), FirstCentreFrom(area.y1 * ratio_)};
    const Rect r = Intersect(device, {0, 0, width_, height_});
    if (r.Empty()) continue;
    for (int y = r.y0; y < r.y1; ++y) FillRow(y, r.x0, r.x1, value);
    cleared.push_back(r);
  }
  lost_.insert(lost_.end(), cleared.begin(), cleared.end());
  AddDamage(damage_, cleared);
}

void PixelRaster::Draw(const std::function<void(TCanvas&)>& paint) {
  assert(!recording_ && "a drawing inside a drawing");
  shapes_->UseRatio(ratio_);
  if (shapes_->size() > StrokeShapes::kMaxShapes) shapes_->Clear();
  // Where the cache started again (here, or for a raster that shares it), the last drawing's
  // strokes can no longer be compared.
  if (shapes_->generation() != previousShapes_) previousValid_ = false;
  previousShapes_ = shapes_->generation();
  ops_.clear();
  texts_.clear();
  recording_ = true;
  paint(*this);
  Flush();
}

std::vector<PixelRaster::Rect> PixelRaster::TakeDamage() { return std::exchange(damage_, {}); }

int PixelRaster::DeviceWidth() const {
  return std::max(1, static_cast<int>(std::lround(std::max(1, penWidth_) * ratio_)));
}

void PixelRaster::LineTo(int x, int y) {
  Stroke(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void PixelRaster::TextOut(int x, int y, const std::string& text) {
  assert(recording_ && "drawn outside a drawing");
  // Without a TextArea (a test's raster that draws no texts) nothing is set.
  const Rect area = area_ && text_ ? area_(*this, x, y, text) : Rect{};
  TextItem item{x, y, text, brush_, Intersect(area, {0, 0, width_, height_}), true, false};
  if (item.box.Empty()) item.box = {};
  texts_.push_back(std::move(item));
  ops_.push_back(
      {Op::Text, static_cast<std::uint32_t>(texts_.size() - 1), x, y, 0, 0, texts_.back().box});
}

void PixelRaster::Record(const Op& op) {
  assert(recording_ && "drawn outside a drawing");
  ops_.push_back(op);
}

// Whether the drawing's first operation fills the whole image: only then can it be compared with
// the last one.
bool PixelRaster::PaintsWholeImage() const {
  if (ops_.empty()) return false;
  const Op& op = ops_.front();
  return op.kind == Op::Fill && op.x0 <= 0 && op.y0 <= 0 && op.x1 >= width_ && op.y1 >= height_;
}

void PixelRaster::Flush() {
  recording_ = false;
  const bool whole = PaintsWholeImage();
  if (previousValid_ && whole) {
    WriteChanges();
  } else {
    WriteAll();
    lost_.clear();
    damage_ = {{0, 0, width_, height_}};
  }
  std::swap(ops_, previous_);
  std::swap(texts_, previousTexts_);
  ops_.clear();
  texts_.clear();
  previousValid_ = whole;
}

void PixelRaster::WriteAll() {
  for (const Op& op : ops_) {
    if (op.kind != Op::Text) {
      WriteOp(op, nullptr);
      continue;
    }
    const TextItem& t = texts_[op.value];
    if (!t.box.Empty()) text_(*this, t.x, t.y, t.text, t.brush);
  }
}

void PixelRaster::FillRow(int y, int x0, int x1, std::uint32_t value) {
  std::fill(Row(y) + x0, Row(y) + x1, value);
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
  const Rect b = (*shapes_)[shape].bounds;
  Record({Op::Stroke,
          Pack(penColor_),
          ox,
          oy,
          static_cast<int>(shape),
          0,
          {b.x0 + ox, b.y0 + oy, b.x1 + ox, b.y1 + oy}});
}
void PixelRaster::WriteOp(const Op& op, const DeviceRegion* clip) {
  const auto write = [&](int y, int x0, int x1) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return;
    if (!clip) return FillRow(y, x0, x1, op.value);
    for (const DeviceRegion::Interval& i : clip->Row(y)) {
      if (i.x0 >= x1) break;
      const int a = std::max(x0, i.x0), b = std::min(x1, i.x1);
      if (a < b) FillRow(y, a, b, op.value);
    }
  };
  if (op.kind == Op::Fill) {
    for (int y = op.y0; y < op.y1; ++y) write(y, op.x0, op.x1);
  } else if (op.kind == Op::Stroke) {
    for (const StrokeShape::Run& r : (*shapes_)[op.x1].runs)
      write(op.y0 + r.dy, op.x0 + r.x0, op.x0 + r.x1);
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
  DeviceRegion& d = region_;
  d.Reset(width_, height_);
  for (const Rect& r : lost_) d.AddRect(r);
  lost_.clear();
  const auto cover = [&](const Op& op, const std::vector<TextItem>& texts) {
    if (op.kind == Op::Fill) {
      for (int y = std::max(op.y0, 0); y < std::min(op.y1, height_); ++y) d.Add(y, op.x0, op.x1);
    } else if (op.kind == Op::Stroke) {
      for (const StrokeShape::Run& r : (*shapes_)[op.x1].runs)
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
        if (!t.box.Empty()) text_(*this, t.x, t.y, t.text, t.brush);
        op.bounds = t.box;
        d.AddRect(t.box);
      }
      continue;
    }
    if (!Intersect(op.bounds, d.Bounds()).Empty()) WriteOp(op, &d);
  }
  for (TextItem& t : texts_) t.redo = false;
  AddDamage(damage_, d.Rects());
}

// FrontEndCore.cpp — events in, through the game, and out to the front end as drawings, the
// marker, the board's words and message boxes.
#include "play/FrontEndCore.h"

#include <algorithm>
#include <utility>

#include "board/Geometry.h"
#include "play/BoardDescription.h"
#include "strategy/Nim.h"

namespace {

// The marker's triangles: half as wide as this each side of the place, from this far from the row
// to this far.
constexpr int kMarkerHalfWidth = 6;
constexpr int kMarkerNear = 14;
constexpr int kMarkerFar = 25;

std::optional<CursorMove> CursorMoveFor(Key key) {
  switch (key) {
    case Key::Up:
      return CursorMove::PreviousThread;
    case Key::Down:
      return CursorMove::NextThread;
    case Key::Left:
      return CursorMove::Left;
    case Key::Right:
      return CursorMove::Right;
    case Key::Home:
      return CursorMove::ThreadStart;
    case Key::End:
      return CursorMove::ThreadEnd;
    case Key::PageUp:
      return CursorMove::PreviousPiece;
    case Key::PageDown:
      return CursorMove::NextPiece;
    default:
      return std::nullopt;
  }
}

// Beyond this many separate cleared areas they are kept as one rectangle around them all.
constexpr std::size_t kMaxClearedAreas = 32;

}  // namespace

Key KeyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},    {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"Home", Key::Home},         {"End", Key::End},
      {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown}, {"Enter", Key::Enter},
      {" ", Key::Space}};
  for (const auto& [text, key] : kNames)
    if (text == name) return key;
  return Key::Other;
}

LogicalRect BoardArea() { return {0, 0, kClientWidth, kClientHeight}; }

std::array<std::array<Marker::Point, 3>, 2> Marker::Triangles() const {
  std::array<std::array<Point, 3>, 2> triangles{};
  const double cx = x + 0.5, cy = y + 0.5;
  for (int k = 0; k < 2; ++k) {
    const int side = k == 0 ? -1 : 1;
    triangles[k] = {Point{cx - kMarkerHalfWidth, cy + side * kMarkerFar},
                    Point{cx + kMarkerHalfWidth, cy + side * kMarkerFar},
                    Point{cx, cy + side * kMarkerNear}};
  }
  return triangles;
}

LogicalRect Marker::Area() const {
  return {x - kMarkerHalfWidth - 1, y - kMarkerFar - 1, 2 * kMarkerHalfWidth + 3,
          2 * kMarkerFar + 3};
}

FrontEndCore::FrontEndCore(FrontEnd& screen) : screen_(screen), game_(*this) {
  cleared_.push_back(BoardArea());
  Run([this] { game_.FormCreate(); });
}

void FrontEndCore::Set() {
  UserEvent(Event::SetUp, [this] { game_.Button2Click(); });
}

void FrontEndCore::Play() {
  UserEvent(Event::SetUp, [this] { game_.Button1Click(); });
}

void FrontEndCore::Press(int x, int y) {
  UserEvent(Event::Press, [this, x, y] { game_.FormMouseDown(x, y); });
}

bool FrontEndCore::BoardKey(Key key, KeyStroke stroke) {
  if (key == Key::Enter || key == Key::Space) {
    // The cut goes the way a press goes, at a pixel whose press cuts exactly at the cursor.
    if (!KeyActs(stroke)) return true;
    const std::optional<CursorStop> at = Cursor().stop();
    if (at && game_.board().Playing && !IsGameOver(game_.board()))
      Press(at->x, at->y);
    else
      Tell(CutKeyRefusal(game_.board(), cursor_));
    return true;
  }
  const std::optional<CursorMove> move = CursorMoveFor(key);
  if (!move) return false;
  Cursor();
  if (cursor_.Move(game_.board(), *move)) {
    FollowMarker();
    Tell(CursorPlace(game_.board(), cursor_));
  } else {
    Tell(MoveRefusal(game_.board(), cursor_, *move));
  }
  return true;
}

void FrontEndCore::BoardFocusChanged(bool focused) {
  focused_ = focused;
  if (focused) cursor_.Prepare(game_.board());  // keys then find every thread's places ready
  FollowMarker();
}

void FrontEndCore::AreaCleared(const std::vector<LogicalRect>& areas) {
  for (const LogicalRect& area : areas)
    if (!area.Empty()) cleared_.push_back(area);
  if (cleared_.size() > kMaxClearedAreas) {
    int x0 = kClientWidth, y0 = kClientHeight, x1 = 0, y1 = 0;
    for (const LogicalRect& r : cleared_) {
      x0 = std::min(x0, r.x);
      y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.width);
      y1 = std::max(y1, r.y + r.height);
    }
    cleared_ = {LogicalRect{x0, y0, x1 - x0, y1 - y0}};
  }
  Run([this] { game_.FormPaint(); });  // the paint rule: drawn again only while a game runs
  FollowMarker();
}

const KeyboardCursor& FrontEndCore::Cursor() {
  if (cursorStale_) {
    cursor_.Follow(game_.board());
    cursorStale_ = false;
  }
  return cursor_;
}

std::optional<Marker> FrontEndCore::MarkerAtCursor() {
  const Board& b = game_.board();
  if (b.ThreadCount == 0) return std::nullopt;
  const KeyboardCursor& cursor = Cursor();
  return Marker{cursor.stop() ? Trunc(b.PixelX(cursor.stop()->position)) : b.OriginX,
                b.RowY(cursor.thread()), cursor.stop().has_value()};
}

std::optional<Marker> FrontEndCore::MarkerNow() {
  if (!focused_) return std::nullopt;
  const std::optional<Marker> marker = MarkerAtCursor();
  if (!marker) return std::nullopt;
  for (const LogicalRect& r : cleared_)
    if (r.Intersects(marker->Area())) return std::nullopt;
  return marker;
}

std::string FrontEndCore::BoardSummary() {
  return narration_.Summary(game_.board(), screen_.CheckedMode(), Cursor());
}

// What a key did, or why it did nothing: spoken now, short; the board's texts stay as they are.
void FrontEndCore::Tell(const std::string& words) {
  news_ = words;
  screen_.BoardTextChanged(false);
}

std::string FrontEndCore::BoardDescription() {
  return narration_.Description(game_.board(), screen_.CheckedMode(), Cursor());
}

void FrontEndCore::UserEvent(Event event, const std::function<void()>& handler) {
  narration_.EventStarts(event == Event::SetUp);
  newsPending_ = false;
  Run(handler);
  narration_.EventEnds();
  SpeakNews();
  FollowMarker();
}

void FrontEndCore::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    const std::string text = ErrorDisplayText(std::current_exception());
    SpeakNews();
    screen_.ShowMessage(MessageKind::Error, text);
  }
}

// What the event did is spoken once: before a message box opens, or else when the event ends.
void FrontEndCore::SpeakNews() {
  if (!newsPending_) return;
  newsPending_ = false;
  news_ = narration_.News(game_.board(), screen_.CheckedMode(), Cursor());
  screen_.BoardTextChanged(true);
}

void FrontEndCore::FollowMarker() {
  const std::optional<Marker> now = MarkerNow();
  if (now == marker_) return;
  const std::optional<Marker> was = marker_;
  marker_ = now;
  screen_.MarkerChanged(was, now);
}

void FrontEndCore::ShowMessage(const std::string& text) {
  SpeakNews();
  FollowMarker();
  screen_.ShowMessage(MessageKind::Plain, text);
}

void FrontEndCore::Draw(const std::function<void(TCanvas&)>& paint) {
  screen_.Draw(paint);
  cleared_.clear();  // a drawing is always the whole board
}

void FrontEndCore::ShowDrawing() {
  cursorStale_ = true;
  narration_.BoardShown();
  if (narration_.SetsUpBoard()) newsPending_ = true;
  if (focused_) cursor_.Prepare(game_.board());  // keys then find every thread's places ready
  screen_.ShowBoard();
}

void FrontEndCore::CutMade(bool byComputer, int thread, double position, int sideToMove) {
  narration_.CutMade(screen_.CheckedMode(), byComputer, thread, position, sideToMove);
  newsPending_ = true;
}

// FrontEndCore.cpp — events in, through the game, and out to the front end as drawings, the
// marker, the board's words and message boxes.
#include "play/FrontEndCore.h"

#include <algorithm>
#include <type_traits>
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

FrontEndCore::FrontEndCore(FrontEnd& screen, Language language)
    : screen_(screen), language_(language), game_(language) {
  cleared_.push_back(BoardArea());
}

void FrontEndCore::Set() {
  UserEvent(Event::SetUp, [this] {
    SetInput input;
    for (int e = 0; e < static_cast<int>(input.edits.size()); ++e)
      input.edits[e] = screen_.EditText(e + 1);
    input.decimalSeparator = screen_.DecimalSeparator();
    return game_.Button2Click(input);
  });
}

void FrontEndCore::Play() {
  UserEvent(Event::SetUp, [this] { return game_.Button1Click(screen_.CheckedMode()); });
}

void FrontEndCore::Press(int x, int y) {
  UserEvent(Event::Press,
            [this, x, y] { return game_.FormMouseDown(x, y, screen_.CheckedMode()); });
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
  // The paint rule: drawn again only while a game runs, and shown by the paint that follows.
  for (const Happening& happening : game_.FormPaint())
    if (const auto* drawing = std::get_if<BoardDrawing>(&happening)) Draw(*drawing);
  FollowMarker();
}

const KeyboardCursor& FrontEndCore::Cursor() {
  if (cursorStale_) {
    cursor_.Follow(ShownBoard());
    cursorStale_ = false;
  }
  return cursor_;
}

std::optional<Marker> FrontEndCore::MarkerAtCursor() {
  const Board& b = ShownBoard();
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

void FrontEndCore::UserEvent(Event event, const std::function<GameOutcome()>& handler) {
  narration_.EventStarts(event == Event::SetUp);
  newsPending_ = false;
  Run(handler);
  narration_.EventEnds();
  SpeakNews();
  FollowMarker();
}

void FrontEndCore::Run(const std::function<GameOutcome()>& handler) {
  GameOutcome outcome;
  try {
    outcome = handler();
  } catch (...) {
    const std::string text = ErrorDisplayText(std::current_exception());
    SpeakNews();
    screen_.ShowMessage(MessageKind::Error, text);
    return;
  }
  for (const Happening& happening : outcome) CarryOut(happening);
  if (shown_) {
    // The handler's last drawing is the game's board from now on.
    shown_ = nullptr;
    cursorStale_ = true;
  }
}

void FrontEndCore::CarryOut(const Happening& happening) {
  std::visit(
      [this](const auto& what) {
        using What = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<What, CutMade>)
          Tell(what);
        else
          Show(what);
      },
      happening);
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

// A message opens once what the event did is spoken and the marker stands where it is to be seen.
void FrontEndCore::Show(const MessageShown& message) {
  SpeakNews();
  FollowMarker();
  screen_.ShowMessage(MessageKind::Plain, message.text);
}

// The board as the handler had it at this point, drawn and shown at once.
void FrontEndCore::Show(const BoardDrawing& drawing) {
  Draw(drawing);
  shown_ = &drawing.board;  // what a paint meanwhile puts the marker over
  cursorStale_ = true;
  narration_.BoardShown();
  if (narration_.SetsUpBoard()) newsPending_ = true;
  if (focused_) cursor_.Prepare(drawing.board);  // keys then find every thread's places ready
  screen_.ShowBoard();
}

void FrontEndCore::Draw(const BoardDrawing& drawing) {
  screen_.Draw([&drawing](TCanvas& canvas) { PaintDrawing(drawing, canvas); });
  cleared_.clear();  // a drawing is always the whole board
}

void FrontEndCore::Tell(const CutMade& cut) {
  narration_.CutMade(screen_.CheckedMode(), cut.byComputer, cut.thread, cut.position,
                     cut.sideToMove);
  newsPending_ = true;
}

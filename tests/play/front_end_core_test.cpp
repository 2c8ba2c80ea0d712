// The front-end core through a fake front end: what it tells a window to show and say for each
// event, the marker's visibility, and the rule that a held key acts once.
#include <gtest/gtest.h>

#include <cctype>

#include "board/Geometry.h"
#include "board/PlayerCut.h"
#include "play/FrontEndCore.h"
#include "strategy/Nim.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"
#include "web/KeyNames.h"

namespace {

// Records what the core tells a window; every box is closed at once.
class FakeFrontEnd : public FrontEnd {
 public:
  EditTexts edits = kDefaultTexts;
  Mode mode = Mode::TwoPeople;
  struct Box {
    MessageKind kind;
    std::string text;
    int newsBefore;          // how many announcements were made before the box opened
    std::string spokenLast;  // what was last spoken when it opened
  };
  std::vector<Box> boxes;
  std::vector<std::optional<Marker>> markers;  // each marker told, in order
  int drawings = 0, shown = 0, news = 0, quietChanges = 0;
  RecordingCanvas canvas;
  const FrontEndCore* core = nullptr;
  struct Spoken {
    bool news;
    std::string text;  // the core's short text as the window reads it when told
  };
  std::vector<Spoken> spoken;

  std::string EditText(int number) const override { return edits.at(number - 1); }
  std::string DecimalSeparator() const override { return "."; }
  Mode CheckedMode() const override { return mode; }
  void SetHint(const std::string&) override {}
  void ShowMessage(MessageKind kind, const std::string& text) override {
    boxes.push_back({kind, text, news, spoken.empty() ? "" : spoken.back().text});
  }
  void Draw(const std::function<void(TCanvas&)>& paint) override {
    ++drawings;
    paint(canvas);
  }
  void ShowBoard() override { ++shown; }
  void MarkerChanged(const std::optional<Marker>&, const std::optional<Marker>& now) override {
    markers.push_back(now);
  }
  void BoardTextChanged(bool isNews) override {
    ++(isNews ? news : quietChanges);
    if (core) spoken.push_back({isNews, core->BoardNews()});
  }
};

class FrontEndCoreTest : public testing::Test {
 protected:
  FakeFrontEnd screen;
  FrontEndCore core{screen};
  FrontEndCoreTest() { screen.core = &core; }

  // The pixel of a press that cuts thread `thread` `units` from its left end.
  void PressAt(int thread, int units) {
    const Board& b = core.board();
    core.Press(b.OriginX + units * b.UnitPixels, b.RowY(thread));
  }
};

TEST_F(FrontEndCoreTest, AHeldCutKeyCutsOnceAndItsRepeatsNever) {
  core.Set();
  core.Play();
  core.BoardFocusChanged(true);
  const int before = screen.drawings;
  EXPECT_TRUE(core.BoardKey(Key::Enter, KeyStroke::Repeat));
  EXPECT_TRUE(core.BoardKey(Key::Space, KeyStroke::Repeat));
  EXPECT_EQ(screen.drawings, before) << "a repeat cut";
  EXPECT_TRUE(core.BoardKey(Key::Enter, KeyStroke::Press));
  EXPECT_EQ(core.board().PointCount(0), 3) << "the press cut nothing at the cursor";
  EXPECT_FALSE(core.BoardKey(Key::Other, KeyStroke::Press)) << "the board took a key it ignores";
}

TEST_F(FrontEndCoreTest, KeysAreNamedAsAPageNamesThem) {
  const std::pair<const char*, Key> names[] = {
      {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},    {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"Home", Key::Home},         {"End", Key::End},
      {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown}, {"Enter", Key::Enter},
      {" ", Key::Space},          {"Tab", Key::Other},         {"", Key::Other}};
  for (const auto& [name, key] : names) EXPECT_EQ(KeyNamed(name), key) << "'" << name << "'";
}

TEST_F(FrontEndCoreTest, TheMarkerShowsOnlyOverADrawnBoardWhileTheBoardHasTheFocus) {
  core.BoardFocusChanged(true);
  EXPECT_FALSE(core.MarkerNow()) << "a marker before any board was drawn";
  core.Set();
  ASSERT_TRUE(core.MarkerNow());
  EXPECT_EQ(screen.markers.back(), core.MarkerNow()) << "the window was not told the marker";
  const Marker at = *core.MarkerNow();
  EXPECT_EQ(at.y, core.board().RowY(0));
  EXPECT_TRUE(at.filled);

  // No game runs: an area the system clears stays cleared, and a marker over it goes with it.
  core.AreaCleared({LogicalRect{at.x - 2, at.y - 2, 4, 4}});
  EXPECT_FALSE(core.MarkerNow());
  EXPECT_EQ(screen.markers.back(), std::nullopt);
  core.BoardFocusChanged(false);
  core.BoardFocusChanged(true);
  EXPECT_FALSE(core.MarkerNow()) << "the marker came back over a cleared area";

  // A clear elsewhere leaves it; a game's drawing covers every cleared area again.
  core.Play();
  ASSERT_TRUE(core.MarkerNow());
  core.AreaCleared({BoardArea()});  // a game runs: the board is drawn again at once
  EXPECT_TRUE(core.MarkerNow());
  core.BoardFocusChanged(false);
  EXPECT_FALSE(core.MarkerNow());
  EXPECT_EQ(screen.markers.back(), std::nullopt);
}

TEST_F(FrontEndCoreTest, TheMarkerIsHollowOnAThreadWithNothingToCut) {
  screen.edits = {"1", "1.5", "", "", "", "", "", ""};
  core.Set();
  core.BoardFocusChanged(true);
  ASSERT_TRUE(core.MarkerNow());
  EXPECT_FALSE(core.MarkerNow()->filled);
  EXPECT_EQ(core.MarkerNow()->x, core.board().OriginX);
  const LogicalRect area = core.MarkerNow()->Area();
  for (const auto& triangle : core.MarkerNow()->Triangles())
    for (const Marker::Point& p : triangle) {
      EXPECT_GE(p.x, area.x + 0.5);
      EXPECT_LE(p.x, area.x + area.width - 1.5);
      EXPECT_GE(p.y, area.y + 0.5);
      EXPECT_LE(p.y, area.y + area.height - 1.5);
    }
}

TEST_F(FrontEndCoreTest, EachEventIsAnnouncedOnceAndARefusedSetNotAtAll) {
  core.Set();
  EXPECT_EQ(screen.news, 1) << "SET drew the board";
  screen.edits[0] = "9";
  core.Set();
  EXPECT_EQ(screen.news, 1) << "a refused SET announced the board";
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].kind, MessageKind::Plain);

  screen.edits[0] = "5";
  screen.mode = Mode::UserFirst;
  core.Play();
  EXPECT_EQ(screen.news, 2);
  PressAt(0, 3);  // the player's cut and the computer's reply: one event
  EXPECT_EQ(screen.news, 3);
  EXPECT_EQ(core.BoardName().rfind("Board. You cut thread 1 at ", 0), 0u) << core.BoardName();
  EXPECT_NE(core.BoardName().find(". Computer cut thread "), std::string::npos) << core.BoardName();
  core.Press(0, 0);  // cuts nothing
  EXPECT_EQ(screen.news, 3);
}

TEST_F(FrontEndCoreTest, TheLastCutIsAnnouncedBeforeTheBoxThatEndsTheGame) {
  screen.edits = {"1", "2.5", "", "", "", "", "", ""};
  core.Set();
  core.Play();
  const int before = screen.news;
  PressAt(0, 1);  // two pieces too short to cut: the game is over
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].text, "Congratulation!! 先手 win!!");
  EXPECT_EQ(screen.boxes[0].newsBefore, before + 1) << "the cut was not announced before the box";
  EXPECT_EQ(screen.news, before + 1) << "the cut was announced twice";
}

// Whether `text` reads as `pattern`, where "#" stands for a spoken number (digits, a point, two
// digits or more) and "?" for one digit; any other character stands for itself.
bool Reads(const std::string& text, const std::string& pattern) {
  const auto digits = [&text](std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - from;
  };
  std::size_t at = 0;
  for (const char c : pattern) {
    if (c == '#') {
      if (digits(at) < 1 || at >= text.size() || text[at++] != '.' || digits(at) < 2) return false;
    } else if (c == '?') {
      if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at++]))) return false;
    } else if (at >= text.size() || text[at++] != c) {
      return false;
    }
  }
  return at == text.size();
}

// Each event that cut or set the board up, and each cursor move, is spoken once and short: the
// cuts and whose turn it is, a new board's threads, the cursor's place; numbers with a point.
TEST_F(FrontEndCoreTest, EachChangeIsSpokenOnceAndShort) {
  const struct {
    const char* name;
    std::function<void()> act;
    bool news;
    std::string pattern;
  } steps[] = {
      {"SET", [&] { core.Set(); }, true, "5 threads. Press PLAY to start."},
      {"PLAY, you first",
       [&] {
         screen.mode = Mode::UserFirst;
         core.Play();
       },
       true, "5 threads. Your turn."},
      {"a cut and the computer's reply", [&] { PressAt(0, 3); }, true,
       "You cut thread 1 at #. Computer cut thread ? at #. Your turn."},
      {"the cursor one place on", [&] { core.BoardKey(Key::Right, KeyStroke::Press); }, false,
       "Thread 1, piece 1 of ?, at #."},
      {"back to the thread's first place", [&] { core.BoardKey(Key::Home, KeyStroke::Press); },
       false, "Thread 1, piece 1 of ?, at 1.00."},
      {"the next thread", [&] { core.BoardKey(Key::Down, KeyStroke::Press); }, false,
       "Thread 2, piece ? of ?, at #."},
      {"a cut by key", [&] { core.BoardKey(Key::Enter, KeyStroke::Press); }, true,
       "You cut thread 2 at #. Computer cut thread ? at #. Your turn."},
      {"PLAY, the computer first",
       [&] {
         screen.mode = Mode::UserSecond;
         core.Play();
       },
       true, "Computer cut thread ? at #. Your turn."},
      {"two people",
       [&] {
         screen.mode = Mode::TwoPeople;
         core.Play();
       },
       true, "5 threads. The first player's turn."},
      {"the first player's cut", [&] { PressAt(0, 3); }, true,
       "First player cut thread 1 at #. The second player's turn."},
      {"a board of one thread",
       [&] {
         screen.edits = {"1", "2.5", "", "", "", "", "", ""};
         core.Set();
       },
       true, "1 thread. Press PLAY to start."},
      {"PLAY on it", [&] { core.Play(); }, true, "1 thread. The first player's turn."},
      {"the cut that ends the game", [&] { PressAt(0, 1); }, true,
       "First player cut thread 1 at #. The game is over: no piece can be cut."},
  };
  // The patterns' own check: a comma is no point, and every character counts.
  ASSERT_TRUE(Reads("at 1.07.", "at #."));
  ASSERT_FALSE(Reads("at 1,07.", "at #."));
  ASSERT_FALSE(Reads("at 1.0.", "at #."));
  ASSERT_FALSE(Reads("Thread 1", "Thread 1."));
  core.BoardFocusChanged(true);
  for (const auto& step : steps) {
    const std::size_t before = screen.spoken.size();
    step.act();
    ASSERT_EQ(screen.spoken.size(), before + 1) << step.name << ": not spoken exactly once";
    EXPECT_EQ(screen.spoken.back().news, step.news) << step.name;
    EXPECT_TRUE(Reads(screen.spoken.back().text, step.pattern))
        << step.name << ": \"" << screen.spoken.back().text << "\"";
    EXPECT_EQ(screen.spoken.back().text, core.BoardNews()) << step.name;
  }
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].spokenLast, screen.spoken.back().text)
      << "the last cut was not spoken before the box opened";
}

TEST_F(FrontEndCoreTest, AnErrorThatEscapesTheGameGoesToTheErrorDisplay) {
  screen.edits[2] = "abc";
  core.Set();
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(screen.boxes[0].text.back(), '.');
  EXPECT_EQ(screen.news, 0);
  EXPECT_EQ(screen.drawings, 0);
}

TEST(ErrorDisplayText, AddsAFullStopAfterACharacterAboveIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc."}, {"abc.", "abc."}, {"abc-", "abc-"}, {"9", "9."},
      {"", ""},        {"は", "は."},    {"abc!", "abc!"}};
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorDisplayText(message), shown);
  EXPECT_EQ(ErrorDisplayText(std::make_exception_ptr(std::runtime_error("x"))), "");
}

}  // namespace

namespace {

// Notes the marker the core gives for each drawing as it is shown, as a paint then reads it.
class MarkerAtEachShow : public FakeFrontEnd {
 public:
  FrontEndCore* live = nullptr;
  std::vector<std::optional<Marker>> shownWith;
  void ShowBoard() override {
    FakeFrontEnd::ShowBoard();
    shownWith.push_back(live->MarkerNow());
  }
};

// Where the marker stands on a board for a cursor that has followed it.
std::optional<Marker> MarkerOn(const Board& b, const KeyboardCursor& cursor) {
  return Marker{cursor.stop() ? Trunc(b.PixelX(cursor.stop()->position)) : b.OriginX,
                b.RowY(cursor.thread()), cursor.stop().has_value()};
}

}  // namespace

// A paint while the player's cut is on the screen puts the marker over that board, not over the
// board after the computer's reply that is drawn next: a cut at the cursor, after 0 to 11 steps
// right, on one thread of several lengths (on some of them the reply moves the marker).
TEST(FrontEndCoreMarker, FollowsTheBoardOnTheScreenWithinAnEvent) {
  int differed = 0;
  for (const char* length : {"9.5", "4.5", "6.5", "3.5", "13.5", "2.5", "5.5"})
    for (int rights = 0; rights < 12; ++rights) {
      MarkerAtEachShow screen;
      FrontEndCore core{screen};
      screen.live = &core;
      screen.edits = {"1", length, "", "", "", "", "", ""};
      screen.mode = Mode::UserFirst;
      core.Set();
      core.Play();
      core.BoardFocusChanged(true);
      for (int k = 0; k < rights; ++k) core.BoardKey(Key::Right, KeyStroke::Press);
      KeyboardCursor cursor = core.Cursor();
      if (!cursor.stop()) continue;
      Board afterPlayer = core.board();
      ASSERT_TRUE(ApplyPlayerCut(afterPlayer, cursor.stop()->x, cursor.stop()->y));
      cursor.Follow(afterPlayer);
      screen.shownWith.clear();
      ASSERT_TRUE(core.BoardKey(Key::Enter, KeyStroke::Press));
      ASSERT_GE(screen.shownWith.size(), 1u);
      EXPECT_EQ(screen.shownWith[0], MarkerOn(afterPlayer, cursor)) << length << " " << rights;
      KeyboardCursor last = cursor;
      last.Follow(core.board());
      differed += MarkerOn(afterPlayer, cursor) != MarkerOn(core.board(), last);
    }
  EXPECT_GT(differed, 0) << "no cut where the two boards put the marker apart: the case is idle";
}

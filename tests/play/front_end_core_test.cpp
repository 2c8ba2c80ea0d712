// The front-end core through a fake front end: what it tells a window to show and say for each
// event, the marker's visibility, and the rule that a held key acts once.
#include "play/FrontEndCore.h"

#include <gtest/gtest.h>

#include "board/Geometry.h"
#include "draw/RecordingCanvas.h"
#include "support/TestBoards.h"

namespace {

// Records what the core tells a window; every box is closed at once.
class FakeFrontEnd : public FrontEnd {
 public:
  EditTexts edits = kDefaultTexts;
  Mode mode = Mode::TwoPeople;
  struct Box {
    MessageKind kind;
    std::string text;
    int newsBefore;  // how many announcements were made before the box opened
  };
  std::vector<Box> boxes;
  std::vector<std::optional<Marker>> markers;  // each marker told, in order
  int drawings = 0, shown = 0, news = 0, quietChanges = 0;
  RecordingCanvas canvas;

  std::string EditText(int number) const override { return edits.at(number - 1); }
  Mode CheckedMode() const override { return mode; }
  void SetHint(const std::string&) override {}
  void ShowMessage(MessageKind kind, const std::string& text) override {
    boxes.push_back({kind, text, news});
  }
  void Draw(const std::function<void(TCanvas&)>& paint) override {
    ++drawings;
    paint(canvas);
  }
  void ShowBoard() override { ++shown; }
  void MarkerChanged(const std::optional<Marker>&, const std::optional<Marker>& now) override {
    markers.push_back(now);
  }
  void BoardTextChanged(bool isNews) override { ++(isNews ? news : quietChanges); }
};

class FrontEndCoreTest : public testing::Test {
 protected:
  FakeFrontEnd screen;
  FrontEndCore core{screen};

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
      {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},     {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"Home", Key::Home},        {"End", Key::End},
      {"PageUp", Key::PageUp},  {"PageDown", Key::PageDown},  {"Enter", Key::Enter},
      {" ", Key::Space},        {"Tab", Key::Other},          {"", Key::Other}};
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

TEST_F(FrontEndCoreTest, TheNewsIsTheEventsCutsAndWhoseTurnItIsNotTheWholeBoard) {
  core.Set();
  EXPECT_EQ(core.BoardNews(), "Press PLAY to start.");
  screen.mode = Mode::UserFirst;
  core.Play();
  EXPECT_EQ(core.BoardNews(), "Your turn.");
  PressAt(0, 3);  // the player's cut and the computer's reply
  const std::string name = core.BoardName();
  ASSERT_EQ(name.rfind("Board. You cut thread 1 at ", 0), 0u) << name;
  ASSERT_NE(name.find(". Computer cut thread "), std::string::npos) << name;
  EXPECT_EQ(core.BoardNews(), name.substr(7) + ". Your turn.");
  core.Press(0, 0);  // cuts nothing: no cuts of an earlier event are told again
  EXPECT_EQ(core.BoardNews(), "Your turn.");

  screen.edits = {"1", "2.5", "", "", "", "", "", ""};
  screen.mode = Mode::TwoPeople;
  core.Set();
  core.Play();
  PressAt(0, 1);
  ASSERT_EQ(core.BoardName().rfind("Board. First player cut thread 1 at ", 0), 0u) << core.BoardName();
  EXPECT_EQ(core.BoardNews(), core.BoardName().substr(7) + ". The game is over: no piece can be cut.");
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

// The message table in every language: the compiled catalogues against the default texts, and a
// player who asked for English sees and hears no Japanese in a whole game of each mode nor in any
// refused SET, while the default's texts stay as they are.
#include <gtest/gtest.h>

#include <map>

#include "play/FrontEndCore.h"
#include "runtime/MessageTexts.h"
#include "strategy/Nim.h"
#include "support/JapaneseText.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

namespace {

constexpr MessageId kLastId = MessageId::LanguageChoice;

std::vector<MessageId> AllIds() {
  std::vector<MessageId> ids;
  for (int k = 0; k <= static_cast<int>(kLastId); ++k) ids.push_back(static_cast<MessageId>(k));
  return ids;
}

Language English() {
  const std::optional<Language> english = LanguageNamed("en");
  EXPECT_TRUE(english.has_value()) << "po/en.po was not compiled in";
  return english.value_or(Language{});
}

TEST(MessageTexts, LanguagesAreFoundByTheirCodesAndTheDefaultIsJapanese) {
  EXPECT_EQ(LanguageNamed("ja"), Language{});
  EXPECT_EQ(LanguageCode(Language{}), "ja");
  EXPECT_EQ(LanguageCode(English()), "en");
  EXPECT_NE(English(), Language{});
  for (const char* code : {"", "EN", "en ", "xx", "english"})
    EXPECT_FALSE(LanguageNamed(code).has_value()) << code;
  EXPECT_EQ(MessageText(MessageId::LanguageName, {}, English()), "English");
  EXPECT_EQ(MessageText(MessageId::LanguageName), "日本語");
}

// Every catalogue translates the texts of today: its msgid is the default's text, each id once,
// and a translation uses no value its text is not given.
TEST(MessageTexts, EveryCatalogueTranslatesTodaysDefaultTexts) {
  for (const Language language : Languages()) {
    if (language == Language{}) continue;
    std::map<MessageId, int> seen;
    for (const CatalogueEntry& entry : CatalogueEntries(language)) {
      SCOPED_TRACE(std::string(LanguageCode(language)) + " " +
                   std::to_string(static_cast<int>(entry.id)));
      EXPECT_EQ(entry.source, DefaultText(entry.id)) << "the catalogue's msgid is out of date";
      EXPECT_EQ(++seen[entry.id], 1);
      std::string allowed = "%0";  // no text takes more values than its default names
      for (char n = '1'; n <= '9'; ++n) {
        if (DefaultText(entry.id).find(std::string("%") + n) != std::string_view::npos ||
            (n == '3' &&
             (entry.id == MessageId::LengthTooLarge || entry.id == MessageId::LengthTooSmall)))
          allowed.back() = n;
      }
      for (std::size_t at = entry.text.find('%'); at != std::string_view::npos;
           at = entry.text.find('%', at + 1)) {
        if (at + 1 < entry.text.size() && entry.text[at + 1] >= '1' && entry.text[at + 1] <= '9') {
          EXPECT_LE(entry.text[at + 1], allowed.back()) << entry.text;
        }
      }
    }
  }
}

TEST(MessageTexts, EnglishTranslatesEveryTextAndHoldsNoJapanese) {
  for (const MessageId id : AllIds()) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_FALSE(DefaultText(id).empty()) << "a text without its default";
    const std::string text = MessageText(id, {"a", "b", "c"}, English());
    EXPECT_FALSE(HasJapanese(text)) << text;
    if (HasJapanese(DefaultText(id))) {
      EXPECT_NE(text, DefaultText(id));
    }
  }
}

// What a front end is told, every text of it in one list.
class TextsSeen : public FrontEnd {
 public:
  EditTexts edits = kDefaultTexts;
  Mode mode = Mode::TwoPeople;
  std::vector<std::string> texts;  // hints, boxes, the board's texts and words, in order
  std::vector<std::string> boxes;  // the boxes alone
  const FrontEndCore* core = nullptr;

  std::string EditText(int number) const override { return edits.at(number - 1); }
  std::string DecimalSeparator() const override { return "."; }
  Mode CheckedMode() const override { return mode; }
  void SetHint(const std::string& caption) override { texts.push_back(caption); }
  void ShowMessage(MessageKind, const std::string& text) override {
    texts.push_back(text);
    boxes.push_back(text);
  }
  void Draw(const std::function<void(TCanvas&)>& paint) override {
    RecordingCanvas canvas;
    paint(canvas);
    for (const CanvasCall& call : canvas.calls)
      if (call.kind == CanvasCall::Kind::TextOut) texts.push_back(call.text);
  }
  void ShowBoard() override {}
  void MarkerChanged(const std::optional<Marker>&, const std::optional<Marker>&) override {}
  void BoardTextChanged(bool) override {
    texts.push_back(core->BoardName());
    texts.push_back(core->BoardNews());
  }
};

// A whole game in the mode: SET, PLAY, then a cut in the middle of the first live piece, with
// the cursor moved and the board described along the way, until no piece can be cut.
std::vector<std::string> WholeGame(Mode mode, Language language, std::vector<std::string>* boxes) {
  TextsSeen screen;
  screen.mode = mode;
  FrontEndCore core(screen, language);
  screen.core = &core;
  core.Set();
  core.Play();
  core.BoardFocusChanged(true);
  for (int move = 0; move < 200 && !IsGameOver(core.board()); ++move) {
    core.BoardKey(move % 2 ? Key::Right : Key::Down, KeyStroke::Press);
    screen.texts.push_back(core.BoardDescription());
    const Board& b = core.board();
    for (int i = 0, done = 0; i < b.ThreadCount && !done; ++i)
      for (int j = 0; j + 1 < b.PointCount(i) && !done; ++j)
        if (IsLive(b.PieceLength(i, j))) {
          const double middle = (b.CutPoints[i][j] + b.CutPoints[i][j + 1]) / 2;
          core.Press(static_cast<int>(Trunc(b.PixelX(middle))), b.RowY(i));
          done = 1;
        }
  }
  EXPECT_TRUE(IsGameOver(core.board()));
  screen.texts.push_back(core.BoardDescription());
  if (boxes) *boxes = screen.boxes;
  return screen.texts;
}

TEST(MessageTexts, AWholeGameOfEachModeInEnglishShowsAndSaysNoJapanese) {
  for (const Mode mode : {Mode::UserFirst, Mode::UserSecond, Mode::TwoPeople}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::vector<std::string> boxes;
    const std::vector<std::string> texts = WholeGame(mode, English(), &boxes);
    ASSERT_EQ(boxes.size(), 1u) << "the game did not end with its message";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 unit"), texts.end());
    for (const std::string& text : texts) EXPECT_FALSE(HasJapanese(text)) << text;
  }
  // The default's game is the game of today: its label and its two people's end message.
  std::vector<std::string> boxes;
  const std::vector<std::string> texts = WholeGame(Mode::TwoPeople, Language{}, &boxes);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "基準線"), texts.end());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0] == "Congratulation!! 先手 win!!" ||
              boxes[0] == "Congratulation!! 後手 win!!")
      << boxes[0];
}

// Every kind of refused SET, in both languages: the default's text of today, and English
// without a Japanese character that still names what was wrong.
TEST(MessageTexts, EveryRefusedSetInEnglishHoldsNoJapanese) {
  struct Case {
    int edit;  // the box given the text
    const char* text;
    const char* japanese;
    const char* english;
    const char* count = nullptr;  // the thread count's box, when not its first text
  };
  const Case cases[] = {
      {1, "abc", "'abc' は整数ではありません.", "'abc' is not an integer."},
      {1, "0", "糸の個数は１～７", "The number of threads is 1 to 7."},
      {1, "8", "糸の個数は１～７", "The number of threads is 1 to 7."},
      {3, "x", "'x' は浮動小数点数ではありません.", "'x' is not a number."},
      {3, "101", "Edit3 の値101が大きすぎます。",
       "The length of thread 2, 101, is too large (at most 100)."},
      {3, "0", "Edit3 の値0が小さすぎます。", "The length of thread 2, 0, is too small."},
      {3, "-1", "Edit3 の値-1が小さすぎます。", "The length of thread 2, -1, is too small."},
      {3, "1E5000", "'1E5000' は浮動小数点数ではありません.", "'1E5000' is not a number."},
      // The only length so short that the board's scale would not fit 32 bits.
      {2, "1E-300", "Edit2 の値1E-300が小さすぎます。",
       "The length of thread 1, 1E-300, is too small.", "1"},
  };
  for (const Case& c : cases) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (english ? " en" : " ja"));
      TextsSeen screen;
      FrontEndCore core(screen, english ? English() : Language{});
      screen.core = &core;
      screen.edits[c.edit - 1] = c.text;
      if (c.count) screen.edits[0] = c.count;
      core.Set();
      ASSERT_EQ(screen.boxes.size(), 1u);
      EXPECT_EQ(screen.boxes[0], english ? c.english : c.japanese);
      for (const std::string& text : screen.texts) EXPECT_FALSE(english && HasJapanese(text));
    }
  }
}

}  // namespace

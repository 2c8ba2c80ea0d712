// The game tells the window of every cut, with who moves next; the side it names is the one whose
// turn it is once the event is over.
#include <gtest/gtest.h>

#include <vector>

#include "play/Game.h"
#include "support/TestBoards.h"

namespace {

struct Notice {
  bool byComputer;
  int thread;
  double position;
  int sideToMove;
  int turnWhenTold;
};

class NoticeForm : public FormPort {
 public:
  EditTexts edits = kDefaultTexts;
  Mode mode = Mode::TwoPeople;
  std::vector<Notice> notices;
  std::vector<std::string> messages;

  std::string EditText(int number) const override { return edits.at(number - 1); }
  bool RadioChecked(Mode checked) const override { return checked == mode; }
  void SetHint(const std::string&) override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Draw(const std::function<void(TCanvas&)>&) override {}
  void ShowDrawing() override {}
  void CutMade(bool byComputer, int thread, double position, int sideToMove) override {
    notices.push_back({byComputer, thread, position, sideToMove, game->board().Turn});
  }
  const Game* game = nullptr;  // whose board the notices are checked against
};

}  // namespace

TEST(CutNotice, NamesTheSideThatMovesNext) {
  struct Case {
    Mode mode;
    std::vector<bool> byComputer;  // the notices of one press on thread 4, in order
  };
  for (const Case& c : {Case{Mode::TwoPeople, {false}}, Case{Mode::UserFirst, {false, true}},
                        Case{Mode::UserSecond, {false, true}}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    NoticeForm form;
    Game game(form);
    form.game = &game;
    game.FormCreate();
    game.Button2Click();
    form.mode = c.mode;
    game.Button1Click();
    const int turnAtPlay = game.board().Turn;
    form.notices.clear();
    const Board& b = game.board();
    game.FormMouseDown(PressX(b, 3.5), PressY(b, 3));
    ASSERT_EQ(form.notices.size(), c.byComputer.size());
    int cutter = turnAtPlay;
    for (std::size_t k = 0; k < c.byComputer.size(); ++k) {
      const Notice& n = form.notices[k];
      EXPECT_EQ(n.byComputer, c.byComputer[k]) << k;
      EXPECT_EQ(n.turnWhenTold, cutter) << k;
      EXPECT_EQ(n.sideToMove, 1 - cutter) << k;
      cutter = 1 - cutter;
    }
    EXPECT_TRUE(form.messages.empty());
    // Once the press is over, the side the last notice named is the one to move.
    EXPECT_EQ(b.Turn, form.notices.back().sideToMove);
  }
}

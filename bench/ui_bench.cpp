// ui_bench.cpp — painting the heaviest board with QPainter, and a whole press in 先手 mode (the
// player's cut, the computer's reply and both repaints), through the game with a QPainter canvas
// and through the real main window. Runs headless: QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <stdexcept>

#include "app/Form1.h"
#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"
#include "play/Game.h"
#include "support/BenchmarkBoards.h"
#include "support/OutcomeRecorder.h"
#include "support/RecordingPresenter.h"

namespace {

// The main window's font and colours, for a canvas outside the window.
QFont FormTextFont() { return FormFont(QStringLiteral("Tahoma"), 11); }

// A message box would stop a benchmark; none is expected, so any is an error.
class RefusingPresenter : public MessagePresenter {
 public:
  void Present(MessageKind, const std::string&, const std::string& text) override {
    throw std::runtime_error("unexpected message: " + text);
  }
};

// What the game returns, with the board drawn through the desktop's canvas into a 900 × 500
// image.
class ImageForm : public OutcomeRecorder {
 public:
  ImageForm() : canvas_(FormTextFont(), clWindowText()) { canvas_.Fit(1, clBtnFace()); }

 protected:
  void ShowMessage(const std::string& text) override {
    throw std::runtime_error("unexpected message: " + text);
  }
  void Drawn(const BoardDrawing& drawing) override {
    canvas_.Draw([&drawing](TCanvas& c) { PaintDrawing(drawing, c); });
    ++shown;
  }

 private:
  QtCanvas canvas_;
};

// Counts what a board costs to draw.
class CountingCanvas : public TCanvas {
 public:
  int lines = 0;
  void SetPenWidth(int) override {}
  void SetPenColor(TColor) override {}
  void SetBrushColor(TColor) override {}
  void Rectangle(int, int, int, int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { ++lines; }
  void TextOut(int, int, const std::string&) override {}
};

void ReportBoard(benchmark::State& state, const Board& board) {
  const bench::BoardCounts counts = bench::Count(board);
  CountingCanvas counter;
  DrawBoard(board, counter);
  state.counters["ticks"] = counts.pins;
  state.counters["crosses"] = counts.crosses;
  state.counters["lines"] = counter.lines;
}

// DrawBoard through QtCanvas into a backing image like the form's at a device pixel ratio: 900 ×
// 500 logical pixels, each ratio × ratio device pixels.
void RunDrawBoard(benchmark::State& state, const Board& board) {
  const int ratio = static_cast<int>(state.range(0));
  QtCanvas canvas(FormTextFont(), clWindowText());
  canvas.Fit(ratio, clBtnFace());
  for (auto _ : state) {
    canvas.Draw([&board](TCanvas& c) {
      c.SetBrushColor(clYellow);
      DrawBoard(board, c);
    });
    benchmark::ClobberMemory();
  }
  ReportBoard(state, board);
  state.counters["ratio"] = ratio;
}

void BM_DrawBoard_Heaviest_QtCanvas(benchmark::State& state) {
  RunDrawBoard(state, bench::HeaviestBoard());
}

void BM_DrawBoard_EveryUnitButThirds_QtCanvas(benchmark::State& state) {
  RunDrawBoard(state, bench::EveryUnitButThirdsBoard());
}

// The worst board a game can reach: 693 crosses.
void BM_DrawBoard_FullyCut_QtCanvas(benchmark::State& state) {
  RunDrawBoard(state, bench::FullyCutBoard());
}

// The press that is measured: thread 1, inside its first piece.
constexpr Cut kMeasuredCut{1, 10};
const std::vector<double> kSevenLongest(7, 100);

// SET of seven threads of 100, PLAY for two people (the set-up cuts get no reply), the heaviest
// board's cuts, then 先手 checked: every measured press starts from here.
void ReachHeaviestBoard(ImageForm& form, Game& game) {
  form.edits = TextsForLengths(kSevenLongest);
  form.Take(game.Button2Click(form.Input()));
  form.mode = Mode::TwoPeople;
  form.Take(game.Button1Click(form.mode));
  for (const Cut& cut : bench::HeaviestCuts())
    form.Take(game.FormMouseDown(PressX(game.board(), cut.position),
                                 PressY(game.board(), cut.thread), form.mode));
  form.mode = Mode::UserFirst;
}

void BM_Press_UserFirst_Game(benchmark::State& state) {
  ImageForm form;
  Game game;
  ReachHeaviestBoard(form, game);
  const Board start = game.board();
  const int x = PressX(start, kMeasuredCut.position);
  const int y = PressY(start, kMeasuredCut.thread);

  for (auto _ : state) {
    state.PauseTiming();
    ReachHeaviestBoard(form, game);
    form.shown = 0;
    state.ResumeTiming();
    form.Take(game.FormMouseDown(x, y, form.mode));
    state.PauseTiming();
    if (form.shown != 2) throw std::logic_error("the press did not cut and get a reply");
    state.ResumeTiming();
  }
  ReportBoard(state, start);
}

// A press on the board view, which lies at the form's origin.
void Press(TForm1& form, int x, int y) {
  const QPointF local(x, y);
  QMouseEvent event(QEvent::MouseButtonPress, local, form.BoardArea->mapToGlobal(local),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.BoardArea, &event);
}

// SET and PLAY in 両方 on seven uncut threads of 100 units, through the real window's controls.
void PlaySevenLongest(TForm1& form) {
  const EditTexts texts = TextsForLengths(kSevenLongest);
  for (std::size_t e = 0; e < texts.size(); ++e)
    form.Edits[e]->setText(QString::fromStdString(texts[e]));
  form.Button2->click();
  form.RadioButton(Mode::TwoPeople)->setChecked(true);
  form.Button1->click();
}

// The same as ReachHeaviestBoard, through the real window's controls.
void ReachHeaviestBoard(TForm1& form) {
  PlaySevenLongest(form);
  for (const Cut& cut : bench::HeaviestCuts())
    Press(form, PressX(form.board(), cut.position), PressY(form.board(), cut.thread));
  form.RadioButton(Mode::UserFirst)->setChecked(true);
  if (bench::Count(form.board()).crosses != static_cast<int>(bench::HeaviestCuts().size()))
    throw std::logic_error("the set-up presses did not all cut");
}

// The same press through the real main window, shown on the platform: the mouse event, the
// game, and two synchronous repaints of the window.
void BM_Press_UserFirst_Form1(benchmark::State& state) {
  TForm1 form;
  form.show();
  QApplication::processEvents();
  ReachHeaviestBoard(form);
  QApplication::processEvents();
  const Board start = form.board();
  const int x = PressX(start, kMeasuredCut.position);
  const int y = PressY(start, kMeasuredCut.thread);

  for (auto _ : state) {
    state.PauseTiming();
    ReachHeaviestBoard(form);
    state.ResumeTiming();
    Press(form, x, y);
    state.PauseTiming();
    if (bench::Count(form.board()).crosses != bench::Count(start).crosses + 2)
      throw std::logic_error("the press did not cut and get a reply");
    state.ResumeTiming();
  }
  ReportBoard(state, start);
}

// Keys on the board view of the real window, shown offscreen, with the board focused: a key and
// the repaint of the marker it moves (the events it posts are processed inside the timing). The
// worst boards: seven uncut threads of 100 units (the most places on a thread, 400) and the fully
// cut board (no place at all). Arg 0: Right and Left in turn, along thread 1; arg 1: Down and Up
// in turn, between threads 1 and 2.
void RunKeys(benchmark::State& state, bool fullyCut) {
  RefusingPresenter refusing;
  TForm1 form;
  form.show();
  QApplication::processEvents();
  PlaySevenLongest(form);
  if (fullyCut) {
    RecordingPresenter endOfGame;  // the last cut ends the game with a box
    SetMessagePresenter(&endOfGame);
    for (int i = 0; i < 7; ++i)
      for (int k = 1; k < 100; ++k) Press(form, PressX(form.board(), k), PressY(form.board(), i));
    SetMessagePresenter(&refusing);
  }
  if (bench::Count(form.board()).crosses != (fullyCut ? 693 : 0))
    throw std::logic_error("the board was not built");
  form.activateWindow();
  form.BoardArea->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  if (!form.BoardArea->hasFocus()) throw std::logic_error("the board has no focus");

  const bool across = state.range(0) == 1;
  const Qt::Key keys[2] = {across ? Qt::Key_Down : Qt::Key_Right,
                           across ? Qt::Key_Up : Qt::Key_Left};
  int turn = 0;
  for (auto _ : state) {
    const Qt::Key key = keys[turn++ % 2];
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form.BoardArea, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(form.BoardArea, &release);
    QApplication::processEvents();
  }
  if (!fullyCut && !form.Cursor().stop()) throw std::logic_error("the cursor has no place");
  ReportBoard(state, form.board());
}

void BM_Key_SevenUncut_Form1(benchmark::State& state) { RunKeys(state, false); }
void BM_Key_FullyCut_Form1(benchmark::State& state) { RunKeys(state, true); }

}  // namespace

BENCHMARK(BM_DrawBoard_Heaviest_QtCanvas)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBoard_EveryUnitButThirds_QtCanvas)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBoard_FullyCut_QtCanvas)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Press_UserFirst_Game)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Press_UserFirst_Form1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_SevenUncut_Form1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_FullyCut_Form1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  RefusingPresenter refuse;
  SetMessagePresenter(&refuse);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// ui_bench.cpp — painting the heaviest board with QPainter, and a whole press in 先手 mode (the
// player's cut, the computer's reply and both repaints), through the game with a QPainter canvas
// and through the real main window. Runs headless: QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <stdexcept>

#include "Boards.h"
#include "app/Form1.h"
#include "app/Game.h"
#include "draw/DrawBoard.h"
#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"
#include "platform/SystemLook.h"

namespace {

constexpr int kUserFirst = 1;  // RadioButton1 先手
constexpr int kTwoPeople = 3;  // RadioButton3 両方

// The main window's font and colours, for a canvas outside the window.
QFont FormTextFont() { return FormFont(QStringLiteral("Tahoma"), 11); }

// A message box would stop a benchmark; none is expected, so any is an error.
class RefusingPresenter : public MessagePresenter {
 public:
  void Present(MessageKind, const std::string&, const std::string& text) override {
    throw std::runtime_error("unexpected message: " + text);
  }
};

// The window as the game sees it, with the board painted by QPainter into a 900 × 500 image.
class ImageForm : public FormPort {
 public:
  ImageForm()
      : image_(TForm1::kClientWidth, TForm1::kClientHeight, QImage::Format_RGB32),
        canvas_(image_, FormTextFont(), clWindowText()) {
    image_.fill(clBtnFace());
  }

  std::vector<std::string> edits;
  int mode = kTwoPeople;
  int drawings = 0;

  std::string EditText(int number) const override {
    return number - 1 < static_cast<int>(edits.size()) ? edits[number - 1] : std::string("1");
  }
  bool RadioChecked(int number) const override { return number == mode; }
  void SetHint(const std::string& caption) override { benchmark::DoNotOptimize(caption.data()); }
  void ShowMessage(const std::string& text) override {
    throw std::runtime_error("unexpected message: " + text);
  }
  TCanvas& Canvas() override { return canvas_; }
  void ShowDrawing() override {
    canvas_.Finish();
    ++drawings;
  }

 private:
  QImage image_;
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

void BM_DrawBoard_Heaviest_QtCanvas(benchmark::State& state) {
  const Board board = bench::HeaviestBoard();
  QImage image(TForm1::kClientWidth, TForm1::kClientHeight, QImage::Format_RGB32);
  image.fill(clBtnFace());
  QtCanvas canvas(image, FormTextFont(), clWindowText());
  canvas.SetBrushColor(clYellow);
  for (auto _ : state) {
    DrawBoard(board, canvas);
    canvas.Finish();  // the painter ends as before every showing of the image
    benchmark::ClobberMemory();
  }
  ReportBoard(state, board);
}

// The press that is measured: thread 1, inside its first piece.
constexpr bench::Cut kMeasuredCut{1, 10};

void BM_Press_UserFirst_Game(benchmark::State& state) {
  ImageForm form;
  Game game(form);
  game.FormCreate();
  form.edits = bench::EditTexts(std::vector<double>(7, 100));
  game.Button2Click();
  form.mode = kTwoPeople;  // the set-up cuts get no reply
  game.Button1Click();
  for (const bench::Cut& cut : bench::HeaviestCuts())
    game.FormMouseDown(bench::PressX(game.board(), cut.position),
                       bench::PressY(game.board(), cut.thread));
  form.mode = kUserFirst;
  const Board start = game.board();
  const int x = bench::PressX(start, kMeasuredCut.position);
  const int y = bench::PressY(start, kMeasuredCut.thread);

  std::size_t points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.board() = start;
    form.drawings = 0;
    state.ResumeTiming();
    game.FormMouseDown(x, y);
    state.PauseTiming();
    for (int i = 0; i < game.board().ThreadCount; ++i) points += game.board().CutPoints[i].size();
    if (form.drawings != 2) throw std::logic_error("the press did not cut and get a reply");
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(points);
  ReportBoard(state, start);
}

// The same press through the real main window, shown on the platform: the mouse event, the
// game, and two synchronous repaints of the window.
void BM_Press_UserFirst_Form1(benchmark::State& state) {
  TForm1 form;
  form.show();
  QApplication::processEvents();
  const std::vector<std::string> texts = bench::EditTexts(std::vector<double>(7, 100));
  for (std::size_t e = 0; e < texts.size(); ++e)
    form.Edits[e]->setText(QString::fromStdString(texts[e]));
  form.Button2->click();
  form.RadioButtons[kTwoPeople - 1]->setChecked(true);
  form.Button1->click();

  auto press = [&form](int x, int y) {
    const QPointF local(x, y);
    QMouseEvent event(QEvent::MouseButtonPress, local, form.mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &event);
  };
  for (const bench::Cut& cut : bench::HeaviestCuts())
    press(bench::PressX(form.board(), cut.position), bench::PressY(form.board(), cut.thread));
  form.RadioButtons[kUserFirst - 1]->setChecked(true);
  QApplication::processEvents();
  const Board start = form.board();
  if (bench::Count(start).crosses != static_cast<int>(bench::HeaviestCuts().size()))
    throw std::logic_error("the set-up presses did not all cut");
  const int x = bench::PressX(start, kMeasuredCut.position);
  const int y = bench::PressY(start, kMeasuredCut.thread);
  // The game's board is not const; only the window's accessor is. Restoring it between presses
  // stands for starting every press from the same position.
  Board& board = const_cast<Board&>(form.board());

  for (auto _ : state) {
    state.PauseTiming();
    board = start;
    state.ResumeTiming();
    press(x, y);
    state.PauseTiming();
    if (bench::Count(form.board()).crosses != bench::Count(start).crosses + 2)
      throw std::logic_error("the press did not cut and get a reply");
    state.ResumeTiming();
  }
  ReportBoard(state, start);
}

}  // namespace

BENCHMARK(BM_DrawBoard_Heaviest_QtCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Press_UserFirst_Game)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Press_UserFirst_Form1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  UseSystemDecimalSeparator();
  RefusingPresenter refuse;
  SetMessagePresenter(&refuse);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

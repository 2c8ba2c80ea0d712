// first_set_probe.cpp — the first SET of a fresh process: starts the window as the game does,
// waits until it is on the screen and lets the event loop run for 200 ms (no one presses a
// button sooner after a window appears), then times SET with the default texts (validation, the
// drawing and the synchronous repaint) and then a second SET of the same process.
// Prints "first_set_ms=<ms> second_set_ms=<ms>". Run it once per measurement: only the first
// SET of a process is cold.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWindow>
#include <chrono>
#include <cstdio>

#include "app/Form1.h"
#include "platform/FormFonts.h"

namespace {

double TimedClickMs(QPushButton* button) {
  const auto start = std::chrono::steady_clock::now();
  button->click();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  TForm1 form;
  form.show();
  // Until the first frame is out: what start-up does before the user can press anything.
  while (!form.windowHandle() || !form.windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 10);
  const double first = TimedClickMs(form.Button2);
  QApplication::processEvents();
  const double second = TimedClickMs(form.Button2);
  std::printf("first_set_ms=%.3f second_set_ms=%.3f\n", first, second);
  return form.BoardImage().isNull() ? 1 : 0;
}

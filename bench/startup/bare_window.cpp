// bare_window.cpp — the yardstick for start-up: an empty Qt 6 window of the game's client size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(900, 500);
  window.show();
  return application.exec();
}

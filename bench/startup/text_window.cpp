// text_window.cpp — a second yardstick for start-up: the bare window with one line of Latin text,
// so the cost of starting the font system (fontconfig, one face, glyphs) shows on its own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(900, 500);
  QLabel label(QStringLiteral("Vardel"), &window);
  label.move(8, 8);
  window.show();
  return application.exec();
}

// main.cpp — start-up: the application, the main form, the message loop; the exit code is 0.
#include <QApplication>
#include <QScreen>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/SystemLook.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    RegisterFontSubstitutes();
    UseSystemDecimalSeparator();
    TForm1 Form1;
    if (const QScreen* screen = Form1.screen()) {
      QRect frame = Form1.frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      Form1.move(frame.topLeft());
    }
    Form1.show();
    application.exec();
  } catch (...) {
    ShowError(std::current_exception());
  }
  return 0;
}

// main.cpp — start-up: the application, the main form, the message loop; the exit code is 0.
#include <QApplication>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/SystemLook.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    UseDesktopIdentity();
    RegisterFontSubstitutes();
    UseSystemDecimalSeparator();
    TForm1 Form1;
    Form1.show();
    application.exec();
  } catch (...) {
    ShowError(std::current_exception());
  }
  return 0;
}

// main.cpp — start-up: the application, the main form, the message loop; the exit code is 0
// unless no display can be opened.
#include <QApplication>

#include "app/Form1.h"
#include "platform/DesktopIdentity.h"
#include "platform/Dialogs.h"
#include "platform/DisplayStart.h"
#include "platform/FormFonts.h"

int main(int argc, char* argv[]) {
  ExpectDisplay();  // no usable display: one line on stderr and exit code 1
  QApplication application(argc, argv);
  DisplayOpened();
  try {
    UseDesktopIdentity();
    RegisterFontSubstitutes();
    // The form's font as the application's, before any widget exists: no control starts out
    // laid out in the platform's default font.
    QApplication::setFont(FormFont(QStringLiteral("Tahoma"), 11));
    TForm1 Form1;
    Form1.show();
    application.exec();
  } catch (...) {
    ShowError(std::current_exception());
  }
  return 0;
}

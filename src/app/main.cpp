// main.cpp — start-up: the application, the main form, the message loop; the exit code is 0
// unless no display can be opened.
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "platform/DesktopIdentity.h"
#include "platform/Dialogs.h"
#include "platform/DisplayStart.h"
#include "platform/FormFonts.h"

int main(int argc, char* argv[]) {
  // --help and --version first: they need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  AnswerHelpOrVersion(arguments);
  ExpectDisplay();  // no usable display: one line on stderr and exit code 1
  QApplication application(argc, argv);
  DisplayOpened();
  // The program's own options, once the application has taken Qt's (-platform, ...) out.
  const Language language = ReadCommandLine(QCoreApplication::arguments());
  try {
    UseDesktopIdentity();
    RegisterFontSubstitutes();
    // The form's font as the application's, before any widget exists: no control starts out
    // laid out in the platform's default font.
    QApplication::setFont(FormFont(QStringLiteral("Tahoma"), 11));
    TForm1 Form1(language);
    Form1.show();
    application.exec();
  } catch (...) {
    ShowError(std::current_exception());
  }
  return 0;
}

// form_lifecycle.cpp — the program's start-up and close with everything between that allocates:
// the real form is created and shown, SET is refused once and accepted once, PLAY starts a game
// against the computer, presses cut until the game is over, and the form is closed and destroyed.
// Run under memcheck by ctest; on its own it fails only when the game did not play as expected.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "strategy/Nim.h"
#include "support/RecordingPresenter.h"

namespace {

void Press(QWidget* widget, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

int Fail(const char* what) {
  std::fprintf(stderr, "form_lifecycle: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  RecordingPresenter presenter;
  SetMessagePresenter(&presenter);
  RegisterFontSubstitutes();

  auto form = std::make_unique<TForm1>();
  form->show();
  QApplication::processEvents();

  // A refused SET: the error display shows the conversion error.
  form->Edits[0]->setText(QStringLiteral("abc"));
  form->Button2->click();
  if (presenter.shown.size() != 1) return Fail("the refused SET showed no error");

  // Two threads of 3.5 and 4.5 units, then a game against the computer.
  form->Edits[0]->setText(QStringLiteral("2"));
  form->Edits[1]->setText(QStringLiteral("3.5"));
  form->Edits[2]->setText(QStringLiteral("4.5"));
  form->Button2->click();
  if (form->board().ThreadCount != 2) return Fail("SET was not accepted");
  form->RadioButton(Mode::UserFirst)->setChecked(true);
  form->Button1->click();
  QApplication::processEvents();
  if (!form->board().Playing) return Fail("PLAY did not start a game");

  // Press along both rows until the game is over (the computer answers every cut).
  for (int round = 0; round < 20 && !IsGameOver(form->board()); ++round)
    for (int thread = 0; thread < form->board().ThreadCount; ++thread)
      for (int x = 30; x < 800 && !IsGameOver(form->board()); x += 23)
        Press(form->BoardArea, x, form->board().RowY(thread));
  QApplication::processEvents();
  if (!IsGameOver(form->board())) return Fail("the game did not end");
  if (presenter.shown.size() != 2) return Fail("no end message");

  form->close();
  QApplication::processEvents();
  form.reset();
  SetMessagePresenter(nullptr);
  std::printf("form_lifecycle: started, set, played to the end (%s), closed\n",
              presenter.shown.back().text.c_str());
  return 0;
}

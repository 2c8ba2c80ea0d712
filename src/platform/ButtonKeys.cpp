// ButtonKeys.cpp — Return and Enter on a focused push button.
#include "platform/ButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// Filters one button's key events so that Return or Enter, keypad included but without other
// modifiers, clicks it, and consumes both press and release.
bool PressesButton(const QKeyEvent& key) {
  const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

}  // namespace

void ButtonKeys::Install(QAbstractButton* button) { new ButtonKeys(button); }

// The button is also the QObject parent, so it deletes this filter along with itself.
ButtonKeys::ButtonKeys(QAbstractButton* button) : QObject(button), button_(button) {
  button->installEventFilter(this);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != button_ ||
      (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (!PressesButton(key)) return false;
  if (event->type() == QEvent::KeyRelease) {
    repeats_.Released(key);
    return true;
  }
  // Stroke comes first in the condition so that repeats_ is told of presses on a disabled button
  // too.
  if (KeyActs(repeats_.Stroke(key)) && button_->isEnabled()) button_->click();
  return true;
}

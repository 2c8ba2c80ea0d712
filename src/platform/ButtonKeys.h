// ButtonKeys.h — Return and the keypad's Enter press a focused push button, as Space does: the
// form library the window follows presses a focused button with either key. Qt's own push button
// takes them only inside a dialog.
#pragma once

#include <QObject>
#include <QPointer>

#include "platform/KeyRepeats.h"

class QAbstractButton;

class ButtonKeys : public QObject {
 public:
  // Watches the button's keys from now on; the button owns the watcher.
  static void Install(QAbstractButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ButtonKeys(QAbstractButton* button);
  QPointer<QAbstractButton> button_;
  KeyRepeats repeats_;  // a held key presses once
};

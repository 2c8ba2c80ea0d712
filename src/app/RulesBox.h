// RulesBox.h — "How to play" in a box of its own over the window: the rules in the core's
// language, a Close button; Escape closes it too, and the focus goes back where it was.
#pragma once

#include <QDialog>

#include "play/FrontEndCore.h"

class RulesBox : public QDialog {
  Q_OBJECT

 public:
  // A modal box over parent, titled with the program's name; it deletes itself once closed.
  RulesBox(const FrontEndCore& core, QWidget* parent);

  // Opens the box over parent (modal, without holding the caller up) and returns it.
  static RulesBox* Open(const FrontEndCore& core, QWidget* parent);
};

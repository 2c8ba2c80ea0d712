// SystemColours.cpp — the form's colours from the application's palette.
#include "platform/SystemColours.h"

#include <QApplication>
#include <QPalette>

QColor clBtnFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor clWindowText() {
  return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

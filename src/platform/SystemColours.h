// SystemColours.h — the system palette's colours the form paints with.
#pragma once

#include <QColor>

// The system's button-face colour: the form's own colour.
QColor clBtnFace();
// The system's window-text colour: the colour of the form's font.
QColor clWindowText();

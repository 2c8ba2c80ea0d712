// SystemLook.h — the system colours, the fonts the form names, and the locale's separator.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The system's button-face colour: the form's own colour.
QColor clBtnFace();
// The system's window-text colour: the colour of the form's font.
QColor clWindowText();

// Makes the form's font families resolve on this machine: Tahoma from Wine's fonts when they are
// installed, a Japanese Gothic face for "ＭＳ ゴシック". Needs a QGuiApplication.
void RegisterFontSubstitutes();

// A font of the given family, character height in pixels and weight.
QFont FormFont(const QString& family, int pixelHeight, bool bold = false);

// Reads the user's decimal separator from the system locale into the conversions.
void UseSystemDecimalSeparator();

// Tells the desktop which entry the windows belong to (io.github.vardel.Vardel, as the desktop
// file is named) and gives them the game's icon, which is built into the program.
void UseDesktopIdentity();

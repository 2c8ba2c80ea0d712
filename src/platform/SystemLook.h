// SystemLook.h — the system colours, the fonts the form names, and the locale's separator.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The system's button-face colour: the form's own colour.
QColor clBtnFace();
// The system's window-text colour: the colour of the form's font.
QColor clWindowText();

// Makes the form's Latin family resolve on this machine: Tahoma from Wine's fonts when they are
// installed. Needs a QGuiApplication.
void RegisterFontSubstitutes();

// A font of the given family (one family, no fallbacks named), character height in pixels and
// weight.
QFont FormFont(const QString& family, int pixelHeight, bool bold = false);

// The same font in the installed Japanese Gothic face, the stand-in for "ＭＳ ゴシック" and the
// face that holds the Japanese glyphs of every text in the form's fonts.
QFont JapaneseFace(QFont font);

// True for a text made only of Japanese characters (no Latin letters, digits or spaces): such a
// text is drawn in JapaneseFace directly, without a fallback search.
bool IsJapaneseOnly(const QString& text);

// Reads the user's decimal separator from the system locale into the conversions.
void UseSystemDecimalSeparator();

// Tells the desktop which entry the windows belong to (io.github.vardel.Vardel, as the desktop
// file is named) and gives them the game's icon, which is built into the program.
void UseDesktopIdentity();

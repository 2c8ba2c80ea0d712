// FormFonts.h — the fonts the form names, and the Japanese face its Japanese texts are set in.
#pragma once

#include <QFont>
#include <QString>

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

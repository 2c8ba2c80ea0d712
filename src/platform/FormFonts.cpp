// FormFonts.cpp — font substitutes, the form's fonts and the Japanese face.
#include "platform/FormFonts.h"

#include <QFile>
#include <QFontDatabase>

void RegisterFontSubstitutes() {
  // Debian's fonts-wine ships a metric-compatible Tahoma outside fontconfig's path. The form uses
  // only the regular face; its Japanese texts name the Japanese face themselves (JapaneseFace),
  // so no family needs a substitute and no text waits for a search of every installed font.
  const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (QFile::exists(tahoma)) QFontDatabase::addApplicationFont(tahoma);
}

QFont FormFont(const QString& family, int pixelHeight, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont JapaneseFace(QFont font) {
  font.setFamily(QStringLiteral("IPAGothic"));
  return font;
}

bool IsJapaneseOnly(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x3000) return false;
  return !text.isEmpty();
}

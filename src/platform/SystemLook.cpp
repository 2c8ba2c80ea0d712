// SystemLook.cpp — palette colours, font substitutes and the decimal separator.
#include "platform/SystemLook.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QPalette>

#include "runtime/Conversions.h"

QColor clBtnFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor clWindowText() {
  return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

void RegisterFontSubstitutes() {
  // Debian's fonts-wine ships metric-compatible Tahoma faces outside fontconfig's path.
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
    if (QFile::exists(QString::fromLatin1(file)))
      QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")});
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                             {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                              QStringLiteral("DejaVu Sans")});
}

QFont FormFont(const QString& family, int pixelHeight, bool bold) {
  QFont font;
  // Naming the Japanese face next to the family spares a search for a font with those glyphs.
  font.setFamilies({family, QStringLiteral("IPAGothic")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void UseSystemDecimalSeparator() {
  SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

void UseDesktopIdentity() {
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vardel.Vardel"));
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.vardel.Vardel.svg")));
}

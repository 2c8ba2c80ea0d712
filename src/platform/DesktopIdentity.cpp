// DesktopIdentity.cpp — the desktop file name and the window icon from the program's resources.
#include "platform/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

void UseDesktopIdentity() {
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vardel.Vardel"));
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.vardel.Vardel.svg")));
}

// SystemDecimalSeparator.cpp — the system locale's decimal point.
#include "platform/SystemDecimalSeparator.h"

#include <QLocale>

std::string SystemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

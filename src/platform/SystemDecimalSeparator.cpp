// SystemDecimalSeparator.cpp — the system locale's decimal point handed to the conversions.
#include "platform/SystemDecimalSeparator.h"

#include <QLocale>

#include "runtime/Conversions.h"

void UseSystemDecimalSeparator() {
  SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

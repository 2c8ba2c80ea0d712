// SystemDecimalSeparator.h — the decimal separator of the system locale, for the conversions.
#pragma once

// Reads the user's decimal separator from the system locale into the conversions.
void UseSystemDecimalSeparator();

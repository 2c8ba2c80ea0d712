// SystemDecimalSeparator.h — the decimal separator of the system locale, for SET's lengths.
#pragma once

#include <string>

// The user's decimal separator (UTF-8), as the system locale gives it.
std::string SystemDecimalSeparator();

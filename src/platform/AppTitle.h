// AppTitle.h — the application title that every message box carries.
#pragma once

#include <QString>

// The executable's file name without its directory, cut at its first ".", with every character
// after the first in lower case: "/usr/bin/Vardel" -> "Vardel", "VARDEL.EXE" -> "Vardel".
QString ApplicationTitleFor(const QString& executablePath);

// The title of this process, from its executable's path.
QString ApplicationTitle();

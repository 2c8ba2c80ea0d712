// EditAccessible.h — the text boxes as a screen reader reads them. Qt 6.4's own interface for a
// line edit never answers some questions about its text: the text at the end of the text by word
// or by sentence ("7.5" at offset 3, as Orca asks it for the caret at the end) loops for ever in
// its boundary search, at 100 % CPU. This interface answers every question about a box's text,
// the rest as Qt's does.
#pragma once

// Makes this interface the one Qt gives out for every QLineEdit made from now on.
void InstallEditAccessibility();

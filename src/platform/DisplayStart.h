// DisplayStart.h — a start without a usable display ends with one clear line, not an abort.
#pragma once

// From this call until DisplayOpened(), a failure of Qt to open a display (its platform plugin)
// ends the program at once with exit code 1 and the one line
// "Vardel: cannot open a display: <reason>" on stderr, the reason being what Qt reported while
// it tried. Meanwhile Qt's messages are held back.
void ExpectDisplay();

// The application object exists. Without a screen to show a window on, the program ends as above;
// otherwise the held-back messages are passed on and the previous message handler takes over.
void DisplayOpened();

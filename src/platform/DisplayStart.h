// DisplayStart.h — a start without a usable display ends with one clear line, not an abort.
#pragma once

// From this call until DisplayOpened(), a failure of Qt to open a display (its platform plugin)
// ends the program at once with exit code 1 and the one line
// "Vardel: cannot open a display: <reason>" on stderr, the reason being what the platform plugin
// reported. Meanwhile the plugin's own messages are held back; other messages pass on as before.
void ExpectDisplay();

// The application object exists: the held-back messages are passed on and the previous message
// handler takes over again.
void DisplayOpened();

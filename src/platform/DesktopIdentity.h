// DesktopIdentity.h — the desktop entry the windows belong to, and their icon.
#pragma once

// Tells the desktop which entry the windows belong to (io.github.vardel.Vardel, as the desktop
// file is named) and gives them the game's icon, which is built into the program.
void UseDesktopIdentity();

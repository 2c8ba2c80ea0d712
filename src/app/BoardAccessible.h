// BoardAccessible.h — the board view as a screen reader sees it.
#pragma once

// Makes the board view's accessible interface (role Canvas; name and description from the view)
// the one Qt gives out for it.
void InstallBoardAccessibility();

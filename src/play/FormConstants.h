// FormConstants.h — what the window and the page both show of the form before any event: its
// title, the program's name, the edit boxes' first texts and the form's colour.
#pragma once

#include <array>

#include "draw/Canvas.h"

// The program's name, which titles its message boxes where no executable names it (the web
// page), and the window's title.
inline constexpr const char* kProgramName = "Vardel";
inline constexpr const char* kWindowTitle = "Vardel (Vardel) ver.1.0";

// What the edit boxes hold at start-up: Edit1 the thread count, Edit2 .. Edit8 the lengths.
inline constexpr std::array<const char*, 8> kDefaultEditTexts = {"5",    "7.5",  "4.5", "6.5",
                                                                 "11.5", "13.5", "9.5", "5.5"};

// The form's own colour where no system gives one (the page, the tests' rasters): the desktop's
// button face in Qt's default palette, clBtnFace.
inline constexpr TColor kFormColour{0xEF, 0xEF, 0xEF};

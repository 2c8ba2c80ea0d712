// FormConstants.h — what the window and the page both show of the form before any event: its
// title, the program's name and the edit boxes' first texts.
#pragma once

#include <array>

// The program's name, which titles its message boxes where no executable names it (the web
// page), and the window's title.
inline constexpr const char* kProgramName = "Vardel";
inline constexpr const char* kWindowTitle = "Vardel (Vardel) ver.1.0";

// What the edit boxes hold at start-up: Edit1 the thread count, Edit2 .. Edit8 the lengths.
inline constexpr std::array<const char*, 8> kDefaultEditTexts = {"5",    "7.5",  "4.5", "6.5",
                                                                 "11.5", "13.5", "9.5", "5.5"};

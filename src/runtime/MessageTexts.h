// MessageTexts.h — every text the program's message boxes show, in one table by id: the ground
// for translations. A text's "%1", "%2" stand for the values it is given.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum class MessageId {
  NotInteger,        // an edit box's text is not an integer: the text
  NotFloat,          // an edit box's text is not a number: the text
  ThreadCount,       // the thread count is outside 1 .. 7
  LengthTooLarge,    // a length over 100: the edit box's number, the length
  LengthTooSmall,    // a length too small to draw: the edit box's number, the length
  YouWin,            // the user made the last cut against the computer
  ComputerWins,      // the computer made the last cut
  FirstPlayerWins,   // two people: the first player made the last cut
  SecondPlayerWins,  // two people: the second player made the last cut
};

// The text of a message, each "%n" replaced by the n-th value.
std::string MessageText(MessageId id, std::initializer_list<std::string_view> values = {});

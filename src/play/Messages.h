// Messages.h — the texts of the message boxes: the game's own messages, and the error display's
// text for an error that escaped a handler.
#pragma once

#include <exception>
#include <string>

enum class MessageKind {
  Plain,  // the game's messages: no icon, one OK button
  Error,  // the error display: an error icon, one OK button
};

// The full-stop rule of the error display: the error's text, with "." added when it ends in a
// character above "." (compared as bytes, so any non-ASCII ending gets one too).
std::string ErrorDisplayText(const std::string& message);

// What the error display shows for an error: an Exception's message by the rule above, and an
// empty text for anything else.
std::string ErrorDisplayText(const std::exception_ptr& error);

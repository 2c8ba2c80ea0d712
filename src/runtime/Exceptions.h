// Exceptions.h — the error classes that the error display knows how to show.
#pragma once

#include <stdexcept>
#include <string>

// An error meant for the user: its message is shown by the error display.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message, even where the text it quotes holds a NUL character.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A text that is not a number of the expected kind.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Messages.cpp — the error display's text.
#include "play/Messages.h"

#include "runtime/Exceptions.h"

std::string ErrorDisplayText(const std::string& message) {
  // The cast matters where char is signed: a non-ASCII last byte such as 0x93 would otherwise
  // compare as negative and get no full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string ErrorDisplayText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return ErrorDisplayText(e.Message());
  } catch (...) {
  }
  return {};
}

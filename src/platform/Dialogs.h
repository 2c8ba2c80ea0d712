// Dialogs.h — message boxes and the error display, behind one seam that tests can replace.
#pragma once

#include <exception>
#include <string>

enum class MessageKind { Plain, Error };

// Shows one modal box and returns when it is closed.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void Present(MessageKind kind, const std::string& title, const std::string& text) = 0;
};

// Replaces the presenter (nullptr restores the real message boxes); returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

// A box with the text, no icon and one OK button, titled with the application title.
void ShowMessage(const std::string& text);

// The error display: the error's text, with "." added when it ends in a character above ".",
// an error icon and one OK button. An error that is not an Exception shows an empty text.
void ShowError(const std::exception_ptr& error);

// The full-stop rule of the error display on its own.
std::string ErrorDisplayText(const std::string& message);

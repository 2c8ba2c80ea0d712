// Dialogs.h — message boxes and the error display, behind one seam that tests can replace.
#pragma once

#include <exception>
#include <string>

#include "play/Messages.h"

// Shows one modal box and returns when it is closed.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void Present(MessageKind kind, const std::string& title, const std::string& text) = 0;
};

// Replaces the presenter (nullptr restores the real message boxes); returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

// A box with the text and one OK button, titled with the application title; an error box has
// the error icon.
void ShowMessage(MessageKind kind, const std::string& text);
// A box with the text, no icon and one OK button.
inline void ShowMessage(const std::string& text) { ShowMessage(MessageKind::Plain, text); }

// The error display: the error box with ErrorDisplayText(error).
void ShowError(const std::exception_ptr& error);

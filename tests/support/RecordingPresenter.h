// RecordingPresenter.h — message boxes recorded instead of shown, so a test never waits for a user.
#pragma once

#include <string>
#include <vector>

#include "platform/Dialogs.h"

struct ShownMessage {
  MessageKind kind;
  std::string title;
  std::string text;
};

class RecordingPresenter : public MessagePresenter {
 public:
  void Present(MessageKind kind, const std::string& title, const std::string& text) override {
    shown.push_back({kind, title, text});
  }
  std::vector<ShownMessage> shown;
};

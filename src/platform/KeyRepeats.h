// KeyRepeats.h — tells a key's own presses from the window system's auto-repeat.
#pragma once

#include <QtGlobal>
#include <optional>

#include "play/FrontEndCore.h"

class QKeyEvent;

// Under X a held key repeats as a release and a press of the same key at the same time, and Qt
// flags only some of those presses as repeats. Shown every release of the keys that matter, this
// knows a press that repeats one of them, and gives each press to the core as a press or a repeat.
class KeyRepeats {
 public:
  void Released(const QKeyEvent& release);
  KeyStroke Stroke(const QKeyEvent& press) const;

 private:
  struct Release {
    int key;
    quint64 time;
  };
  std::optional<Release> last_;
};

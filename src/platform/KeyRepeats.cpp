// KeyRepeats.cpp — auto-repeat told by the time stamps of a release and the press after it.
#include "platform/KeyRepeats.h"

#include <QKeyEvent>

void KeyRepeats::Released(const QKeyEvent& release) {
  last_ = Release{release.key(), release.timestamp()};
}

bool KeyRepeats::IsRepeat(const QKeyEvent& press) const {
  if (press.isAutoRepeat()) return true;
  return last_ && press.timestamp() != 0 && last_->key == press.key() &&
         last_->time == press.timestamp();
}

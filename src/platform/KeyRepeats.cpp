// KeyRepeats.cpp — auto-repeat told by the time stamps of a release and the press after it.
#include "platform/KeyRepeats.h"

#include <QKeyEvent>

void KeyRepeats::Released(const QKeyEvent& release) {
  last_ = Release{release.key(), release.timestamp()};
}

KeyStroke KeyRepeats::Stroke(const QKeyEvent& press) const {
  const bool repeat = press.isAutoRepeat() || (last_ && press.timestamp() != 0 &&
                                               last_->key == press.key() &&
                                               last_->time == press.timestamp());
  return repeat ? KeyStroke::Repeat : KeyStroke::Press;
}

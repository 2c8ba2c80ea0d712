// KeyNames.h — the board's keys by their names in a web page's key events.
#pragma once

#include <string_view>
#include <utility>

#include "play/FrontEndCore.h"

// A key by its name in a web page's key events ("ArrowUp", "Enter", " ", ...).
inline Key KeyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},    {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"Home", Key::Home},         {"End", Key::End},
      {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown}, {"Enter", Key::Enter},
      {" ", Key::Space}};
  for (const auto& [text, key] : kNames)
    if (text == name) return key;
  return Key::Other;
}
